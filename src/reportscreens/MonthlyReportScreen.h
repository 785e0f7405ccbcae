#pragma once
// The monthly schedule report of the reports menu: the month screen, then
// the report through the printer prompt.

#include <string>

#include "report/MonthlyReport.h"
#include "report/ReportOutput.h"
#include "state/Program.h"

// The whole report from its month screen on; what line 25 of the reports
// menu shows afterwards ("" when nothing was printed).
std::string MonthlyScheduleReport(Program& prog, ReportOutput& output);
