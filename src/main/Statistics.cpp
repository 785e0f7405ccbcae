/*
 * Adds up day codes by Day Type and the vacation balances over a list of employees, then shows the
 * sums in a pop-up window until a key is pressed. The two public functions differ only in what
 * they pass on: the department one a pointer to each employee and no name, the employee one a
 * single pointer and a name. A null name is what selects the department layout. The sums are
 * complete before the first heading is printed, and the table and the vacation lines both read
 * them from one Totals.
 */
#include "main/Statistics.h"

#include "data/NoteFiles.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Numbers are shown as BASIC prints them: a blank in front of a value of 0
// or more.
std::string NumberText(int value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

// Right-aligns by working back from the last column: " 15" ending at column 42 starts at 42 - 3 +
// 1 = 40.
void PrintEndingAt(Ui& ui, const std::string& text, int row, int lastCol, uint8_t attr) {
  PrintAt(ui, text, 0, row, lastCol - static_cast<int>(text.size()) + 1, attr);
}

// The window: one column of Day Types up to 12 of them, centred, rising
// with their number; two columns over the whole screen for more.
constexpr int kWindowBottom = 25;
constexpr int kOneColumnTypes = 12;
constexpr int kOneColumnLeft = 23, kOneColumnRight = 61, kOneColumnTopBase = 13;
constexpr int kTwoColumnsTop = 1, kTwoColumnsLeft = 1, kTwoColumnsRight = 80;
constexpr int kFirstColumnIndent = 2, kSecondColumnIndent = 44;
constexpr int kCollectingCol = 28, kCollectingWidth = 32;
constexpr int kTitleIndent = 3, kTotalsTitleCol = 25;
// These offsets fall on the last letters of YTD, Remain and Total in the heading strings below, so
// a change to the blanks there needs a change here.
constexpr int kYtdEnd = 17, kRemainEnd = 25, kTotalEnd = 33;  // last columns, from the name
constexpr int kKeyRow = 24;
constexpr int kVacationRow = 20, kEarnedCol = 25, kDeferredCol = 28, kVacationEnd = 52;

// Sums over the whole list of employees; the count arrays are read with the Day Type number, from
// 1, as index.
struct Totals {
  DayTypeCounts counts;
  int earned = 0;
  int deferred = 0;
};

// The window shared by the department and the employee statistics. For the
// employee window `name` is the employee's name and everything below the
// title stands one row lower.
void StatisticsWindow(Ui& ui, const OpenDepartment& dept, const Clock& clock, int altCurrency,
                      const std::vector<const YearEntry*>& employees, const std::string* name) {
  const bool employee = name != nullptr;
  const int types = dept.settings.dayTypeCount;
  const bool twoColumns = types > kOneColumnTypes;
  // Keeps the last Day Type just above the fixed vacation lines: 5 types give top 8 and a last row
  // of 8 + 5 + 5 = 18, 12 types give top 1 and again 18. The employee window has both one row
  // lower.
  const int top = twoColumns ? kTwoColumnsTop : kOneColumnTopBase - types;
  const int left = twoColumns ? kTwoColumnsLeft : kOneColumnLeft;
  const int right = twoColumns ? kTwoColumnsRight : kOneColumnRight;
  const uint8_t attr = ui.attrWindow1;
  const std::string& year = dept.currentYearText;

  PopUp window(ui, {top, left, kWindowBottom, right}, 1, attr);
  const int collectingRow = (kKeyRow - top) / 2 + top;
  PrintAt(ui, "Collecting statistics....", 0, collectingRow, kCollectingCol, attr);
  // Puts the message on the screen before the counting starts.
  FlushScreen(ui);

  Totals totals;
  // Read once, so that every employee is counted against the same day and the year check below
  // agrees with the counts.
  const std::string systemDate = clock.Date();
  for (const YearEntry* e : employees) {
    totals.earned += e->record.earnedVacation;
    totals.deferred += e->record.deferredDays;
    CountDayTypes(dept.settings, e->record.dayCodes, systemDate, totals.counts);
  }

  if (employee) {
    PrintAt(ui, year + " statistics for:", 0, top + 1, left + kTitleIndent, attr);
    PrintAt(ui, *name, 0, top + 2, left + kTitleIndent, attr);
  } else {
    PrintAt(ui, dept.deptName + " " + year + " Totals", 0, top + 1, kTotalsTitleCol,
            attr);
  }
  // The message row lies among the table's rows, so it has to be blanked before they are printed.
  PrintAt(ui, Spaces(kCollectingWidth), 0, collectingRow, kCollectingCol, attr);

  const int shift = employee ? 1 : 0;
  const int columns = twoColumns ? 2 : 1;
  for (int c = 0; c < columns; ++c) {
    const int col = left + (c == 0 ? kFirstColumnIndent : kSecondColumnIndent);
    PrintAt(ui, "                    Remain   Total", 0, top + 3 + shift, col, attr);
    PrintAt(ui, "Day Name       YTD    " + year + "    days ", 0, top + 4 + shift, col, attr);
    PrintAt(ui, "--------       ---  ------   ----- ", 0, top + 5 + shift, col, attr);
  }

  // YTD and Remain depend on today, so they show N/A unless today is in the working year. The year
  // is characters 7 to 10 of the date; the length test comes first because substr throws on a text
  // too short.
  const bool otherYear = systemDate.size() < 10 || systemDate.substr(6, 4) != year;
  for (int i = 1; i <= types && i <= kDayTypeRows; ++i) {
    const bool second = i > kOneColumnTypes;
    // Type 13 starts the second column on the same row as type 1.
    const int row = top + 5 + shift + (second ? i - kOneColumnTypes : i);
    const int col = left + (second ? kSecondColumnIndent : kFirstColumnIndent);
    const size_t k = static_cast<size_t>(i);
    PrintAt(ui, DayTypeRow(dept.settings, i).name, 0, row, col, attr);
    if (otherYear) {
      PrintEndingAt(ui, "  N/A", row, col + kYtdEnd, attr);
      PrintEndingAt(ui, "  N/A", row, col + kRemainEnd, attr);
    } else {
      PrintEndingAt(ui, NumberText(totals.counts.ytdCount[k]), row, col + kYtdEnd, attr);
      PrintEndingAt(ui, NumberText(totals.counts.remainCount[k]), row, col + kRemainEnd, attr);
    }
    PrintEndingAt(ui, NumberText(totals.counts.totalCount[k]), row, col + kTotalEnd, attr);
  }

  PrintAt(ui, "Press any key to return...", 0, kKeyRow, left + kFirstColumnIndent, attr);
  const int vacationRow = kVacationRow + shift;
  PrintAt(ui, "Earned vacation " + year + ":", 0, vacationRow, kEarnedCol, attr);
  PrintEndingAt(ui, FormatAmount(std::to_string(totals.earned), altCurrency, 1),
                vacationRow, kVacationEnd, attr);
  PrintAt(ui, "Deferred vacation:", 0, vacationRow + 1, kDeferredCol, attr);
  PrintEndingAt(ui, FormatAmount(std::to_string(totals.deferred), altCurrency, 1),
                vacationRow + 1, kVacationEnd, attr);

  // Drops keys typed during the counting, which would otherwise close the window at once.
  DiscardKeys(ui);
  WaitKey(ui);
}

void ShowStatistics(Ui& ui, const OpenDepartment& dept, const Clock& clock, int altCurrency,
                    const std::vector<const YearEntry*>& employees, const std::string* name) {
  StatisticsWindow(ui, dept, clock, altCurrency, employees, name);
  // The window's PopUp is a local of StatisticsWindow, so it is already gone when the cursor is
  // set here.
  SetCursor(ui, 0, 0, 1);
}

}  // namespace

// The list points into the caller's vector, which must stay unchanged until the window closes.
void ShowDepartmentStatistics(Program& prog, const std::vector<YearEntry>& employees) {
  std::vector<const YearEntry*> all;
  all.reserve(employees.size());
  for (const YearEntry& e : employees) all.push_back(&e);
  ShowStatistics(prog.ui, prog.dept, prog.platform.clock, prog.options.optAltCurrency, all,
                 nullptr);
}

void ShowEmployeeStatistics(Program& prog, const YearEntry& employee) {
  std::string name = TrimRight(employee.record.lastName) + " " + employee.record.firstName;
  // From column 26 in the narrow window, 31 characters end at column 56, inside the right edge at
  // 61.
  if (name.size() > 31) name.resize(31);
  ShowStatistics(prog.ui, prog.dept, prog.platform.clock, prog.options.optAltCurrency, {&employee},
                 &name);
}
