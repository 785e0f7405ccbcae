/*
 * Drives the dialog that deletes a department's files of one year, checking both the screen and
 * the files left on disk. Each test queues keys in the fixture and then calls DeleteHistory. If
 * the dialog still wants a key when the queue is empty, ScriptEnded is thrown and the screen stays
 * as it was while waiting, ready for checking. A plain return means that the dialog was left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prof/DeleteHistory.h"
#include "prof/ManagerFixture.h"
#include "util/FileSystem.h"

namespace {

const std::string kEsc = "\x1b";

// A year's file is prefix, year and .DAT, such as EIND1993.DAT.
const std::vector<std::string> kPrefixes = {"EIND", "RTV", "HOL", "WIN", "OVER"};

// Writes the named files of a year into the department's directory.
void WriteYear(const ManagerFixture& f, const std::string& year,
               const std::vector<std::string>& prefixes = kPrefixes) {
  for (const std::string& p : prefixes)
    DiskFileSystem::WorkingDirectory().ReplaceWhole(f.Dir(0) + p + year + ".DAT", "x");
}

bool Has(const ManagerFixture& f, const std::string& name) {
  return FileExists(f.Dir(0) + name);
}

// The year dialog waits again with an empty field and no confirmation.
void ExpectYearDialogAgain(const ManagerFixture& f) {
  // The prompt is 25 characters from column 20, so the five blanks after it cover columns 45 to
  // 49, including the emptied field that starts at the cursor's column 46.
  EXPECT_EQ(f.Seen(11, 20, 21), "Delete Nursing files.");
  EXPECT_EQ(f.Seen(15, 20, 30), "Select the year to delete     ");
  EXPECT_FALSE(f.Sees("to confirm..."));
  EXPECT_EQ(f.t.hp.console.cursor.row, 15);
  EXPECT_EQ(f.t.hp.console.cursor.col, 46);
}

}  // namespace

// 1899 and 2100 do have four digits but are turned down like the short entries.
TEST(DeleteHistory, AYearOfOtherThanFourDigitsAsksAgain) {
  for (const char* typed : {"", "3", "199", "1899", "2100"}) {
    SCOPED_TRACE(typed);
    ManagerFixture f;
    WriteYear(f, "1993");
    f.keys().Type(typed);
    f.keys().Press(Key::Char(kCharEnter));
    EXPECT_THROW(DeleteHistory(f.prog), ScriptEnded);
    ExpectYearDialogAgain(f);
    for (const std::string& p : kPrefixes) EXPECT_TRUE(Has(f, p + "1993.DAT"));
  }
}

TEST(DeleteHistory, TheConfirmationWindow) {
  ManagerFixture f;
  f.keys().Type("1993");
  f.keys().Press(Key::Char(kCharEnter));
  EXPECT_THROW(DeleteHistory(f.prog), ScriptEnded);
  EXPECT_EQ(f.Seen(11, 26, 35), "Deleting all the 1993 files for the");
  EXPECT_EQ(f.Seen(12, 26, 8), "Nursing.");
  EXPECT_EQ(f.Seen(14, 26, 30), "Type DELETE 1993 to confirm...");
  EXPECT_EQ(f.Seen(18, 26, 34), "Press Esc to return to the Menu...");
  EXPECT_EQ(f.t.hp.console.AttrAt(14, 26), f.prog.ui.attrWindow2);
  EXPECT_EQ(f.t.hp.console.cursor.row, 16);
  EXPECT_EQ(f.t.hp.console.cursor.col, 40);
}

// The refusal comes only after the full confirmation has been typed, so the script must go through
// both windows to reach the message.
TEST(DeleteHistory, TheWorkingYearIsRefusedWithMessageThree) {
  ManagerFixture f;
  WriteYear(f, "1994");
  f.keys().Type("1994");
  f.keys().Press(Key::Char(kCharEnter));
  f.keys().Type("DELETE 1994");
  f.keys().Press(Key::Char(kCharEnter));
  EXPECT_THROW(DeleteHistory(f.prog), ScriptEnded);
  EXPECT_EQ(f.t.Row(25), f.MessageLine(Message::kCurrentYearHistory));
  ExpectYearDialogAgain(f);
  for (const std::string& p : kPrefixes) EXPECT_TRUE(Has(f, p + "1994.DAT"));
}

TEST(DeleteHistory, DeletesThePastYearsFiveFilesAndNothingElse) {
  struct Case {
    const char* working;
    const char* year;
    const char* typed;
    std::vector<std::string> present;  // the files of that year before
  };
  // The cases vary the case of the typed word, leave some files of the year absent, and include
  // 1995, a year later than the working one.
  const Case cases[] = {
      {"1994", "1993", "delete 1993", kPrefixes},
      {"1994", "1992", "DELETE 1992", {"RTV", "EIND", "HOL"}},  // never had notes
      {"2006", "2005", "delete 2005", kPrefixes},
      {"1994", "1995", "DELETE 1995", {"HOL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    ManagerFixture f({"Nursing", "Ward"}, c.working);
    WriteYear(f, c.year, c.present);
    WriteYear(f, c.working);
    // Three near misses that must survive: the year's name with another extension, a prefix
    // without the year, and the same file name in the second department's directory.
    DiskFileSystem::WorkingDirectory().ReplaceWhole(f.Dir(0) + "RTV" + c.year + ".BAK", "x");
    DiskFileSystem::WorkingDirectory().ReplaceWhole(f.Dir(0) + "RTV2MGR.DAT", "x");
    DiskFileSystem::WorkingDirectory().ReplaceWhole(f.Dir(1) + "RTV" + c.year + ".DAT", "x");
    f.keys().Type(c.year);
    f.keys().Press(Key::Char(kCharEnter));
    f.keys().Type(c.typed);
    f.keys().Press(Key::Char(kCharEnter));
    DeleteHistory(f.prog);

    // No key left over shows that the deletion returned by itself after the last Enter, without
    // waiting for another key.
    EXPECT_TRUE(f.keys().Empty());
    EXPECT_EQ(f.ErrorBeeps(), 0u);
    for (const std::string& p : kPrefixes) {
      EXPECT_FALSE(Has(f, p + c.year + ".DAT")) << p;
      EXPECT_TRUE(Has(f, p + c.working + ".DAT")) << p;
    }
    EXPECT_TRUE(Has(f, std::string("RTV") + c.year + ".BAK"));
    EXPECT_TRUE(Has(f, "RTV2MGR.DAT"));
    EXPECT_TRUE(FileExists(f.Dir(1) + "RTV" + c.year + ".DAT"));
    EXPECT_TRUE(f.prog.dept.yearFile.IsOpen());
  }
}

TEST(DeleteHistory, AWrongConfirmationBeepsAndAsksForTheYearAgain) {
  ManagerFixture f;
  WriteYear(f, "1993");
  f.keys().Type("1993");
  f.keys().Press(Key::Char(kCharEnter));
  f.keys().Type("DELETE 1994");  // the 4 cannot even be typed
  f.keys().Press(Key::Char(kCharEnter));
  EXPECT_THROW(DeleteHistory(f.prog), ScriptEnded);
  // One beep is for the refused 4, the other for Enter on the incomplete DELETE 199.
  EXPECT_EQ(f.ErrorBeeps(), 2u);
  ExpectYearDialogAgain(f);
  for (const std::string& p : kPrefixes) EXPECT_TRUE(Has(f, p + "1993.DAT"));
}

TEST(DeleteHistory, EscLeavesTheConfirmationAndThenTheDialog) {
  ManagerFixture f;
  WriteYear(f, "1993");
  f.keys().Type("1993");
  f.keys().Press(Key::Char(kCharEnter));
  // The confirmation is complete but Enter is not pressed, so the first Esc must still drop it
  // without deleting anything.
  f.keys().Type("DELETE 1993");
  f.keys().Type(kEsc);  // back to the year
  f.keys().Type(kEsc);  // back to the menu
  DeleteHistory(f.prog);
  EXPECT_TRUE(f.keys().Empty());
  for (const std::string& p : kPrefixes) EXPECT_TRUE(Has(f, p + "1993.DAT"));
}
