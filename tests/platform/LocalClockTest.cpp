/*
 * Checks a clock that turns a local time into MM-DD-YYYY and HH:MM:SS texts and can shift its date
 * by whole days. Most tests hand it a lambda that reads a FakeNow by reference, so assigning to
 * now moves the machine's time under a live clock. The last test uses the system clock and can
 * check only the form of the texts.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/LocalClock.h"

namespace {

struct FakeNow {
  LocalTime now{1994, 12, 21, 9, 5, 3};
};

}  // namespace

TEST(LocalClock, ReadsTheLocalClock) {
  FakeNow f;
  LocalClock clock([&] { return f.now; });
  EXPECT_EQ(clock.Date(), "12-21-1994");
  EXPECT_EQ(clock.Time(), "09:05:03");
  f.now = {2001, 3, 7, 23, 59, 59};
  EXPECT_EQ(clock.Date(), "03-07-2001");
  EXPECT_EQ(clock.Time(), "23:59:59");
}

// The program's date is an offset from the machine's: it follows the real
// clock over midnight and month ends, and the time of day is untouched.
TEST(LocalClock, SetDateMovesTheProgramsDateOnly) {
  FakeNow f;
  LocalClock clock([&] { return f.now; });
  clock.SetDate("02-28-2000");
  EXPECT_EQ(clock.Date(), "02-28-2000");
  EXPECT_EQ(clock.Time(), "09:05:03");
  f.now = {1994, 12, 22, 0, 0, 1};
  EXPECT_EQ(clock.Date(), "02-29-2000");
  f.now = {1994, 12, 23, 0, 0, 1};
  EXPECT_EQ(clock.Date(), "03-01-2000");
  clock.SetDate("12-23-1994");
  EXPECT_EQ(clock.Date(), "12-23-1994");
  // Backwards across a year.
  clock.SetDate("01-01-1994");
  // The machine steps back one day from 12-23, on which 01-01-1994 was set, so the program's date
  // steps back one day too.
  f.now = {1994, 12, 22, 12, 0, 0};
  EXPECT_EQ(clock.Date(), "12-31-1993");
}

TEST(LocalClock, OtherTextsLeaveTheDate) {
  FakeNow f;
  LocalClock clock([&] { return f.now; });
  clock.SetDate("01-02-1995");
  // The date set before differs from the machine's 12-21-1994, so a bad text that cleared the
  // offset would show.
  for (const char* text : {"", "13-01-1994", "00-10-1994", "12-32-1994", "1-2-1995", "12/21/1994",
                           "ab-cd-efgh", "12-21-94", "12-21-1994 "}) {
    clock.SetDate(text);
    EXPECT_EQ(clock.Date(), "01-02-1995") << '"' << text << '"';
  }
}

TEST(LocalClock, SystemClockGivesWellFormedTexts) {
  LocalClock clock;
  EXPECT_TRUE(
      std::regex_match(clock.Date(), std::regex(R"((0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])-\d{4})")))
      << clock.Date();
  EXPECT_TRUE(std::regex_match(clock.Time(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)")))
      << clock.Time();
}
