#pragma once
// The department statistics and an employee's schedule with statistics, as
// the reports menu prints them.

#include <string>

#include "report/ReportOutput.h"
#include "report/StatisticsReports.h"
#include "state/Program.h"

// The reports of the menu, each returning what line 25 shows afterwards
// ("" when nothing was printed). The department's statistics; with no
// record in the year file only the empty-file notice.
std::string DepartmentStatisticsReport(Program& prog, ReportOutput& output);
// The schedule with statistics of employee record n (from the picker).
std::string EmployeeScheduleReport(Program& prog, ReportOutput& output, int n);
