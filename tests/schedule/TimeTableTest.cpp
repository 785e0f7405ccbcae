/*
 * Checks how a day's shift times become working minutes, sort keys and wages. Most tests plant Day
 * Types and blank-day hours in a ManagerSettings, turn them into a table with BuildTimeTable, and
 * pass both to the function under test with a weekday and the codes of the day and the day before.
 * Times are minutes from midnight, 0 to 1440, and a shift past midnight is split: the part up to
 * 1440 belongs to its own day, the rest to the next. The table holds the times as they were when
 * it was built, so settings are filled in first. The closing tests cover code and Special Event
 * lookup across month and year ends, the hour format and the wage arithmetic.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/NoteFiles.h"
#include "schedule/TimeTable.h"
#include "support/TestProgram.h"

namespace {

// The four times of a Day Type row in stored order. A shorter brace list leaves the rest at
// "00:00", which counts as no time, so {"08:00"} is a start without a stop and {} is a day off.
struct Times {
  const char* start1 = "00:00";
  const char* stop1 = "00:00";
  const char* start2 = "00:00";
  const char* stop2 = "00:00";
};

// A department's settings as they are after a load: every time "00:00",
// every work-start flag "Y", no Day Types.
ManagerSettings EmptySettings() {
  // Each test switches single work-start flags to "N" from here, so a blank day works its hours
  // unless the test says otherwise.
  ManagerSettings s;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(s, r);
    row.start1 = row.stop1 = row.start2 = row.stop2 = "00:00";
  }
  // The blank-day hours are four entries in a row: start and stop of the first period, then of the
  // second.
  for (int e = kBlankDayStart1; e < kBlankDayStart1 + 4; ++e) SettingsEntry(s, e) = "00:00";
  for (int e = kWorkStartSunday; e <= kWorkStartSpecialEvent; ++e) SettingsEntry(s, e) = "Y";
  return s;
}

// Fills one Day Type row, counted from 1. The row from DayTypeRow refers into the settings, so
// assigning to its members changes s itself.
void SetRow(ManagerSettings& s, int row, const std::string& code, const std::string& name,
            Times t = {}) {
  auto r = DayTypeRow(s, row);
  r.code = code;
  r.name = name;
  r.start1 = t.start1;
  r.stop1 = t.stop1;
  r.start2 = t.start2;
  r.stop2 = t.stop2;
  // The count only grows, so rewriting a lower row does not drop the rows above it.
  s.dayTypeCount = std::max(s.dayTypeCount, row);
}

void SetBlankDayHours(ManagerSettings& s, Times t) {
  SettingsEntry(s, kBlankDayStart1) = t.start1;
  SettingsEntry(s, kBlankDayStart1 + 1) = t.stop1;
  SettingsEntry(s, kBlankDayStart1 + 2) = t.start2;
  SettingsEntry(s, kBlankDayStart1 + 3) = t.stop2;
}

// Weekdays count from Sunday as 1, while the work-start flags are offsets from kWorkStartSunday.
// Saturday's flag is therefore at kWorkStartSunday + 6, not + 7.
constexpr int kSunday = 1, kMonday = 2, kTuesday = 3, kSaturday = 7;

}  // namespace

TEST(TimeTable, HoldsDayTypesWithTimesThenTheBlankDay) {
  ManagerSettings s = EmptySettings();
  SetRow(s, 1, "2", "Second Shift", {"16:00", "24:00"});
  SetRow(s, 2, "V", "Vacation");  // a day off: no working time
  SetRow(s, 3, "X", "Split", {"00:00", "04:00", "20:00", "24:00"});
  // A free row keeps times it should not have; without a code it is no entry.
  DayTypeRow(s, 4).start1 = "08:00";
  // Three rows have a code, but V has no times, so two entries are expected. The blank-day hours
  // are still all "00:00" and add none.
  TimeTable table = BuildTimeTable(s);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.entries[0].code, '2');
  EXPECT_EQ(table.entries[0].start1, 960);
  EXPECT_EQ(table.entries[0].stop1, 1440);
  EXPECT_EQ(table.entries[1].code, 'X');
  EXPECT_EQ(FindTimeEntry(table, 'V'), nullptr);
  EXPECT_EQ(FindTimeEntry(table, ' '), nullptr);

  // The table does not follow later changes to the settings, so it is built again. The blank day
  // then comes after the coded entries, at index 2.
  SetBlankDayHours(s, {"08:15", "16:45"});
  table = BuildTimeTable(s);
  ASSERT_EQ(table.count, 3);
  EXPECT_EQ(table.entries[2].code, ' ');
  EXPECT_EQ(table.entries[2].start1, 495);
  EXPECT_EQ(table.entries[2].stop1, 1005);
  ASSERT_NE(FindTimeEntry(table, ' '), nullptr);
  // Each time other than 00:00 sets one bit: 1 for the first start, 2 for the first stop, 4 for
  // the second start, 8 for the second stop. X starts at 00:00, which sets nothing, so 2 + 4 + 8 =
  // 14.
  EXPECT_EQ(PeriodFlags(*FindTimeEntry(table, 'X')), 14);
}

// Each pattern of the day's own times, with nothing carried over from a day
// before that is a day off.
TEST(WorkingMinutes, OwnPeriodsByFlagPattern) {
  struct Case {
    const char* what;
    Times times;
    int flags;
    std::vector<Period> periods;
    // First start and stop, then second start and stop, as they apply to this day: a stop past
    // midnight is cut to 1440 and a second period that does not count is zeroed.
    std::array<int, 4> own;
  };
  // A stop earlier than its start means the next day, so 22:00 to 06:00 leaves 1320 to 1440 here.
  // The second period counts only if it starts after the first has ended on the same day: with
  // 08:00 to 14:00 and 12:00 to 16:00, 720 lies before 840, and only 480 to 840 remains.
  const Case cases[] = {
      {"stop only", {"00:00", "06:00"}, 2, {{0, 360}}, {0, 360, 0, 0}},
      {"one period", {"08:15", "16:45"}, 3, {{495, 1005}}, {495, 1005, 0, 0}},
      {"one period past midnight", {"22:00", "06:00"}, 3, {{1320, 1440}}, {1320, 1440, 0, 0}},
      {"ends at midnight, goes on",
       {"22:00", "24:00", "00:00", "06:00"},
       11,
       {{1320, 1440}},
       {1320, 1440, 0, 0}},
      {"stop before start, second stop",
       {"23:00", "01:00", "00:00", "03:00"},
       11,
       {{1380, 1440}},
       {1380, 1440, 0, 0}},
      {"from midnight, then evening",
       {"00:00", "04:00", "20:00", "24:00"},
       14,
       {{0, 240}, {1200, 1440}},
       {0, 240, 1200, 1440}},
      {"from midnight, evening past midnight",
       {"00:00", "04:00", "22:00", "02:00"},
       14,
       {{0, 240}, {1320, 1440}},
       {0, 240, 1320, 1440}},
      {"from midnight, second starts too early",
       {"00:00", "10:00", "08:00", "12:00"},
       14,
       {{0, 600}},
       {0, 600, 0, 0}},
      {"two periods",
       {"08:00", "12:00", "13:00", "17:00"},
       15,
       {{480, 720}, {780, 1020}},
       {480, 720, 780, 1020}},
      {"second period past midnight",
       {"18:00", "22:00", "23:00", "03:00"},
       15,
       {{1080, 1320}, {1380, 1440}},
       {1080, 1320, 1380, 1440}},
      {"second starts before first ends",
       {"08:00", "14:00", "12:00", "16:00"},
       15,
       {{480, 840}},
       {480, 840, 0, 0}},
      {"first past midnight hides second",
       {"22:00", "02:00", "03:00", "06:00"},
       15,
       {{1320, 1440}},
       {1320, 1440, 0, 0}},
      {"start only", {"08:00"}, 1, {}, {480, 0, 0, 0}},
      {"second period only", {"00:00", "00:00", "13:00", "17:00"}, 12, {}, {0, 0, 780, 1020}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerSettings s = EmptySettings();
    SetRow(s, 1, "A", "Shift", c.times);
    SetRow(s, 2, "V", "Vacation");
    const TimeTable table = BuildTimeTable(s);
    ASSERT_NE(FindTimeEntry(table, 'A'), nullptr);
    EXPECT_EQ(PeriodFlags(*FindTimeEntry(table, 'A')), c.flags);
    // V as the day before has no table entry, so nothing can be carried in and the minutes come
    // from A alone.
    const WorkingTime w = WorkingMinutes(s, kTuesday, {}, table, 'A', 'V');
    EXPECT_EQ(w.ownPeriods, c.periods);
    EXPECT_TRUE(w.carriedPeriods.empty());
    // The array can hold times where the period list is empty: a start without a stop keeps its
    // 480, and a second period without a first keeps 780 and 1020, yet both work 0 minutes.
    EXPECT_EQ(w.own, c.own);
    EXPECT_EQ(w.carried, (std::array<int, 4>{}));
    int sum = 0;
    for (const Period& p : c.periods) sum += p.to - p.from;
    EXPECT_EQ(w.minutes, sum);
  }
}

// Each pattern of the day before, carried into a day that is a day off.
TEST(WorkingMinutes, CarriedPeriodsByFlagPattern) {
  struct Case {
    const char* what;
    Times times;
    std::vector<Period> periods;
    // Same order as the shift's own times, but seen from the day after. The part of a period that
    // crossed midnight starts at 0, so 22:00 to 02:00 followed by 03:00 to 06:00 gives 0, 120,
    // 180, 360.
    std::array<int, 4> carried;
  };
  // What lies past the first midnight is carried. A second start earlier than the first stop is
  // also taken as the next day: 08:00 to 14:00 with 12:00 to 16:00 carries 720 to 960, the very
  // period that the same pattern leaves out of its own day. A start without a stop carries no
  // period, though its 480 stays in the array.
  const Case cases[] = {
      {"stop only", {"00:00", "06:00"}, {}, {0, 0, 0, 0}},
      {"from midnight and evening", {"00:00", "04:00", "20:00", "24:00"}, {}, {0, 0, 0, 0}},
      {"night shift", {"22:00", "06:00"}, {{0, 360}}, {0, 360, 0, 0}},
      {"day shift", {"08:00", "16:00"}, {}, {0, 0, 0, 0}},
      {"second period from midnight",
       {"22:00", "24:00", "00:00", "06:00"},
       {{0, 360}},
       {0, 0, 0, 360}},
      {"two day periods", {"08:00", "12:00", "13:00", "17:00"}, {}, {0, 0, 0, 0}},
      {"first period past midnight",
       {"22:00", "02:00", "03:00", "06:00"},
       {{0, 120}, {180, 360}},
       {0, 120, 180, 360}},
      {"periods overlap", {"08:00", "14:00", "12:00", "16:00"}, {{720, 960}}, {0, 0, 720, 960}},
      {"second period past midnight",
       {"18:00", "22:00", "23:00", "03:00"},
       {{0, 180}},
       {0, 0, 0, 180}},
      {"start only", {"08:00"}, {}, {480, 0, 0, 0}},
      // Rows the Day Type screen refuses, as a damaged file may hold them:
      // they cross midnight more than once and carry nothing over.
      {"crosses midnight three times", {"20:00", "10:00", "08:00", "06:00"}, {}, {0, 0, 0, 0}},
      {"first period past midnight, second before its stop",
       {"22:00", "10:00", "08:00", "20:00"},
       {},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerSettings s = EmptySettings();
    SetRow(s, 1, "A", "Shift", c.times);
    SetRow(s, 2, "V", "Vacation");
    const TimeTable table = BuildTimeTable(s);
    // The codes are swapped against the test of own periods: the day itself is V, and A is the day
    // before.
    const WorkingTime w = WorkingMinutes(s, kTuesday, {}, table, 'V', 'A');
    EXPECT_TRUE(w.ownPeriods.empty());
    EXPECT_EQ(w.carriedPeriods, c.periods);
    EXPECT_EQ(w.carried, c.carried);
    int sum = 0;
    for (const Period& p : c.periods) sum += p.to - p.from;
    EXPECT_EQ(w.minutes, sum);
  }
}

TEST(WorkingMinutes, NightShiftOverMondayAndTuesday) {
  ManagerSettings s = EmptySettings();
  SetRow(s, 1, "N", "Night", {"22:00", "06:00"});
  SetRow(s, 2, "V", "Vacation");
  const TimeTable table = BuildTimeTable(s);

  const WorkingTime monday = WorkingMinutes(s, kMonday, {}, table, 'N', 'V');
  EXPECT_EQ(monday.ownPeriods, (std::vector<Period>{{1320, 1440}}));
  EXPECT_EQ(FormatHours(monday.minutes), " 2:00");

  const WorkingTime tuesdayOff = WorkingMinutes(s, kTuesday, {}, table, 'V', 'N');
  EXPECT_EQ(tuesdayOff.carriedPeriods, (std::vector<Period>{{0, 360}}));
  EXPECT_EQ(FormatHours(tuesdayOff.minutes), " 6:00");

  // Two nights in a row meet in one day: 360 minutes left from Monday's shift and 120 from the
  // start of Tuesday's, 480 together.
  const WorkingTime tuesdayNight = WorkingMinutes(s, kTuesday, {}, table, 'N', 'N');
  EXPECT_EQ(tuesdayNight.ownPeriods, (std::vector<Period>{{1320, 1440}}));
  EXPECT_EQ(tuesdayNight.carriedPeriods, (std::vector<Period>{{0, 360}}));
  EXPECT_EQ(tuesdayNight.minutes, 480);
}

// A blank day works the blank-day hours only when the work week says so;
// a coded day does not ask the work week.
TEST(WorkingMinutes, BlankDayFollowsTheWorkStartFlags) {
  struct Case {
    const char* what;
    int weekday;
    bool special;
    const char* specialFlag;
    char code;
    int minutes;
  };
  // On a Special Event day both flags must be "Y", the weekday's and the Special Event one. That
  // is why a Special Event Saturday stays at 0 although its own flag allows work.
  const Case cases[] = {
      {"Tuesday, flag Y", kTuesday, false, "N", ' ', 480},
      {"Saturday, flag N", kSaturday, false, "Y", ' ', 0},
      {"Special Event Tuesday, entry 204 N", kTuesday, true, "N", ' ', 0},
      {"Special Event Tuesday, entry 204 Y", kTuesday, true, "Y", ' ', 480},
      {"Special Event Saturday, entry 204 Y", kSaturday, true, "Y", ' ', 0},
      {"day shift on a Saturday", kSaturday, false, "N", 'D', 420},
      {"day shift on a Special Event day", kTuesday, true, "N", 'D', 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerSettings s = EmptySettings();
    SetRow(s, 1, "D", "Day", {"07:00", "14:00"});
    SetBlankDayHours(s, {"08:00", "16:00"});
    SettingsEntry(s, kWorkStartSunday + 6) = "N";
    SettingsEntry(s, kWorkStartSpecialEvent) = c.specialFlag;
    const TimeTable table = BuildTimeTable(s);
    SpecialEventFlags special;
    special.today = c.special;
    // The day before is the day shift, 07:00 to 14:00, which ends before midnight. The minutes are
    // thus those of the tested day alone: 420 for D, 480 for a blank day that works.
    const WorkingTime w = WorkingMinutes(s, c.weekday, special, table, c.code, 'D');
    EXPECT_EQ(w.minutes, c.minutes);
  }
}

// Blank-day hours that run past midnight carry over like a coded night
// shift, when the blank day before was a working day.
TEST(WorkingMinutes, BlankNightShiftCarriesOverFromAWorkingDay) {
  struct Case {
    const char* what;
    int weekday;  // of the day shown
    // Speaks of the day before the one shown, since the carried part depends on whether that day
    // was worked.
    bool yesterdaySpecial;
    char code;
    int carried;
    int own;
  };
  // The hours are 22:00 to 06:00, so a worked blank day leaves 120 minutes on itself and 360 on
  // the next. For Sunday, weekday 1, the day before wraps round to Saturday, weekday 7, whose flag
  // is "N".
  const Case cases[] = {
      {"Tuesday after a working Monday", kTuesday, false, 'V', 360, 0},
      {"blank Tuesday after a working Monday", kTuesday, false, ' ', 360, 120},
      {"Sunday after a Saturday off", kSunday, false, 'V', 0, 0},
      {"Tuesday after a Special Event Monday", kTuesday, true, 'V', 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerSettings s = EmptySettings();
    SetRow(s, 1, "V", "Vacation");
    SetBlankDayHours(s, {"22:00", "06:00"});
    SettingsEntry(s, kWorkStartSunday + 6) = "N";
    SettingsEntry(s, kWorkStartSpecialEvent) = "N";
    const TimeTable table = BuildTimeTable(s);
    // Only yesterday is set. The blank Tuesday still works its own 120 minutes, as its own Special
    // Event flag stays off.
    SpecialEventFlags special;
    special.yesterday = c.yesterdaySpecial;
    const WorkingTime w = WorkingMinutes(s, c.weekday, special, table, c.code, ' ');
    int carried = 0, own = 0;
    for (const Period& p : w.carriedPeriods) carried += p.to - p.from;
    for (const Period& p : w.ownPeriods) own += p.to - p.from;
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(w.minutes, c.carried + c.own);
  }
}

// Times from a damaged settings file count as "00:00": a row with no sound
// time is no entry, and one with a sound start beside a damaged stop is a
// start without a stop, which works nothing.
TEST(WorkingMinutes, DamagedTimesCountAsMidnight) {
  TempWorkDir dir;
  std::filesystem::create_directory(dir.path() / "RTV1DIR");
  {
    // The older settings file: one entry a line, taken whole.
    std::ofstream out(dir.path() / "RTV1DIR/RTVMGR.DAT", std::ios::binary);
    // Code, name and four times for each row. J and L must end up with no sound time at all, so
    // 07:10 does not count as one, nor does 24:00 as a first start, although 24:00 is good as a
    // stop elsewhere.
    const char* rows[][6] = {
        {"J", "Junk", "12345678901234567890", "07:10", "-1:00", "1:345"},
        {"K", "Half", "08:00", "99:99", "00:00", "00:00"},
        {"L", "Late", "24:00", "24:15", "25:00", "0800"},
        {"D", "Day", "08:00", "16:00", "00:00", "00:00"},
    };
    for (const auto& row : rows)
      for (const char* entry : row) out << entry << "\r\n";
    // The four rows above fill entries 1 to 24. These empty lines keep the place up to 72, because
    // an entry is known only by its line number; one line more or less would shift the blank-day
    // hours and the work week.
    for (int e = 25; e <= 72; ++e) out << "\r\n";
    // Blank-day hours, then the work week.
    out << "99999999999:99999999999\r\n16:00\r\n:\r\n24:00:00\r\n";
    for (int e = 77; e <= 84; ++e) out << "Y\r\n";
  }
  ManagerSettings s;
  LoadManagerSettings(dir.disk, s, "RTV1DIR\\");
  // Shows that loading keeps the damaged text as it is. It is BuildTimeTable that turns it into no
  // time.
  ASSERT_EQ(DayTypeRow(s, 1).start1, "12345678901234567890");

  const TimeTable table = BuildTimeTable(s);
  EXPECT_EQ(FindTimeEntry(table, 'J'), nullptr);
  EXPECT_EQ(FindTimeEntry(table, 'L'), nullptr);
  ASSERT_NE(FindTimeEntry(table, 'K'), nullptr);
  EXPECT_EQ(PeriodFlags(*FindTimeEntry(table, 'K')), 1);
  // The blank day keeps its one sound time, a stop at 16:00.
  ASSERT_NE(FindTimeEntry(table, ' '), nullptr);
  EXPECT_EQ(PeriodFlags(*FindTimeEntry(table, ' ')), 2);

  struct Case {
    char code, previous;
    int minutes;
  };
  // J and L have no entry and K only a start, so they work nothing and carry nothing. The blank
  // day has a stop without a start, which means from midnight: 0 to 960, or 960 minutes.
  const Case cases[] = {
      {'J', 'J', 0},   {'K', 'K', 0}, {'L', 'L', 0},   {'J', 'K', 0},
      {'D', 'J', 480}, {'K', 'D', 0}, {' ', 'J', 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code '") + c.code + "' after '" + c.previous + "'");
    const WorkingTime w = WorkingMinutes(s, kTuesday, {}, table, c.code, c.previous);
    EXPECT_EQ(w.minutes, c.minutes);
  }
}

TEST(EffectiveCodes, UnknownCodesAreBlankAndTheYearStartsFresh) {
  ManagerSettings s = EmptySettings();
  SetRow(s, 1, "3", "Third Shift", {"22:00", "06:00"});
  SetRow(s, 2, "V", "Vacation");
  // Only a code found among the Day Types stands for itself. The note mark is dropped before the
  // lookup, and anything unknown, a zero byte included, becomes a blank.
  EXPECT_EQ(EffectiveCode(s, DayCode::Of('3')), '3');
  EXPECT_EQ(EffectiveCode(s, DayCode::Of('V').WithNote(true)), 'V');
  EXPECT_EQ(EffectiveCode(s, DayCode::Of('X')), ' ');
  EXPECT_EQ(EffectiveCode(s, DayCode::Of('\0').WithNote(true)), ' ');
  EXPECT_EQ(EffectiveCode(s, DayCode::Of('\0')), ' ');

  MonthTables months;
  BuildMonthTables(months, "1994");
  YearCodes codes;
  // December 31 and February 29 are filled on purpose. A lookup that simply stepped back one slot
  // would pick up '3' for January 1 and V for March 1.
  codes.Day(12, 31) = DayCode::Of('3');
  codes.Day(1, 1) = DayCode::Of('V');
  codes.Day(2, 28) = DayCode::Of('3');
  codes.Day(2, 29) = DayCode::Of('V');  // a slot no date of 1994 owns
  codes.Day(5, 4) = DayCode::Of('X');
  struct Case {
    int month, day;
    char code, previous;
  };
  const Case cases[] = {
      {1, 1, 'V', ' '},  // December 31 belongs to the year before
      {3, 1, ' ', '3'},  // the day before March 1 is February 28
      {5, 5, ' ', ' '},  // X is no Day Type
      {12, 31, '3', ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
    const EffectiveCodes e = EffectiveCodesOf(s, months, codes, c.month, c.day);
    EXPECT_EQ(e.day, c.code);
    EXPECT_EQ(e.previous, c.previous);
  }
}

TEST(SpecialEvents, TodayAndTheDayBefore) {
  MonthTables months;
  BuildMonthTables(months, "1994");
  HolidayList holidays;
  holidays.holidayCount = 3;
  // The holiday arrays are filled from index 1, so a count of 3 means indexes 1 to 3.
  holidays.holidayMonth[1] = 12, holidays.holidayDay[1] = 31;
  holidays.holidayMonth[2] = 2, holidays.holidayDay[2] = 28;
  holidays.holidayMonth[3] = 7, holidays.holidayDay[3] = 4;
  struct Case {
    int month, day;
    bool today, yesterday;
  };
  // The day before follows the calendar of 1994, so March 1 looks back to February 28. The list
  // holds month and day without a year, which is why January 1 must not match December 31.
  const Case cases[] = {
      {1, 1, false, false},  // December 31 is of the year before
      {3, 1, false, true},  {2, 28, true, false},  {7, 4, true, false},
      {7, 5, false, true},  {12, 31, true, false}, {7, 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
    const SpecialEventFlags f = SpecialEvents(holidays, months, c.month, c.day);
    EXPECT_EQ(f.today, c.today);
    EXPECT_EQ(f.yesterday, c.yesterday);
  }
}

TEST(FormatHours, PadsTheHoursToTwoCharacters) {
  // Hours do not wrap at a day, so 1455 minutes read 24:15, and three-digit hours widen the text
  // instead of being cut.
  const std::pair<int, const char*> cases[] = {
      {0, " 0:00"},    {5, " 0:05"},    {510, " 8:30"},   {465, " 7:45"},
      {1440, "24:00"}, {1455, "24:15"}, {6000, "100:00"},
  };
  for (const auto& [minutes, text] : cases) EXPECT_EQ(FormatHours(minutes), text) << minutes;
}

// Whole hours are paid at the rate itself. The remaining minutes become hundredths of an hour,
// minutes * 10 / 6, and are multiplied by rate * 10 + 5 and divided by 1000, dropping the fraction
// at each division. For 465 minutes at 1250, 45 minutes give 75, and 75 * 12505 / 1000 = 937, so
// the wage is 8750 + 937 = 9687.
TEST(DayWage, TruncatesLikeTheRateTable) {
  struct Case {
    int minutes;
    int32_t rate, wage;
  };
  const Case cases[] = {
      {465, 1250, 9687},  // 8750 + 75 * 12505 / 1000
      {450, 1000, 7500},  // 7000 + 50 * 10005 / 1000
      {0, 1250, 0},
      {60, 1250, 1250},
      {15, 1000, 250},  // 25 * 10005 / 1000 = 250.125
      {10, 999, 159},   // 10 * 10 / 6 = 16; 16 * 9995 / 1000 = 159.92
      {1440, 999999, 23999976},
      // 48 hours at the largest rate a damaged record can hold: held at the
      // 32-bit limit, never wrapped round to a negative wage.
      {2880, INT32_MAX, INT32_MAX},
      {2880, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " at " + std::to_string(c.rate));
    EXPECT_EQ(DayWage(c.minutes, c.rate), c.wage);
  }
}

TEST(DaySortKeys, StartAndStopOfTheDay) {
  struct Case {
    const char* what;
    char code;
    int weekday;
    // The start is that of the first period and the stop that of the last. A shift running past
    // midnight gets kSortKeyMax as its stop, while one ending exactly at 24:00 gets 1440. A day
    // without work has the keys reversed, kSortKeyMax and 0.
    int start, stop;
  };
  const Case cases[] = {
      {"day shift", 'D', kTuesday, 480, 960},
      {"night shift", 'N', kTuesday, 1320, kSortKeyMax},
      {"two periods", 'T', kTuesday, 480, 1020},
      {"second period past midnight", 'E', kTuesday, 1080, kSortKeyMax},
      {"from midnight, then evening", 'M', kTuesday, 0, 1440},
      {"day off", 'V', kTuesday, kSortKeyMax, 0},
      {"blank working day", ' ', kTuesday, 420, 900},
      {"blank day off", ' ', kSaturday, kSortKeyMax, 0},
  };
  ManagerSettings s = EmptySettings();
  SetRow(s, 1, "D", "Day", {"08:00", "16:00"});
  SetRow(s, 2, "E", "Evening", {"18:00", "22:00", "23:00", "03:00"});
  SetRow(s, 3, "M", "Midnight", {"00:00", "04:00", "20:00", "24:00"});
  SetRow(s, 4, "N", "Night", {"22:00", "06:00"});
  SetRow(s, 5, "T", "Two", {"08:00", "12:00", "13:00", "17:00"});
  SetRow(s, 6, "V", "Vacation");
  SetBlankDayHours(s, {"07:00", "15:00"});
  // Saturday is the only weekday off, so the same blank code gives 420 and 900 on Tuesday and the
  // keys of a day off on Saturday.
  SettingsEntry(s, kWorkStartSunday + 6) = "N";
  const TimeTable table = BuildTimeTable(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes no code for the day before, so hours carried in from a night shift have no part in the
    // keys.
    const SortKeys k = DaySortKeys(s, c.weekday, false, table, c.code);
    EXPECT_EQ(k.start, c.start);
    EXPECT_EQ(k.stop, c.stop);
  }
}
