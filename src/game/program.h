// The program's entry and its screen-state loop. Screens hand over to one
// another only through ScreenState and SkipBriefing.
#pragma once
#include <cstdint>

extern uint8_t ScreenState;   // 0 menu, 1..6 mission, 11 while the failure screen waits
extern uint8_t SkipBriefing;  // 1: the next mission starts without its briefing

// Start-up, then the screen-state loop; the program ends only from the menu.
void RunProgram();
// Puts every global of the game back to its value at program start, so that
// one process can run the program again on a fresh machine.
void ResetProgramState();
