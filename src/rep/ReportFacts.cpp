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
  for (int n = 1; n <= count; ++n) records.push_back(ParseEmployeeRecord(yearFile.Read(n)));
  return records;
}

std::string PrintReportBody(Program& prog, ReportOutput& output, const std::string& reportName,
                            const ReportBody& body) {
  const ReportFacts facts = ReportFactsOf(prog);
  bool stop = false;
  const PrintingControl control{[&] { ShowPrintingStatus(prog.ui, stop); },
                                [&] { return PollSuspend(prog.ui, stop); }};
  return PrintReport(prog, output, reportName, [&](ReportPrinter& p) { body(p, facts, control); })
      .value_or("");
}
