#pragma once
// The monthly schedule report: the months the user marks, each with a
// calendar header and one line of Day Type codes per employee, several
// months to a page when the department is small.

#include <array>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "report/ReportFacts.h"
#include "report/ReportOutput.h"

// The report's name for its destination (the file name, the print job).
inline constexpr const char* kMonthlyReportName = "Schedule";

// The months to print, 1..12 (0 unused).
using MonthMarks = std::array<bool, 13>;

// The marked months for the employees of the year file's records (blank
// records skipped), several months to a page when few are listed. The
// printer reset of the type comes before, from whoever runs the report.
void PrintMonthlySchedule(ReportPrinter& printer, const ReportFacts& facts,
                          const std::vector<EmployeeRecord>& records, const MonthMarks& marks,
                          const PrintingControl& control);

// The Day Types in a grid of four columns, empty slots kept as blank cells.
void PrintDayTypeLegend(ReportPrinter& printer, const ManagerSettings& settings);
