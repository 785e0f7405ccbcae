#pragma once
// Program entry, the title and date confirmation screen, and the one exit.

#include "state/Program.h"

// Program entry; leaves only by throwing ProgramEnds.
[[noreturn]] void StartUp(Program& prog);
void BuildTodayText(Program& prog);
void ConfirmSystemDate(Program& prog);
[[noreturn]] void ExitProgram(Program& prog);

// Start-up steps 6 to 12: everything that Reinitialise repeats.
void LoadProgramFiles(Program& prog);
// The title screen behind the date confirmation.
void DrawTitleScreen(Program& prog);
