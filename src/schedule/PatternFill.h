#pragma once
// Repeating a pattern of day codes over a run of days: the schedule
// editors' F7 and the `fill` command. A pattern is anchored at its first
// day, so the same fill made twice gives the same days; a day the month
// does not have (February 30) is passed over without using a place of the
// pattern.

#include <optional>
#include <string>
#include <vector>

#include "data/DayCode.h"
#include "util/Dates.h"

inline constexpr int kMaxPatternLength = 42;

// The codes of a typed pattern, one character a day as the grids take a
// typed code: letters as capitals, "." and blanks a blank day. No value
// when it is empty, longer than 42 characters or holds a control character
// or one above 127.
std::optional<std::string> ParsePattern(const std::string& typed);

// The day indexes (1..372) of the days the year has from day index first
// through last, in order.
std::vector<int> ExistingDays(const MonthTables& months, int first, int last);

// The Day Type codes of the days first..last of one employee's day codes,
// blanks for blank days and without note flags: the days of the grid whose
// codes are to be repeated.
std::string CodesOfDays(const YearCodes& dayCodes, const MonthTables& months, int first, int last);

// One day's code before and after a change (note flag included).
struct DayChange {
  int dayIndex = 0;
  DayCode before;
  DayCode after;
};

// Repeats `pattern` over the days first..last of dayCodes: the n-th day the
// year has there takes pattern[n mod
// its length]. Each day keeps its note flag. With keep, a day that already
// holds a code is left as it is (and still uses its place). Returns the
// days whose byte changed, in order.
std::vector<DayChange> FillPattern(YearCodes& dayCodes, const std::string& pattern,
                                   const MonthTables& months, int first, int last, bool keep);
