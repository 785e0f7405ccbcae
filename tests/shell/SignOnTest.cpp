/*
 * Walks the sign-on menu with scripted keys: creating, renaming, removing and entering
 * departments, and what happens when a directory is missing or another copy holds the lock. Each
 * test keeps one TempWorkDir and starts one or more SignOn programs on it in turn, so a later
 * program finds the registry and the directories as the earlier one left them. Keys are queued
 * first and RunProgram plays them; it gives -1 if the script ends with the program waiting and 0
 * if the program was left with Esc. Screen rows and columns count from 1, as do registry records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/Registry.h"
#include "shell/SignOn.h"
#include "shell/StartUp.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

// A program past the date screen, waiting on the sign-on menu.
struct SignOn {
  TestProgram t;
  // The disk belongs to the caller's TempWorkDir, which must outlive the program and can serve
  // several of them.
  explicit SignOn(TempWorkDir& dir) : t(dir.disk) { t.keys().Press(Key::Char(kCharEnter)); }
  HeadlessKeyboard& keys() { return t.keys(); }
  std::string Text() { return t.screen().Text(); }
  bool Shows(const std::string& s) { return Text().find(s) != std::string::npos; }
  // Columns count from 1 and string indexes from 0: At(8, 32, 29) takes 29 characters from index
  // 31 of row 8.
  std::string At(int row, int col, size_t n) {
    return t.screen().Row(row).substr(static_cast<size_t>(col - 1), n);
  }
};

// Names are stored padded with blanks, which are cut off here before comparing; a name of blanks
// only gives an empty string. The parameter fs hides the namespace alias of the same name in here.
std::string RegistryName(FileSystem& fs, int record) {
  std::string name = ReadDepartment(fs, record).name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

TEST(SignOn, WithoutDepartmentsFourLinesWithDepartmentsSeven) {
  TempWorkDir dir;
  SignOn s{dir};
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_TRUE(s.Shows("   N - Set up a new Department."));
  EXPECT_TRUE(s.Shows(" Esc - Return to DOS."));
  EXPECT_FALSE(s.Shows("   M - Main Menu."));

  AddDepartment(dir.disk, "Sales");
  SignOn w{dir};
  EXPECT_EQ(RunProgram(w.t), -1);
  for (const char* line : {"   M - Main Menu.", "   R - Remove a Department.",
                           "   C - Change a Department name.", "   N - Set up a new Department.",
                           "   S - Set-up choices.", "  F1 - Help", " Esc - Return to DOS."})
    EXPECT_TRUE(w.Shows(line)) << line;
}

TEST(SignOn, CreatingTheFirstDepartmentEntersIt) {
  TempWorkDir dir;
  SignOn s{dir};
  s.keys().Type("n");
  s.keys().Type("Sales");
  s.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(s.t), -1);
  std::string bytes = ReadTestFile(dir.path(), "RTVORG.DAT");
  // One record is 56 bytes. The directory fills bytes 0 to 7, padded with a blank, and the name
  // bytes 8 to 30: Sales and 18 blanks make 23. A second department would start at byte 56.
  ASSERT_EQ(bytes.size(), 56u);
  EXPECT_EQ(bytes.substr(0, 8), "RTV1DIR ");
  EXPECT_EQ(bytes.substr(8, 23), "Sales" + std::string(18, ' '));
  EXPECT_TRUE(fs::is_directory(dir.path() / "RTV1DIR"));
  EXPECT_EQ(s.t.prog.dept.deptDir, "RTV1DIR\\");
  EXPECT_EQ(s.t.prog.dept.currentYearText, "1994");
  // The department was entered: its year file exists and its main menu is shown.
  EXPECT_TRUE(fs::exists(dir.path() / "RTV1DIR/RTV1994.DAT"));
  EXPECT_TRUE(s.Shows(" R - Return to the Sign-on Menu."));
}

TEST(SignOn, NameEntryRefusals) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  SignOn s{dir};
  s.keys().Type("N");
  s.keys().Press(Key::Char(kCharEnter));  // empty name for a new department: a beep
  // Names are compared without regard to case, so SALES clashes with Sales, and the message
  // repeats the name as typed.
  s.keys().Type("SALES");
  s.keys().Press(Key::Char(kCharEnter));  // in use
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_EQ(s.At(8, 32, 29), "Enter new Department name....");
  EXPECT_NE(s.At(25, 1, 80).find("SALES is in use, use another name."), std::string::npos);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").size(), 56u);

  // Renaming to the same name in another case is refused with a beep.
  SignOn r{dir};
  r.keys().Type("C");
  r.keys().Press(Key::Char(kCharEnter));  // the only department
  // Clears the old name out of the field; without this the new letters would be typed into it.
  r.keys().Ext(kScanCtrlEnd);
  r.keys().Type("sales");
  r.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(r.t), -1);
  EXPECT_EQ(r.At(8, 32, 26), "Change Department name....");
  EXPECT_FALSE(r.t.hp.tone.beeps.empty());
  EXPECT_EQ(RegistryName(dir.disk, 1), "Sales");

  // A different name is taken.
  SignOn c{dir};
  c.keys().Type("C");
  c.keys().Press(Key::Char(kCharEnter));
  c.keys().Ext(kScanCtrlEnd);
  c.keys().Type("Marketing");
  c.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(c.t), -1);
  EXPECT_EQ(RegistryName(dir.disk, 1), "Marketing");
}

TEST(SignOn, EmptyNameWhenRenamingShowsMessage20) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  SignOn s{dir};
  s.keys().Type("C");
  s.keys().Press(Key::Char(kCharEnter));
  s.keys().Ext(kScanCtrlEnd);
  // When renaming, an empty name is answered with a message; for a new department the same Enter
  // gives a beep.
  s.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_NE(s.At(25, 1, 80).find("You must specify a Department name."), std::string::npos);
}

TEST(SignOn, RemovalNeedsTheTypedConfirmation) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  // Gives the directory a file, so the removal has to empty it before it can delete it.
  WriteTestFile(dir.path(), "RTV1DIR/RTV1994.DAT", "x");
  SignOn s{dir};
  s.keys().Type("R");
  s.keys().Press(Key::Char(kCharEnter));
  s.keys().Type("Sales");  // the name alone
  s.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_EQ(s.At(8, 32, 29), "All information will be lost!");
  EXPECT_EQ(s.At(12, 33, 30), "Delete Sales" + std::string(18, ' '));
  EXPECT_EQ(s.At(13, 33, 30), std::string(30, ' '));  // box redrawn, field empty
  EXPECT_EQ(RegistryName(dir.disk, 1), "Sales");

  SignOn d{dir};
  d.keys().Type("R");
  d.keys().Press(Key::Char(kCharEnter));
  d.keys().Type("delete sales");
  d.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(d.t), -1);
  // Removal blanks the 8 directory characters and leaves the record in its place, so record 1 can
  // still be read here.
  EXPECT_EQ(ReadDepartment(dir.disk, 1).directory, std::string(8, ' '));
  EXPECT_FALSE(fs::exists(dir.path() / "RTV1DIR"));
  EXPECT_TRUE(d.Shows("   N - Set up a new Department."));
}

TEST(SignOn, PickerPagesFourAtATime) {
  TempWorkDir dir;
  for (const char* n : {"One", "Two", "Three", "Four", "Five", "Six"}) AddDepartment(dir.disk, n);
  SignOn s{dir};
  s.keys().Type("M");
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_EQ(s.At(6, 27, 20), "Select the Main Menu");
  // Six departments in a window of four, rows 9 to 12. Column 27 carries the colour of the
  // selection bar, which starts on the first row.
  EXPECT_EQ(s.At(9, 28, 3), "One");
  EXPECT_EQ(s.At(12, 28, 4), "Four");
  EXPECT_EQ(s.At(13, 33, 20), " Page Down for more ");
  EXPECT_EQ(s.t.screen().AttrAt(9, 27), s.t.prog.ui.attrWindowBar2);

  SignOn d{dir};
  d.keys().Type("M");
  // Three Downs take the bar from row 9 to row 12; the fourth keeps it there and moves the list up
  // by one, so that Two to Five are shown.
  for (int i = 0; i < 4; ++i) d.keys().Ext(kScanDown);  // the fourth Down scrolls
  EXPECT_EQ(RunProgram(d.t), -1);
  EXPECT_EQ(d.At(9, 28, 3), "Two");
  EXPECT_EQ(d.At(12, 28, 4), "Five");
  EXPECT_EQ(d.At(8, 33, 18), " Page Up for more ");
  EXPECT_EQ(d.t.screen().AttrAt(12, 27), d.t.prog.ui.attrWindowBar2);

  SignOn p{dir};
  p.keys().Type("M");
  p.keys().Ext(kScanPgDn);
  p.keys().Press(Key::Char(kCharEnter));
  p.keys().Type("R");  // from its main menu back to the sign-on menu
  p.keys().Press(Key::Char(kCharEsc));
  // The department's name stays in prog after the department is left, so it can still be read once
  // the program has ended.
  EXPECT_EQ(RunProgram(p.t), 0);
  EXPECT_EQ(p.t.prog.dept.deptName, "Three");  // PgDn stops at the last full page: 3 to 6
}

TEST(SignOn, HelpAndBackWithTheHelpLineHighlighted) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  SignOn s{dir};
  s.keys().Ext(kScanF1);
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_NE(s.Text().find(" Press any key to return."), std::string::npos);

  SignOn b{dir};
  b.keys().Ext(kScanF1);
  b.keys().Press(Key::Char(' '));
  EXPECT_EQ(RunProgram(b.t), -1);
  // F1 is the sixth of the seven menu lines: M, R, C, N, S, F1, Esc.
  EXPECT_EQ(b.t.prog.session.signOnSelection, 6);
  int row = 0;
  for (int r = 1; r <= 25; ++r)
    if (b.t.screen().Row(r).find("  F1 - Help") != std::string::npos) row = r;
  ASSERT_GT(row, 0);
  int col = static_cast<int>(b.t.screen().Row(row).find("  F1 - Help")) + 1;
  EXPECT_EQ(b.t.screen().AttrAt(row, col), b.t.prog.ui.attrSelectBar);
}

TEST(SignOn, MissingDirectoryGivesMessage17AndDropsOnlyThatRecord) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  AddDepartment(dir.disk, "Stores");
  fs::remove_all(dir.path() / "RTV1DIR");
  // Everything from byte 56 on, which is the record of Stores; it must come out byte for byte the
  // same after Sales is dropped.
  std::string before2 = ReadTestFile(dir.path(), "RTVORG.DAT").substr(56);
  SignOn s{dir};
  s.keys().Type("M");
  s.keys().Press(Key::Char(kCharEnter));  // Sales
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_NE(s.At(25, 1, 80).find("Path RTV1DIR\\ does not exist! Press any key to continue."),
            std::string::npos);
  EXPECT_EQ(ReadDepartment(dir.disk, 1).directory, std::string(8, ' '));
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").substr(56), before2);

  SignOn after{dir};
  after.keys().Type("M");
  after.keys().Press(Key::Char(kCharEnter));
  after.keys().Press(Key::Char(' '));  // the message's key
  after.keys().Type("M");
  EXPECT_EQ(RunProgram(after.t), -1);
  EXPECT_TRUE(after.Shows("Stores"));
  EXPECT_FALSE(after.Shows("Sales"));
}

TEST(SignOn, PickerBeepsAtAStrayCharacterAndKeepsTheKeysAfterIt) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  AddDepartment(dir.disk, "Stores");
  SignOn s{dir};
  s.keys().Type("M");
  s.keys().Type("x");                       // only beeps
  // If the beep threw away waiting keys, the Down would be lost and Enter would choose Sales;
  // entering Stores shows that it was kept.
  s.keys().TypeAhead(Key::Ext(kScanDown));  // typed before the beep ended
  s.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_EQ(s.t.prog.dept.deptName, "Stores");
  EXPECT_EQ(s.t.hp.tone.beeps.front(), (std::vector<ToneNote>{{1000, 1}}));
}

TEST(SignOn, HelpDuringRemovalStartsTheConfirmationAgain) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  SignOn s{dir};
  s.keys().Type("R");
  s.keys().Press(Key::Char(kCharEnter));
  s.keys().Type("delete sa");
  s.keys().Ext(kScanF1);
  s.keys().Press(Key::Char(' '));  // leaves the help window
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_EQ(s.At(12, 33, 12), "Delete Sales");  // the box stays
  // The 32 characters from column 32 are the left frame, 30 blanks and the right frame, so nothing
  // of the half-typed text is left.
  EXPECT_EQ(s.At(13, 32, 32), "\xDD" + std::string(30, ' ') + "\xDE");

  SignOn d{dir};
  d.keys().Type("R");
  d.keys().Press(Key::Char(kCharEnter));
  d.keys().Type("delete sa");
  d.keys().Ext(kScanF1);
  d.keys().Press(Key::Char(' '));
  // The phrase is typed from its first letter. Had the earlier part survived, the field would hold
  // "delete sadelete sales" and the department would stay.
  d.keys().Type("delete sales");
  d.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(d.t), -1);
  EXPECT_EQ(ReadDepartment(dir.disk, 1).directory, std::string(8, ' '));
}

TEST(SignOn, ADepartmentAnotherCopyHasOpenIsRefusedAndTheMenuComesAgain) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  AddDepartment(dir.disk, "Stores");
  // Another copy of the program holds Sales (a second lock of the same
  // byte conflicts also inside one process).
  std::unique_ptr<FileLock> other = TryLockDepartment(dir.disk, 1);
  ASSERT_TRUE(other);
  const std::string registry = ReadTestFile(dir.path(), "RTVORG.DAT");

  SignOn s{dir};
  s.keys().Type("M");
  s.keys().Press(Key::Char(kCharEnter));  // Sales
  EXPECT_EQ(RunProgram(s.t), -1);
  // The message stands on line 25 of the sign-on menu.
  EXPECT_EQ(s.At(25, 1, 80).find("Sales is in use by another copy of Rotavia"), 19u)
      << s.At(25, 1, 80);
  EXPECT_TRUE(s.Shows("   M - Main Menu."));
  // The lock is tried before the year is opened, so a refusal leaves no year file behind.
  EXPECT_FALSE(fs::exists(dir.path() / "RTV1DIR/RTV1994.DAT")) << "nothing was opened";

  // The next key acts on the sign-on menu and clears the message: N goes
  // straight to the new department's name; M then Down enters Stores.
  SignOn n{dir};
  n.keys().Type("M");
  n.keys().Press(Key::Char(kCharEnter));
  n.keys().Type("N");
  EXPECT_EQ(RunProgram(n.t), -1);
  EXPECT_EQ(n.At(8, 32, 29), "Enter new Department name....");
  EXPECT_EQ(n.At(25, 1, 80).find("in use"), std::string::npos) << n.At(25, 1, 80);

  SignOn b{dir};
  b.keys().Type("M");
  b.keys().Press(Key::Char(kCharEnter));
  b.keys().Type("M");
  // The refused department is still in the list, so Down is needed to reach Stores.
  b.keys().Ext(kScanDown);
  b.keys().Press(Key::Char(kCharEnter));  // Stores
  EXPECT_EQ(RunProgram(b.t), -1);
  EXPECT_TRUE(b.Shows(" R - Return to the Sign-on Menu."));
  EXPECT_EQ(b.t.prog.dept.deptName, "Stores");
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT"), registry) << "no record was dropped";

  // Once the other copy is gone, Sales opens; leaving it releases its lock.
  other.reset();
  SignOn e{dir};
  e.keys().Type("M");
  e.keys().Press(Key::Char(kCharEnter));
  e.keys().Type("R");
  e.keys().Press(Key::Char(kCharEsc));
  EXPECT_EQ(RunProgram(e.t), 0);
  EXPECT_EQ(e.t.prog.dept.deptName, "Sales");
  // The program must have given up its lock by itself, since e is still alive here; the attempt on
  // the next line shows that the lock is free.
  EXPECT_FALSE(e.t.prog.dept.HoldsLock());
  EXPECT_TRUE(TryLockDepartment(dir.disk, 1));
}

TEST(SignOn, ADepartmentAnotherCopyHasOpenIsNotRemoved) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  const std::unique_ptr<FileLock> other = TryLockDepartment(dir.disk, 1);
  SignOn s{dir};
  s.keys().Type("R");
  s.keys().Press(Key::Char(kCharEnter));
  s.keys().Type("delete sales");
  s.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_NE(s.At(25, 1, 80).find("Sales is in use by another copy of Rotavia"), std::string::npos);
  EXPECT_TRUE(s.Shows("   R - Remove a Department."));
  EXPECT_EQ(RegistryName(dir.disk, 1), "Sales");
  EXPECT_TRUE(fs::is_directory(dir.path() / "RTV1DIR"));

  // The key after the refusal is the menu's: C opens the renaming picker.
  SignOn c{dir};
  c.keys().Type("R");
  c.keys().Press(Key::Char(kCharEnter));
  c.keys().Type("delete sales");
  c.keys().Press(Key::Char(kCharEnter));
  c.keys().Type("C");
  EXPECT_EQ(RunProgram(c.t), -1);
  EXPECT_TRUE(c.Shows("Select the Department name")) << c.Text();
}

TEST(SignOn, AWorkWeekSaveWithItsDirectoryGoneGivesMessage17AndTheSignOnMenu) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  AddDepartment(dir.disk, "Stores");
  // The department's directory disappears just as the save creates its file.
  bool removed = false;
  // Acts on the first opening of a path with RTV2MGR in it and then stays quiet, because removed
  // is set. Setting removed back to false arms it again for the second program.
  dir.disk.SetStepHook([&](FileStepKind kind, const std::string& path) {
    if (kind == FileStepKind::kOpen && path.find("RTV2MGR") != std::string::npos && !removed) {
      fs::remove_all(dir.path() / "RTV1DIR");
      removed = true;
    }
  });
  auto toTheSave = [](SignOn& s) {
    s.keys().Type("M");
    s.keys().Press(Key::Char(kCharEnter));  // Sales
    s.keys().Type("M6");                    // Manager's Menu, Work Days
    s.keys().Ext(kScanF10);
  };
  SignOn s{dir};
  toTheSave(s);
  EXPECT_EQ(RunProgram(s.t), -1);
  EXPECT_TRUE(removed);
  EXPECT_NE(s.At(25, 1, 80).find("Path RTV1DIR\\ does not exist! Press any key to continue."),
            std::string::npos)
      << s.At(25, 1, 80);

  // The key after the message leads to the sign-on menu; the department is
  // dropped from the registry and its lock released, the other stays.
  removed = false;
  fs::create_directory(dir.path() / "RTV1DIR");
  AddDepartment(dir.disk, "Sales");
  // The first program dropped record 1, and adding Sales again fills that same record. The checks
  // below read record 1, so the test stops here if that does not hold.
  ASSERT_EQ(ReadDepartment(dir.disk, 1).directory, "RTV1DIR ");
  SignOn b{dir};
  toTheSave(b);
  b.keys().Press(Key::Char(' '));
  EXPECT_EQ(RunProgram(b.t), -1);
  EXPECT_TRUE(b.Shows("Sign-on Menu  -  "));
  EXPECT_TRUE(b.Shows("   M - Main Menu."));
  EXPECT_EQ(ReadDepartment(dir.disk, 1).directory, std::string(8, ' '));
  EXPECT_EQ(RegistryName(dir.disk, 2), "Stores");
  EXPECT_FALSE(b.t.prog.dept.HoldsLock());
  EXPECT_TRUE(TryLockDepartment(dir.disk, 1));
  // The hook refers to the local removed, which is destroyed before dir; clearing it keeps the
  // clean-up of dir from calling it.
  dir.disk.SetStepHook(nullptr);
}
