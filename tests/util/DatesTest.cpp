/*
 * Checks the date and amount routines of util/Dates.h against hand-picked tables and against the
 * calendar of std::chrono. The table tests pin down edge cases such as century years, blank text
 * and refused input, while the sweeps compare long runs of days or months with the library.
 * MonthFirst and kDayZero carry the library's dates over into the text form and the day count the
 * routines use. The tests share no changing state, so they can run in whatever order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "util/Dates.h"

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// The calendar of the standard library is the reference the date routines are
// checked against.
std::string MonthFirst(const year_month_day& ymd) {
  // The usual result is ten characters and a NUL. Even the widest values the calendar types can
  // hold, such as 255-255--32767, need 15 bytes, so the text is not cut.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
  return buf;
}

// Day number 0 is the last day of 1949, which makes 01-01-1950 day 1 and gives earlier days
// negative numbers.
const sys_days kDayZero = sys_days{year{1949} / 12 / 31};

}  // namespace

// Weekdays count from 1 for Sunday to 7 for Saturday. A month that does not exist gives 0, and the
// name of a number outside 1 to 7 is an empty text, not a null pointer.
TEST(Weekday, KnownDates) {
  struct Case {
    int d, m, y, weekday;
    const char* name;
  };
  // The pairs around the end of February test the leap rule. In 1996 the 29th is a Thursday (5)
  // and March 1 a Friday (6), while in 1900, no leap year, February 28 is a Wednesday (4) and
  // March 1 already the Thursday (5).
  const Case cases[] = {
      {1, 1, 1994, 7, "Saturday"},   {3, 1, 1994, 2, "Monday"},   {21, 12, 1994, 4, "Wednesday"},
      {29, 2, 1996, 5, "Thursday"},  {1, 3, 1996, 6, "Friday"},   {1, 1, 2000, 7, "Saturday"},
      {31, 12, 2099, 5, "Thursday"}, {1, 1, 1901, 3, "Tuesday"},  {1, 1, 1900, 2, "Monday"},
      {28, 2, 1900, 4, "Wednesday"}, {1, 3, 1900, 5, "Thursday"}, {1, 1, 1861, 3, "Tuesday"},
  };
  for (const Case& c : cases) {
    // The trace is attached to failures until the end of this pass of the loop, so a failing check
    // names its date.
    SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d) + "/" + std::to_string(c.y));
    int w = WeekdayOf(c.d, c.m, c.y);
    EXPECT_EQ(w, c.weekday);
    EXPECT_STREQ(WeekdayName(w), c.name);
  }
  EXPECT_STREQ(WeekdayName(1), "Sunday");
  EXPECT_STREQ(WeekdayName(0), "");
  EXPECT_STREQ(WeekdayName(8), "");
  EXPECT_EQ(WeekdayOf(1, 13, 1994), 0);
}

TEST(Weekday, EveryDayFrom1861To2099) {
  for (sys_days d = sys_days{year{1861} / 1 / 1}; d <= sys_days{year{2099} / 12 / 31};
       d += std::chrono::days{1}) {
    year_month_day ymd{d};
    // c_encoding counts from 0 for Sunday to 6 for Saturday, so adding 1 gives the numbering of
    // WeekdayOf.
    int expected = static_cast<int>(std::chrono::weekday{d}.c_encoding()) + 1;
    // The calendar's day and month convert explicitly to unsigned, hence the two casts on the way
    // to int.
    int got = WeekdayOf(static_cast<int>(static_cast<unsigned>(ymd.day())),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(ymd.year()));
    // An ASSERT ends the sweep at the first wrong day. With EXPECT, one systematic error could
    // print a message for some 87,000 days.
    ASSERT_EQ(got, expected) << MonthFirst(ymd);
  }
}

// The tables are indexed by month from 1 for January. A position is twice the day less 1, so day 1
// is at 1, day 2 at 3 and day 7 at 13.
TEST(MonthTables, Years1994And1996) {
  MonthTables t;
  BuildMonthTables(t, "1994");
  EXPECT_EQ(t.firstSaturdayDay[1], 1);
  EXPECT_EQ(t.firstSaturdayPos[1], 1);
  EXPECT_EQ(t.firstSundayDay[1], 2);
  EXPECT_EQ(t.firstSundayPos[1], 3);
  EXPECT_EQ(t.daysInMonth[2], 28);
  // May 1994 begins on a Sunday.
  EXPECT_EQ(t.firstSundayDay[5], 1);
  EXPECT_EQ(t.firstSundayPos[5], 1);
  EXPECT_EQ(t.firstSaturdayDay[5], 7);
  EXPECT_EQ(t.firstSaturdayPos[5], 13);

  // The same tables are filled again, so the second build has to replace what 1994 left in them:
  // February goes from 28 to 29.
  BuildMonthTables(t, "1996");
  EXPECT_EQ(t.daysInMonth[2], 29);
  EXPECT_EQ(t.daysInMonth[12], 31);
}

TEST(MonthTables, AgreeWithTheCalendar) {
  // One object serves the 200 years on purpose: a value left over from the year before, such as
  // the 29 of a leap February, would fail the next comparison.
  MonthTables t;
  for (int y = 1900; y <= 2099; ++y) {
    BuildMonthTables(t, std::to_string(y));
    for (unsigned m = 1; m <= 12; ++m) {
      SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(y));
      const year_month_day first = year{y} / month{m} / 1;
      const sys_days firstDay{first};
      const unsigned w = std::chrono::weekday{firstDay}.c_encoding();  // 0 Sunday
      // The days to wait until the first Sunday, plus 1. January 1994 begins on a Saturday, so w
      // is 6 and (7 - 6) % 7 + 1 is 2; when w is 0 the remainder turns 7 into 0 and the Sunday is
      // day 1.
      const int sunday = static_cast<int>((7 - w) % 7) + 1;
      // Saturday is weekday 6, and 13 is 6 + 7, which keeps the unsigned difference from going
      // below zero. For w = 6 this gives 7 % 7 + 1 = 1, for w = 0 it gives 13 % 7 + 1 = 7.
      const int saturday = static_cast<int>((13 - w) % 7) + 1;
      const auto last = static_cast<unsigned>((year{y} / month{m} / std::chrono::last).day());
      ASSERT_EQ(t.daysInMonth[m], static_cast<int>(last));
      ASSERT_EQ(t.firstSundayDay[m], sunday);
      ASSERT_EQ(t.firstSundayPos[m], 2 * sunday - 1);
      ASSERT_EQ(t.firstSaturdayDay[m], saturday);
      ASSERT_EQ(t.firstSaturdayPos[m], 2 * saturday - 1);
    }
  }
}

// The first two fields change places for flag 1; the flags 0 and 2 leave the text alone. A text
// without a year is still swapped, and empty or blank text comes back as it was.
TEST(SwapDayMonth, ExchangesTheFirstTwoFields) {
  struct Case {
    int flag;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {1, "12-21-1994", "21-12-1994"},
      {0, "12-21-1994", "12-21-1994"},
      {2, "12-21-1994", "12-21-1994"},
      {1, "12-21", "21-12"},
      {1, "", ""},
      {1, "          ", "          "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwapDayMonth(c.flag, c.in), c.out) << c.flag << " " << c.in;
  }
  // Swapping twice gives the first text again, so the same call serves for both directions.
  EXPECT_EQ(SwapDayMonth(1, SwapDayMonth(1, "03-01-1994")), "03-01-1994");
}

// ValidateDate answers by its result and also through its text argument. An accepted date is
// rewritten with two-digit month and day and a four-digit year, and text with nothing but
// separators becomes empty yet counts as valid. Refused text stays as typed, except after a wrong
// month, where the year also keeps its typed length: 13/5/94 becomes 13-05-94.
TEST(ValidateDate, Cases) {
  struct Case {
    const char* in;
    int altDate;
    int currentYear;
    bool valid;
    const char* out;  // the text afterwards
  };
  const Case cases[] = {
      // Month first, the ways a date is typed.
      {"1/5/94", 0, 1994, true, "01-05-1994"},
      {"1-5-94", 0, 1994, true, "01-05-1994"},
      {"010594", 0, 1994, true, "01-05-1994"},
      {"01051994", 0, 1994, true, "01-05-1994"},
      {"  1 . 5 ,, 1994 ", 0, 1994, true, "01-05-1994"},
      {"12-21-1994", 0, 1994, true, "12-21-1994"},
      {"1/5/2005", 0, 1994, true, "01-05-2005"},
      {"001/005/1994", 0, 1994, true, "01-05-1994"},
      {"1/5/199412", 0, 1994, true, "01-05-1994"},  // year cut to four characters
      {"", 0, 1994, true, ""},
      {"--//", 0, 1994, true, ""},
      // Day first.
      {"5-1-94", 1, 1994, true, "05-01-1994"},
      {"050194", 1, 1994, true, "05-01-1994"},
      {"31/12/2025", 1, 2026, true, "31-12-2025"},
      {"12/31/2025", 1, 2026, false, "12-31-2025"},
      // Calendar rules.
      {"2/29/1995", 0, 1994, false, "2/29/1995"},
      {"2/29/1996", 0, 1994, true, "02-29-1996"},
      {"2/29/2000", 0, 2026, true, "02-29-2000"},
      {"2/29/1900", 0, 2026, false, "2/29/1900"},
      {"2/30/1996", 0, 1994, false, "2/30/1996"},
      {"4/31/1994", 0, 1994, false, "4/31/1994"},
      {"6/31/1994", 0, 1994, false, "6/31/1994"},
      {"9/31/1994", 0, 1994, false, "9/31/1994"},
      {"11/31/1994", 0, 1994, false, "11/31/1994"},
      {"12/31/1994", 0, 1994, true, "12-31-1994"},
      {"1/0/1994", 0, 1994, false, "1/0/1994"},
      {"1/32/1994", 0, 1994, false, "1/32/1994"},
      // Four-digit years run from 1900 to 2099.
      {"12/31/2019", 0, 1994, true, "12-31-2019"},
      {"1/1/2020", 0, 2026, true, "01-01-2020"},
      {"12/31/2099", 0, 2026, true, "12-31-2099"},
      {"1/1/2100", 0, 2026, false, "1/1/2100"},
      {"1/1/1900", 0, 2026, true, "01-01-1900"},
      {"12/31/1899", 0, 2026, false, "12/31/1899"},
      // Two-digit years fall in [currentYear - 80, currentYear + 19].
      {"1/5/05", 0, 2026, true, "01-05-2005"},
      {"1/5/45", 0, 2026, true, "01-05-2045"},
      {"1/5/46", 0, 2026, true, "01-05-1946"},
      {"1/5/99", 0, 2026, true, "01-05-1999"},
      {"1/5/00", 0, 2026, true, "01-05-2000"},
      {"1/5/05", 0, 1994, true, "01-05-2005"},
      {"1/5/13", 0, 1994, true, "01-05-2013"},
      {"1/5/14", 0, 1994, true, "01-05-1914"},
      {"2/29/00", 0, 2026, true, "02-29-2000"},
      // Years of one or three characters are refused.
      {"1/5/5", 0, 1994, false, "1/5/5"},
      {"1/5/994", 0, 1994, false, "1/5/994"},
      // Not three parts.
      {"1/5", 0, 1994, false, "1/5"},
      {"1/5/94/1", 0, 1994, false, "1/5/94/1"},
      {"0105", 0, 1994, false, "0105"},
      {"0105945", 0, 1994, false, "0105945"},
      // A wrong month is reported, but the text is rewritten.
      {"13/5/94", 0, 1994, false, "13-05-94"},
      {"0/5/1994", 0, 1994, false, "00-05-1994"},
      {"5/13/94", 1, 1994, false, "05-13-94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.in + "\" altDate " + std::to_string(c.altDate) + " year " +
                 std::to_string(c.currentYear));
    // The routine changes its argument, so each case works on a copy of its own.
    std::string text = c.in;
    EXPECT_EQ(ValidateDate(text, c.altDate, c.currentYear), c.valid);
    EXPECT_EQ(text, c.out);
  }
}

// Each pair is checked in both directions. From 01-01-1900 to 03-01-1900 the number rises by 59,
// which is 31 + 28 and shows that 1900 has no February 29.
TEST(DayNumber, KnownDays) {
  struct Case {
    const char* date;
    int32_t number;
  };
  const Case cases[] = {
      {"01-01-1950", 1},     {"12-31-1949", 0},      {"03-01-1994", 16131},
      {"12-21-1994", 16426}, {"01-01-1900", -18261}, {"01-01-1861", -32505},
      {"12-31-2099", 54787}, {"02-29-2000", 18322},  {"03-01-1900", -18202},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateToDayNumber(c.date), c.number) << c.date;
    EXPECT_EQ(DayNumberToDate(c.number), c.date) << c.number;
  }
}

TEST(DayNumber, RoundTripEveryDayFrom1861To2099) {
  for (sys_days d = sys_days{year{1861} / 1 / 1}; d <= sys_days{year{2099} / 12 / 31};
       d += std::chrono::days{1}) {
    const std::string text = MonthFirst(year_month_day{d});
    // The difference of two sys_days is a plain count of days, so it is the expected number
    // without further correction.
    const auto expected = static_cast<int32_t>((d - kDayZero).count());
    ASSERT_EQ(DateToDayNumber(text), expected) << text;
    ASSERT_EQ(DayNumberToDate(expected), text) << expected;
  }
}

TEST(DayNumber, NoDate) {
  // Text counts as a date when it has ten characters and lies between 1861 and 2099. The list
  // holds the days just outside both ends, a text that is too short, one that is too long, and
  // blanks.
  const char* const unusable[] = {
      "", "1-1-1994", "01-01-19944", "12-31-1860", "01-01-2100", "          ",
  };
  for (const char* text : unusable) EXPECT_EQ(DateToDayNumber(text), kNoDate) << text;

  // From kNoDate downwards, and for a number far beyond 2099, the answer is ten blanks, so the
  // result keeps the width of a date.
  const int32_t blank[] = {kNoDate, kNoDate - 1, INT32_MIN, INT32_MAX};
  for (int32_t n : blank) EXPECT_EQ(DayNumberToDate(n), std::string(10, ' ')) << n;
  // The first day above the no-date value is still a date.
  EXPECT_EQ(DayNumberToDate(kNoDate + 1),
            MonthFirst(year_month_day{kDayZero + std::chrono::days{kNoDate + 1}}));
}

// The value is a whole number of the smallest unit, written as text, and decimals says how many of
// its digits follow the separator. Short values are filled with zeros, so 5 with two decimals
// shows as 0.05. Blank text counts as zero, and a minus sign is kept even with no digits after it.
TEST(FormatAmount, Cases) {
  struct Case {
    const char* value;
    int altCurrency;
    int decimals;
    const char* shown;
  };
  const Case cases[] = {
      {"123456", 0, 2, "1234.56"}, {"123456", 1, 2, "1234,56"}, {"-5", 0, 2, "-0.05"},
      {"5", 0, 2, "0.05"},         {"", 0, 2, "0.00"},          {"   ", 1, 2, "0,00"},
      {" 1250 ", 0, 2, "12.50"},   {"-1250", 1, 2, "-12,50"},   {"50", 0, 2, "0.50"},
      {"105", 0, 1, "10.5"},       {"0", 0, 1, "0.0"},          {"", 1, 1, "0,0"},
      {"-3", 0, 1, "-0.3"},        {"7", 1, 1, "0,7"},          {"-", 0, 2, "-0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAmount(c.value, c.altCurrency, c.decimals), c.shown)
        << "\"" << c.value << "\" alt " << c.altCurrency << " decimals " << c.decimals;
  }
}
