/*
 * Turns a typed pattern into day codes and repeats it over a run of days. ParsePattern checks and
 * normalises the text, ExistingDays picks the real days of the run, and FillPattern writes the
 * codes into the caller's table and returns each change.
 */
#include "schedule/PatternFill.h"

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"

#include <algorithm>

std::optional<std::string> ParsePattern(const std::string& typed) {
  if (typed.empty() || typed.size() > static_cast<size_t>(kMaxPatternLength)) return std::nullopt;
  std::string codes;
  for (char ch : typed) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 32 || b > 126) return std::nullopt;
    if (ch == '.') ch = ' ';
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    codes += ch;
  }
  return codes;
}

std::vector<int> ExistingDays(const MonthTables& months, int first, int last) {
  std::vector<int> days;
  first = std::max(first, 1);
  last = std::min(last, kDayIndexCount);
  for (int k = first; k <= last; ++k) {
    // Each month takes 31 indexes whatever its length: 60 is month 2, day 29, kept only in a leap
    // year, and 61 is February 30, which is dropped.
    const int month = (k - 1) / 31 + 1, day = (k - 1) % 31 + 1;
    if (day <= months.daysInMonth[static_cast<size_t>(month)]) days.push_back(k);
  }
  return days;
}

std::string CodesOfDays(const YearCodes& dayCodes, const MonthTables& months, int first, int last) {
  std::string codes;
  for (int k : ExistingDays(months, first, last)) codes += dayCodes.Day(k).Code();
  return codes;
}

std::vector<DayChange> FillPattern(YearCodes& dayCodes, const std::string& pattern,
                                   const MonthTables& months, int first, int last, bool keep) {
  std::vector<DayChange> changes;
  if (pattern.empty()) return changes;
  size_t place = 0;
  for (int k : ExistingDays(months, first, last)) {
    DayCode& day = dayCodes.Day(k);
    // The place advances before the keep test, so "ABC" over three days with the second one kept
    // writes A and C.
    const char code = pattern[place++ % pattern.size()];
    if (keep && !day.IsBlank()) continue;
    const DayCode filled = day.WithCode(code);
    if (filled == day) continue;
    changes.push_back({k, day, filled});
    day = filled;
  }
  return changes;
}
