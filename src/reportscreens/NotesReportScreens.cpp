/*
 * Runs the two notes reports, one for a single date over the whole department and one for a single
 * employee between two dates. Each asks for its dates, looks through the working year's notes, and
 * either starts the report through PrintReportBody or ends in a no-notes window. Dates are typed
 * and shown in the user's order but kept month first for comparing and searching, so SwapDayMonth
 * stands at each crossing between the two.
 */
#include "reportscreens/NotesReportScreens.h"

#include <array>

#include "reportscreens/PrinterPrompts.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// The employee's date window.
constexpr Rect kRangeWindow{10, 25, 22, 75};
constexpr int kRangeTextCol = 27;
constexpr int kRangeTitleRow = 11, kRangeNameRow = 13, kRangeAskRow = 15;
constexpr int kStartRow = 17, kStartLabelCol = 40;
constexpr int kEndRow = 18, kEndLabelCol = 42;
constexpr int kDateFieldCol = 52, kDateFieldLength = 5;
constexpr int kRangeEscRow = 20, kRangeF10Row = 21, kTodayCol = 65;

// The no-notes windows.
constexpr Rect kNoNotesWindow{12, 25, 22, 75};
constexpr int kNoNotesCol = 27, kNoNotesNameCol = 40;
constexpr int kNoNotesTitleRow = 13, kNoNotesNameRow = 15, kNoNotesDateRow = 17;
constexpr int kNoNotesKeyRow = 21;

bool IsBlankDate(const std::string& date) {
  return Trim(date).empty();
}

}  // namespace

std::optional<NoteRange> AskNoteRange(Program& prog, const EmployeeRecord& employee) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow3;
  const std::string& year = prog.dept.currentYearText;
  const std::string systemDate = prog.platform.clock.Date();
  const int currentYear = std::stoi(systemDate.substr(6, 4));
  // The typed dates always get the working year, so today can be offered on Enter only when that
  // year is also the clock's year.
  const bool thisYear = year == systemDate.substr(6, 4);
  const std::string today = SwapDayMonth(prog.options.optAltDate, systemDate);

  PopUp window(ui, kRangeWindow, 1, attr);
  PrintAt(ui, "Print the " + year + " Note report for:", 0, kRangeTitleRow, kRangeTextCol, attr);
  PrintAt(ui, FirstAndLast(employee), 0, kRangeNameRow, kRangeTextCol, attr);
  PrintAt(ui, "Requesting notes between these dates...", 0, kRangeAskRow, kRangeTextCol, attr);
  // Both labels end at column 57, so the year stands at 58 (40 + 18 here, 42 + 16 for the end
  // date). That is where the year of a ten-character date printed from column 52 falls.
  PrintAt(ui, "Start date:       " + year, 0, kStartRow, kStartLabelCol, attr);
  PrintAt(ui, "End date:       " + year, 0, kEndRow, kEndLabelCol, attr);
  if (thisYear) PrintAt(ui, ui.enterSymbol + "=Today", 0, kRangeF10Row, kTodayCol, attr);
  PrintAt(ui, "Esc= Report Menu", 0, kRangeEscRow, kRangeTextCol, attr);
  PrintAt(ui, "Press F10 to continue.", 0, kRangeF10Row, kRangeTextCol, attr);

  // Index 0 is unused so that current, 1 or 2, picks the date directly. The entries keep the
  // user's date order.
  std::array<std::string, 3> dates = {"", std::string(10, ' '), std::string(10, ' ')};
  int current = 1;
  for (;;) {
    const int row = kStartRow + current - 1;
    std::string& date = dates[static_cast<size_t>(current)];
    const FieldResult f = EditField(
        ui,
        {.row = row, .col = kDateFieldCol, .length = kDateFieldLength, .allowed = "1234567890-/"},
        date.substr(0, kDateFieldLength));
    std::string text = f.text;
    // Enter on an empty field takes today's first five characters, already in the user's order,
    // and the year is added below as for a typed date.
    if (IsChar(f.key, kCharEnter) && text.empty() && thisYear)
      text = today.substr(0, kDateFieldLength);
    if (!text.empty()) {
      text += "-" + year;
      if (!ValidateDate(text, prog.options.optAltDate, currentYear)) {
        ShowMessage(ui, Message::kBadDayMonth);
        // The stored date is not yet touched here, so the field is offered again with the last
        // accepted entry.
        continue;
      }
      // Blanks columns 51 to 57, the five-character field with one column on each side, and stops
      // short of the year at 58.
      PrintAt(ui, Spaces(7), 0, row, kDateFieldCol - 1, attr);
      PrintAt(ui, text, 0, row, kDateFieldCol, attr);
    }
    // An emptied field is stored as an empty string, which IsBlankDate treats like the ten blanks
    // at the start.
    date = text;

    if (StepThroughFields(f.key, current, 2)) continue;
    if (IsChar(f.key, kCharEsc)) return std::nullopt;
    if (!IsExt(f.key, kScanF10)) {
      ErrorBeep(ui);
      continue;
    }
    // Both dates are required; the cursor goes to the first one missing, the start date before the
    // end date.
    if (IsBlankDate(dates[1]) || IsBlankDate(dates[2])) {
      current = IsBlankDate(dates[1]) ? 1 : 2;
      ShortBeep(ui);
      continue;
    }
    const NoteRange range{SwapDayMonth(prog.options.optAltDate, dates[1]),
                          SwapDayMonth(prog.options.optAltDate, dates[2])};
    // Equal dates pass, which gives a range of one day. The comparison needs the month-first dates
    // made just above, not the typed text.
    if (DateToDayNumber(range.end) < DateToDayNumber(range.start)) {
      ShowMessage(ui, Message::kStartAfterEnd);
      current = 1;
      continue;
    }
    return range;
  }
}

// Prints dateText as it is, so the caller must already have put it in the user's date order.
void ShowNoDateNotes(Program& prog, const std::string& dateText) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow4;
  PopUp window(ui, kNoNotesWindow, 1, attr);
  PrintAt(ui, "No notes found for " + prog.dept.deptName, 0, kNoNotesTitleRow, kNoNotesCol, attr);
  PrintAt(ui, "For " + dateText + ".", 0, kNoNotesDateRow, kNoNotesCol, attr);
  PrintAt(ui, "Press any key for the Report Menu", 0, kNoNotesKeyRow, kNoNotesCol, attr);
  ShortBeep(ui);
  WaitKey(ui);
}

// Unlike ShowNoDateNotes, this takes the month-first range and swaps both dates itself for
// display.
void ShowNoEmployeeNotes(Program& prog, const EmployeeRecord& employee, const NoteRange& range) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow4;
  PopUp window(ui, kNoNotesWindow, 1, attr);
  PrintAt(ui, "No notes found for:", 0, kNoNotesTitleRow, kNoNotesCol, attr);
  PrintAt(ui, FirstAndLast(employee), 0, kNoNotesNameRow, kNoNotesNameCol, attr);
  PrintAt(ui,
          "Between " + SwapDayMonth(prog.options.optAltDate, range.start) + " and " +
              SwapDayMonth(prog.options.optAltDate, range.end) + ".",
          0, kNoNotesDateRow, kNoNotesCol, attr);
  PrintAt(ui, "Press any key for the Report Menu", 0, kNoNotesKeyRow, kNoNotesCol, attr);
  ShortBeep(ui);
  WaitKey(ui);
}

namespace {

NoteReader WorkingYearNotes(const OpenDepartment& dept) {
  return YearNotesReader(*dept.year);
}

}  // namespace

std::string DateNotesReport(Program& prog, ReportOutput& output) {
  const ReportDate date = AskReportDate(prog, "Print the Note report.", "Notes for:");
  if (date.cancelled) return "";
  const std::string dateText = SwapDayMonth(prog.options.optAltDate, date.date);
  const std::vector<EmployeeRecord> records = prog.dept.year->Records();
  const NoteReader notes = WorkingYearNotes(prog.dept);
  if (!HasDateNotes(records, notes, date.month, date.day)) {
    // Esc at the prompt also skips the notice; either way the menu gets an empty text.
    if (AskPrinterReady(prog.ui)) ShowNoDateNotes(prog, dateText);
    return "";
  }
  return PrintReportBody(prog, output, "Notes",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintDateNotes(p, f, records, notes, date.month, date.day, dateText, c);
                         });
}

std::string EmployeeNotesReport(Program& prog, ReportOutput& output, int n) {
  const EmployeeRecord employee = prog.dept.year->ReadEmployee(n);
  const std::optional<NoteRange> range = AskNoteRange(prog, employee);
  if (!range) return "";
  const NoteReader notes = WorkingYearNotes(prog.dept);
  // Notes are looked up by the record number n, while the record itself supplies the name, so both
  // must belong to the same employee.
  if (!HasEmployeeNotes(n, notes, *range)) {
    if (AskPrinterReady(prog.ui)) ShowNoEmployeeNotes(prog, employee, *range);
    return "";
  }
  return PrintReportBody(prog, output, "EmployeeNotes",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintEmployeeNotes(p, f, employee, n, notes, *range, c);
                         });
}
