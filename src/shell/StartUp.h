#pragma once
// Program entry, the title and date confirmation screen, entering a
// department, and the one normal exit.

#include "state/Leaving.h"
#include "state/Program.h"

// Program entry; leaves only by throwing ProgramEnds.
[[noreturn]] void StartUp(Program& prog);
// Reads the help index, the options, the display kind and the colours;
// run at start and again every time a department's main menu returns.
void Reinitialise(Program& prog);
void ConfirmSystemDate(Program& prog);
// Enters the department whose deptDir, deptName and currentDeptRecord are
// set, holding its lock while it is open; returns true when its main menu
// returns (the caller re-initialises). False, after the message and a key,
// when another copy of the program has the department open.
bool EnterDepartment(Program& prog);

// The title screen behind the date confirmation.
void DrawTitleScreen(Program& prog);
