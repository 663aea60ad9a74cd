// The program's entry and its screen-state loop. Screens hand over to one
// another only through ScreenState and SkipBriefing (play/screen_state.h).
#pragma once

// Start-up, then the screen-state loop; the program ends only from the menu.
void RunProgram();
// Puts every global of the game back to its value at program start, so that
// one process can run the program again on a fresh machine.
void ResetProgramState();
