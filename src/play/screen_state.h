// What the screens hand over to one another: the screen-state loop runs the
// screen ScreenState names, and a retry sets SkipBriefing. Here, below the
// screens, so that play can clear SkipBriefing once a mission is under way.
#pragma once
#include <cstdint>

extern uint8_t ScreenState;   // MenuScreen, a mission's number 1..6, or FailureWaits
extern uint8_t SkipBriefing;  // 1: the next mission starts without its briefing

constexpr uint8_t MenuScreen = 0;
constexpr uint8_t FirstMission = 1;
constexpr uint8_t LastMission = 6;
constexpr uint8_t FailureWaits = 11;  // while the failure screen waits for a button

// Both back to their values at program start.
void ResetScreenState();
