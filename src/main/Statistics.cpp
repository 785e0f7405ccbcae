#include "main/Statistics.h"

#include "data/NoteFiles.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Numbers are shown as BASIC prints them: a blank in front of a value of 0
// or more.
std::string NumberText(int value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

void PrintEndingAt(Program& prog, const std::string& text, int row, int lastCol, uint8_t attr) {
  PrintAt(prog.ui, text, 0, row, lastCol - static_cast<int>(text.size()) + 1, attr);
}

struct Totals {
  DayTypeCounts counts;
  int earned = 0;
  int deferred = 0;
};

// The window shared by the department and the employee statistics. For the
// employee window `name` is the employee's name and everything below the
// title stands one row lower.
void ShowStatistics(Program& prog, const std::vector<const YearEntry*>& employees,
                    const std::string* name) {
  const bool employee = name != nullptr;
  const int types = prog.settings.dayTypeCount;
  const bool twoColumns = types > 12;
  const int top = twoColumns ? 1 : 13 - types;
  const int left = twoColumns ? 1 : 23;
  const int right = twoColumns ? 80 : 61;
  const uint8_t attr = prog.ui.attrWindow1;
  const std::string& year = prog.dept.currentYearText;

  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, top, left, 25, right, prog.ui.windowDepth, 1);
  DrawBox(prog.ui, attr, 1, attr, 0, top, left, 25, right);
  const int collectingRow = (24 - top) / 2 + top;
  PrintAt(prog.ui, "Collecting statistics....", 0, collectingRow, 28, attr);
  FlushScreen(prog.ui);

  Totals totals;
  const std::string systemDate = prog.platform.clock.Date();
  for (const YearEntry* e : employees) {
    totals.earned += e->record.earnedVacation;
    totals.deferred += e->record.deferredDays;
    CountDayTypes(prog.settings, e->record.dayCodes, systemDate, totals.counts);
  }

  if (employee) {
    PrintAt(prog.ui, year + " statistics for:", 0, top + 1, left + 3, attr);
    PrintAt(prog.ui, *name, 0, top + 2, left + 3, attr);
  } else {
    PrintAt(prog.ui, prog.dept.deptName + " " + year + " Totals", 0, top + 1, 25, attr);
  }
  PrintAt(prog.ui, std::string(32, ' '), 0, collectingRow, 28, attr);

  const int shift = employee ? 1 : 0;
  const int columns = twoColumns ? 2 : 1;
  for (int c = 0; c < columns; ++c) {
    const int col = left + (c == 0 ? 2 : 44);
    PrintAt(prog.ui, "                    Remain   Total", 0, top + 3 + shift, col, attr);
    PrintAt(prog.ui, "Day Name       YTD    " + year + "    days ", 0, top + 4 + shift, col, attr);
    PrintAt(prog.ui, "--------       ---  ------   ----- ", 0, top + 5 + shift, col, attr);
  }

  const bool otherYear = systemDate.size() < 10 || systemDate.substr(6, 4) != year;
  for (int i = 1; i <= types && i <= kDayTypeRows; ++i) {
    const bool second = i > 12;
    const int row = top + 5 + shift + (second ? i - 12 : i);
    const int col = left + (second ? 44 : 2);
    const size_t k = static_cast<size_t>(i);
    PrintAt(prog.ui, DayTypeRow(prog.settings, i).name, 0, row, col, attr);
    if (otherYear) {
      PrintEndingAt(prog, "  N/A", row, col + 17, attr);
      PrintEndingAt(prog, "  N/A", row, col + 25, attr);
    } else {
      PrintEndingAt(prog, NumberText(totals.counts.ytdCount[k]), row, col + 17, attr);
      PrintEndingAt(prog, NumberText(totals.counts.remainCount[k]), row, col + 25, attr);
    }
    PrintEndingAt(prog, NumberText(totals.counts.totalCount[k]), row, col + 33, attr);
  }

  PrintAt(prog.ui, "Press any key to return...", 0, 24, left + 2, attr);
  const int vacationRow = 20 + shift;
  PrintAt(prog.ui, "Earned vacation " + year + ":", 0, vacationRow, 25, attr);
  PrintEndingAt(prog, FormatAmount(std::to_string(totals.earned), prog.options.optAltCurrency, 1),
                vacationRow, 52, attr);
  PrintAt(prog.ui, "Deferred vacation:", 0, vacationRow + 1, 28, attr);
  PrintEndingAt(prog, FormatAmount(std::to_string(totals.deferred), prog.options.optAltCurrency, 1),
                vacationRow + 1, 52, attr);

  DiscardKeys(prog.ui);
  WaitKey(prog.ui);
  WindowCall(prog.ui, 2, top, left, 25, right, prog.ui.windowDepth, 1);
  --prog.ui.windowDepth;
  SetCursor(prog.ui, 0, 0, 1);
}

}  // namespace

void ShowDepartmentStatistics(Program& prog, const std::vector<YearEntry>& employees) {
  std::vector<const YearEntry*> all;
  all.reserve(employees.size());
  for (const YearEntry& e : employees) all.push_back(&e);
  ShowStatistics(prog, all, nullptr);
}

void ShowEmployeeStatistics(Program& prog, const YearEntry& employee) {
  std::string name = TrimRight(employee.record.lastName) + " " + employee.record.firstName;
  if (name.size() > 31) name.resize(31);
  ShowStatistics(prog, {&employee}, &name);
}
