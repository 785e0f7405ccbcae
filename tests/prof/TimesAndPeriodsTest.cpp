#include <gtest/gtest.h>

#include <string>

#include "prof/DayTypes.h"

TEST(NormaliseTime, AcceptedFormsAndRefusals) {
  struct Case {
    const char* typed;
    int message;
    const char* time;  // checked when accepted
  };
  const Case cases[] = {
      {"8", 0, "08:00"},     {"8:3", 0, "08:30"},   {":15", 0, "00:15"},   {"12:", 0, "12:00"},
      {"08:30", 0, "08:30"}, {"0:45", 0, "00:45"},  {"23:45", 0, "23:45"}, {"", 0, "00:00"},
      {"24", 0, "24:00"},    {"24:00", 0, "24:00"}, {"8:5", 8, ""},        {"08:10", 8, ""},
      {"25", 8, ""},         {"25:00", 8, ""},      {"123", 8, ""},        {"1234", 8, ""},
      {"123:0", 8, ""},      {"1:345", 8, ""},      {"12:3:", 8, ""},      {"1::", 8, ""},
      {"::", 8, ""},         {"24:15", 10, ""},     {"24:3", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    const NormalisedTime t = NormaliseTime(c.typed);
    EXPECT_EQ(t.message, c.message);
    if (c.message == 0) EXPECT_EQ(t.text, c.time);
  }
}

TEST(CheckPeriods, MasksExchangesAndMidnight) {
  struct Case {
    const char* what;
    const char* in[4];
    int message;
    const char* out[4];  // the row after the check
  };
  const Case cases[] = {
      {"no times", {"00:00", "00:00", "00:00", "00:00"}, 0, {"00:00", "00:00", "00:00", "00:00"}},
      {"one period", {"08:00", "16:00", "00:00", "00:00"}, 0, {"08:00", "16:00", "00:00", "00:00"}},
      {"a period from midnight",
       {"00:00", "08:00", "00:00", "00:00"},
       0,
       {"00:00", "08:00", "00:00", "00:00"}},
      {"one period over midnight",
       {"22:00", "06:00", "00:00", "00:00"},
       0,
       {"22:00", "06:00", "00:00", "00:00"}},
      {"two periods in one day",
       {"08:00", "12:00", "13:00", "17:00"},
       0,
       {"08:00", "12:00", "13:00", "17:00"}},
      {"over midnight plus 16 hours is 25 hours",
       {"22:00", "06:00", "07:00", "23:00"},
       11,
       {"22:00", "06:00", "07:00", "23:00"}},
      {"over midnight plus 14 hours",
       {"22:00", "06:00", "07:00", "21:00"},
       0,
       {"22:00", "06:00", "07:00", "21:00"}},
      {"second period over midnight",
       {"06:00", "14:00", "22:00", "02:00"},
       0,
       {"06:00", "14:00", "22:00", "02:00"}},
      {"overlapping periods",
       {"08:00", "12:00", "06:00", "10:00"},
       11,
       {"08:00", "12:00", "06:00", "10:00"}},
      {"two midnights",
       {"22:00", "02:00", "01:00", "23:00"},
       11,
       {"22:00", "02:00", "01:00", "23:00"}},
      {"a start without a stop",
       {"08:00", "00:00", "00:00", "00:00"},
       9,
       {"08:00", "00:00", "00:00", "00:00"}},
      {"only start 2",
       {"00:00", "00:00", "13:00", "00:00"},
       9,
       {"00:00", "00:00", "13:00", "00:00"}},
      {"second period without its stop",
       {"08:00", "12:00", "13:00", "00:00"},
       9,
       {"08:00", "12:00", "13:00", "00:00"}},
      {"only stop 2 moves to stop 1",
       {"00:00", "00:00", "00:00", "17:00"},
       0,
       {"00:00", "17:00", "00:00", "00:00"}},
      {"start 1 with stop 2 joins up",
       {"08:00", "00:00", "00:00", "17:00"},
       0,
       {"08:00", "17:00", "00:00", "00:00"}},
      {"only period 2 becomes period 1",
       {"00:00", "00:00", "13:00", "17:00"},
       0,
       {"13:00", "17:00", "00:00", "00:00"}},
      {"midnight to 8 and 16 to midnight",
       {"00:00", "08:00", "16:00", "24:00"},
       0,
       {"00:00", "08:00", "16:00", "24:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string t[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(CheckPeriods(t[0], t[1], t[2], t[3]), c.message);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i], c.out[i]) << "time " << i + 1;
  }
}
