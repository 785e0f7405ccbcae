/*
 * Drives the screen that edits a department's six terms with a scripted keyboard, then checks the
 * screen cells, the settings in memory and the saved file. The keys are queued before EditProfile
 * or ManagerMenu is called. When they run out while the screen still waits, ScriptEnded is thrown
 * and the test reads the screen as it stood; a script ending in Esc or F10 lets EditProfile return
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ManagerSettings.h"
#include "prof/ManagerFixture.h"
#include "prof/ManagerMenu.h"
#include "prof/Profile.h"
#include "util/FileSystem.h"

namespace {

const std::string kEsc = "\x1b";

// Pads a label with dashes to the 53 columns from 2 to 54: "Client Type " has 12 characters and
// gets 41 dashes. A longer label would be cut at 53.
std::string Dashes(std::string label) {
  label.resize(53, '-');
  return label;
}

}  // namespace

TEST(ProfileScreen, ShowsTheSixTermsBesideTheirLabels) {
  ManagerFixture f;
  // With no key queued the first wait for input throws, which leaves the freshly drawn screen to
  // be read.
  EXPECT_THROW(EditProfile(f.prog), ScriptEnded);
  EXPECT_EQ(f.At(2, 30, 19), "Department Profiles");
  EXPECT_EQ(f.At(11, 2, 53), Dashes("Client Type "));
  EXPECT_EQ(f.At(15, 2, 53), Dashes("Character indicating a Scheduled Holiday on reports "));
  EXPECT_EQ(f.At(16, 2, 53), Dashes("Characters indicating weekends on reports "));
  const char* values[] = {
      "Employee", "Scheduled Holiday", "For internal use only", "Date of hire", "*", "\xFE"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const std::string v = values[k - 1];
    // Line k of the form stands on row 10 + k, and only as many cells as the value has are
    // compared.
    EXPECT_EQ(f.At(10 + k, 56, static_cast<int>(v.size())), v);
  }
  EXPECT_EQ(CellAt(f.prog.ui, 12, 56).attr, f.prog.ui.attrCompleted);
  EXPECT_EQ(CellAt(f.prog.ui, 12, 2).attr, f.prog.ui.attrNormal);
  // The cursor waits in the first field.
  EXPECT_EQ(f.prog.ui.cursor.row, 11);
  EXPECT_EQ(f.prog.ui.cursor.col, 56);
}

TEST(ProfileScreen, TheSpecialEventNameRelabelsLineFiveAtOnce) {
  struct Case {
    const char* name;
    const char* label;
  };
  const Case cases[] = {
      {"Company Event", "Character indicating a Company Event on reports "},
      {"Inservice Day", "Character indicating an Inservice Day on reports "},
      {"Open House Sunday", "Character indicating an Open House Sunday on reports "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerFixture f;
    f.keys().Press(Key::Char(kCharEnter));
    f.Retype(c.name);
    f.keys().Press(Key::Char(kCharEnter));
    EXPECT_THROW(EditProfile(f.prog), ScriptEnded);
    EXPECT_EQ(SpecialEventName(f.prog.dept.settings), c.name);
    // The article follows the first letter of the name: "a Company Event", but "an Inservice Day"
    // and "an Open House Sunday".
    EXPECT_EQ(f.At(15, 2, 53), Dashes(c.label));
    EXPECT_EQ(f.prog.ui.cursor.row, 13);  // on to line 3
  }
}

TEST(ProfileScreen, AnEmptiedTermTakesItsDefaultWhenTheLineIsLeft) {
  struct Case {
    int line;
    int entry;
    const char* before;
    const char* defaultValue;
  };
  const Case cases[] = {
      {1, kClientType, "Nurse", "Employee"},
      {2, kSpecialEventName, "Company Event", "Scheduled Holiday"},
      {4, kDateReference, "Start date", "Date of hire"},
      {5, kSpecialEventMark, "#", "*"},
      {6, kWeekendMark, "w", "\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ManagerFixture f;
    // The starting value differs from the default, so the default can only appear because the
    // emptied line was left.
    SettingsEntry(f.prog.dept.settings, c.entry) = c.before;
    for (int i = 1; i < c.line; ++i) f.keys().Press(Key::Char(kCharTab));
    f.keys().Ext(kScanCtrlEnd);
    f.keys().Ext(kScanUp);  // leaving the line by any movement key
    EXPECT_THROW(EditProfile(f.prog), ScriptEnded);
    EXPECT_EQ(SettingsEntry(f.prog.dept.settings, c.entry), c.defaultValue);
    const std::string shown = c.defaultValue;
    EXPECT_EQ(f.At(10 + c.line, 56, static_cast<int>(shown.size())), shown);
  }
}

TEST(ProfileScreen, RefusedCharactersAndUnknownKeysBeepAndChangeNothing) {
  ManagerFixture f;
  f.keys().Type("\"");  // the settings file cannot hold a quote
  f.keys().Press(Key::Char(kCharEnter));
  for (int i = 2; i < 5; ++i) f.keys().Press(Key::Char(kCharEnter));
  f.keys().Type(".");       // the report marks refuse the full stop
  f.keys().Ext(kScanHome);  // Home has no meaning here
  EXPECT_THROW(EditProfile(f.prog), ScriptEnded);
  EXPECT_EQ(ClientType(f.prog.dept.settings), "Employee");
  EXPECT_EQ(SpecialEventMark(f.prog.dept.settings), "*");
  // One beep each for the quote, the full stop and Home; the Enter keys add none.
  EXPECT_EQ(f.ErrorBeeps(), 3u);
  EXPECT_EQ(f.prog.ui.cursor.row, 15);  // still on line 5
}

TEST(ProfileScreen, EscRestoresTheSavedTerms) {
  ManagerFixture f;
  f.Retype("Student");
  f.keys().Press(Key::Char(kCharEnter));
  f.Retype("Company Event");
  f.keys().Type(kEsc);
  EditProfile(f.prog);
  EXPECT_EQ(ClientType(f.prog.dept.settings), "Employee");
  EXPECT_EQ(SpecialEventName(f.prog.dept.settings), "Scheduled Holiday");
  // This department never saved its settings, so a file here would mean that Esc had written one.
  EXPECT_FALSE(f.fs.IsFile(f.Dir(0) + kSettingsFile));
}

TEST(ProfileScreen, F10SavesTheTermsAndTheFileReadsBackUnchanged) {
  ManagerFixture f;
  const char* typed[] = {"Student", "Exam Day", "Confidential", "Enrolled on", "!", "+"};
  for (int k = 1; k <= 6; ++k) {
    f.Retype(typed[k - 1]);
    if (k < 6) f.keys().Press(Key::Char(kCharTab));
  }
  f.keys().Ext(kScanF10);  // the line being edited is stored too
  EditProfile(f.prog);

  const std::string saved = f.fs.ReadWhole(f.Dir(0) + kSettingsFile).value();
  ManagerSettings back;
  LoadManagerSettings(f.fs, back, f.Dir(0));
  const int entries[] = {kClientType,    kSpecialEventName, kReportClassification,
                         kDateReference, kSpecialEventMark, kWeekendMark};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(SettingsEntry(back, entries[k - 1]), typed[k - 1]);
    EXPECT_EQ(SettingsEntry(f.prog.dept.settings, entries[k - 1]), typed[k - 1]);
  }
  // Opened and saved again without a change, the file stays byte for byte.
  f.keys().Ext(kScanF10);
  EditProfile(f.prog);
  EXPECT_EQ(f.fs.ReadWhole(f.Dir(0) + kSettingsFile).value(), saved);
}

TEST(ProfileScreen, NewTermsShowAtOnceInTheMenuAndTheEmployeeScreen) {
  ManagerFixture f;
  f.keys().Type("4");
  f.Retype("Nurse");
  f.keys().Press(Key::Char(kCharEnter));
  f.Retype("Company Event");
  f.keys().Press(Key::Char(kCharEnter));
  f.keys().Press(Key::Char(kCharEnter));
  f.Retype("Start date");
  f.keys().Ext(kScanF10);
  EXPECT_THROW(ManagerMenu(f.prog), ScriptEnded);
  EXPECT_TRUE(f.Shows(" 7 - Set up Nursing 1994 Company Events."));
  EXPECT_TRUE(f.Shows(" 3 - Delete a Nurse from the 1994 file."));

  // The menu is started anew with the changed settings still in memory, and 1 opens the screen for
  // adding an employee.
  f.keys().Type("1");
  EXPECT_THROW(ManagerMenu(f.prog), ScriptEnded);
  EXPECT_TRUE(f.Shows("Add a new Nurse to the 1994 file."));
  EXPECT_EQ(f.At(11, 2, 37), "Start date --------------------------");
}
