#include <gtest/gtest.h>

#include "support/TestProgram.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"

namespace {

// The text on line 25 without the blanks around it.
std::string Line25(const TestProgram& t) {
  std::string row = t.Row(25);
  size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// Gives each row its own letter (b to z) and its own attribute (0x11 to 0x29), so a cell restored
// to the wrong row or with the wrong colour shows up in a comparison.
void FillScreen(Program& p) {
  for (int r = 1; r <= 25; ++r)
    PrintAt(p.ui, std::string(80, static_cast<char>('a' + r % 26)), 0, r, 1,
            static_cast<uint8_t>(0x10 + r));
}

}  // namespace

// The option goes into the program while ShowMessage receives only the Ui, so the Ui has to see
// options as they stand at the call. In this table the option changes texts 1 and 13, which exist
// for both orders of day and month.
TEST(Messages, TextsOfTheTable) {
  struct Case {
    int number;
    int altDate;
    std::string param;
    std::string expect;
  };
  const std::string enter = {static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  const Case cases[] = {
      {1, 0, "", "Date input error, use M-D, MM-DD, or M/D, try again."},
      {1, 1, "", "Date input error, use D-M, DD-MM, or D/M, try again."},
      {4, 0, "Smi", "Last name starting with Smi, not found..."},
      {7, 0, "RTV3DIR\\", "Disk problem in RTV3DIR\\      Esc=DOS."},
      {13, 0, "", "Date input error, use M-D-YY, MM-DD-YY, M/D/YY or MMDDYY, try again."},
      {13, 1, "", "Date input error, use D-M-YY, DD-MM-YY, D/M/YY or DDMMYY, try again."},
      {14, 0, "", "Please check the printer, Esc=Menu, " + enter + "=Try again"},
      {16, 0, "Sales", "Sales is in use, use another name."},
      {17, 0, "RTV2DIR\\", "Path RTV2DIR\\ does not exist! Press any key to continue."},
      {18, 0, "", "Duplicate Day Type..."},
      {23, 0, "", "Out of memory, unload other programs, Esc= DOS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    TestProgram t;
    t.prog.options.optAltDate = c.altDate;
    ShowMessage(t.prog.ui, static_cast<Message>(c.number), c.param);
    EXPECT_EQ(t.prog.ui.messageNumber, c.number) << "the message keeps its number";
    EXPECT_EQ(Line25(t), c.expect);
    EXPECT_EQ(t.prog.ui.messageText, c.expect);
    // Half the length, rounded down, is taken from 41. "Duplicate Day Type..." has 21 characters,
    // so it starts at 41 - 10 = 31, with 30 blanks before it and 29 after it.
    const int col = 41 - static_cast<int>(c.expect.size()) / 2;
    EXPECT_EQ(t.Row(25).substr(static_cast<size_t>(col - 1), c.expect.size()), c.expect);
    // The error colour covers the whole line, not just the text.
    for (int x = 1; x <= 80; ++x)
      EXPECT_EQ(CellAt(t.prog.ui, 25, x).attr, t.prog.ui.attrError) << x;
    ASSERT_EQ(t.hp.tone.beeps.size(), 1u);
    // One beep is a sequence of three notes, the middle one with frequency 0.
    EXPECT_EQ(t.hp.tone.beeps[0], (std::vector<ToneNote>{{600, 1}, {0, 1}, {500, 1}}));
  }
}

TEST(Messages, FiftyTwoCharactersStartAtColumn15) {
  TestProgram t;
  ShowMessage(t.prog.ui, Message::kBadDayMonth);
  EXPECT_EQ(t.Row(25), std::string(14, ' ') +
                           "Date input error, use M-D, MM-DD, or M/D, try again." +
                           std::string(14, ' '));
}

// The earlier message puts a text on the line and in the Ui, so the test can tell an empty
// message, which replaces both, from a number that merely repeats. The two beeps are one for each
// message.
TEST(Messages, EmptyMessagesBlankTheLineWithABeep) {
  for (int number : {19, 22}) {
    SCOPED_TRACE(number);
    TestProgram t;
    FillScreen(t.prog);
    ShowMessage(t.prog.ui, Message::kDuplicateDayType);
    ShowMessage(t.prog.ui, static_cast<Message>(number));
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
    EXPECT_EQ(CellAt(t.prog.ui, 25, 40).attr, t.prog.ui.attrError);
    EXPECT_EQ(t.hp.tone.beeps.size(), 2u);
    // What repeats afterwards is the empty text.
    ShowMessage(t.prog.ui, Message::kRepeat);
    EXPECT_EQ(t.Row(25), std::string(80, ' '));
  }
}

TEST(Messages, NumbersWithoutTextRepeatThePreviousMessage) {
  for (int number : {21, 24, 99}) {
    SCOPED_TRACE(number);
    TestProgram t;
    ShowMessage(t.prog.ui, Message::kLastNameNotFound, "Jo");
    // Overwriting the line proves that the repeat writes the text again. The repeated text keeps
    // its old parameter "Jo", and the new one is not used.
    PrintAt(t.prog.ui, std::string(80, '#'), 0, 25, 1, 0x07);
    ShowMessage(t.prog.ui, static_cast<Message>(number), "ignored");
    EXPECT_EQ(Line25(t), "Last name starting with Jo, not found...");
  }
}

// The text is 100 + 29 = 129 characters long, so the centring rule would give column 41 - 64 =
// -23, which lies on row 24. The message has to start at column 1 instead and stop at column 80.
TEST(Messages, LongParameterStaysOnLine25) {
  TestProgram t;
  PrintAt(t.prog.ui, std::string(80, '#'), 0, 24, 1, 0x07);
  const std::string param(100, 'P');
  ShowMessage(t.prog.ui, Message::kNameInUse, param);
  EXPECT_EQ(t.Row(24), std::string(80, '#'));
  EXPECT_EQ(t.Row(25), std::string(80, 'P'));
}

TEST(Messages, SoundOffKeepsTheMessageQuiet) {
  TestProgram t;
  t.prog.options.optSoundOff = 1;
  ShowMessage(t.prog.ui, Message::kMandatoryField);
  EXPECT_EQ(Line25(t), "This is a mandatory field, an entry must be made!");
  EXPECT_TRUE(t.hp.tone.beeps.empty());
}

// The whole page store is compared afterwards, characters and colours, so a window that leaves
// even one cell changed fails. The inner block sets the lifetime of the window: its end closes it.
TEST(Messages, WorkingWindowOpensShowsAndRestores) {
  TestProgram t;
  Program& p = t.prog;
  ResetWindowStack(p.ui);
  FillScreen(p);
  const auto before = p.ui.pages;
  const int shows = t.screen().showCount;

  {
    WorkingWindow working(p.ui);
    EXPECT_EQ(p.ui.windowDepth, 1);
    EXPECT_EQ(CellAt(p.ui, 10, 20).ch, 218);
    EXPECT_EQ(CellAt(p.ui, 18, 63).ch, 217);
    EXPECT_EQ(CellAt(p.ui, 10, 20).attr, p.ui.attrMessage);
    EXPECT_EQ(CellAt(p.ui, 12, 40).ch, ' ');
    EXPECT_EQ(CellAt(p.ui, 12, 40).attr, p.ui.attrMessage);
    EXPECT_EQ(t.Row(14).substr(29, 10), "Working...");
    EXPECT_EQ(CellAt(p.ui, 14, 30).attr, p.ui.attrMessage);
    // The cells just above and just right of the frame must be untouched. Cell (row, col) of the
    // first page has index (row - 1) * 80 + col - 1.
    EXPECT_EQ(CellAt(p.ui, 9, 20), before[8 * 80 + 19]);
    EXPECT_EQ(CellAt(p.ui, 10, 64), before[9 * 80 + 63]);
    // Shown at once: no key is read while the work runs.
    EXPECT_GT(t.screen().showCount, shows);
    EXPECT_EQ(t.screen().Row(14).substr(29, 10), "Working...");
  }
  EXPECT_EQ(p.ui.windowDepth, 0);
  EXPECT_EQ(p.ui.pages, before);
}

// The window stack is last in, first out: the working window takes level 2 and must give back the
// open window below it, not the original screen.
TEST(Messages, WorkingWindowOverAnotherWindow) {
  TestProgram t;
  Program& p = t.prog;
  ResetWindowStack(p.ui);
  FillScreen(p);
  const auto before = p.ui.pages;
  {
    PopUp window(p.ui, {5, 5, 20, 70}, 1, 0x1F);
    const auto underWork = p.ui.pages;
    {
      WorkingWindow working(p.ui);
      EXPECT_EQ(p.ui.windowDepth, 2);
    }
    EXPECT_EQ(p.ui.pages, underWork);
  }
  EXPECT_EQ(p.ui.pages, before);
}

// The cursor is first made visible away from the corner, so that the notice has something to hide
// and to move. The empty key queue shows that it took the key.
TEST(Messages, EmptyFileNoticeWaitsForAKey) {
  TestProgram t;
  Program& p = t.prog;
  SetCursor(p.ui, 5, 5, 1);
  t.keys().Type("x");
  ShowEmptyFileNotice(p.ui, "1994", "Nurse");
  EXPECT_TRUE(t.keys().Empty());
  EXPECT_FALSE(p.ui.cursor.visible);
  EXPECT_EQ(p.ui.cursor.row, 1);
  EXPECT_EQ(p.ui.cursor.col, 1);
  EXPECT_EQ(t.hp.tone.beeps.size(), 1u);
  EXPECT_EQ(CellAt(p.ui, 12, 21).ch, 218);
  EXPECT_EQ(CellAt(p.ui, 19, 66).ch, 217);
  EXPECT_EQ(CellAt(p.ui, 14, 50).attr, p.ui.attrMessage);
  EXPECT_EQ(t.Row(13).substr(24, 29), "The 1994 Nurse file is empty!");
  EXPECT_EQ(t.Row(15).substr(24, 36), "To use this function, you must first");
  EXPECT_EQ(t.Row(16).substr(24, 30), "enter at least one Nurse..... ");
  EXPECT_EQ(t.Row(18).substr(24, 28), "Press any key to continue...");
  EXPECT_EQ(CellAt(p.ui, 13, 25).attr, p.ui.attrMessage);
}
