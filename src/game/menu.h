// The main menu: start, exit and password buttons, the corner picture, and
// the typed password entry. The only place from which the program ends.
#pragma once

#include "play/missions.h"

extern Password TypedPassword;

// Runs the menu until ScreenState is no longer 0; the exit button and Escape
// end the program and never return.
void RunMenu();
// The black panel behind the password prompt.
void DrawPasswordBox();

// The typed password empty, as at program start.
void ResetMenu();
