#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "settings/ColourScreens.h"
#include "support/Golden.h"
#include "support/TestProgram.h"
#include "ui/Colours.h"
#include "ui/Help.h"
#include "ui/Screen.h"

namespace {

// The colour pages over set 1 in a working directory of their own.
struct ColourFixture {
  TempWorkDir work;
  TestProgram t;
  Program& prog = t.prog;
  std::array<int, 41>& table = t.prog.ui.colourTable;
  // The sign-on menu, where the pages are reached from, starts an empty
  // window stack.
  ColourFixture() { ResetWindowStack(prog.ui); }

  HeadlessKeyboard& keys() { return t.keys(); }
  // Page p, line n, from the start of the pages.
  void GoTo(int page, int line) {
    for (int i = 1; i < page; ++i) keys().Ext(kScanPgDn);
    for (int i = 1; i < line; ++i) keys().Ext(kScanDown);
  }
  // Runs the pages until the script ends; true when they returned first.
  bool Run() {
    try {
      EditColours(prog);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
  uint8_t Attr(int row, int col) const { return t.hp.console.AttrAt(row, col); }
  std::string At(int row, int col, int n) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  size_t Beeps(int frequency) const {
    return static_cast<size_t>(
        std::count_if(t.hp.tone.beeps.begin(), t.hp.tone.beeps.end(),
                      [&](const auto& b) { return !b.empty() && b[0].frequency == frequency; }));
  }
};

// Attribute byte of foreground f on background b, as the program computes it.
uint8_t Look(int f, int b) {
  return static_cast<uint8_t>((f & 16) * 8 + b * 16 + (f & 15));
}

struct StepCase {
  const char* name;
  int page, line;
  std::vector<std::pair<int, int>> entries;  // set before the key
  Key key;
  int entry, expected;
};

}  // namespace

TEST(ColourScreens, LeftAndRightStepPastThePartnersAndWrap) {
  const Key right = Key::Ext(kScanRight), left = Key::Ext(kScanLeft);
  // Page 1 line 11 is the weekend colour (38): partners 39, 40 and 2.
  const StepCase cases[] = {
      {"weekend up past all three", 1, 11, {{38, 1}, {39, 2}, {40, 3}, {2, 4}}, right, 38, 5},
      {"weekend down past all three", 1, 11, {{38, 5}, {39, 4}, {40, 3}, {2, 2}}, left, 38, 1},
      {"weekend up wraps at 7, then skips",
       1,
       11,
       {{38, 7}, {39, 0}, {40, 1}, {2, 2}},
       right,
       38,
       3},
      {"weekend down wraps at 0, then skips",
       1,
       11,
       {{38, 0}, {39, 7}, {40, 6}, {2, 5}},
       left,
       38,
       4},
      {"weekend ignores a bright Day Type colour",
       1,
       11,
       {{38, 6}, {39, 7}, {40, 14}, {2, 0}},
       right,
       38,
       1},
      {"special event day skips the weekend",
       1,
       12,
       {{39, 2}, {38, 3}, {40, 9}, {2, 7}},
       right,
       39,
       4},
      {"Day Type colour up wraps at 15 past the background",
       1,
       13,
       {{40, 15}, {38, 3}, {39, 1}, {2, 0}},
       right,
       40,
       2},
      {"background skips the names colour", 1, 1, {{2, 3}, {1, 4}}, right, 2, 5},
      {"background down at 0 gives 7", 1, 1, {{2, 0}, {1, 8}}, left, 2, 7},
      {"foreground up at 15 gives 0", 2, 2, {{9, 15}, {10, 3}}, right, 9, 0},
      {"headings skip the background", 2, 5, {{15, 6}, {2, 5}}, left, 15, 4},
      {"window level 4 select bar background", 3, 16, {{33, 7}, {32, 0}}, right, 33, 1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColourFixture f;
    for (auto [entry, value] : c.entries) f.table[static_cast<size_t>(entry)] = value;
    f.GoTo(c.page, c.line);
    f.keys().Press(c.key);
    EXPECT_FALSE(f.Run());
    EXPECT_EQ(f.table[static_cast<size_t>(c.entry)], c.expected);
  }
}

TEST(ColourScreens, WeekendNeverMeetsItsPartnersInEitherDirection) {
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    ColourFixture f;
    f.table[39] = 4;
    f.table[40] = 5;
    f.table[2] = 6;
    std::vector<int> seen;
    for (int step = 0; step < 12; ++step) {
      f.GoTo(1, 11);
      f.keys().Ext(direction > 0 ? kScanRight : kScanLeft);
      EXPECT_FALSE(f.Run());
      const int v = f.table[38];
      EXPECT_TRUE(v != 4 && v != 5 && v != 6 && v >= 0 && v <= 7) << v;
      seen.push_back(v);
    }
    // Every other value comes round, in order.
    const std::vector<int> up = {3, 7, 0, 1, 2, 3, 7, 0, 1, 2, 3, 7};
    const std::vector<int> down = {1, 0, 7, 3, 2, 1, 0, 7, 3, 2, 1, 0};
    EXPECT_EQ(seen, direction > 0 ? up : down);
  }
}

TEST(ColourScreens, AChangeRecoloursThePageAtOnce) {
  ColourFixture f;
  // Background 7 -> 0 (the names colour is 8).
  f.keys().Ext(kScanRight);
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.table[2], 0);
  EXPECT_EQ(f.prog.ui.attrNormal, Look(8, 0));
  EXPECT_EQ(f.Attr(9, 5), Look(8, 0));   // a label
  EXPECT_EQ(f.Attr(13, 1), Look(8, 0));  // an empty cell
  EXPECT_EQ(f.Attr(24, 2), Look(6, 0));  // the key line, in the headings colour
  EXPECT_EQ(f.Attr(3, 56), Look(0, 1));  // the sample menu's title: background on frame
  // The marker stays on the line.
  EXPECT_EQ(f.At(5, 34, 2), "<<");
  EXPECT_EQ(f.Attr(5, 34), 0x70);
  EXPECT_EQ(f.Attr(5, 35), 0x07);
}

TEST(ColourScreens, MarkerAndPagesMoveAndWrap) {
  ColourFixture f;
  f.keys().Ext(kScanUp);  // line 1 -> the last line of page 1
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.At(21, 34, 2), "<<");
  EXPECT_EQ(f.At(5, 34, 2), "  ");

  ColourFixture g;
  g.keys().Ext(kScanDown);
  g.keys().Ext(kScanPgUp);  // page 1 -> page 3, line 1
  EXPECT_FALSE(g.Run());
  EXPECT_EQ(g.At(2, 20, 38), "Selecting window colors - Page 3 of 3.");
  EXPECT_EQ(g.At(4, 32, 2), "<<");
  EXPECT_EQ(g.At(5, 32, 2), "  ");

  ColourFixture h;
  h.GoTo(3, 1);
  h.keys().Ext(kScanPgDn);  // page 3 -> page 1
  h.keys().Press(Key::Char('x'));
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.At(2, 7, 23), "General color selection");
  EXPECT_EQ(h.Beeps(1000), 1u);  // the short beep for a key without meaning
}

TEST(ColourScreens, F3OnPage2RedrawsPage2FromLine1WithSet2Everywhere) {
  ColourFixture f;
  f.GoTo(2, 4);
  f.keys().Ext(kScanF3);
  EXPECT_FALSE(f.Run());
  const std::array<int, 41> set2 = DefaultColourSet(2);
  EXPECT_TRUE(std::equal(f.table.begin() + 1, f.table.end(), set2.begin() + 1));
  EXPECT_EQ(f.At(2, 27, 26), "Input pages - Page 2 of 3.");
  EXPECT_EQ(f.At(4, 39, 2), "<<");
  EXPECT_EQ(f.At(7, 39, 2), "  ");
  EXPECT_EQ(f.Attr(4, 2), Look(11, 1));  // attrNormal of set 2
  EXPECT_EQ(f.Attr(6, 66), Look(0, 7));  // the prompt sample

  // The other pages show set 2 as well (a new run starts on page 1).
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.Attr(5, 3), Look(11, 1));
  EXPECT_EQ(f.Attr(5, 47), Look(0, 6));   // the sample menu's select bar
  EXPECT_EQ(f.Attr(15, 46), Look(0, 6));  // " 1" of the date bar, names and days colour
  f.GoTo(3, 1);
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.Attr(5, 40), Look(0, 2));  // window level 1
  EXPECT_EQ(f.Attr(6, 40), Look(7, 0));  // its select bar
}

TEST(ColourScreens, LeavingMovesColoursOffTheBackground) {
  ColourFixture f;
  // Headings, completed fields, both menu lines and the frame on the background.
  for (int e : {15, 8, 3, 4, 5}) f.table[static_cast<size_t>(e)] = 7;
  f.keys().Press(Key::Char(kCharEsc));
  EXPECT_TRUE(f.Run());
  EXPECT_EQ(f.table[15], 8);
  EXPECT_EQ(f.table[8], 8);
  EXPECT_EQ(f.table[3], 8);
  EXPECT_EQ(f.table[4], 8);
  EXPECT_EQ(f.table[5], 0);  // a background range wraps
  EXPECT_EQ(f.prog.ui.attrHeading, Look(8, 7));
  EXPECT_FALSE(std::filesystem::exists(kColourFile));  // Esc stores nothing
  // The screen is left cleared in the names and background colours.
  EXPECT_EQ(RowText(f.prog.ui, 2), std::string(80, ' '));
  EXPECT_EQ(CellAt(f.prog.ui, 2, 1).attr, Look(8, 7));
}

TEST(ColourScreens, SavingSet1RemovesTheColourFile) {
  for (bool fileBefore : {true, false}) {
    SCOPED_TRACE(fileBefore);
    ColourFixture f;
    if (fileBefore) WriteTestFile(kColourFile, FormatColourFile(DefaultColourSet(3)));
    // Step a colour away and back: the table is set 1 again.
    f.GoTo(1, 1);
    f.keys().Ext(kScanRight);
    f.keys().Ext(kScanLeft);
    f.keys().Ext(kScanF10);
    EXPECT_TRUE(f.Run());
    EXPECT_FALSE(std::filesystem::exists(kColourFile));
  }
}

TEST(ColourScreens, SavedColoursComeBackOnTheNextStart) {
  std::array<int, 41> saved{};
  {
    ColourFixture f;
    f.keys().Ext(kScanF4);
    f.keys().Ext(kScanRight);  // set 3's background 0 -> 1
    f.keys().Ext(kScanF10);
    EXPECT_TRUE(f.Run());
    saved = f.table;
    EXPECT_EQ(saved[2], 1);
    const std::string bytes = ReadTestFile(kColourFile);
    // 40 lines, entry 1 first: a blank, the number, a blank, CR LF.
    std::string expected;
    for (int i = 1; i <= 40; ++i)
      expected += " " + std::to_string(saved[static_cast<size_t>(i)]) + " \r\n";
    EXPECT_EQ(bytes, expected);

    // Colours changed later and kept with Esc do not reach the file.
    f.keys().Ext(kScanRight);
    f.keys().Press(Key::Char(kCharEsc));
    EXPECT_TRUE(f.Run());
    EXPECT_EQ(f.table[2], 2);
    EXPECT_EQ(ReadTestFile(kColourFile), expected);

    // The next start: set 1, then the file, as start-up reads it.
    TestProgram next;
    ReadColourFile(next.prog.ui);
    ComputeAttributes(next.prog.ui);
    EXPECT_EQ(next.prog.ui.colourTable, saved);
    EXPECT_EQ(next.prog.ui.attrNormal, Look(3, 1));
  }
}

TEST(ColourScreens, AFailedSaveIsShownAndThePagesStay) {
  ColourFixture f;
  // A directory where the file belongs: neither a rename nor a delete can
  // replace it.
  std::filesystem::create_directory(kColourFile);
  WriteTestFile(std::string(kColourFile) + "/x", "x");
  for (bool set1 : {false, true}) {
    SCOPED_TRACE(set1);
    f.keys().Ext(set1 ? kScanF2 : kScanF3);
    f.keys().Ext(kScanF10);
    EXPECT_FALSE(f.Run());
    const std::string line = f.t.hp.console.Row(25);
    EXPECT_NE(line.find("Colors not saved: Path/File access error, error 75 in RTVCOL.DAT"),
              std::string::npos)
        << line;
    EXPECT_EQ(f.Attr(25, 1), f.prog.ui.attrError);
    EXPECT_EQ(f.At(2, 7, 23), "General color selection");
  }
  EXPECT_EQ(f.Beeps(600), 2u);
  // The next key puts the key line back; Esc still leaves.
  f.keys().Ext(kScanF10);
  f.keys().Ext(kScanDown);
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.Beeps(600), 3u);
  EXPECT_EQ(f.At(25, 2, 7), "F1=Help");
  EXPECT_EQ(f.At(8, 34, 2), "<<");
  f.keys().Press(Key::Char(kCharEsc));
  EXPECT_TRUE(f.Run());
  EXPECT_TRUE(std::filesystem::is_directory(kColourFile));
  EXPECT_FALSE(std::filesystem::exists(std::string(kColourFile) + ".TMP"));
}

TEST(ColourScreens, F1ShowsTheColourHelpThenTheShortBeep) {
  ColourFixture f;
  LoadHelpIndex(f.prog.ui, f.prog.installDir);
  f.keys().Ext(kScanF1);
  EXPECT_FALSE(f.Run());
  EXPECT_NE(f.t.hp.console.Text().find("COLORS"), std::string::npos);
  EXPECT_EQ(f.Beeps(1000), 0u);
  f.keys().Press(Key::Char(kCharEnter));  // closes the help window
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.Beeps(1000), 1u);
  EXPECT_EQ(f.t.hp.console.Text().find("COLORS"), std::string::npos);
}

TEST(ColourScreens, NotOfferedOnAMonochromeDisplay) {
  ColourFixture f;
  f.prog.ui.monochrome = true;
  LoadDefaultColours(f.prog.ui, 4);
  const std::array<int, 41> before = f.table;
  f.keys().Ext(kScanRight);
  EXPECT_TRUE(f.Run());
  EXPECT_FALSE(f.keys().Empty());
  EXPECT_EQ(f.table, before);
}

TEST(ColourScreensGolden, EachPageWithSet1) {
  ColourFixture f;
  EXPECT_FALSE(f.Run());
  EXPECT_TRUE(MatchesGolden(f.t.screen(), "settings/golden/colours-page1.golden"));
  f.GoTo(2, 1);
  EXPECT_FALSE(f.Run());
  EXPECT_TRUE(MatchesGolden(f.t.screen(), "settings/golden/colours-page2.golden"));
  f.GoTo(3, 1);
  EXPECT_FALSE(f.Run());
  EXPECT_TRUE(MatchesGolden(f.t.screen(), "settings/golden/colours-page3.golden"));
}
