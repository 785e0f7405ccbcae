#pragma once
// The reports menu of a department's main menu.

#include "report/ReportOutput.h"
#include "state/Program.h"

// Runs the menu until Esc; every report prints through `output`.
void ShowReportsMenu(Program& prog, ReportOutput& output);
