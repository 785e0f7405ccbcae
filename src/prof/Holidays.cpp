/*
 * Edits the department's list of event dates in memory, one line at a time. EditHolidays reloads
 * the list, draws it, then puts each typed month and day through ValidateDate before storing it in
 * prog.dept.holidays, the same list that Save writes out. The key that ended the field is acted on
 * only after that, so F10 includes the line just typed. Esc reloads the list to drop the changes.
 */
#include "prof/Holidays.h"

#include <algorithm>
#include <string>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Errors.h"
#include "util/Text.h"

namespace {

// Layout: line k (1..20) stands on row k + 3.
constexpr int kTitleRow = 2;
constexpr int kRuleRow = 3;
constexpr int kFirstRow = 4;
constexpr int kLabelEndCol = 45;
constexpr int kDateCol = 47;
constexpr int kYearCol = 53;  // the working year beside a month-day being typed
constexpr int kDateWidth = 10;
constexpr int kMonthDayLength = 5;
constexpr int kKeyLineRow = 25, kKeyLineCol = 6;
constexpr int kHelpTopic = 7;

int RowOf(int k) {
  return kFirstRow - 1 + k;
}

std::string& DateAt(HolidayList& holidays, int k) {
  return holidays.holidayDates[static_cast<size_t>(k)];
}

const std::string& DateAt(const HolidayList& holidays, int k) {
  return holidays.holidayDates[static_cast<size_t>(k)];
}

// The first and the last line name the Special Event days.
std::string LabelOf(const ManagerSettings& settings, int k) {
  const std::string front =
      k == 1 || k == kHolidaySlots ? SpecialEventName(settings) + " number" : "";
  return front + " " + std::to_string(k) + " -----:";
}

void DrawKeyLine(Ui& ui) {
  PrintAt(ui, ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, ui.attrHeading);
}

void DrawScreen(Ui& ui, const OpenDepartment& dept) {
  SetColours(ui, ui.colourTable[1], ui.colourTable[2], ui.screenBorder);
  ClearScreen(ui);
  const std::string title = "-- " + dept.deptName + " -- " + SpecialEventName(dept.settings) +
                            "s " + dept.currentYearText;
  const int titleCol = std::max(1, (80 - static_cast<int>(title.size())) / 2 - 4);
  PrintAt(ui, title, 0, kTitleRow, titleCol, ui.attrHeading);
  PrintAt(ui, std::string(80, '-'), 0, kRuleRow, 1, ui.attrHeading);
  for (int k = 1; k <= kHolidaySlots; ++k) {
    const std::string label = LabelOf(dept.settings, k);
    // Labels are right-aligned to end in column 45. " 2 -----:" has 9 characters and starts in
    // column 37; a label longer than 45 would start in column 1.
    const int col = std::max(1, kLabelEndCol + 1 - static_cast<int>(label.size()));
    PrintAt(ui, label, 0, RowOf(k), col, ui.attrNormal);
    PrintAt(ui, DateAt(dept.holidays, k), 0, RowOf(k), kDateCol, ui.attrCompleted);
  }
  DrawKeyLine(ui);
}

// Saves the list; on a failure the user sees why on line 25, the list stays
// as typed and the old file stays whole, so F10 can be tried again.
bool Save(Ui& ui, OpenDepartment& dept, int optAltDate) {
  // Only an RtvError becomes a message and a false result; any other exception passes through to
  // the caller.
  try {
    dept.SaveHolidays(optAltDate);
    return true;
  } catch (const RtvError& e) {
    ui.messageText =
        std::string("Not saved: ") + e.summary() + ".  F10=Try again  Esc=Cancel changes";
    ShowMessage(ui, Message::kRepeat);
    return false;
  }
}

}  // namespace

void EditHolidays(Program& prog) {
  prog.dept.ReloadHolidays(prog.options.optAltDate);
  DrawScreen(prog.ui, prog.dept);
  const std::string& year = prog.dept.currentYearText;
  const int yearValue = std::stoi(year);
  int k = prog.dept.holidays.holidayCount + 1;
  if (k > kHolidaySlots) k = 1;
  for (;;) {
    // A message on line 25 covers the key line until the next key clears it.
    if (prog.ui.messageNumber == 0) DrawKeyLine(prog.ui);
    std::string& date = DateAt(prog.dept.holidays, k);
    if (date.empty()) PrintAt(prog.ui, year, 0, RowOf(k), kYearCol, prog.ui.attrCompleted);
    const FieldDescription field{
        .row = RowOf(k), .col = kDateCol, .length = kMonthDayLength, .allowed = "1234567890-/"};
    // Only the month and day are editable: "12-25-2024" is offered as "12-25", and the year is put
    // back below.
    const FieldResult r = EditField(prog.ui, field, date.substr(0, kMonthDayLength));

    std::string typed = r.text;
    if (typed.empty())
      PrintAt(prog.ui, std::string(4, ' '), 0, RowOf(k), kYearCol, prog.ui.attrNormal);
    else
      typed += "-" + year;
    if (!ValidateDate(typed, prog.options.optAltDate, yearValue)) {
      ShowMessage(prog.ui, Message::kBadDayMonth);
      // The stored date is still the old one here. Padding it to ten columns wipes the rejected
      // text, and the same line is asked again with its ending key ignored.
      PrintAt(prog.ui, PadRight(date, kDateWidth), 0, RowOf(k), kDateCol, prog.ui.attrCompleted);
      continue;
    }
    date = typed;
    PrintAt(prog.ui, date, 0, RowOf(k), kDateCol, prog.ui.attrCompleted);

    if (StepThroughFields(r.key, k, kHolidaySlots)) continue;
    if (IsExt(r.key, kScanF1)) {
      ShowHelp(prog.ui, kHelpTopic);
    } else if (IsExt(r.key, kScanF10)) {
      // The read-only check comes first, so a refused save never touches the file. After a refusal
      // or a failed save the loop goes on with the typed dates intact.
      if (!RefusedAsReadOnly(prog) && Save(prog.ui, prog.dept, prog.options.optAltDate)) return;
    } else if (IsChar(r.key, kCharEsc)) {
      prog.dept.ReloadHolidays(prog.options.optAltDate);
      return;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}
