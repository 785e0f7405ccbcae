#pragma once
// The set-up choices of the sign-on menu: the colour screens, the printer
// type, the four program-wide options and where reports go.

#include "report/ReportOutput.h"
#include "state/Program.h"

// The whole cascade of windows; returns to the sign-on menu. The print
// queues offered for reports are those `output` lists.
void SetupChoices(Program& prog, ReportOutput& output);
