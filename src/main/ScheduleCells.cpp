/*
 * Holds the cell rules and the row and header drawing that both schedule editors use. Typed keys
 * are filtered and turned into stored codes, and a month's days get their colours from the
 * calendar tables and the holiday list. MarkCursorDay and UnmarkCursorDay work as a pair around
 * each cursor move, and LeavesCell tells whether a key calls for the unmarking.
 */
#include "main/ScheduleCells.h"

#include <algorithm>

#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr int kWeekdayLeft = 2, kWeekdayWidth = 78;
constexpr int kNoteHintCol = 2, kNoteHintWidth = 9;

}  // namespace

std::string DayNumberText(int day) {
  return day < 10 ? " " + std::to_string(day) : std::to_string(day % 100);
}

// Days 10, 12 and so on give two blanks rather than an empty text, so that printing the label
// wipes the number the cursor showed there.
std::string DayLabel(int day) {
  return (day < 10 || day % 2 == 1) ? DayNumberText(day) : "  ";
}

// 'h' (104) becomes 'H' (72); digits and other signs pass unchanged.
uint8_t TypedCodeChar(uint8_t k) {
  if (k < 32 || k == '.') return ' ';
  if (k >= 'a' && k <= 'z') return static_cast<uint8_t>(k - 32);
  return k;
}

std::array<uint8_t, 32> DayAttributes(const Ui& ui, const MonthTables& months,
                                      const HolidayList& holidays, int month) {
  std::array<uint8_t, 32> attr{};
  attr.fill(ui.attrDayType);
  const auto m = static_cast<size_t>(month);
  const int days = months.daysInMonth[m];
  // A first Saturday on the 6th colours 6, 13, 20 and 27; a value below 1 colours none.
  for (int d = months.firstSaturdayDay[m]; d >= 1 && d <= days; d += 7)
    attr[static_cast<size_t>(d)] = ui.attrWeekend;
  for (int d = months.firstSundayDay[m]; d >= 1 && d <= days; d += 7)
    attr[static_cast<size_t>(d)] = ui.attrWeekend;
  // Runs after the weekends so that a Special Event day on a Sunday keeps its own colour. Days
  // outside the month are passed over.
  for (int h = 1; h <= holidays.holidayCount && h <= kHolidaySlots; ++h) {
    const auto i = static_cast<size_t>(h);
    if (holidays.holidayMonth[i] == month && holidays.holidayDay[i] >= 1 &&
        holidays.holidayDay[i] <= days)
      attr[static_cast<size_t>(holidays.holidayDay[i])] = ui.attrSpecialDay;
  }
  return attr;
}

std::string WeekdayText(int day, int month, int year) {
  return " " + std::string(WeekdayName(WeekdayOf(day, month, year))) + " ";
}

// Stops at the first character that is no digit, so an empty text or a leading blank gives 0.
int YearNumber(const std::string& yearText) {
  int y = 0;
  for (char ch : yearText) {
    if (ch < '0' || ch > '9') break;
    y = y * 10 + (ch - '0');
  }
  return y;
}

Key ReadEditorKey(Ui& ui) {
  for (;;) {
    Key k = WaitKey(ui);
    if (k.extended || k.code <= 127) return k;
  }
}

void MarkCursorDay(Ui& ui, const DayMarkRows& rows, int day, int col, const std::string& weekday,
                   bool hasNote) {
  // Clearing the whole line first removes the weekday of the previous cursor day, which
  // UnmarkCursorDay leaves standing.
  PrintAt(ui, Spaces(kWeekdayWidth), 0, rows.weekday, kWeekdayLeft, ui.attrNormal);
  // Right-aligned on the day: " Monday " has 8 characters, so at column 40 it fills 33 to 40.
  PrintAt(ui, weekday, 0, rows.weekday, col - Len(weekday) + 1, ui.attrNameDay);
  if (hasNote)
    PrintAt(ui, " F3=Note ", 0, rows.noteHint, kNoteHintCol, ui.attrMessage);
  else
    PrintAt(ui, Spaces(kNoteHintWidth), 0, rows.noteHint, kNoteHintCol, ui.attrNormal);
  const std::string label = DayNumberText(day);
  PrintAt(ui, label, 0, rows.upperHeader, col - 1, ui.attrNameDay);
  PrintAt(ui, label, 0, rows.lowerHeader, col - 1, ui.attrNameDay);
}

void UnmarkCursorDay(Ui& ui, const DayMarkRows& rows, int day, int col) {
  const std::string label = DayLabel(day);
  PrintAt(ui, label, 0, rows.upperHeader, col - 1, ui.attrDateBar);
  PrintAt(ui, label, 0, rows.lowerHeader, col - 1, ui.attrDateBar);
}

// Esc is the one plain character that keeps the mark.
bool LeavesCell(const Key& key) {
  if (!key.extended) return key.code != kCharEsc;
  switch (key.code) {
    case kScanF1:
    case kScanF2:
    case kScanF3:
    case kScanF4:
    case kScanF6:
      return false;
    default:
      return true;
  }
}

namespace {

constexpr int kHintRow = 25, kHintRight = 79;
// Longest first, because DrawPlanningHint takes the first that fits.
const char* const kHints[] = {"F7=Pattern  F9=Undo  F8=Redo", "F7=Pattern F9=Undo F8=Redo",
                              "F7=Fill F9=Undo F8=Redo", "F7 F9 F8"};

}  // namespace

void DrawPlanningHint(Ui& ui, int from) {
  const int width = kHintRight - from + 1;
  PrintAt(ui, Spaces(std::max(width, 0)), 0, kHintRow, from, ui.attrNormal);
  for (const char* hint : kHints) {
    const int n = Len(hint);
    // One column stays blank before the hint: from 52 the width is 28, so the 28-character form is
    // passed over and the 26-character one starts at 54.
    if (n + 1 > width) continue;
    PrintAt(ui, hint, 0, kHintRow, kHintRight - n + 1, ui.attrHeading);
    return;
  }
}

void ShowPlanningNotice(Ui& ui, int from, const std::string& text) {
  ErrorBeep(ui);
  // A start beyond column 80 makes this negative; without the max below, the cast would turn it
  // into a huge width.
  const int width = kHintRight - from + 1;
  PrintAt(ui, FitWidth(text, static_cast<size_t>(std::max(width, 0))), 0, kHintRow, from,
          ui.attrError);
}
