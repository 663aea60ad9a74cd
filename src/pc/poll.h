// Busy-wait detection, shared by every machine: a program that waits for
// input or the clock by asking again and again is let idle instead, as the
// real PC would have spun. Called by the PC's services (clock, mouse,
// keyboard, colour registers, video) at each question, never by game code.
#pragma once
#include <cstdint>

namespace platform {

// Counts input polls and idles the machine after many in a row with no
// clock read or refresh in between (a busy loop waiting on the mouse).
void NotePoll();
void ResetPollCount();
// The program did something the machine sees other than reading the clock
// (a poll, a colour register access, a page shown). Only a clock read that
// follows another clock read with nothing in between is a busy wait.
void NoteActivity();
uint32_t ActivityCount();

}  // namespace platform
