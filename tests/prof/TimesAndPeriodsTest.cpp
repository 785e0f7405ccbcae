/*
 * Checks the two rules behind the Day Type hours without a screen: how typed text becomes a
 * five-character hh:mm time, and whether the four hours of a row fit together. Both tests run
 * through a table of cases, and CheckPeriods also rewrites the row it is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "prof/DayTypes.h"

namespace {

constexpr Message kOk = Message::kNone, kBad = Message::kBadTime, kLate = Message::kLaterThan24;
constexpr PeriodCheck kGood = PeriodCheck::kConsistent, kMissing = PeriodCheck::kStartOrStopMissing,
                      kTooLong = PeriodCheck::kOver24Hours;

}  // namespace

TEST(NormaliseTime, AcceptedFormsAndRefusals) {
  struct Case {
    const char* typed;
    Message message;
    const char* time;  // checked when accepted
  };
  // A bare number is an hour, so "123" is refused instead of being read as 1:23. Each side of the
  // colon holds two digits at most, and either side may be missing, but "::" and "1::" fail.
  // "24:3" stands for 24:30 and gets the message for times later than 24:00, while "25" is no time
  // at all.
  const Case cases[] = {
      {"8", kOk, "08:00"},     {"8:3", kOk, "08:30"},   {":15", kOk, "00:15"},
      {"12:", kOk, "12:00"},   {"08:30", kOk, "08:30"}, {"0:45", kOk, "00:45"},
      {"23:45", kOk, "23:45"}, {"", kOk, "00:00"},      {"24", kOk, "24:00"},
      {"24:00", kOk, "24:00"}, {"8:5", kBad, ""},       {"08:10", kBad, ""},
      {"25", kBad, ""},        {"25:00", kBad, ""},     {"123", kBad, ""},
      {"1234", kBad, ""},      {"123:0", kBad, ""},     {"1:345", kBad, ""},
      {"12:3:", kBad, ""},     {"1::", kBad, ""},       {"::", kBad, ""},
      {"24:15", kLate, ""},    {"24:3", kLate, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    const NormalisedTime t = NormaliseTime(c.typed);
    EXPECT_EQ(t.message, c.message);
    if (c.message == kOk) {
      EXPECT_EQ(t.text, c.time);
    }
  }
}

TEST(CheckPeriods, MasksExchangesAndMidnight) {
  struct Case {
    const char* what;
    const char* in[4];
    PeriodCheck message;
    const char* out[4];  // the row after the check
  };
  // 00:00 stands for midnight as well as for an empty field. Before a stop it is a start at
  // midnight, but as a stop it means none, so a period up to midnight is written with 24:00. The
  // length is counted from the first start to the last stop: 22:00 to 21:00 the next day is 23
  // hours and passes, while 08:00 to 10:00 the next day is 26 and does not, which is how
  // overlapping periods are caught.
  const Case cases[] = {
      {"no times",
       {"00:00", "00:00", "00:00", "00:00"},
       kGood,
       {"00:00", "00:00", "00:00", "00:00"}},
      {"one period",
       {"08:00", "16:00", "00:00", "00:00"},
       kGood,
       {"08:00", "16:00", "00:00", "00:00"}},
      {"a period from midnight",
       {"00:00", "08:00", "00:00", "00:00"},
       kGood,
       {"00:00", "08:00", "00:00", "00:00"}},
      {"one period over midnight",
       {"22:00", "06:00", "00:00", "00:00"},
       kGood,
       {"22:00", "06:00", "00:00", "00:00"}},
      {"two periods in one day",
       {"08:00", "12:00", "13:00", "17:00"},
       kGood,
       {"08:00", "12:00", "13:00", "17:00"}},
      {"over midnight plus 16 hours is 25 hours",
       {"22:00", "06:00", "07:00", "23:00"},
       kTooLong,
       {"22:00", "06:00", "07:00", "23:00"}},
      {"over midnight plus 14 hours",
       {"22:00", "06:00", "07:00", "21:00"},
       kGood,
       {"22:00", "06:00", "07:00", "21:00"}},
      {"second period over midnight",
       {"06:00", "14:00", "22:00", "02:00"},
       kGood,
       {"06:00", "14:00", "22:00", "02:00"}},
      {"overlapping periods",
       {"08:00", "12:00", "06:00", "10:00"},
       kTooLong,
       {"08:00", "12:00", "06:00", "10:00"}},
      {"two midnights",
       {"22:00", "02:00", "01:00", "23:00"},
       kTooLong,
       {"22:00", "02:00", "01:00", "23:00"}},
      {"a start without a stop",
       {"08:00", "00:00", "00:00", "00:00"},
       kMissing,
       {"08:00", "00:00", "00:00", "00:00"}},
      {"only start 2",
       {"00:00", "00:00", "13:00", "00:00"},
       kMissing,
       {"00:00", "00:00", "13:00", "00:00"}},
      {"second period without its stop",
       {"08:00", "12:00", "13:00", "00:00"},
       kMissing,
       {"08:00", "12:00", "13:00", "00:00"}},
      {"only stop 2 moves to stop 1",
       {"00:00", "00:00", "00:00", "17:00"},
       kGood,
       {"00:00", "17:00", "00:00", "00:00"}},
      {"start 1 with stop 2 joins up",
       {"08:00", "00:00", "00:00", "17:00"},
       kGood,
       {"08:00", "17:00", "00:00", "00:00"}},
      {"only period 2 becomes period 1",
       {"00:00", "00:00", "13:00", "17:00"},
       kGood,
       {"13:00", "17:00", "00:00", "00:00"}},
      {"midnight to 8 and 16 to midnight",
       {"00:00", "08:00", "16:00", "24:00"},
       kGood,
       {"00:00", "08:00", "16:00", "24:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies, because CheckPeriods moves the times within the strings it is given.
    std::string t[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(CheckPeriods(t[0], t[1], t[2], t[3]), c.message);
    // A refused row has to come back just as it went in, so the times are compared in those cases
    // as well.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i], c.out[i]) << "time " << i + 1;
  }
}
