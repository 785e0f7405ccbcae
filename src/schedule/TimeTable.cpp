/*
 * Works out a day's working time, wage and sort keys from the start and stop times in the
 * settings. BuildTimeTable turns those times into minutes, and the calculations look codes up in
 * its table. A shift that passes midnight is split: OwnPeriods gives its first day the part up to
 * midnight, and WorkingMinutes gets the rest by handing the entry of the day before to
 * CarriedPeriods. EffectiveCodesOf yields the two codes this needs, with unlisted ones turned to
 * blank.
 */
#include "schedule/TimeTable.h"

#include <algorithm>
#include <climits>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "util/TimeText.h"

namespace {

TimeEntry EntryOf(char code, const std::string& s1, const std::string& e1, const std::string& s2,
                  const std::string& e2) {
  return {code, TimeTextMinutes(s1, TimeRole::kStart), TimeTextMinutes(e1, TimeRole::kStop),
          TimeTextMinutes(s2, TimeRole::kStart), TimeTextMinutes(e2, TimeRole::kStop)};
}

// A time counts as set when it is later than "00:00"; a damaged one counts
// as "00:00", as it does in the arithmetic.
bool AnyTimeSet(const TimeEntry& e) {
  return e.start1 > 0 || e.stop1 > 0 || e.start2 > 0 || e.stop2 > 0;
}

bool IsHoliday(const HolidayList& holidays, int month, int day) {
  for (int i = 1; i <= kHolidaySlots; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (holidays.holidayMonth[k] == month && holidays.holidayDay[k] == day) return true;
  }
  return false;
}

DayCode DayCodeAt(const YearCodes& dayCodes, int month, int day) {
  const int k = DayIndex(month, day);
  return YearCodes::Holds(k) ? dayCodes.Day(k) : DayCode();
}

// The periods of the day's own entry (table by period flags).
void OwnPeriods(const TimeEntry& e, WorkingTime& w) {
  const int s1 = e.start1, e1 = e.stop1, s2 = e.start2, e2 = e.stop2;
  switch (PeriodFlags(e)) {
    case 2:
      w.ownPeriods.push_back({0, e1});
      w.own = {0, e1, 0, 0};
      break;
    case 3: {
      // A stop before the start lies in the next day, so the period is cut at midnight: 22:00 to
      // 06:00 (1320, 360) becomes 1320 to 1440 here, and CarriedPeriods gives 0 to 360 to the next
      // day.
      const int e1p = s1 > e1 ? kMinutesPerDay : e1;
      w.ownPeriods.push_back({s1, e1p});
      w.own = {s1, e1p, 0, 0};
      break;
    }
    case 11: {
      // The second period starts at midnight: it belongs to the next day.
      const int e1p = e1 < s1 ? kMinutesPerDay : e1;
      w.ownPeriods.push_back({s1, e1p});
      w.own = {s1, e1p, 0, 0};
      break;
    }
    case 14:
      w.ownPeriods.push_back({0, e1});
      w.own = {0, e1, 0, 0};
      if (s2 >= e1) {
        const int e2p = s2 > e2 ? kMinutesPerDay : e2;
        w.ownPeriods.push_back({s2, e2p});
        w.own = {0, e1, s2, e2p};
      }
      break;
    case 15: {
      const int e1p = s1 > e1 ? kMinutesPerDay : e1;
      w.ownPeriods.push_back({s1, e1p});
      w.own = {s1, e1p, 0, 0};
      // The second period counts today only if it starts no earlier than the first ends. With
      // 18:00-23:00 and 01:00-03:00, 60 is below 1380, so it is left for the next day.
      if (s2 >= e1p) {
        const int e2p = e2 < s2 ? kMinutesPerDay : e2;
        w.ownPeriods.push_back({s2, e2p});
        w.own = {s1, e1p, s2, e2p};
      }
      break;
    }
    // The remaining flag combinations add no period and so no minutes; own just keeps the raw
    // times.
    default:
      w.own = {s1, e1, s2, e2};
      break;
  }
}

// The periods that a night shift of the day before carries into the day.
void CarriedPeriods(const TimeEntry& e, WorkingTime& w) {
  const int ps1 = e.start1, pe1 = e.stop1, ps2 = e.start2, pe2 = e.stop2;
  switch (PeriodFlags(e)) {
    case 2:
    case 14:
      w.carried = {0, 0, 0, 0};
      break;
    case 3:
      if (ps1 > pe1) {
        w.carriedPeriods.push_back({0, pe1});
        w.carried = {0, pe1, 0, 0};
      } else {
        w.carried = {0, 0, 0, 0};
      }
      break;
    case 11:
      // The second period starts at midnight, so all of it falls on this day, whether or not the
      // first one ran past midnight.
      w.carriedPeriods.push_back({0, pe2});
      w.carried = {0, 0, 0, pe2};
      break;
    case 15: {
      if (ps1 < pe1 && pe1 < ps2 && ps2 < pe2) {
        w.carried = {0, 0, 0, 0};
        break;
      }
      // Each rule below is one crossing of midnight. A row that crosses it
      // more than once spans more than a day (the Day Type screen refuses
      // it); read from a damaged file, its rules would add a period twice or
      // one that ends before it starts, so it carries nothing over.
      if ((ps1 > pe1 ? 1 : 0) + (pe1 > ps2 ? 1 : 0) + (ps2 > pe2 ? 1 : 0) > 1) {
        w.carried = {0, 0, 0, 0};
        break;
      }
      std::array<int, 4> t = {ps1, pe1, ps2, pe2};
      // The first period crosses midnight, so its rest and the whole second period fall on this
      // day: 22:00-02:00 and 03:00-05:00 carry 0 to 120 and 180 to 300.
      if (ps1 > pe1) {
        w.carriedPeriods.push_back({0, pe1});
        w.carriedPeriods.push_back({ps2, pe2});
        t[0] = 0;
      }
      // Midnight lies in the break between the periods, so only the second is carried, in full.
      if (pe1 > ps2) {
        w.carriedPeriods.push_back({ps2, pe2});
        t[0] = t[1] = 0;
      }
      // Only the second period crosses midnight: 20:00-04:00 carries 0 to 240.
      if (ps2 > pe2) {
        w.carriedPeriods.push_back({0, pe2});
        t[0] = t[1] = t[2] = 0;
      }
      w.carried = t;
      break;
    }
    default:
      w.carried = {ps1, pe1, ps2, pe2};
      break;
  }
}

}  // namespace

int TimeToMinutes(const std::string& hhmm) {
  return TimeTextMinutes(hhmm, TimeRole::kStop);
}

TimeTable BuildTimeTable(const ManagerSettings& settings) {
  TimeTable table;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(settings, r);
    if (!(row.code > " ")) continue;
    const TimeEntry e = EntryOf(row.code[0], row.start1, row.stop1, row.start2, row.stop2);
    // Rows without times get no entry, so a lookup of their code finds nothing and the day counts
    // no minutes.
    if (AnyTimeSet(e)) table.entries[static_cast<size_t>(table.count++)] = e;
  }
  // The times of a day without a code are stored under ' ', so that FindTimeEntry serves blank
  // days as well.
  const TimeEntry blank = EntryOf(
      ' ', SettingsEntry(settings, kBlankDayStart1), SettingsEntry(settings, kBlankDayStart1 + 1),
      SettingsEntry(settings, kBlankDayStart1 + 2), SettingsEntry(settings, kBlankDayStart1 + 3));
  if (AnyTimeSet(blank)) table.entries[static_cast<size_t>(table.count++)] = blank;
  return table;
}

// The first match wins when a code is listed twice. The pointer leads into the caller's table and
// is valid no longer than that table; null means the code has no times.
const TimeEntry* FindTimeEntry(const TimeTable& table, char code) {
  for (int i = 0; i < table.count; ++i) {
    if (table.entries[static_cast<size_t>(i)].code == code) {
      return &table.entries[static_cast<size_t>(i)];
    }
  }
  return nullptr;
}

// Midnight is 0 and so looks the same as a time not set: 18:00-23:00 with 00:00-02:00 gives 1 + 2
// + 8 = 11, the case where the second period starts at midnight.
int PeriodFlags(const TimeEntry& entry) {
  return (entry.start1 > 0 ? 1 : 0) + (entry.stop1 > 0 ? 2 : 0) + (entry.start2 > 0 ? 4 : 0) +
         (entry.stop2 > 0 ? 8 : 0);
}

SpecialEventFlags SpecialEvents(const HolidayList& holidays, const MonthTables& months, int month,
                                int day) {
  SpecialEventFlags flags;
  flags.today = IsHoliday(holidays, month, day);
  if (day > 1) {
    flags.yesterday = IsHoliday(holidays, month, day - 1);
  } else if (month > 1) {
    // On the first of a month, yesterday is the last day of the month before, so March 1 looks at
    // February 28 or 29. January 1 looks no further back.
    flags.yesterday =
        IsHoliday(holidays, month - 1, months.daysInMonth[static_cast<size_t>(month - 1)]);
  }
  return flags;
}

char EffectiveCode(const ManagerSettings& settings, DayCode dayCode) {
  const char c = dayCode.Code();
  if (c == ' ') return ' ';
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const std::string& code = DayTypeRow(settings, r).code;
    if (code.size() == 1 && code[0] == c) return c;
  }
  // A code that is no longer in the settings counts as blank, so the day is worked out with the
  // blank day's times.
  return ' ';
}

EffectiveCodes EffectiveCodesOf(const ManagerSettings& settings, const MonthTables& months,
                                const YearCodes& dayCodes, int month, int day) {
  EffectiveCodes codes;
  codes.day = EffectiveCode(settings, DayCodeAt(dayCodes, month, day));
  if (day > 1) {
    codes.previous = EffectiveCode(settings, DayCodeAt(dayCodes, month, day - 1));
  } else if (month > 1) {
    const int last = months.daysInMonth[static_cast<size_t>(month - 1)];
    codes.previous = EffectiveCode(settings, DayCodeAt(dayCodes, month - 1, last));
  }
  return codes;
}

bool IsWorkingDay(const ManagerSettings& settings, int weekday, bool specialEvent) {
  if (weekday < 1 || weekday > 7) return false;
  // Weekdays run from 1 to 7, the flags from 0. A special event needs both flags at "Y": the
  // weekday's and its own.
  if (WorkStartFlag(settings, weekday - 1) != "Y") return false;
  return !specialEvent || SettingsEntry(settings, kWorkStartSpecialEvent) == "Y";
}

WorkingTime WorkingMinutes(const ManagerSettings& settings, int weekday, SpecialEventFlags special,
                           const TimeTable& table, char code, char previousCode) {
  WorkingTime w;
  // A typed code counts on whatever weekday it stands; a blank day counts only when it is a
  // working day. The same test is made below for the day before, with its own weekday and event
  // flag.
  if (code != ' ' || IsWorkingDay(settings, weekday, special.today)) {
    if (const TimeEntry* e = FindTimeEntry(table, code)) OwnPeriods(*e, w);
  }
  if (previousCode != ' ' || IsWorkingDay(settings, PreviousWeekday(weekday), special.yesterday)) {
    if (const TimeEntry* e = FindTimeEntry(table, previousCode)) CarriedPeriods(*e, w);
  }
  // With 22:00-06:00 on both days, 120 own and 360 carried minutes make 480.
  for (const Period& p : w.ownPeriods) w.minutes += p.to - p.from;
  for (const Period& p : w.carriedPeriods) w.minutes += p.to - p.from;
  return w;
}

std::string FormatHours(int minutes) {
  if (minutes < 0) return "-" + FormatHours(-minutes);
  std::string hours = std::to_string(minutes / 60);
  // Hours are padded to two places so that columns line up: 480 gives " 8:00", and -90 gives "-
  // 1:30".
  if (hours.size() < 2) hours.insert(0, 1, ' ');
  const int m = minutes % 60;
  return hours + ":" + static_cast<char>('0' + m / 10) + static_cast<char>('0' + m % 10);
}

int32_t DayWage(int minutes, int32_t payRate) {
  const int64_t h = minutes / 60, m = minutes % 60, rate = payRate;
  // Minutes become whole hundredths of an hour, rounded down: 20 gives 33. The 5 added to ten
  // times the rate lifts the result by less than half a unit before the division cuts it. For 7:30
  // at 1525 that is 10675 + 50 * 15255 / 1000 = 11437. The 64-bit sums keep large rates from
  // overflowing before the clamp.
  const int64_t wage = h * rate + ((m * 10 / 6) * (rate * 10 + 5)) / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(wage, INT32_MIN, INT32_MAX));
}

SortKeys DaySortKeys(const ManagerSettings& settings, int weekday, bool todaySpecial,
                     const TimeTable& table, char code) {
  SortKeys keys;
  if (code == ' ' && !IsWorkingDay(settings, weekday, todaySpecial)) return keys;
  const TimeEntry* e = FindTimeEntry(table, code);
  if (!e) return keys;
  const int s1 = e->start1, e1 = e->stop1, s2 = e->start2, e2 = e->stop2;
  keys.start = s1;
  // The order matters, as a later rule overrides an earlier one. For 08:00-12:00 and 13:00-17:00
  // stop is first 720, then 1020; a period that crosses midnight gets kSortKeyMax and sorts behind
  // the stops within the day.
  if (s1 < e1 || s2 < e1) keys.stop = e1;
  if (e1 < s1 || e2 < s2) keys.stop = kSortKeyMax;
  if (s2 < e2 && e1 < s2 && s1 < e1) keys.stop = e2;
  return keys;
}
