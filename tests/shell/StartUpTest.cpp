/*
 * Runs the program against a headless screen, scripted keys and a test clock in a temporary
 * directory, then checks the cells, colours and clock date that are left. Keys are queued before
 * RunProgram, and its result tells how the run ended: -1 when the script ran out while a key was
 * still awaited, 0 after leaving with Esc, 1 after a system error was acknowledged. Files a run
 * should find must be written before it starts. A second TestProgram over the same directory gets
 * its own keys and screen but finds the same files.
 */
#include <gtest/gtest.h>

#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "report/ReportOutput.h"
#include "shell/StartUp.h"
#include "support/TestProgram.h"
#include "ui/Colours.h"
#include "util/Errors.h"

namespace {

// Row and column count from 1 as on the screen, so column 43 with n = 12 reads string offsets 42
// to 53. A column of 0 would wrap to a huge offset and make substr throw.
std::string Shown(TestProgram& t, int row, int col, size_t n) {
  return t.screen().Row(row).substr(static_cast<size_t>(col - 1), n);
}

// Three bytes fill three cells, which makes the line in the window 13 + 3 + 13 = 29 characters
// wide, the length the title test reads.
constexpr const char* kEnterPicture = "\x11\xC4\xD9";

}  // namespace

TEST(StartUp, TitleScreenAndDateField) {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_EQ(Shown(t, 2, 30, 21), "Rotavia, Version 2.00");
  EXPECT_EQ(Shown(t, 1, 1, 1), "\xDA");
  EXPECT_EQ(Shown(t, 4, 1, 3), "\xB2\xB2\xB2");
  EXPECT_EQ(Shown(t, 9, 26, 29), "Wednesday, December 21, 1994.");
  EXPECT_EQ(Shown(t, 11, 26, 29), "Verify todays date, change or");
  EXPECT_EQ(Shown(t, 12, 26, 29), std::string("press Enter (") + kEnterPicture + ") if correct.");
  EXPECT_EQ(Shown(t, 14, 26, 17), "Current DOS Date:");
  EXPECT_EQ(Shown(t, 17, 26, 29), "Press Esc to return to DOS...");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xDD12"
  // would be read as one oversized escape. The edges take columns 43 and 54, the ten date
  // characters 44 to 53.
  EXPECT_EQ(Shown(t, 14, 43, 12),
            "\xDD"
            "12-21-1994"
            "\xDE");
  // The date field is edited in the window's bar colour; the shadow is black.
  EXPECT_EQ(t.screen().AttrAt(14, 44), t.prog.ui.attrWindowBar1);
  EXPECT_EQ(t.screen().AttrAt(19, 30), 0);
  EXPECT_EQ(t.screen().AttrAt(10, 57), 0);
  // The cursor waits on the first character of the date, one column right of the field's left
  // edge.
  EXPECT_EQ(t.screen().cursor.row, 14);
  EXPECT_EQ(t.screen().cursor.col, 44);
  EXPECT_TRUE(t.screen().cursor.visible);
}

TEST(StartUp, EnterConfirmsTheDateAndShowsTheSignOnMenu) {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  t.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_NE(t.screen().Text().find("Sign-on Menu  -  Wednesday, December 21, 1994"),
            std::string::npos);
  EXPECT_NE(t.screen().Text().find("   N - Set up a new Department."), std::string::npos);
}

TEST(StartUp, EmptiedOrInvalidDateIsOfferedAgain) {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  // Clear the field and press Enter: the system date comes back.
  t.keys().Ext(kScanCtrlEnd);
  t.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_EQ(Shown(t, 14, 44, 10), "12-21-1994");

  // A fresh program is needed because the first run has used up its keys and ended.
  TestProgram u{dir.disk};
  u.keys().Ext(kScanCtrlEnd);
  u.keys().Type("13-40-94");
  u.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(u), -1);
  // find counts from 0, so 6 means the message starts in column 7 of row 25.
  EXPECT_EQ(Shown(u, 25, 1, 80).find("Date input error, use M-D-YY, MM-DD-YY, M/D/YY or MMDDYY"),
            6u);
  EXPECT_EQ(Shown(u, 14, 44, 10), "12-21-1994");
  // A rejected entry must not reach the clock either.
  EXPECT_EQ(u.hp.clock.Date(), "12-21-1994");
}

TEST(StartUp, TabBeepsAndKeepsTheTypedText) {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  t.keys().Ext(kScanCtrlEnd);
  t.keys().Type("1/5/94");
  t.keys().Press(Key::Char(kCharTab));
  EXPECT_EQ(RunProgram(t), -1);
  // The six typed characters are padded to the field's ten and not rewritten as a full date, so
  // Tab did not confirm them.
  EXPECT_EQ(Shown(t, 14, 44, 10), "1/5/94    ");
  EXPECT_FALSE(t.hp.tone.beeps.empty());
}

TEST(StartUp, DayFirstDatesWithTheAlternateOption) {
  TempWorkDir dir;
  Options o;
  o.optAltDate = 1;
  // Saved before the program runs, since the option has to be on disk when start-up reads it.
  SaveOptions(dir.disk, o);
  TestProgram t{dir.disk};
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_EQ(Shown(t, 14, 44, 10), "21-12-1994");
  EXPECT_EQ(Shown(t, 9, 26, 29), "Wednesday, 21 December, 1994.");

  TestProgram u{dir.disk};
  u.keys().Ext(kScanCtrlEnd);
  u.keys().Type("25-12-1994");
  u.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(u), -1);
  // Only the entry and display are day first; the clock's text stays month first. Day 25 could not
  // pass as a month, so the entry must have been read as 25 December.
  EXPECT_EQ(u.hp.clock.Date(), "12-25-1994");
}

TEST(StartUp, EscLeavesAndAConfirmedDateLastsUntilTheEnd) {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  t.keys().Ext(kScanCtrlEnd);
  t.keys().Type("3/4/95");
  t.keys().Press(Key::Char(kCharEnter));
  t.keys().Press(Key::Char(kCharEsc));  // sign-on menu: leave
  EXPECT_EQ(RunProgram(t), 0);
  // The exit writes back the date read at start.
  EXPECT_EQ(t.hp.clock.Date(), "12-21-1994");
  // Leaving clears the screen to blanks in 0x07, the usual light grey on black of DOS.
  EXPECT_EQ(t.screen().Row(1), std::string(80, ' '));
  EXPECT_EQ(t.screen().AttrAt(1, 1), 0x07);

  TestProgram u{dir.disk};
  u.keys().Press(Key::Char(kCharEsc));
  EXPECT_EQ(RunProgram(u), 0);
}

TEST(StartUp, MonochromeUsesSetFourAndNeverReadsTheColourFile) {
  TempWorkDir dir;
  WriteTestFile(dir.path(), "RTVCOL.DAT", "garbage");
  TestProgram t{dir.disk};
  // Has to be set before RunProgram, because the colour set is chosen during start-up.
  t.hp.console.colour = false;
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_TRUE(t.prog.ui.monochrome);
  EXPECT_EQ(t.prog.ui.colourTable[40], 10);
  EXPECT_EQ(t.prog.ui.attrWeekend, 0x70);
  EXPECT_EQ(t.prog.ui.cursorStartLine, 10);
}

TEST(StartUp, ColourFileIsReadAndAShortOneIsSystemError62) {
  TempWorkDir dir;
  // 41 elements let entries 1 to 40 be used under their own numbers; element 0 is left unused.
  std::array<int, 41> table{};
  for (int i = 1; i <= 40; ++i) table[static_cast<size_t>(i)] = 1;
  table[1] = 14;
  WriteTestFile(dir.path(), "RTVCOL.DAT", FormatColourFile(table));
  TestProgram t{dir.disk};
  EXPECT_EQ(RunProgram(t), -1);
  // An attribute byte holds the background in the high digit and the foreground in the low one:
  // background 1 and foreground 14 (hex E) give 0x1E.
  EXPECT_EQ(t.prog.ui.attrNormal, 0x1E);

  std::string thirtyNine;
  // One line short of the forty entries, so the read runs into the end of the file.
  for (int i = 0; i < 39; ++i) thirtyNine += " 7 \r\n";
  WriteTestFile(dir.path(), "RTVCOL.DAT", thirtyNine);
  TestProgram u{dir.disk};
  u.keys().Press(Key::Char('x'));
  EXPECT_EQ(RunProgram(u), 1);
  // The last screen before the end showed the line.
  TestProgram v{dir.disk};
  EXPECT_EQ(RunProgram(v), -1);
  EXPECT_EQ(Shown(v, 25, 12, 51), " System error: 62, press any key to return to DOS. ");
  // Colour set 1 was in force when the file was read.
  EXPECT_EQ(v.screen().AttrAt(25, 12), 0x4F);
}

TEST(StartUp, MissingHelpIndexIsASystemError) {
  TempWorkDir dir;
  HeadlessPlatform hp;
  hp.clock.Set(1994, 12, 21);
  Program prog(hp.platform, dir.disk, dir.path().string());  // no help files anywhere
  ChannelReportOutput reports(hp.printer);
  try {
    // StartUp is called directly, so the ScriptEnded thrown when the error line waits for a key
    // arrives here; a normal return would reach FAIL.
    StartUp(prog, reports);
    FAIL();
  } catch (const ScriptEnded&) {
  }
  // Offset 11 is column 12, the place where the test for error 62 finds its line.
  EXPECT_EQ(hp.console.Row(25).substr(11, 51),
            " System error: 53, press any key to return to DOS. ");
}

TEST(StartUp, ExampleDepartmentSetsTheYearAndExitRestoresTheDateBefore) {
  TempWorkDir dir;
  NewDepartment d = AddDepartment(dir.disk, "Example Department");
  ASSERT_EQ(d.recordNumber, 1);
  TestProgram t{dir.disk};
  // A year far from 1994 shows that currentYearText comes from the department and not from the
  // clock.
  t.hp.clock.Set(2026, 12, 22);
  t.keys().Press(Key::Char(kCharEnter));  // the date
  t.keys().Type("M");
  t.keys().Press(Key::Char(kCharEnter));  // the only department
  t.keys().Type("R");                     // its main menu: back to the sign-on menu
  t.keys().Press(Key::Char(kCharEsc));    // leave
  EXPECT_EQ(RunProgram(t), 0);
  EXPECT_EQ(t.prog.dept.currentYearText, "1994");
  EXPECT_EQ(t.hp.clock.Date(), "12-22-2026");
  // The date screen came once: the second sign-on pass went straight on.
  EXPECT_TRUE(t.prog.session.dateConfirmed);
}
