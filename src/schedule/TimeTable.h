#pragma once
// Working time of one employee on one day, without a screen: the time table
// of the Day Types, the work-start flags, the periods of a day and those
// carried over from a night shift of the day before, hours, wages and the
// sort keys of the 24-hour view. The seven-day posting schedule uses the
// same rules.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DayCode.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "util/Dates.h"

inline constexpr int kMinutesPerDay = 1440;
// Sort key value above every minute value: "no work" for the start key,
// "runs past midnight" for the stop key.
inline constexpr int kSortKeyMax = 2400;

// A stop time "HH:MM" as minutes after midnight ("24:00" is 1440); a text
// that is not a sound time counts as "00:00" (util/TimeText.h).
int TimeToMinutes(const std::string& hhmm);

struct TimeEntry {
  char code = ' ';
  int start1 = 0, stop1 = 0, start2 = 0, stop2 = 0;
};

// The Day Types that have working times, then the blank day when the
// blank-day hours are set: at most 25 entries.
struct TimeTable {
  int count = 0;
  std::array<TimeEntry, 25> entries{};
};
TimeTable BuildTimeTable(const ManagerSettings& settings);
// The entry of a code, or nullptr when the code has no working times.
const TimeEntry* FindTimeEntry(const TimeTable& table, char code);

// 1 start 1, + 2 stop 1, + 4 start 2, + 8 stop 2, for each time above 0.
int PeriodFlags(const TimeEntry& entry);

struct SpecialEventFlags {
  bool today = false;
  bool yesterday = false;
};
// Whether month/day and the day before are on the holiday list. The day
// before January 1 belongs to another year and never counts.
SpecialEventFlags SpecialEvents(const HolidayList& holidays, const MonthTables& months, int month,
                                int day);

// The day code without its note flag when it is the code of a Day Type row,
// else ' ' (a blank day).
char EffectiveCode(const ManagerSettings& settings, DayCode dayCode);

struct EffectiveCodes {
  char day = ' ';
  char previous = ' ';
};
// The effective codes of month/day and of the day before from an employee's
// 372 day codes; the day before January 1 is blank.
EffectiveCodes EffectiveCodesOf(const ManagerSettings& settings, const MonthTables& months,
                                const YearCodes& dayCodes, int month, int day);

// Weekday 1 Sunday .. 7 Saturday; Saturday comes before Sunday.
inline int PreviousWeekday(int weekday) {
  return weekday == 1 ? 7 : weekday - 1;
}

// A blank day is worked when its weekday's work-start flag is "Y" and, on a
// Special Event day, the Special Event flag is "Y" as well.
bool IsWorkingDay(const ManagerSettings& settings, int weekday, bool specialEvent);

struct Period {
  int from = 0;
  int to = 0;
  bool operator==(const Period&) const = default;
};

struct WorkingTime {
  int minutes = 0;
  // start 1, stop 1, start 2, stop 2 of the day's own entry and of the
  // periods carried over from the day before, as the posting schedule prints
  // them.
  std::array<int, 4> own{};
  std::array<int, 4> carried{};
  // The periods that make up the minutes, the day's own first.
  std::vector<Period> ownPeriods;
  std::vector<Period> carriedPeriods;
};

// weekday is that of the day (1 Sunday .. 7 Saturday); code and previousCode
// are the effective codes of the day and of the day before.
WorkingTime WorkingMinutes(const ManagerSettings& settings, int weekday, SpecialEventFlags special,
                           const TimeTable& table, char code, char previousCode);

// "H:MM", the hours padded on the left to two characters (" 8:30", "25:00").
std::string FormatHours(int minutes);

// Wages in hundredths for the minutes at payRate hundredths per hour, with
// truncating divisions. The intermediate products are taken in 64 bits and
// a result beyond 32 bits (only a damaged pay rate gives one) is held at the
// 32-bit limit instead of wrapping round to a negative wage.
int32_t DayWage(int minutes, int32_t payRate);

struct SortKeys {
  int start = kSortKeyMax;
  int stop = 0;
};
SortKeys DaySortKeys(const ManagerSettings& settings, int weekday, bool todaySpecial,
                     const TimeTable& table, char code);
