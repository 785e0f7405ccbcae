/*
 * Checks the colour tables and the attribute bytes worked out from them: the four default sets,
 * the monochrome override, blinking, and the colour file as text and on disk. The tables have 41
 * places, of which 1 to 40 are used. An attribute byte has the background in its high half and the
 * foreground in its low half.
 */
#include <gtest/gtest.h>

#include "support/TestProgram.h"
#include "ui/Colours.h"
#include "util/Errors.h"

TEST(Colours, DefaultSetOneAttributes) {
  TestProgram t;
  LoadDefaultColours(t.prog.ui, 1);
  // Entry 1 of this set is 8 and entry 2 is 7; foreground 8 on background 7 gives 0x78.
  EXPECT_EQ(t.prog.ui.attrNormal, 0x78);
  EXPECT_EQ(t.prog.ui.attrInput, 0x30);
  EXPECT_EQ(t.prog.ui.attrError, 0x4F);
  EXPECT_EQ(t.prog.ui.attrSelectBar, 0x4F);
  EXPECT_EQ(t.prog.ui.attrDayType, 0x7E);
  EXPECT_EQ(t.prog.ui.attrShade, 0x78);
  EXPECT_EQ(t.prog.ui.attrMenuTitle, 0x17);
  EXPECT_EQ(t.prog.ui.attrWindow1, 0x17);
  EXPECT_EQ(t.prog.ui.attrWindowBar1, 0x74);
  EXPECT_EQ(t.prog.ui.attrWeekend, 0x2E);
  EXPECT_EQ(t.prog.ui.attrSpecialDay, 0x3E);
}

TEST(Colours, EverySetLoadsItsForty) {
  // Entries 1, 2 and 40 of each set, straight from the table.
  int expected[4][3] = {{8, 7, 14}, {11, 1, 14}, {3, 0, 10}, {7, 0, 10}};
  for (int set = 1; set <= 4; ++set) {
    TestProgram t;
    LoadDefaultColours(t.prog.ui, set);
    EXPECT_EQ(t.prog.ui.colourTable[1], expected[set - 1][0]) << set;
    EXPECT_EQ(t.prog.ui.colourTable[2], expected[set - 1][1]) << set;
    EXPECT_EQ(t.prog.ui.colourTable[40], expected[set - 1][2]) << set;
  }
}

TEST(Colours, MonochromeForcesWeekendAndSpecialDays) {
  TestProgram t;
  // Has to be set before the load, which also works out the attributes. The override touches only
  // those: entry 40 keeps its 10 from set 4, while the weekend and special day attributes become
  // 0x70.
  t.prog.ui.monochrome = true;
  LoadDefaultColours(t.prog.ui, 4);
  EXPECT_EQ(t.prog.ui.colourTable[40], 10);
  EXPECT_EQ(t.prog.ui.attrWeekend, 0x70);
  EXPECT_EQ(t.prog.ui.attrSpecialDay, 0x70);
  EXPECT_EQ(t.prog.ui.attrDayType, 0x0A);
}

TEST(Colours, ForegroundAbove15Blinks) {
  TestProgram t;
  LoadDefaultColours(t.prog.ui, 1);
  t.prog.ui.colourTable[1] = 17;
  // A change to the table shows in the attributes only after this call. Foreground 17 is 16 + 1,
  // so colour 1 on background 7 gives 0x71, and the blink bit 0x80 makes it 0xF1.
  ComputeAttributes(t.prog.ui);
  EXPECT_EQ(t.prog.ui.attrNormal, 0xF1);
}

TEST(Colours, ColourFileRoundTripAndExtraLinesIgnored) {
  std::array<int, 41> table{};
  // Neighbouring entries differ (7, 14, 5, ...), so a table read back shifted by one line would
  // not compare equal. Place 0 stays 0 in both tables.
  for (int i = 1; i <= 40; ++i) table[static_cast<size_t>(i)] = (i * 7) % 16;
  std::string bytes = FormatColourFile(table);
  EXPECT_EQ(bytes.substr(0, 5), " 7 \r\n");
  std::array<int, 41> back{};
  ParseColourFile(bytes + " 99 \r\n 98 \r\n", back);
  EXPECT_EQ(back, table);
}

TEST(Colours, ShortOrGarbledColourFileIsError62) {
  std::array<int, 41> table{};
  std::string thirtyNine;
  for (int i = 0; i < 39; ++i) thirtyNine += " 1 \r\n";
  // In turn: one line too few, an empty file, a word in place of the fortieth number, and a bad
  // second line.
  for (const std::string& bytes :
       {thirtyNine, std::string(""), thirtyNine + "blue\r\n", std::string(" 1 \r\n x\r\n")}) {
    try {
      ParseColourFile(bytes, table);
      FAIL() << "accepted: " << bytes.size() << " bytes";
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), 62);
    }
  }
}

TEST(Colours, ReadColourFileFromTheWorkingDirectory) {
  TempWorkDir dir;
  // Declared after dir, so the program is destroyed before the directory it reads from is removed.
  TestProgram t{dir.disk};
  const std::array<int, 41> before = t.prog.ui.colourTable;
  EXPECT_FALSE(ReadColourFile(t.prog.fs, t.prog.ui));
  EXPECT_EQ(t.prog.ui.colourTable, before) << "a missing file leaves the table alone";
  std::array<int, 41> table{};
  // Differs from the defaults already loaded (entry 1 is 1 here, 8 in set 1), so the last
  // comparison holds only if the file was really read.
  for (int i = 1; i <= 40; ++i) table[static_cast<size_t>(i)] = i % 8;
  WriteTestFile(dir.path(), "rtvcol.dat", FormatColourFile(table));  // found without regard to case
  EXPECT_TRUE(ReadColourFile(t.prog.fs, t.prog.ui));
  EXPECT_EQ(t.prog.ui.colourTable, table);
}
