/*
 * Checks the drawing functions that write character and attribute cells into the pages of the Ui,
 * then the window stack that saves and restores rectangles of them, and last PopUp, which uses
 * that stack through an object's lifetime. The window stack keeps its records in a byte area that
 * starts with a header, and the fixture reads this header directly to check starts and sizes.
 * Slots are filled in ascending order from 1, and overlapping windows must be restored in the
 * opposite order.
 */
#include <gtest/gtest.h>

#include "support/TestProgram.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace {

std::string Cells(const Ui& ui, int row, int col, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(CellAt(ui, row, col + i).ch);
  return s;
}

std::string Chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

}  // namespace

// Cells run on from one row to the next: from column 75 six characters fit on row 3 and the other
// four go to the start of row 4.
TEST(Screen, PrintAtRunsPastColumn80AndStopsAtTheEnd) {
  TestProgram t;
  PrintAt(t.prog.ui, "ABCDEFGHIJ", 0, 3, 75, 0x1E);
  EXPECT_EQ(t.Row(3).substr(74), "ABCDEF");
  EXPECT_EQ(t.Row(4).substr(0, 4), "GHIJ");
  EXPECT_EQ(CellAt(t.prog.ui, 4, 4).attr, 0x1E);
  // Past row 25 the cells are not shown, and nothing outside the pages is touched.
  PrintAt(t.prog.ui, std::string(200, 'x'), 3, 25, 1, 0x07);
  EXPECT_EQ(t.Row(25), std::string(80, ' '));
}

// A character and its attribute can be changed apart. The attribute call covers columns 13 and 14,
// the "lo" of the text, and leaves the letters alone.
TEST(Screen, PrintCharsKeepsAttributesAndSetAttrKeepsCharacters) {
  TestProgram t;
  PrintAt(t.prog.ui, "hello", 0, 5, 10, 0x1F);
  PrintChars(t.prog.ui, "HE", 0, 5, 10);
  SetAttr(t.prog.ui, 0, 5, 13, 0x4E, 2);
  EXPECT_EQ(Cells(t.prog.ui, 5, 10, 5), "HEllo");
  EXPECT_EQ(CellAt(t.prog.ui, 5, 10).attr, 0x1F);
  EXPECT_EQ(CellAt(t.prog.ui, 5, 13).attr, 0x4E);
  EXPECT_EQ(CellAt(t.prog.ui, 5, 14).attr, 0x4E);
  EXPECT_EQ(CellAt(t.prog.ui, 5, 13).ch, 'l');
}

TEST(Screen, WritesToPagesAboveThreeOrEmptyTextDoNothing) {
  TestProgram t;
  auto before = t.prog.ui.pages;
  PrintAt(t.prog.ui, "abc", 4, 1, 1, 0x07);
  PrintAt(t.prog.ui, "", 0, 1, 1, 0x70);
  SetAttr(t.prog.ui, 4, 1, 1, 0x70, 10);
  PrintChars(t.prog.ui, "abc", 5, 1, 1);
  EXPECT_EQ(t.prog.ui.pages, before);
}

// Styles 1 to 4 combine single and double lines: 3 is double across and single down, 4 the
// reverse. Style 178 uses that character code itself for the whole frame.
TEST(Screen, DrawBoxStyles) {
  struct Case {
    int style;
    std::string top, side, bottom;
  } cases[] = {
      {1, Chars({218, 196, 196, 191}), Chars({179}), Chars({192, 196, 196, 217})},
      {2, Chars({201, 205, 205, 187}), Chars({186}), Chars({200, 205, 205, 188})},
      {3, Chars({213, 205, 205, 184}), Chars({179}), Chars({212, 205, 205, 190})},
      {4, Chars({214, 196, 196, 183}), Chars({186}), Chars({211, 196, 196, 189})},
      {178, Chars({178, 178, 178, 178}), Chars({178}), Chars({178, 178, 178, 178})},
  };
  for (const auto& c : cases) {
    TestProgram t;
    // Corners given the other way round are put in order.
    DrawBox(t.prog.ui, 0x1F, c.style, 0x4E, 0, 5, 13, 2, 10);
    EXPECT_EQ(Cells(t.prog.ui, 2, 10, 4), c.top) << c.style;
    EXPECT_EQ(Cells(t.prog.ui, 3, 10, 1), c.side) << c.style;
    EXPECT_EQ(Cells(t.prog.ui, 4, 13, 1), c.side) << c.style;
    EXPECT_EQ(Cells(t.prog.ui, 5, 10, 4), c.bottom) << c.style;
    EXPECT_EQ(CellAt(t.prog.ui, 2, 10).attr, 0x4E);
    EXPECT_EQ(CellAt(t.prog.ui, 3, 11).attr, 0x1F);
    EXPECT_EQ(CellAt(t.prog.ui, 3, 11).ch, ' ');
  }
}

// An interior attribute of 0 means the inside is left as it is. A box of one row draws just its
// top edge, and a box of one column just its left edge, so neither spills into the next row or
// column.
TEST(Screen, DrawBoxDegenerateShapesAndUnfilledInterior) {
  TestProgram t;
  PrintAt(t.prog.ui, "keep", 0, 11, 21, 0x07);
  DrawBox(t.prog.ui, 0, 1, 0x70, 0, 10, 20, 12, 30);
  EXPECT_EQ(Cells(t.prog.ui, 11, 21, 4), "keep");
  EXPECT_EQ(CellAt(t.prog.ui, 11, 21).attr, 0x07);

  TestProgram line;
  DrawBox(line.prog.ui, 0x07, 1, 0x70, 0, 4, 5, 4, 8);
  EXPECT_EQ(Cells(line.prog.ui, 4, 5, 4), Chars({218, 196, 196, 191}));
  EXPECT_EQ(Cells(line.prog.ui, 5, 5, 4), "    ");

  TestProgram column;
  DrawBox(column.prog.ui, 0x07, 1, 0x70, 0, 4, 5, 7, 5);
  EXPECT_EQ(Cells(column.prog.ui, 4, 5, 2), Chars({218, ' '}));
  EXPECT_EQ(Cells(column.prog.ui, 5, 5, 1), Chars({179}));
  EXPECT_EQ(Cells(column.prog.ui, 7, 5, 2), Chars({192, ' '}));
}

TEST(Screen, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
  TestProgram t;
  PrintAt(t.prog.ui, "junk", 0, 9, 9, 0x1F);
  SetCursor(t.prog.ui, 9, 9, 1);
  // Foreground 17 is 16 + 1: the 16 becomes the blink bit 0x80 and the 1 stays as blue. Background
  // 2 gives 0x20, and together they make 0xA1.
  SetColours(t.prog.ui, 17, 2, 2);
  ClearScreen(t.prog.ui);
  EXPECT_EQ(t.Row(9), std::string(80, ' '));
  EXPECT_EQ(CellAt(t.prog.ui, 25, 80).attr, 0xA1);  // blink + green background + blue
  EXPECT_EQ(t.prog.ui.cursor.row, 1);
  EXPECT_EQ(t.prog.ui.cursor.col, 1);
}

// Row or column 0, visibility -1 and omitted arguments keep the present value. The second call
// therefore changes only the first of the last two numbers, from 5 to 3. The screen itself learns
// of the cursor at FlushScreen.
TEST(Screen, SetCursorKeepsWhatIsNotGiven) {
  TestProgram t;
  SetCursor(t.prog.ui, 14, 44, 1, 5, 7);
  SetCursor(t.prog.ui, 0, 0, -1, 3);
  EXPECT_EQ(t.prog.ui.cursor, (CursorState{14, 44, true, 3, 7}));
  SetCursor(t.prog.ui, 0, 0, 0);
  EXPECT_FALSE(t.prog.ui.cursor.visible);
  FlushScreen(t.prog.ui);
  EXPECT_EQ(t.screen().cursor, t.prog.ui.cursor);
}

// --- window stack -------------------------------------------------------

class WindowStackTest : public ::testing::Test {
 protected:
  TestProgram t;
  std::vector<uint8_t> area = std::vector<uint8_t>(12888, 0);
  // For action 0 the slot argument carries the number of slots and the frame argument the capacity
  // in bytes; the rectangle is zero there.
  int Call(int action, int top, int left, int bottom, int right, int slot, int frame = 0) {
    return WindowStack(t.prog.ui, static_cast<WindowAction>(action), 0, {top, left, bottom, right},
                       slot, frame, area);
  }
  // Header entry n takes four bytes at 4 * n: a 16-bit start and a 16-bit size, low byte first.
  // Entry 0 holds the capacity and the number of slots instead.
  int Start(int slot) const { return area[4 * slot] | (area[4 * slot + 1] << 8); }
  int Size(int slot) const { return area[4 * slot + 2] | (area[4 * slot + 3] << 8); }
};

TEST_F(WindowStackTest, InitialisationWritesTheHeader) {
  EXPECT_EQ(Call(0, 0, 0, 0, 0, 6, 12888), 0);
  EXPECT_EQ(area[0] | (area[1] << 8), 12888);
  EXPECT_EQ(area[2] | (area[3] << 8), 6);
  // The data begins after the header, which has one entry more than there are slots: (6 + 1) * 4 =
  // 28. The later starts stay 0 until the slot before them is saved.
  EXPECT_EQ(Start(1), 28);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Size(n), 0);
  for (int n = 2; n <= 6; ++n) EXPECT_EQ(Start(n), 0);
}

// The calls build on each other, so their order matters: the first needs the zeroed area, and
// those after the successful initialisation need its header.
TEST_F(WindowStackTest, ErrorCodes) {
  EXPECT_EQ(Call(1, 1, 1, 2, 2, 1), 1) << "never initialised";
  EXPECT_EQ(Call(0, 0, 0, 0, 0, 6, 1023), 5) << "capacity below 1024";
  EXPECT_EQ(Call(0, 0, 0, 0, 0, 0, 12888), 2) << "no slots";
  ASSERT_EQ(Call(0, 0, 0, 0, 0, 6, 12888), 0);
  EXPECT_EQ(Call(1, 1, 1, 2, 2, 7), 2) << "slot above the count";
  EXPECT_EQ(Call(1, 5, 5, 4, 9, 1), 11) << "zero height";
  EXPECT_EQ(Call(1, 5, 5, 9, 4, 1), 11) << "zero width";
  EXPECT_EQ(Call(1, 1, 1, 2, 2, 2), 4) << "slot 2 before slot 1 was saved";
  EXPECT_EQ(Call(9, 1, 1, 2, 2, 1), 10) << "unknown action";
  ASSERT_EQ(Call(1, 1, 1, 2, 2, 1), 0);
  // A 3 by 3 rectangle needs 18 bytes, but slot 1 holds only 2 by 2 cells, 8 bytes.
  EXPECT_EQ(Call(2, 1, 1, 3, 3, 1), 3) << "restore larger than saved";
  EXPECT_EQ(Call(1, 1, 1, 25, 80, 2), 0);
  EXPECT_EQ(Call(1, 1, 1, 25, 80, 3), 0);
  EXPECT_EQ(Call(1, 1, 1, 25, 80, 4), 0);
  // The header, slot 1 and three full screens take 28 + 8 + 3 * 4000 = 12036 bytes, and another
  // 4000 would pass 12888.
  EXPECT_EQ(Call(1, 1, 1, 25, 80, 5), 5) << "capacity exceeded";
}

// The second window lies inside the first, so it must be restored first. The box drawn between the
// saves stands for the first window's contents, which the second save has to keep.
TEST_F(WindowStackTest, SaveAndRestoreGiveBackTheScreen) {
  ASSERT_EQ(Call(0, 0, 0, 0, 0, 6, 12888), 0);
  for (int r = 1; r <= 25; ++r)
    PrintAt(t.prog.ui, std::string(80, static_cast<char>('A' + r)), 0, r, 1,
            static_cast<uint8_t>(r));
  auto before = t.prog.ui.pages;
  ASSERT_EQ(Call(1, 5, 10, 12, 40, 1, 1), 0);
  // The save draws a single frame in black on black over the rectangle.
  EXPECT_EQ(CellAt(t.prog.ui, 5, 10).ch, 218);
  EXPECT_EQ(CellAt(t.prog.ui, 5, 10).attr, 0);
  DrawBox(t.prog.ui, 0x1F, 1, 0x1F, 0, 5, 10, 12, 40);
  ASSERT_EQ(Call(1, 7, 12, 9, 20, 2, 2), 0);
  EXPECT_EQ(CellAt(t.prog.ui, 7, 12).ch, 201);
  ASSERT_EQ(Call(2, 7, 12, 9, 20, 2), 0);
  ASSERT_EQ(Call(2, 5, 10, 12, 40, 1), 0);
  EXPECT_EQ(t.prog.ui.pages, before);
}

// A slot starts where the one before it ends, at two bytes a cell. Slot 1 goes from 4000 to 81 *
// 25 * 2 = 4050 bytes, so the starts of slots 2 and 3 both grow by 50. Restoring slot 2 afterwards
// proves that its cells moved along with its start.
TEST_F(WindowStackTest, AGrowingSlotMovesTheLaterSlots) {
  ASSERT_EQ(Call(0, 0, 0, 0, 0, 6, 12888), 0);
  ASSERT_EQ(Call(1, 1, 1, 25, 80, 1), 0);  // the whole screen: 4000 bytes
  EXPECT_EQ(Size(1), 4000);
  EXPECT_EQ(Start(2), 4028);
  PrintAt(t.prog.ui, std::string(40, 'w'), 0, 3, 21, 0x2A);
  ASSERT_EQ(Call(1, 3, 21, 22, 60, 2), 0);  // 40 x 20 fits
  EXPECT_EQ(Size(2), 1600);
  EXPECT_EQ(Start(3), 5628);
  // A smaller rectangle in slot 1 keeps the larger reservation.
  ASSERT_EQ(Call(1, 1, 1, 2, 2, 1), 0);
  EXPECT_EQ(Size(1), 4000);
  EXPECT_EQ(Start(2), 4028);
  // A larger one moves slot 2's saved cells up.
  ASSERT_EQ(Call(1, 1, 1, 25, 81, 1), 0);
  EXPECT_EQ(Size(1), 4050);
  EXPECT_EQ(Start(2), 4078);
  EXPECT_EQ(Start(3), 5678);
  PrintAt(t.prog.ui, std::string(40, '.'), 0, 3, 21, 0x07);
  ASSERT_EQ(Call(2, 3, 21, 22, 60, 2), 0);
  EXPECT_EQ(t.Row(3).substr(20, 40), std::string(40, 'w'));
  EXPECT_EQ(CellAt(t.prog.ui, 3, 21).attr, 0x2A);
}

// Saving in slot 2 while slot 1 is empty gives code 4. WindowCall turns it into a ProgramEnds
// exception with a non-zero status, after writing the message on the real screen and hiding the
// cursor.
TEST(WindowCall, AFailureEndsTheProgramWithTheErrorCode) {
  TestProgram t;
  ASSERT_NO_THROW(ResetWindowStack(t.prog.ui));
  SetCursor(t.prog.ui, 3, 3, 1);
  try {
    WindowCall(t.prog.ui, WindowAction::kSave, {1, 1, 5, 5}, 2, 1);
    FAIL() << "expected the program to end";
  } catch (const ProgramEnds& end) {
    EXPECT_NE(end.status, 0);
    EXPECT_EQ(end.farewell, "Error code in WindowStack: 4");
  }
  EXPECT_EQ(t.screen().Row(1).substr(0, 28), "Error code in WindowStack: 4");
  EXPECT_FALSE(t.prog.ui.cursor.visible);
}

// The inner window is left by a throw, and its destructor runs while the stack unwinds, before the
// handler is entered. The depth and the cells are then checked against the copy taken just before
// it opened, and the outer window closes normally.
TEST(PopUp, SavesOneLevelDeeperAndRestoresOnLeavingEvenThroughAnException) {
  TestProgram t;
  ResetWindowStack(t.prog.ui);
  for (int r = 1; r <= 25; ++r)
    PrintAt(t.prog.ui, std::string(80, static_cast<char>('A' + r)), 0, r, 1,
            static_cast<uint8_t>(r));
  const auto before = t.prog.ui.pages;
  {
    PopUp outer(t.prog.ui, {5, 10, 12, 40}, 1, 0x1F);
    EXPECT_EQ(t.prog.ui.windowDepth, 1);
    EXPECT_EQ(CellAt(t.prog.ui, 5, 10).ch, 218);
    EXPECT_EQ(CellAt(t.prog.ui, 6, 11), (Cell{' ', 0x1F}));
    const auto underInner = t.prog.ui.pages;
    try {
      PopUp inner(t.prog.ui, {7, 12, 9, 20}, 0);
      EXPECT_EQ(t.prog.ui.windowDepth, 2);
      PrintAt(t.prog.ui, "inner", 0, 8, 13, 0x70);
      throw RtvError(kErrFileNotFound, "X");
    } catch (const RtvError&) {
    }
    EXPECT_EQ(t.prog.ui.windowDepth, 1);
    EXPECT_EQ(t.prog.ui.pages, underInner);
  }
  EXPECT_EQ(t.prog.ui.windowDepth, 0);
  EXPECT_EQ(t.prog.ui.pages, before);
}
