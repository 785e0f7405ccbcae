/*
 * Shows the reports menu of the current department and runs the chosen report until the user
 * returns. Each pass rebuilds the menu, waits for a choice, refreshes the month tables and
 * dispatches to a report function. The text that function returns becomes the foot line of the
 * next pass, so lastReport links one pass to the following one.
 */
#include "reportscreens/ReportsMenu.h"

#include <string>

#include "data/ManagerSettings.h"
#include "pick/PickEmployee.h"
#include "reportscreens/MonthlyReportScreen.h"
#include "reportscreens/NotesReportScreens.h"
#include "reportscreens/PostingScheduleScreen.h"
#include "reportscreens/RegisterReportScreen.h"
#include "reportscreens/StatisticsReportScreens.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "util/Dates.h"

namespace {

// The values are the line numbers on the menu and the cases of the switch, so a new report needs
// its place here, in the lines and in the key string alike.
enum ReportsMenuItem {
  kOneEmployeeSchedule = 1,
  kDepartmentSchedule,
  kPostingSchedule,
  kDepartmentStatistics,
  kOneEmployeeNotes,
  kDepartmentNotes,
  kRegister,
  kReturn,
};

constexpr int kMenuTopRow = 8;

void BuildMenu(const Program& prog, MenuDescription& menu, const std::string& footLine) {
  const std::string& year = prog.dept.currentYearText;
  const std::string& dept = prog.dept.deptName;
  const std::string& client = ClientType(prog.dept.settings);
  const std::string lines[] = {
      "   1 - Print one " + client + " schedule.",
      "   2 - Print the " + dept + " schedule.",
      "   3 - Print 7 Day " + dept + " schedule for posting.",
      "   4 - Print the " + dept + " statistics.",
      "   5 - Print one " + client + " summary of notes.",
      "   6 - Print " + dept + " summary of notes.",
      "   7 - Print " + client + " basic file information.",
      " Esc - Return to the Main Menu.",
  };
  menu.lineCount = kReturn;
  for (int i = 1; i <= menu.lineCount; ++i) menu.lines[static_cast<size_t>(i)] = lines[i - 1];
  // Eight keys for the eight lines in the same order, Esc standing for the last.
  menu.keys = std::string("1234567") + static_cast<char>(kCharEsc);
  menu.menuTitle = year + "     Reports Menu     " + year;
  menu.topLine = dept;
  menu.footLine = footLine;
  menu.topRow = kMenuTopRow;
  menu.splitLine = kReturn;
  menu.width = 0;
  menu.leftCol = 0;
  menu.selection = 1;
}

}  // namespace

void ShowReportsMenu(Program& prog, ReportOutput& output) {
  // What the last report printed to, shown on line 25 of the menu.
  std::string lastReport;
  for (;;) {
    DiscardKeys(prog.ui);
    ResetWindowStack(prog.ui);
    prog.ui.messageNumber = 0;
    MenuDescription menu = StandardMenu(prog.ui);
    BuildMenu(prog, menu, lastReport);
    const int choice = ChooseFromMenu(prog.ui, menu);
    prog.ui.windowDepth = 0;
    BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
    // Cleared once it has gone into the menu, so a picker left without a choice (n not above 0) or
    // a report that printed nothing leaves the next foot line empty.
    lastReport.clear();
    switch (choice) {
      case kOneEmployeeSchedule:
        if (const int n = PickEmployee(prog); n > 0)
          lastReport = EmployeeScheduleReport(prog, output, n);
        break;
      case kDepartmentSchedule:
        lastReport = MonthlyScheduleReport(prog, output);
        break;
      case kPostingSchedule:
        lastReport = PostingScheduleReport(prog, output);
        break;
      case kDepartmentStatistics:
        lastReport = DepartmentStatisticsReport(prog, output);
        break;
      case kOneEmployeeNotes:
        if (const int n = PickEmployee(prog); n > 0)
          lastReport = EmployeeNotesReport(prog, output, n);
        break;
      case kDepartmentNotes:
        lastReport = DateNotesReport(prog, output);
        break;
      case kRegister:
        lastReport = RegisterReport(prog, output);
        break;
      case kReturn:
        return;
      default:
        break;
    }
  }
}
