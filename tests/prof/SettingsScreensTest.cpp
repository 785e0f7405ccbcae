/*
 * Runs the Day Type editor and the work-week editor on a scripted keyboard and checks the screen,
 * the settings in memory and the saved file. Both editors work on prog.dept.settings directly: a
 * test prepares that table, queues the keys and then calls the editor. The call returns after a
 * successful F10 or after Esc; otherwise the script runs out, ScriptEnded is thrown and the screen
 * is read as it stood.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "prof/DayTypes.h"
#include "prof/WorkWeek.h"
#include "support/TestProgram.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "util/FileSystem.h"

namespace {

// A department of its own in a fresh working directory, entered as the
// sign-on menu enters one.
struct DepartmentFixture {
  // The order of these members matters: t is built on work.disk and prog refers into t, and
  // members are initialised in the order of their declaration.
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& prog = t.prog;
  DepartmentFixture() {
    const NewDepartment d = AddDepartment(prog.fs, "Nursing");
    // File names are appended to deptDir directly, as in SettingsPath, so it has to end in a
    // backslash.
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.deptName = d.deptName;
    prog.dept.currentYearText = "1994";
    prog.session.departmentCount = 1;
    OpenTestYear(prog);
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    prog.options.optAutoAdvance = 0;
    prog.ui.editorKeyLine = "F1=Help   F10=Save changes  Esc=Cancel changes";
  }
  HeadlessKeyboard& keys() { return t.keys(); }
  std::string SettingsPath() const { return prog.dept.deptDir + kSettingsFile; }
  std::string At(int row, int col, int n) const {
    return t.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  std::string Line25() const { return t.Row(25); }
  // Line 25 as ShowMessage leaves it for message m (blank for 0).
  std::string MessageLine(int m) const {
    if (m == 0) return std::string(80, ' ');
    const std::string text = MessageText(prog.ui, static_cast<Message>(m), "");
    std::string line(80, ' ');
    // Centres the text: 20 characters start at offset 30, which is column 31, and 21 characters
    // start there too because the halving rounds down.
    line.replace(static_cast<size_t>(40 - static_cast<int>(text.size()) / 2), text.size(), text);
    return line;
  }
  size_t ErrorBeeps() const {
    return static_cast<size_t>(
        std::count_if(t.hp.tone.beeps.begin(), t.hp.tone.beeps.end(),
                      [](const auto& b) { return b.size() == 3 && b[0].frequency == 600; }));
  }
  // Moves from position 1 of a page to position p with Tab.
  void To(int p) {
    // Position 1 needs no key and position 8 takes seven Tabs. With six fields to a Day Type row,
    // 8 is the name in the second row.
    for (int i = 1; i < p; ++i) keys().Press(Key::Char(kCharTab));
  }
  // Clears the field under the cursor and types a new value.
  void Retype(const std::string& text) {
    keys().Ext(kScanCtrlEnd);
    keys().Type(text);
  }
};

// Sets the four hours of one Day Type row. r is a local object, yet its members refer to the
// entries of s, so the assignments change the settings themselves.
void SetTimes(ManagerSettings& s, int row, const char* s1, const char* e1, const char* s2,
              const char* e2) {
  auto r = DayTypeRow(s, row);
  r.start1 = s1;
  r.stop1 = e1;
  r.start2 = s2;
  r.stop2 = e2;
}

}  // namespace

TEST(DayTypeScreen, PageLayout) {
  DepartmentFixture d;
  SetTimes(d.prog.dept.settings, 1, "07:00", "15:00", "00:00", "00:00");
  // Row 13 is the first of page 2, as a page holds 12 rows, so it shows on screen row 8.
  DayTypeRow(d.prog.dept.settings, 13).code = "N";
  DayTypeRow(d.prog.dept.settings, 13).name = "Night";
  SettingsEntry(d.prog.dept.settings, kBlankDayStart1) = "09:00";
  d.keys().Ext(kScanPgDn);
  EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);  // waits on page 2

  EXPECT_EQ(d.At(2, 30, 33), "Day Type identification. - Page 2");
  EXPECT_EQ(d.At(8, 19, 1), "N");
  EXPECT_EQ(d.At(8, 21, 1), "=");
  EXPECT_EQ(d.At(8, 23, 5), "Night");
  EXPECT_EQ(d.At(9, 23, 12), "Not assigned");
  EXPECT_EQ(CellAt(d.prog.ui, 9, 23).attr, d.prog.ui.attrNormal);
  EXPECT_EQ(CellAt(d.prog.ui, 8, 23).attr, d.prog.ui.attrCompleted);
  EXPECT_EQ(d.At(21, 10, 25), "Blank Day Type in Editors");
  EXPECT_EQ(d.At(21, 42, 5), "09:00");
  EXPECT_EQ(d.At(21, 61, 5), "00:00");

  DepartmentFixture one;
  SetTimes(one.prog.dept.settings, 1, "07:00", "15:00", "00:00", "00:00");
  EXPECT_THROW(EditDayTypes(one.prog), ScriptEnded);
  EXPECT_EQ(one.At(2, 30, 33), "Day Type identification. - Page 1");
  EXPECT_EQ(one.At(6, 16, 50), "Type   Name               Start  Stop  Start  Stop");
  EXPECT_EQ(one.At(8, 23, 8), "Vacation");
  EXPECT_EQ(one.At(8, 42, 5), "07:00");
  EXPECT_EQ(one.At(8, 48, 5), "15:00");
  EXPECT_EQ(one.At(9, 19, 1), "2");
  EXPECT_EQ(one.At(21, 10, 25), std::string(25, ' '));
  EXPECT_EQ(one.At(24, 2, 1), "\x18");
  EXPECT_NE(one.t.Row(24).find("Page Up/Down=Next Page"), std::string::npos);
}

TEST(DayTypeScreen, TimeFieldsNormaliseOrKeepTheOldValue) {
  struct Case {
    int p;  // 3 = start 1, 4 = stop 1 of the first row
    const char* typed;
    int message;
    const char* entry;
  };
  // Minutes go in quarter hours and a single minute digit counts as tens: "8:3" becomes 08:30,
  // while "8:5" would be 08:50 and is refused. 24:00 is good as a stop but not as a start, and a
  // refused entry leaves the old 07:00 or 15:00.
  const Case cases[] = {
      {3, "8", 0, "08:00"},   {3, ":15", 0, "00:15"},    {4, "8:3", 0, "08:30"},
      {4, "12:", 0, "12:00"}, {3, "", 0, "00:00"},       {4, "24:00", 0, "24:00"},
      {4, "24", 0, "24:00"},  {3, "24:00", 12, "07:00"}, {3, "24", 12, "07:00"},
      {3, "8:5", 8, "07:00"}, {4, "24:30", 10, "15:00"}, {4, "25", 8, "15:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\" at position " + std::to_string(c.p));
    DepartmentFixture d;
    SetTimes(d.prog.dept.settings, 1, "07:00", "15:00", "00:00", "00:00");
    d.To(c.p);
    d.Retype(c.typed);
    d.keys().Type("\r");
    EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);

    // In the first row the field position and the number of the settings entry are the same: 3 is
    // start 1 and 4 is stop 1.
    const int entry = c.p;
    const int col = c.p == 3 ? 42 : 48;
    EXPECT_EQ(SettingsEntry(d.prog.dept.settings, entry), c.entry);
    EXPECT_EQ(d.At(8, col, 5), c.entry);
    EXPECT_EQ(d.Line25(), d.MessageLine(c.message));
    // A refused time is edited again; a good one moves on.
    EXPECT_EQ(d.prog.ui.cursor.col, c.message == 0 ? (c.p == 3 ? 48 : 55) : col);
  }
}

TEST(DayTypeScreen, DuplicateCodesAreRefusedAcrossBothPages) {
  DepartmentFixture d;
  // Row 13 is on the page that is not shown, so the check has to search the table and not just the
  // screen.
  DayTypeRow(d.prog.dept.settings, 13).code = "X";
  DayTypeRow(d.prog.dept.settings, 13).name = "Extra";
  d.keys().Type("x\r");  // forced to upper case, then the same as row 13
  EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);
  EXPECT_EQ(DayTypeRow(d.prog.dept.settings, 1).code, "V");
  EXPECT_EQ(d.Line25(), d.MessageLine(18));
  EXPECT_EQ(d.prog.ui.cursor.col, 19);  // the code again
  EXPECT_EQ(d.At(8, 19, 1), "V");

  DepartmentFixture same;
  same.keys().Type("V\r");  // a row's own code is no duplicate
  EXPECT_THROW(EditDayTypes(same.prog), ScriptEnded);
  EXPECT_EQ(same.Line25(), same.MessageLine(0));
  EXPECT_EQ(same.prog.ui.cursor.col, 23);
}

TEST(DayTypeScreen, CursorMovement) {
  struct Case {
    const char* what;
    // Positions run along the rows, six to a row from screen row 8, in columns 19, 23, 42, 48, 55
    // and 61. Position 40 is therefore row 14, column 48, since 39 is 6 * 6 + 3. Positions 73 to
    // 76 are the blank-day hours on page 2.
    int start;   // reached with Tab from position 1
    bool page2;  // PgDn first
    Key key;
    int row, col;  // the field edited next
    int page;
  };
  const Key up = Key::Ext(kScanUp), down = Key::Ext(kScanDown), tab = Key::Char(kCharTab),
            shiftTab = Key::Ext(kScanShiftTab), home = Key::Ext(kScanHome),
            pgDn = Key::Ext(kScanPgDn), left = Key::Ext(kScanLeft);
  // On page 1 Up from the first code or name wraps to row 19, while Up from the first hours stays
  // put. On page 2 the hours have one more stop, the blank day on row 21. Tab from the last field
  // returns to the first start on page 1 but to the first code on page 2.
  const Case cases[] = {
      {"Up from the first code goes to the last row's code", 1, false, up, 19, 19, 1},
      {"Up from the first name goes to the last row's name", 2, false, up, 19, 23, 1},
      {"Up from the first row's hours stays on page 1", 3, false, up, 8, 42, 1},
      {"Up from the first row's hours on page 2 goes to the blank day", 4, true, up, 21, 48, 2},
      {"Up from the blank day goes to the last row", 73, true, up, 19, 42, 2},
      {"Down from the last code wraps to the first", 67, false, down, 8, 19, 1},
      {"Down from the last row's hours wraps on page 1", 69, false, down, 8, 42, 1},
      {"Down from the last row's hours reaches the blank day on page 2", 72, true, down, 21, 61, 2},
      {"Down from the blank day goes to the first row", 75, true, down, 8, 55, 2},
      {"Down moves one row", 5, false, down, 9, 55, 1},
      {"Tab from the last field of page 1 goes to the first start", 72, false, tab, 8, 42, 1},
      {"Tab from the last field of page 2 goes to the first code", 76, true, tab, 8, 19, 2},
      {"Shift+Tab from the first field goes to the first stop 2", 1, false, shiftTab, 8, 61, 1},
      {"Shift+Tab from the first field of page 2 goes to the blank stop 2", 1, true, shiftTab, 21,
       61, 2},
      {"Left at the start of a field goes back", 9, false, left, 9, 23, 1},
      {"Home goes to the first code", 40, false, home, 8, 19, 1},
      {"Page Down shows page 2 at its first code", 40, false, pgDn, 8, 19, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DepartmentFixture d;
    // PgDn lands on the first code of page 2, so the Tabs count from position 1 again.
    if (c.page2) d.keys().Ext(kScanPgDn);
    d.To(c.start);
    d.keys().Press(c.key);
    EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);
    EXPECT_EQ(d.prog.ui.cursor.row, c.row);
    EXPECT_EQ(d.prog.ui.cursor.col, c.col);
    // The 33-character title starts in column 30, so its last character, the page digit, is in
    // column 62.
    EXPECT_EQ(d.At(2, 62, 1), std::to_string(c.page));
  }
}

TEST(DayTypeScreen, SaveRemovesClearedRowsSortsAndExchanges) {
  DepartmentFixture d;
  SetTimes(d.prog.dept.settings, 4, "00:00", "00:00", "00:00", "17:00");  // S: only stop 2
  d.To(8);         // the name of row 2, "Second Shift"
  d.Retype("\r");  // cleared
  // Home leads from the name in row 2 to the first code, so the next Retype clears V.
  d.keys().Ext(kScanHome);
  d.Retype("\r");  // V's code cleared: V goes too
  d.keys().Ext(kScanF10);
  EditDayTypes(d.prog);
  EXPECT_TRUE(d.keys().Empty());

  ManagerSettings saved;
  LoadManagerSettings(d.prog.fs, saved, d.prog.dept.deptDir);
  // Rows without a code or a name are gone, the others have moved up, and what is left is in code
  // order, the digit before the letter.
  EXPECT_EQ(DayTypeRow(saved, 1).code, "3");
  EXPECT_EQ(DayTypeRow(saved, 2).code, "S");
  // The save moves a lone stop 2 to stop 1, as CheckPeriods does, and stop 2 falls back to 00:00.
  EXPECT_EQ(DayTypeRow(saved, 2).stop1, "17:00");
  EXPECT_EQ(DayTypeRow(saved, 2).stop2, "00:00");
  EXPECT_EQ(DayTypeRow(saved, 3).code, "");
  EXPECT_EQ(saved.dayTypeCount, 2);
  // The table in memory is the one reloaded.
  EXPECT_EQ(d.prog.dept.settings.managerSettings, saved.managerSettings);
}

TEST(DayTypeScreen, ClearedNameShowsNotAssigned) {
  DepartmentFixture d;
  d.To(2);
  d.Retype("\r");
  EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);
  EXPECT_EQ(d.At(8, 23, 13), "Not assigned ");
  EXPECT_EQ(CellAt(d.prog.ui, 8, 23).attr, d.prog.ui.attrNormal);
}

TEST(DayTypeScreen, InconsistentPeriodsStopTheSaveOnTheRowsPage) {
  struct Case {
    const char* what;
    int row;  // Day Type row, 25 for the blank-day hours
    const char* times[4];
    int message;
    int page, fieldRow;
  };
  // The 25 hours run from 22:00 to 23:00 on the next day, the free hour between the two periods
  // included; the periods alone make 24. Row 14 is the second row of page 2 and so stands on
  // screen row 9.
  const Case cases[] = {
      {"a start without a stop on page 2", 14, {"07:00", "00:00", "00:00", "00:00"}, 9, 2, 9},
      {"25 hours on page 1", 3, {"22:00", "06:00", "07:00", "23:00"}, 11, 1, 10},
      {"blank-day hours", 25, {"07:00", "00:00", "00:00", "00:00"}, 9, 2, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DepartmentFixture d;
    if (c.row == 25) {
      for (int i = 0; i < 4; ++i) SettingsEntry(d.prog.dept.settings, kBlankDayStart1 + i) = c.times[i];
    } else {
      // A save drops a row that lacks a code or a name, so the row needs both to stay in the table
      // with its hours.
      DayTypeRow(d.prog.dept.settings, c.row).code = "Q";
      DayTypeRow(d.prog.dept.settings, c.row).name = "Queried";
      SetTimes(d.prog.dept.settings, c.row, c.times[0], c.times[1], c.times[2], c.times[3]);
    }
    // F10 is pressed on page 1, so for bad hours on page 2 the editor has to turn the page by
    // itself.
    d.keys().Ext(kScanF10);
    EXPECT_THROW(EditDayTypes(d.prog), ScriptEnded);
    EXPECT_FALSE(d.prog.fs.IsFile(d.SettingsPath()));
    EXPECT_EQ(d.Line25(), d.MessageLine(c.message));
    EXPECT_EQ(d.At(2, 62, 1), std::to_string(c.page));
    EXPECT_EQ(d.prog.ui.cursor.row, c.fieldRow);
    EXPECT_EQ(d.prog.ui.cursor.col, 42);
  }
}

TEST(DayTypeScreen, EscKeepsTheSavedFile) {
  DepartmentFixture d;
  SaveManagerSettings(d.prog.fs, d.prog.dept.settings, d.prog.dept.deptDir);
  const std::string before = *d.prog.fs.ReadWhole(d.SettingsPath());
  // A copy, because the editor changes the settings in place.
  const auto table = d.prog.dept.settings.managerSettings;
  d.Retype("Z\t");  // V becomes Z
  d.Retype("Zulu\t");
  d.Retype("8\t");
  d.keys().Press(Key::Char(kCharEsc));
  EditDayTypes(d.prog);
  EXPECT_TRUE(d.keys().Empty());
  EXPECT_EQ(*d.prog.fs.ReadWhole(d.SettingsPath()), before);
  EXPECT_EQ(d.prog.dept.settings.managerSettings, table);
}

TEST(DayTypeScreen, DoubleQuoteIsRefusedSoTheFileReadsBackAsWritten) {
  DepartmentFixture d;
  d.keys().Type("\"");  // refused as a code: V stays
  d.keys().Press(Key::Char(kCharTab));
  d.Retype("Say \"Hi\"");
  d.keys().Ext(kScanF10);
  EditDayTypes(d.prog);
  // One beep for the quote typed as a code and two for those in the name.
  EXPECT_EQ(d.ErrorBeeps(), 3u);

  ManagerSettings saved;
  LoadManagerSettings(d.prog.fs, saved, d.prog.dept.deptDir);
  EXPECT_EQ(saved.managerSettings, d.prog.dept.settings.managerSettings);
  // Saving may sort the row to another place, so the name is searched for in the whole table.
  const auto v = std::find_if(saved.managerSettings.begin(), saved.managerSettings.end(),
                              [](const std::string& e) { return e == "Say Hi"; });
  EXPECT_NE(v, saved.managerSettings.end());
}

TEST(WorkWeekScreen, FlagsShownEditedAndSaved) {
  DepartmentFixture d;
  // An x is neither Y nor N: it is shown as No and becomes N in memory, as the checks on Saturday
  // below expect.
  SettingsEntry(d.prog.dept.settings, kWorkStartSunday + 6) = "x";  // Saturday, not Y
  SpecialEventName(d.prog.dept.settings) = "Holiday";
  d.keys().Ext(kScanDel);  // Sunday emptied
  d.keys().Type("\r");
  d.keys().Type("n\r");  // Monday, forced to upper case
  d.keys().Ext(kScanHome);
  d.keys().Ext(kScanUp);  // from Sunday to the Special Event line
  d.keys().Type("N");
  EXPECT_THROW(EditWorkWeek(d.prog), ScriptEnded);

  EXPECT_EQ(d.At(2, 28, 25), "Setting up the work week.");
  EXPECT_EQ(d.At(10, 24, 28), "Sunday ---------------------");
  EXPECT_EQ(d.At(13, 24, 28), "Wednesday ------------------");
  EXPECT_EQ(d.At(17, 24, 28), "Holiday --------------------");
  EXPECT_EQ(d.At(10, 53, 3), "No ");
  EXPECT_EQ(d.At(11, 53, 3), "No ");
  EXPECT_EQ(d.At(12, 53, 3), "Yes");
  EXPECT_EQ(d.At(16, 53, 3), "No ");
  EXPECT_EQ(SettingsEntry(d.prog.dept.settings, kWorkStartSunday), "N");
  EXPECT_EQ(SettingsEntry(d.prog.dept.settings, kWorkStartSunday + 1), "N");
  EXPECT_EQ(SettingsEntry(d.prog.dept.settings, kWorkStartSunday + 6), "N");
  EXPECT_EQ(d.prog.ui.cursor.row, 17);

  // F10 has to take the flag still being edited, as no Enter follows the N.
  DepartmentFixture save;
  save.keys().Ext(kScanUp);
  save.keys().Type("N");
  save.keys().Ext(kScanF10);
  EditWorkWeek(save.prog);
  ManagerSettings saved;
  LoadManagerSettings(save.prog.fs, saved, save.prog.dept.deptDir);
  EXPECT_EQ(SettingsEntry(saved, kWorkStartSpecialEvent), "N");
  EXPECT_EQ(SettingsEntry(saved, kWorkStartSunday), "Y");
}

TEST(WorkWeekScreen, EscKeepsTheSavedFile) {
  DepartmentFixture d;
  SaveManagerSettings(d.prog.fs, d.prog.dept.settings, d.prog.dept.deptDir);
  const std::string before = *d.prog.fs.ReadWhole(d.SettingsPath());
  // Sunday and Monday are both set to N and left, so Esc has to bring back flags that were already
  // accepted.
  d.keys().Type("N\rN\r");
  d.keys().Press(Key::Char(kCharEsc));
  EditWorkWeek(d.prog);
  EXPECT_EQ(*d.prog.fs.ReadWhole(d.SettingsPath()), before);
  EXPECT_EQ(SettingsEntry(d.prog.dept.settings, kWorkStartSunday), "Y");
  EXPECT_EQ(SettingsEntry(d.prog.dept.settings, kWorkStartSunday + 1), "Y");
}
