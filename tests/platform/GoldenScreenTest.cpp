// The golden screen file of the test support: its format, and that a
// missing or different file fails while ROTAVIA_UPDATE_GOLDEN=1 rewrites it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/Golden.h"
#include "support/TestProgram.h"

namespace {

// Index counts from 0. The text must hold at least that many newlines: a failed find gives npos,
// and npos + 1 is 0, so the search would start over at the top.
std::string Line(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Sets or clears ROTAVIA_UPDATE_GOLDEN for one scope, whatever the run has.
class UpdateMode {
 public:
  // The old value is copied into a string before the environment changes, because setenv and
  // unsetenv may invalidate the pointer getenv returned.
  explicit UpdateMode(bool on) {
    if (const char* v = std::getenv("ROTAVIA_UPDATE_GOLDEN")) old_ = v;
    if (on)
      ::setenv("ROTAVIA_UPDATE_GOLDEN", "1", 1);
    else
      ::unsetenv("ROTAVIA_UPDATE_GOLDEN");
  }
  // An empty optional means the variable was not set, which differs from set but empty, so it is
  // removed again and not set to "".
  ~UpdateMode() {
    if (old_)
      ::setenv("ROTAVIA_UPDATE_GOLDEN", old_->c_str(), 1);
    else
      ::unsetenv("ROTAVIA_UPDATE_GOLDEN");
  }

 private:
  std::optional<std::string> old_;
};

// Cells run row by row, 80 to a row: index 79 is the last column of row 1 and index 80 the first
// of row 2.
HeadlessConsole Sample() {
  HeadlessConsole c;
  c.cells[0] = Cell{0xDA, 0x1F};  // ┌
  c.cells[1] = Cell{'A', 0x1F};
  c.cells[2] = Cell{0xB2, 0x78};   // ▓
  c.cells[79] = Cell{0x00, 0x4F};  // 0 shows as a blank
  c.cells[80] = Cell{0x11, 0x07};  // ◄
  c.cursor = CursorState{14, 44, true, 5, 7};
  return c;
}

}  // namespace

TEST(GoldenScreen, TextAttributesLegendAndCursor) {
  const HeadlessConsole c = Sample();
  const std::string g = GoldenScreen(c);
  EXPECT_EQ(Line(g, 0), "text");
  EXPECT_EQ(Line(g, 1), "|\u250CA\u2593" + std::string(77, ' ') + "|");
  EXPECT_EQ(Line(g, 2), "|\u25C4" + std::string(79, ' ') + "|");
  EXPECT_EQ(Line(g, 26), "attributes");
  // Letters go to attributes in order of first appearance: 1F is A, 78 is B, the untouched cells'
  // 07 is C and 4F is D. Cell 80 has 07 again and reuses C.
  EXPECT_EQ(Line(g, 27), "|AAB" + std::string(76, 'C') + "D|");
  EXPECT_EQ(Line(g, 28), "|" + std::string(80, 'C') + "|");
  EXPECT_EQ(Line(g, 52), "legend");
  EXPECT_EQ(Line(g, 53), "A 1F");
  EXPECT_EQ(Line(g, 54), "B 78");
  EXPECT_EQ(Line(g, 55), "C 07");
  EXPECT_EQ(Line(g, 56), "D 4F");
  EXPECT_EQ(Line(g, 57), "cursor 14 44 lines 5-7");

  HeadlessConsole hidden = c;
  hidden.cursor.visible = false;
  EXPECT_EQ(Line(GoldenScreen(hidden), 57), "cursor hidden");
}

TEST(GoldenScreen, MissingDifferentAndRewrittenFiles) {
  TempWorkDir dir;
  const std::string path = (dir.path() / "golden" / "sample.golden").string();
  HeadlessConsole c = Sample();
  {
    UpdateMode off(false);
    auto missing = MatchesGoldenFile(c, path);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("ROTAVIA_UPDATE_GOLDEN=1"), std::string::npos);
  }
  {
    UpdateMode on(true);
    EXPECT_TRUE(MatchesGoldenFile(c, path));
    EXPECT_EQ(ReadTestFile(path), GoldenScreen(c));
  }
  UpdateMode off(false);
  EXPECT_TRUE(MatchesGoldenFile(c, path));

  // Attribute 70 is new to this screen, so the legend differs too, besides the text and attribute
  // rows.
  c.cells[81] = Cell{'x', 0x70};  // row 2, column 2: another character and colour
  auto differs = MatchesGoldenFile(c, path);
  ASSERT_FALSE(differs);
  const std::string message = differs.message();
  EXPECT_NE(message.find("text row 2, from column 2"), std::string::npos) << message;
  EXPECT_NE(message.find("attributes row 2, from column 2"), std::string::npos) << message;
  EXPECT_NE(message.find("legend"), std::string::npos) << message;
  EXPECT_EQ(ReadTestFile(path), GoldenScreen(Sample())) << "a mismatch never rewrites";
}
