#pragma once
// What every screen may need of the program's life: today's date text for
// the menus, and the one normal way out.

#include "state/Program.h"

// Month names and todayText from the program's date.
void BuildTodayText(Program& prog);
// Clears the screen, gives the machine its start-up date back and ends the
// program (throws ProgramEnds).
[[noreturn]] void ExitProgram(Program& prog);
