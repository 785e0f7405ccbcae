#include <gtest/gtest.h>

#include <string>

#include "util/TimeText.h"

// Every time text read from a file goes through this check: sound texts give
// their minutes, anything else the fault the Day Type screen names and 0.
TEST(TimeText, StrictHHMM) {
  using enum TimeTextFault;
  struct Case {
    const char* text;
    TimeTextFault asStart, asStop;
    int minutes;  // of a sound text
  };
  const Case cases[] = {
      {"00:00", kNone, kNone, 0},
      {"07:15", kNone, kNone, 435},
      {"08:30", kNone, kNone, 510},
      {"23:45", kNone, kNone, 1425},
      {"24:00", kStartAt24, kNone, 1440},
      {"24:15", kAfter24, kAfter24, 0},
      {"24:07", kAfter24, kAfter24, 0},
      {"25:00", kMalformed, kMalformed, 0},
      {"99:99", kMalformed, kMalformed, 0},
      {"07:10", kMalformed, kMalformed, 0},
      {"07:60", kMalformed, kMalformed, 0},
      {"12345678901234567890", kMalformed, kMalformed, 0},
      {"1:345", kMalformed, kMalformed, 0},
      {"-1:00", kMalformed, kMalformed, 0},
      {"8:00", kMalformed, kMalformed, 0},
      {"08:0", kMalformed, kMalformed, 0},
      {"08:000", kMalformed, kMalformed, 0},
      {"08.00", kMalformed, kMalformed, 0},
      {" 8:00", kMalformed, kMalformed, 0},
      {"08:3 ", kMalformed, kMalformed, 0},
      {"0a:00", kMalformed, kMalformed, 0},
      {"::::", kMalformed, kMalformed, 0},
      {"", kMalformed, kMalformed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(CheckTimeText(c.text, TimeRole::kStart), c.asStart);
    EXPECT_EQ(CheckTimeText(c.text, TimeRole::kStop), c.asStop);
    EXPECT_EQ(TimeTextMinutes(c.text, TimeRole::kStop), c.minutes);
    EXPECT_EQ(TimeTextMinutes(c.text, TimeRole::kStart), c.asStart == kNone ? c.minutes : 0);
  }
  // The check stops at the text's own length, also for a text with a NUL.
  EXPECT_EQ(CheckTimeText(std::string("08:00\0", 6), TimeRole::kStop), kMalformed);
}
