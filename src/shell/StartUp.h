#pragma once
// Program entry, the title and date confirmation screen, entering a
// department, and the one normal exit.

#include "report/ReportOutput.h"
#include "state/Leaving.h"
#include "state/Program.h"

// Program entry; leaves only by throwing ProgramEnds.
// Reports print through `output`, the one the program was assembled with.
[[noreturn]] void StartUp(Program& prog, ReportOutput& output);
// Reads the help index, the options, the display kind and the colours;
// run at start and again every time a department's main menu returns.
void Reinitialise(Program& prog);
void ConfirmSystemDate(Program& prog);
// Enters the department whose deptDir, deptName and currentDeptRecord are
// set, holding its lock while it is open; returns true when its main menu
// returns (the caller re-initialises). False when another copy of the
// program has the department open: the message waits on the next sign-on
// menu, whose first key acts as usual.
bool EnterDepartment(Program& prog, ReportOutput& output);

// The title screen behind the date confirmation.
void DrawTitleScreen(Program& prog);
