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

std::string& DateAt(Program& prog, int k) {
  return prog.dept.holidays.holidayDates[static_cast<size_t>(k)];
}

// The first and the last line name the Special Event days.
std::string LabelOf(const Program& prog, int k) {
  const std::string front =
      k == 1 || k == kHolidaySlots ? SpecialEventName(prog.dept.settings) + " number" : "";
  return front + " " + std::to_string(k) + " -----:";
}

void DrawKeyLine(Program& prog) {
  PrintAt(prog.ui, prog.ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, prog.ui.attrHeading);
}

void DrawScreen(Program& prog) {
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.screenBorder);
  ClearScreen(prog.ui);
  const std::string title = "-- " + prog.dept.deptName + " -- " + SpecialEventName(prog.dept.settings) +
                            "s " + prog.dept.currentYearText;
  const int titleCol = std::max(1, (80 - static_cast<int>(title.size())) / 2 - 4);
  PrintAt(prog.ui, title, 0, kTitleRow, titleCol, prog.ui.attrHeading);
  PrintAt(prog.ui, std::string(80, '-'), 0, kRuleRow, 1, prog.ui.attrHeading);
  for (int k = 1; k <= kHolidaySlots; ++k) {
    const std::string label = LabelOf(prog, k);
    const int col = std::max(1, kLabelEndCol + 1 - static_cast<int>(label.size()));
    PrintAt(prog.ui, label, 0, RowOf(k), col, prog.ui.attrNormal);
    PrintAt(prog.ui, DateAt(prog, k), 0, RowOf(k), kDateCol, prog.ui.attrCompleted);
  }
  DrawKeyLine(prog);
}

// Saves the list; on a failure the user sees why on line 25, the list stays
// as typed and the old file stays whole, so F10 can be tried again.
bool Save(Program& prog) {
  try {
    prog.dept.SaveHolidays(prog.options.optAltDate);
    return true;
  } catch (const RtvError& e) {
    prog.ui.messageText =
        std::string("Not saved: ") + e.summary() + ".  F10=Try again  Esc=Cancel changes";
    ShowMessage(prog.ui, Message::kRepeat);
    return false;
  }
}

}  // namespace

void EditHolidays(Program& prog) {
  prog.dept.ReloadHolidays(prog.options.optAltDate);
  DrawScreen(prog);
  const std::string& year = prog.dept.currentYearText;
  const int yearValue = std::stoi(year);
  int k = prog.dept.holidays.holidayCount + 1;
  if (k > kHolidaySlots) k = 1;
  for (;;) {
    // A message on line 25 covers the key line until the next key clears it.
    if (prog.ui.messageNumber == 0) DrawKeyLine(prog);
    std::string& date = DateAt(prog, k);
    if (date.empty()) PrintAt(prog.ui, year, 0, RowOf(k), kYearCol, prog.ui.attrCompleted);
    const FieldDescription field{
        .row = RowOf(k), .col = kDateCol, .length = kMonthDayLength, .allowed = "1234567890-/"};
    const FieldResult r = EditField(prog.ui, field, date.substr(0, kMonthDayLength));

    std::string typed = r.text;
    if (typed.empty())
      PrintAt(prog.ui, std::string(4, ' '), 0, RowOf(k), kYearCol, prog.ui.attrNormal);
    else
      typed += "-" + year;
    if (!ValidateDate(typed, prog.options.optAltDate, yearValue)) {
      ShowMessage(prog.ui, Message::kBadDayMonth);
      PrintAt(prog.ui, PadRight(date, kDateWidth), 0, RowOf(k), kDateCol, prog.ui.attrCompleted);
      continue;
    }
    date = typed;
    PrintAt(prog.ui, date, 0, RowOf(k), kDateCol, prog.ui.attrCompleted);

    if (StepThroughFields(r.key, k, kHolidaySlots)) continue;
    if (IsExt(r.key, kScanF1)) {
      ShowHelp(prog.ui, kHelpTopic);
    } else if (IsExt(r.key, kScanF10)) {
      if (!RefusedAsReadOnly(prog) && Save(prog)) return;
    } else if (IsChar(r.key, kCharEsc)) {
      prog.dept.ReloadHolidays(prog.options.optAltDate);
      return;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}
