#pragma once
// Program entry, the title and date confirmation screen, entering a
// department, and the one normal exit.

#include "state/Program.h"

// Program entry; leaves only by throwing ProgramEnds.
[[noreturn]] void StartUp(Program& prog);
// Start-up steps 6 to 12, repeated every time a department's main menu
// returns: help index, options, display, colours.
void Reinitialise(Program& prog);
void BuildTodayText(Program& prog);
void ConfirmSystemDate(Program& prog);
// Enters the department whose deptDir and deptName are set; returns when its
// main menu returns (the caller re-initialises).
void EnterDepartment(Program& prog);
[[noreturn]] void ExitProgram(Program& prog);

// The title screen behind the date confirmation.
void DrawTitleScreen(Program& prog);
