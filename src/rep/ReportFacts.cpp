/*
 * Gathers from the program state the values a report needs, and reads a year file into a vector of
 * parsed employee records in file order.
 */
#include "rep/ReportFacts.h"

#include "rep/PrinterPrompts.h"

ReportFacts ReportFactsOf(const Program& prog) {
  return ReportFacts{prog.settings,
                     prog.holidays,
                     prog.calendar,
                     prog.dept.deptName,
                     prog.dept.currentYearText,
                     prog.platform.clock.Date(),
                     ReportToday(prog),
                     prog.options.optAltDate,
                     prog.options.optAltCurrency,
                     prog.options.optPrinterType};
}

std::vector<EmployeeRecord> ReadAllRecords(const RecordFile& yearFile) {
  std::vector<EmployeeRecord> records;
  const int count = RecordCount(yearFile);
  records.reserve(static_cast<size_t>(count));
  // Record numbers start at 1 and the vector at 0, so record n lands at index n - 1.
  for (int n = 1; n <= count; ++n) records.push_back(ParseEmployeeRecord(yearFile.Read(n)));
  return records;
}
