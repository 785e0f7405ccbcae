/*
 * Checks how ShowPhone lays a phone number over a row of dots: which 13 cells it writes, in which
 * of two colours, and that a blank number leaves the row alone. The dots and a third colour make a
 * stray write visible on either side of the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestProgram.h"
#include "ui/Phone.h"
#include "ui/Screen.h"

namespace {

constexpr uint8_t kPunct = 0x1E;
constexpr uint8_t kDigits = 0x4F;
constexpr uint8_t kBackground = 0x07;

}  // namespace

TEST(ShowPhone, WritesTheNumberInItsPlaces) {
  struct Case {
    const char* phone;
    const char* shown;  // columns 20 to 32
  };
  // Seven digits have no area code, so its three places stay blank, whether the blanks come before
  // the digits, after them or not at all. Of eleven digits the last is dropped.
  const Case cases[] = {
      {"4045551234", "(404)555-1234"},  {"   4567890", "(   )456-7890"},
      {"4567890", "(   )456-7890"},     {"4567890   ", "(   )456-7890"},
      {"12345678901", "(123)456-7890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.phone + "\"");
    TestProgram t;
    PrintAt(t.prog.ui, std::string(80, '.'), 0, 5, 1, kBackground);
    ShowPhone(t.prog.ui, c.phone, 5, 20, kPunct, kDigits);
    const std::string row = t.Row(5);
    EXPECT_EQ(row.substr(19, 13), c.shown);
    EXPECT_EQ(row.substr(0, 19), std::string(19, '.'));
    EXPECT_EQ(row.substr(32), std::string(48, '.'));
    for (int col = 20; col <= 32; ++col) {
      // With the field at column 20 the brackets fall on 20 and 24 and the dash on 28.
      const bool punct = col == 20 || col == 24 || col == 28;
      EXPECT_EQ(CellAt(t.prog.ui, 5, col).attr, punct ? kPunct : kDigits) << "column " << col;
    }
    EXPECT_EQ(CellAt(t.prog.ui, 5, 19).attr, kBackground);
    EXPECT_EQ(CellAt(t.prog.ui, 5, 33).attr, kBackground);
  }
}

// Not even the brackets and the dash may appear, and the colours must stay too.
TEST(ShowPhone, EmptyNumberShowsNothing) {
  for (const char* phone : {"", "          ", "   "}) {
    SCOPED_TRACE(std::string("\"") + phone + "\"");
    TestProgram t;
    PrintAt(t.prog.ui, std::string(80, '.'), 0, 5, 1, kBackground);
    ShowPhone(t.prog.ui, phone, 5, 20, kPunct, kDigits);
    EXPECT_EQ(t.Row(5), std::string(80, '.'));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(CellAt(t.prog.ui, 5, col).attr, kBackground);
  }
}
