/*
 * Lets the user mark months, reads the working year's records and hands both to PrintReportBody,
 * whose lambda prints from them. The marks are made first, so leaving the month screen costs no
 * reading of the year file. An empty string goes back whenever the run ends before a report is
 * printed.
 */
#include "reportscreens/MonthlyReportScreen.h"

#include <algorithm>
#include <vector>

#include "data/EmployeeFile.h"
#include "reportscreens/PrinterPrompts.h"
#include "reportscreens/YesNoMarks.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

// Month marking window.
constexpr Rect kMonthWindow{5, 30, 22, 67};
constexpr int kMonthCol = 32;
constexpr int kFirstMonthRow = 6;  // January; month m on row m + 5
constexpr int kMarkCol = 49;
constexpr int kEscRow = 19, kHintRow = 20, kF10Row = 21;

// The month screen; false for Esc.
bool MarkMonths(Program& prog, MonthMarks& marks) {
  Ui& ui = prog.ui;
  marks.fill(false);
  PopUp window(ui, kMonthWindow, 1, ui.attrWindow1);
  for (int m = 1; m <= 12; ++m) {
    const std::string& name = prog.calendar.monthNames[static_cast<size_t>(m)];
    std::string line = name + " ";
    // Pads the name so that "No" lands on kMarkCol: "May" takes 3 characters, a space and 12
    // dashes, 16 in all from column 32, which leaves column 48 blank and puts "No" at 49.
    if (name.size() < 15) line += std::string(15 - name.size(), '-');
    PrintAt(ui, line + " No", 0, kFirstMonthRow - 1 + m, kMonthCol, ui.attrWindow1);
  }
  PrintAt(ui, "Esc= Report Menu", 0, kEscRow, kMonthCol, ui.attrWindow1);
  PrintAt(ui, "Mark the Months to Print with a Y.", 0, kHintRow, kMonthCol, ui.attrWindow1);
  PrintAt(ui, "Press F10 when done.", 0, kF10Row, kMonthCol, ui.attrWindow1);

  int m = 1;
  while (EditYesNoMarks(ui, {kFirstMonthRow, kMarkCol, ui.attrWindow1}, marks, m)) {
    // Finishing with no month marked beeps and returns to the marks. Index 0 is unused, since
    // months count from 1.
    for (int i = 1; i <= 12; ++i)
      if (marks[static_cast<size_t>(i)]) return true;
    ErrorBeep(ui);
  }
  return false;
}

}  // namespace

std::string MonthlyScheduleReport(Program& prog, ReportOutput& output) {
  MonthMarks marks;
  if (!MarkMonths(prog, marks)) return "";
  std::vector<EmployeeRecord> records;
  {
    WorkingWindow working(prog.ui);
    records = prog.dept.year->Records();
  }
  // all_of also holds for an empty list, so a year without records gets this notice too.
  if (std::all_of(records.begin(), records.end(), IsBlankEmployee)) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return "";
  }
  return PrintReportBody(prog, output, kMonthlyReportName,
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintMonthlySchedule(p, f, records, marks, c);
                         });
}
