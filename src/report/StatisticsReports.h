#pragma once
// The department statistics (days of each Day Type so far, in the rest of
// the year and in all, with the vacation sums) and one employee's year
// schedule with the same statistics, both in normal pitch on 80 columns.

#include <vector>

#include "data/EmployeeFile.h"
#include "report/ReportFacts.h"
#include "report/ReportOutput.h"
#include "report/ReportPrinter.h"

// Prints the department's totals over every record of the year file. The
// printer reset of the type comes before, from whoever runs the report.
void PrintDepartmentStatistics(ReportPrinter& printer, const ReportFacts& facts,
                               const std::vector<EmployeeRecord>& records,
                               const PrintingControl& control);

// Prints the employee's twelve months of day codes, the legend, the Day
// Types with their times and the employee's counts, and the vacation.
void PrintEmployeeSchedule(ReportPrinter& printer, const ReportFacts& facts,
                           const EmployeeRecord& employee, const PrintingControl& control);
