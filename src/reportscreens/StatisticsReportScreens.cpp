/*
 * Gathers the records a report needs, then has PrintReportBody call back to print them, and passes
 * its text on to the menu's foot line.
 */
#include "reportscreens/StatisticsReportScreens.h"

#include <vector>

#include "reportscreens/PrinterPrompts.h"
#include "ui/Messages.h"

std::string DepartmentStatisticsReport(Program& prog, ReportOutput& output) {
  std::vector<EmployeeRecord> records;
  {
    // The inner scope ends the working window before the notice or the printing starts.
    WorkingWindow working(prog.ui);
    records = prog.dept.year->Records();
  }
  // Records() includes blank records, so a file holding nothing but those still goes on to print.
  if (records.empty()) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return "";
  }
  return PrintReportBody(prog, output, "Statistics",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintDepartmentStatistics(p, f, records, c);
                         });
}

std::string EmployeeScheduleReport(Program& prog, ReportOutput& output, int n) {
  const EmployeeRecord employee = prog.dept.year->ReadEmployee(n);
  return PrintReportBody(prog, output, "EmployeeSchedule",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintEmployeeSchedule(p, f, employee, c);
                         });
}
