#pragma once
// A department's main menu: the hub every schedule screen, the reports and
// the manager's menu return to.

#include "report/ReportOutput.h"
#include "state/Program.h"

// Runs until the user goes back to the sign-on menu (returns) or leaves the
// program (ExitProgram). Reports print through `output`.
void MainMenu(Program& prog, ReportOutput& output);
