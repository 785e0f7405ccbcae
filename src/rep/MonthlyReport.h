#pragma once
// The monthly schedule report: the months the user marks, each with a
// calendar header and one line of Day Type codes per employee, several
// months to a page when the department is small.

#include <string>

#include "data/ManagerSettings.h"
#include "rep/ReportOutput.h"
#include "state/Program.h"

// The whole report from its month screen on; what line 25 of the reports
// menu shows afterwards ("" when nothing was printed).
std::string MonthlyScheduleReport(Program& prog, ReportOutput& output);

// The Day Types in a grid of four columns, empty slots kept as blank cells.
void PrintDayTypeLegend(ReportPrinter& printer, const ManagerSettings& settings);
