/*
 * Runs the monthly schedule editor on key scripts and checks its screen, its cursor and the year
 * file. World sets up a small department in a temporary directory. A test then either queues keys
 * and calls RunEditor, which passes through the month window first, or calls Open and hands keys
 * to MonthlyEditorKey one by one to look at the state in between. Only a script that leaves the
 * editor makes RunEditor return true; otherwise it stops where the next key is awaited. Unsaved
 * edits end with each run, while the files and the beep count carry over to the next one in the
 * same World.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "main/ConfirmDiscard.h"
#include "main/DayTypeLegend.h"
#include "main/MonthlyEditor.h"
#include "state/Leaving.h"
#include "support/TestProgram.h"
#include "ui/Help.h"
#include "ui/Screen.h"
#include "util/Dates.h"

namespace {

const Key kRight = Key::Ext(kScanRight);
const Key kLeft = Key::Ext(kScanLeft);
const Key kUp = Key::Ext(kScanUp);
const Key kDown = Key::Ext(kScanDown);
const Key kHome = Key::Ext(kScanHome);
const Key kEnd = Key::Ext(kScanEnd);
const Key kPgUp = Key::Ext(kScanPgUp);
const Key kPgDn = Key::Ext(kScanPgDn);
const Key kShiftTab = Key::Ext(kScanShiftTab);
const Key kCtrlLeft = Key::Ext(kScanCtrlLeft);
const Key kCtrlRight = Key::Ext(kScanCtrlRight);
const Key kDel = Key::Ext(kScanDel);
const Key kF4 = Key::Ext(kScanF4);
const Key kF6 = Key::Ext(kScanF6);
const Key kF10 = Key::Ext(kScanF10);
const Key kTab = Key::Char(kCharTab);
const Key kEnter = Key::Char(kCharEnter);
const Key kBackspace = Key::Char(kCharBackspace);
const Key kEsc = Key::Char(kCharEsc);

std::string Spaces(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// An 80-column row with the texts at their columns.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string row(80, ' ');
  // The texts are laid over blanks, so comparing with the whole row also proves that nothing else
  // stands on it.
  for (const auto& [col, text] : parts)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

// The screen column of each day's cell (index 0 unused): the column where
// the day's label in the header ends.
constexpr int kDayColumn[32] = {0,  19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47,
                                49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79};

// The table equals 2 * day + 17 for days 1 to 31: day 1 gives 19, day 21 gives 59, day 31 gives
// 79. Some tests below use that formula directly. The index is not checked, so day must stay
// within 31.
int DayCol(int day) {
  return kDayColumn[day];
}

// Pads to two digits, 7 to Emp07 and 12 to Emp12, so that names up to 99 are five characters long
// and the tests can compare a fixed stretch of the row.
std::string Name(int i) {
  std::string n = std::to_string(i);
  return "Emp" + std::string(n.size() < 2 ? 1 : 0, '0') + n;
}

// " " + the first 16 characters of the display name, padded to 17.
std::string NameCell(int i, const std::string& first = "First") {
  std::string s = " " + Name(i) + " " + first;
  // resize pads a short name and also cuts a long one: " Emp01 First" has 12 characters and gets 5
  // blanks.
  s.resize(17, ' ');
  return s;
}

// Tests name only the values they change, as in {.employees = 1, .year = 1996}. Designated
// initialisers must follow the order of declaration, so moving a member here can break the
// callers.
struct Setup {
  int employees = 3;
  int dayTypes = 4;                       // the initial V, 2, 3, S and more up to this count
  int year = 1994, month = 12, day = 21;  // the clock
  // The editor as specified without the planning keys, unless a test of
  // those keys turns them on.
  int planningKeys = 0;
};

// A working directory with one department "Test Dept" entered in the
// clock's year: employees Emp01, Emp02, ... with the first name "First".
struct World {
  TempWorkDir dir;
  // Built on dir's disk, so dir has to be declared first; it is then also destroyed last, after
  // the program that uses its files.
  TestProgram t{dir.disk};
  Program& prog = t.prog;

  // The order matters: the department must exist before its directory and year file can be used,
  // and the year must be open before records are added. The year text comes from the same Setup as
  // the clock, so the editor's year is the clock's year.
  explicit World(const Setup& s = Setup{}) {
    t.hp.clock.Set(s.year, s.month, s.day);
    prog.options.optPlanningKeys = s.planningKeys;
    NewDepartment d = AddDepartment(prog.fs, "Test Dept");
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.deptName = d.deptName;
    prog.dept.currentYearText = std::to_string(s.year);
    OpenTestYear(prog);
    RecordFile noteIndex = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText);
    // Records are numbered from 1 in the order they are added, so Emp01 is record 1 and appears
    // first in the grid.
    for (int i = 1; i <= s.employees; ++i) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = Name(i);
      r.firstName = "First";
      AddTestRecord(prog, noteIndex, r);
    }
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    // Codes for rows 5 to 24: row 5 gets A, row 6 gets B, row 24 gets U. S is left out because the
    // initial School type already uses it. The text holds 20 codes, so dayTypes must not exceed
    // 24.
    const std::string codes = "ABCDEFGHIJKLMNOPQRTU";
    for (int row = 5; row <= s.dayTypes; ++row) {
      DayTypeRow(prog.dept.settings, row).code = std::string(1, codes[static_cast<size_t>(row - 5)]);
      DayTypeRow(prog.dept.settings, row).name = "Type " + std::to_string(row);
    }
    if (s.dayTypes > 4) SaveManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    BuildTodayText(prog);
    BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
    // The screen colours of the sign-on loop and the main menu's window stack.
    SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
    ResetWindowStack(prog.ui);
  }

  std::string RecordBytes(int record) { return YearRecordBytes(prog, record); }
  // Day codes through the record format (its byte layout has its own tests).
  uint8_t Code(int record, int month, int day) {
    return static_cast<uint8_t>(
        ParseEmployeeRecord(RecordBytes(record)).dayCodes.Day(month, day).Stored());
  }
  // Rewrites the whole record with one day replaced, straight in the year file. Call it before
  // RunEditor or Open: a state that is already open works on its own copy of the employees and
  // does not see the change.
  void SetCode(int record, int month, int day, uint8_t code) {
    EmployeeRecord r = ParseEmployeeRecord(RecordBytes(record));
    r.dayCodes.Day(month, day) = DayCode::FromStored(static_cast<char>(code));
    WriteYearRecord(prog, record, SerialiseEmployeeRecord(r));
  }

  void Press(std::initializer_list<Key> keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  void PressTimes(Key k, int n) {
    for (int i = 0; i < n; ++i) t.keys().Press(k);
  }
  // The month window starts on the month of the clock's date.
  void ChooseMonth(int from, int to) {
    // Counts the Down presses, relying on the window's wrap from December to January: 12 to 1
    // gives (1 - 12 + 12) % 12 = 1 press, 12 to 12 gives none, 1 to 4 gives three.
    PressTimes(kDown, (to - from + 12) % 12);
    t.keys().Press(kEnter);
  }

  // True when the editor returned, false when it was still waiting for a
  // key at the end of the script.
  bool RunEditor() {
    // As the main menu does before every action.
    ResetWindowStack(prog.ui);
    // Only the end of the script counts as still waiting. Any other exception passes through and
    // fails the test.
    try {
      MonthlyEditor(prog);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // The editor over the year file's employees without the month window.
  MonthlyEditorState Open(int month, int day) {
    // The employees, month and day have to be set before StartMonthlyEditing, which works from
    // them. No month window opens here, so the script needs no Enter for it.
    MonthlyEditorState st;
    st.employees = prog.dept.year->Employees();
    st.month = month;
    st.day = day;
    StartMonthlyEditing(prog, st);
    return st;
  }

  std::string Row(int r) const { return t.Row(r); }
  // What the console shows: the screen the editor waited on when the script
  // ran out, windows included.
  std::string ShownRow(int r) const { return t.ShownRow(r); }
  uint8_t ShownAttr(int r, int c) const { return t.ShownCell(r, c).attr; }
  // Rows and columns count from 1, as on the screen, while substr on a row text counts from 0:
  // substr(71, 8) covers columns 72 to 79.
  uint8_t Attr(int r, int c) const { return CellAt(prog.ui, r, c).attr; }
  uint8_t Char(int r, int c) const { return CellAt(prog.ui, r, c).ch; }
  // Counts since the World was created. Nothing resets it between runs, so a test that runs the
  // editor twice has to add up the beeps of both.
  size_t Beeps() const { return t.hp.tone.beeps.size(); }
  int CursorRow() const { return prog.ui.cursor.row; }
  int CursorCol() const { return prog.ui.cursor.col; }
};

}  // namespace

// With three employees the grid takes rows 5 to 7, the lower header row 8 and the legend row 9.
// The month chosen is January, but the day still comes from the clock, so the cursor stands on
// January 21, a Friday.
TEST(MonthlyEditor, DrawsTheMonthWithNamesHeadersLegendAndOptionsHint) {
  World w;
  w.SetCode(2, 1, 3, 'V');
  w.SetCode(2, 1, 4, 'S' + 128);  // the note flag does not show
  // A flag with no character beneath it: the stored 128 must show as a blank cell, not as a
  // strange character.
  w.SetCode(3, 1, 5, 128);
  w.ChooseMonth(12, 1);
  EXPECT_FALSE(w.RunEditor());

  // Each day owns two columns from column 18 on, its number ending in the second. Day 9 ends in
  // column 35 and day 11 in 39. Even days from 10 on are left blank, since two-digit numbers side
  // by side would run together.
  const std::string header = " 1 2 3 4 5 6 7 8 9  11  13  15  17  19  21  23  25  27  29  31";
  const std::string title = "      -- Test Dept -- January, 1994         ";
  const std::vector<std::string> expected = {
      Line({}),
      Line({{(80 - static_cast<int>(title.size())) / 2, title}}),
      Line({{DayCol(21) - 7, " Friday "}}),  // the clock says the 21st
      Line({{18, header}}),
      Line({{1, NameCell(1)}}),
      Line({{1, NameCell(2)}, {DayCol(3), "V"}, {DayCol(4), "S"}}),
      Line({{1, NameCell(3)}}),
      Line({{18, header}}),
      Line({{13, "V=Vacation"}, {30, "2=Second Shift"}, {47, "3=Third Shift"}, {64, "S=School"}}),
  };
  // Row r is compared with expected[r - 1]; the rows from 10 to 24 must be entirely blank.
  for (int r = 1; r <= 9; ++r)
    EXPECT_EQ(w.Row(r), expected[static_cast<size_t>(r - 1)]) << "row " << r;
  for (int r = 10; r <= 24; ++r) EXPECT_EQ(w.Row(r), Spaces(80)) << "row " << r;
  EXPECT_EQ(w.Row(25), Line({{2, "F6=Options"}}));

  const Program& p = w.prog;
  EXPECT_EQ(w.Attr(2, 20), p.ui.attrHeading);
  EXPECT_EQ(w.Attr(25, 2), p.ui.attrHeading);
  EXPECT_EQ(w.Attr(4, 18), p.ui.attrDateBar);
  EXPECT_EQ(w.Attr(8, 79), p.ui.attrDateBar);
  EXPECT_EQ(w.Attr(5, 17), p.ui.attrNameDay);
  EXPECT_EQ(w.Attr(6, 17), p.ui.attrNormal);
  EXPECT_EQ(w.Attr(9, 13), p.ui.attrDayType);
  EXPECT_EQ(w.Attr(9, 14), p.ui.attrNormal);
  EXPECT_EQ(w.Attr(3, DayCol(21)), p.ui.attrNameDay);
  EXPECT_EQ(w.CursorRow(), 5);
  EXPECT_EQ(w.CursorCol(), DayCol(21));
  EXPECT_TRUE(p.ui.cursor.visible);
}

// Runs through months of 31, 30, 29 and 28 days, with 1996 as the leap year. Beyond the last day
// both the label and the bar's colour must be gone, in the upper and in the lower header.
TEST(MonthlyEditor, HeaderHidesTheLabelsOfDaysTheMonthDoesNotHave) {
  const struct {
    int year, month, days;
    const char* tail;  // columns 72..79 of the day header
  } cases[] = {
      {1994, 1, 31, "  29  31"},
      {1994, 4, 30, "  29    "},
      {1996, 2, 29, "  29    "},
      {1994, 2, 28, "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "-" << c.year);
    World w({.employees = 1, .year = c.year, .month = 1, .day = 1});
    w.ChooseMonth(1, c.month);
    EXPECT_FALSE(w.RunEditor());
    // One employee: L = 5, the lower header on row 6.
    for (int row : {4, 6}) {
      EXPECT_EQ(w.Row(row).substr(71, 8), c.tail) << "row " << row;
      // Starts in the first column after the last day's cell: 74 for 28 days, 78 for 30. For 31
      // days it would be 80, so the loop has nothing to check.
      for (int col = 2 * c.days + 18; col <= 79; ++col)
        EXPECT_EQ(w.Attr(row, col), w.prog.ui.attrNormal) << "row " << row << " col " << col;
      EXPECT_EQ(w.Attr(row, 2 * c.days + 17), w.prog.ui.attrDateBar) << "row " << row;
    }
    w.ChooseMonth(1, c.month);
    w.Press({kEnd});
    EXPECT_FALSE(w.RunEditor());
    EXPECT_EQ(w.CursorCol(), DayCol(c.days)) << "End goes to the month's last day";
    // In April the 30 is normally hidden, being an even day; it appears here because End has put
    // the cursor on it.
    EXPECT_EQ(w.Row(4).substr(2 * c.days + 15, 2), std::to_string(c.days));
    EXPECT_EQ(w.Attr(4, DayCol(c.days)), w.prog.ui.attrNameDay);
  }
}

TEST(MonthlyEditor, WeekendAndSpecialEventDaysAreColouredDownTheGrid) {
  World w({.employees = 2});
  const Program& p = w.prog;
  // Were two of these colours equal, the checks below could pass with the wrong kind of day, so
  // the test stops at once.
  ASSERT_NE(p.ui.attrWeekend, p.ui.attrDayType);
  ASSERT_NE(p.ui.attrSpecialDay, p.ui.attrDayType);
  ASSERT_NE(p.ui.attrSpecialDay, p.ui.attrWeekend);
  // The holiday arrays are filled from index 1. The entry for February 3 must leave January 3
  // alone, a Monday that the table expects in the plain colour. January 17 is also a Monday, so
  // its colour can come only from the holiday.
  w.prog.dept.holidays.holidayCount = 2;
  w.prog.dept.holidays.holidayMonth[1] = 1;
  w.prog.dept.holidays.holidayDay[1] = 17;
  w.prog.dept.holidays.holidayMonth[2] = 2;  // another month
  w.prog.dept.holidays.holidayDay[2] = 3;
  w.ChooseMonth(12, 1);
  EXPECT_FALSE(w.RunEditor());
  // January 1994 starts on a Saturday.
  const struct {
    int day;
    uint8_t attr;
  } cases[] = {{1, p.ui.attrWeekend},  {2, p.ui.attrWeekend},     {3, p.ui.attrDayType},
               {8, p.ui.attrWeekend},  {17, p.ui.attrSpecialDay}, {29, p.ui.attrWeekend},
               {30, p.ui.attrWeekend}, {31, p.ui.attrDayType}};
  for (const auto& c : cases) {
    for (int row : {5, 6}) {
      EXPECT_EQ(w.Attr(row, DayCol(c.day)), c.attr) << "day " << c.day;
      // The colour covers both columns of the day's cell, not just the one that holds the code.
      EXPECT_EQ(w.Attr(row, DayCol(c.day) - 1), c.attr) << "day " << c.day;
    }
  }
  EXPECT_EQ(w.Attr(7, DayCol(1)), p.ui.attrDateBar) << "the lower header is not grid";
}

// In these cases L is the smaller of employees + 4 and 23 - legendRows. Thirty employees with 12
// Day Types have three legend rows, so L = 20; three employees end at row 7. On a full screen the
// legend then ends on row 24, leaving row 25 to the options hint.
TEST(MonthlyEditor, GridRowsFollowTheEmployeesAndTheLegend) {
  const struct {
    int employees, dayTypes;
    int lastRow;  // L
    int legendRows;
  } cases[] = {
      {30, 12, 20, 3}, {30, 4, 22, 1}, {30, 24, 17, 6},
      {3, 12, 7, 3},   {18, 4, 22, 1}, {17, 4, 21, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.employees << " employees, " << c.dayTypes << " Day Types");
    World w({.employees = c.employees, .dayTypes = c.dayTypes});
    ASSERT_EQ(w.prog.dept.settings.legendRows, c.legendRows);
    w.Press({kEnter});
    EXPECT_FALSE(w.RunEditor());
    const int visible = c.lastRow - 4;
    EXPECT_EQ(w.Row(c.lastRow).substr(0, 6), " " + Name(visible));
    EXPECT_EQ(w.Row(c.lastRow + 1).substr(17, 4), " 1 2") << "lower header right below";
    EXPECT_NE(w.Row(c.lastRow + 1 + c.legendRows).find('='), std::string::npos)
        << "last legend row";
    // Looks at columns 13 to 32 only. On a full screen this is row 25, where the options hint
    // stands further left.
    EXPECT_EQ(w.Row(c.lastRow + 2 + c.legendRows).substr(12, 20), Spaces(20)) << "legend ends";
    EXPECT_EQ(w.Row(c.lastRow + 1).substr(0, 15),
              c.employees > visible ? " PgDn for more " : Spaces(15));
  }
}

TEST(MonthlyEditor, PagingThirtyEmployeesWithThreeLegendRows) {
  World w({.employees = 30, .dayTypes = 12});
  ASSERT_EQ(w.prog.dept.settings.legendRows, 3);
  w.ChooseMonth(12, 12);
  w.Press({kDown, kDown, kPgDn});
  EXPECT_FALSE(w.RunEditor());
  // V = 16, so T stops at lastTop = 15: rows 5..20 show 15..30.
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp15");
  EXPECT_EQ(w.Row(20).substr(0, 6), " Emp30");
  EXPECT_EQ(w.Row(4).substr(0, 15), " PgUp for more ");
  EXPECT_EQ(w.Attr(4, 1), w.prog.ui.attrHeading);
  EXPECT_EQ(w.Row(21).substr(0, 15), Spaces(15));
  EXPECT_EQ(w.Attr(21, 1), w.prog.ui.attrNormal);
  EXPECT_EQ(w.CursorRow(), 7) << "the cursor row stays";
  EXPECT_EQ(w.Attr(7, 2), w.prog.ui.attrNameDay);
  EXPECT_EQ(w.Attr(5, 2), w.prog.ui.attrNormal);

  w.ChooseMonth(12, 12);
  // The second PgDn finds T already at 15 and changes nothing, so a single PgUp is enough to get
  // back to the first employee.
  w.Press({kDown, kDown, kPgDn, kPgDn, kPgUp});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
  EXPECT_EQ(w.Row(4).substr(0, 15), Spaces(15));
  EXPECT_EQ(w.Row(21).substr(0, 15), " PgDn for more ");
  EXPECT_EQ(w.CursorRow(), 7);
  EXPECT_EQ(w.Attr(7, 2), w.prog.ui.attrNameDay);
}

TEST(MonthlyEditor, UpAndDownScrollAtTheEdgesOfThePage) {
  World w({.employees = 30, .dayTypes = 12});
  w.ChooseMonth(12, 12);
  w.PressTimes(kDown, 16);  // from row 1 to row 16, then one scroll
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp02");
  EXPECT_EQ(w.Row(20).substr(0, 6), " Emp17");
  EXPECT_EQ(w.CursorRow(), 20);
  EXPECT_EQ(w.Attr(20, 2), w.prog.ui.attrNameDay);
  EXPECT_EQ(w.Attr(19, 2), w.prog.ui.attrNormal);
  EXPECT_EQ(w.Row(4).substr(0, 15), " PgUp for more ");

  w.ChooseMonth(12, 12);
  w.PressTimes(kDown, 16);
  w.PressTimes(kUp, 16);  // back to row 1, then one scroll
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
  EXPECT_EQ(w.CursorRow(), 5);
  EXPECT_EQ(w.Attr(5, 2), w.prog.ui.attrNameDay);
  EXPECT_EQ(w.Attr(6, 2), w.prog.ui.attrNormal);
}

// At the top and the bottom of the list the cursor stays without a beep, unlike at the first and
// last day of the month.
TEST(MonthlyEditor, UpAtTheFirstAndDownAtTheLastEmployeeStay) {
  World w;
  w.ChooseMonth(12, 12);
  w.Press({kUp});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorRow(), 5);
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
  w.ChooseMonth(12, 12);
  w.PressTimes(kDown, 5);
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorRow(), 7);
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
  EXPECT_EQ(w.Beeps(), 0u);
}

// All cases start on December 21. One Tab gives 28; a second would give 35 and is held at 31 with
// a beep. Three Shift+Tabs pass 14 and 7 and would reach 0, so they stop on 1 with one beep.
// Backspace on day 1 is the silent exception among the edges.
TEST(MonthlyEditor, DayMovesAndTheirEdges) {
  const struct {
    const char* what;
    std::vector<Key> keys;
    int day;
    size_t beeps;
  } cases[] = {
      {"Right", {kRight}, 22, 0},
      {"Left", {kLeft}, 20, 0},
      {"Tab", {kTab}, 28, 0},
      {"Shift+Tab", {kShiftTab}, 14, 0},
      {"Home", {kHome}, 1, 0},
      {"End", {kEnd}, 31, 0},
      {"Tab past the end stops on the last day", {kTab, kTab}, 31, 1},
      {"Shift+Tab before day 1 stops on day 1", {kShiftTab, kShiftTab, kShiftTab}, 1, 1},
      {"Left on day 1", {kHome, kLeft}, 1, 1},
      {"Right on the last day", {kEnd, kRight}, 31, 1},
      {"Backspace on day 1 stays", {kHome, kBackspace}, 1, 0},
      {"Ctrl+Right in December", {kCtrlRight}, 21, 1},
      {"an unused extended key", {Key::Ext(kScanIns)}, 21, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w({.employees = 1});
    // The first Enter closes the month window; c.keys are the first keys the grid itself reads.
    w.Press({kEnter});  // December, the clock's month; the 21st
    w.Press(c.keys);
    EXPECT_FALSE(w.RunEditor());
    EXPECT_EQ(w.CursorCol(), DayCol(c.day));
    EXPECT_EQ(w.Beeps(), c.beeps);
    EXPECT_NE(w.Row(2).find("December"), std::string::npos);
  }
}

// One cursor position is marked in several places at once: the employee's name, the weekday in row
// 3, the day's number in both headers and the note hint. Each move must also take back the marks
// of the cell it left.
TEST(MonthlyEditor, CursorMarksNameWeekdayNoteAndDayLabel) {
  World w;
  const Program& p = w.prog;
  w.SetCode(2, 12, 22, 'V' + 128);
  w.ChooseMonth(12, 12);
  w.Press({kDown, kRight});  // Thursday, December 22, 1994, with a note
  EXPECT_FALSE(w.RunEditor());
  // The weekday text ends in the cursor's column: \" Thursday \" has 10 characters and so starts 9
  // columns to the left of it.
  EXPECT_EQ(w.Row(3), Line({{DayCol(22) - 9, " Thursday "}}));
  EXPECT_EQ(w.Attr(3, DayCol(22)), p.ui.attrNameDay);
  EXPECT_EQ(w.Attr(3, 2), p.ui.attrNormal);
  EXPECT_EQ(w.Attr(6, 1), p.ui.attrNameDay);
  EXPECT_EQ(w.Attr(6, 17), p.ui.attrNameDay);
  EXPECT_EQ(w.Attr(5, 1), p.ui.attrNormal) << "the name left behind";
  // An even day from 10 on shows its number only under the cursor; the day
  // left behind gets its label back.
  for (int row : {4, 8}) {
    EXPECT_EQ(w.Row(row).substr(DayCol(22) - 2, 2), "22");
    EXPECT_EQ(w.Attr(row, DayCol(22)), p.ui.attrNameDay);
    EXPECT_EQ(w.Row(row).substr(DayCol(21) - 2, 2), "21");
    EXPECT_EQ(w.Attr(row, DayCol(21)), p.ui.attrDateBar);
  }
  // The hint stands in row L + 2, here 9, to the left of the legend, which starts in column 13.
  EXPECT_EQ(w.Row(9).substr(1, 9), " F3=Note ");
  EXPECT_EQ(w.Attr(9, 2), p.ui.attrMessage);
  EXPECT_EQ(w.CursorRow(), 6);
  EXPECT_EQ(w.CursorCol(), DayCol(22));

  w.ChooseMonth(12, 12);
  w.Press({kDown, kRight, kRight});  // the 23rd has no note; the 22nd label disappears again
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(9).substr(1, 9), Spaces(9));
  EXPECT_EQ(w.Attr(9, 2), p.ui.attrNormal);
  EXPECT_EQ(w.Row(4).substr(DayCol(22) - 2, 2), "  ");
  EXPECT_EQ(w.Attr(4, DayCol(22)), p.ui.attrDateBar);
  EXPECT_EQ(w.Row(3), Line({{DayCol(23) - 7, " Friday "}}));
}

TEST(MonthlyEditor, WindowsOverTheGridKeepTheCellMarked) {
  // A window opened on a cell belongs to it: the employee's name and the
  // day's label stay marked while it is open.
  const struct {
    const char* what;
    Key key;
    std::vector<int> headerRows;  // the day headers the window leaves in sight
  } cases[] = {
      {"F1 help", Key::Ext(kScanF1), {4}},
      {"F2 statistics", Key::Ext(kScanF2), {4, 8}},
      {"F3 note", Key::Ext(kScanF3), {4, 8}},
      {"F4 note dates", kF4, {4, 8}},
      {"F6 options", kF6, {4, 8}},
      {"Esc asks about the changes", kEsc, {4, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    const Program& p = w.prog;
    LoadHelpIndex(w.prog.ui, w.prog.fs, w.prog.installDir);
    w.ChooseMonth(12, 12);
    // The typed x does two jobs: it moves the cursor on to the 22nd, an even day whose number
    // shows only while it is marked, and it leaves an unsaved change, without which Esc would quit
    // instead of asking.
    w.Press({kDown, Key::Char('x'), c.key});  // employee 2, December 22
    EXPECT_FALSE(w.RunEditor()) << "the window waits for a key";
    EXPECT_EQ(w.Attr(6, 2), p.ui.attrNameDay);
    EXPECT_EQ(w.Attr(5, 2), p.ui.attrNormal);
    for (int row : c.headerRows) {
      EXPECT_EQ(w.Row(row).substr(DayCol(22) - 2, 2), "22") << "row " << row;
      EXPECT_EQ(w.Attr(row, DayCol(22)), p.ui.attrNameDay) << "row " << row;
    }
  }
}

// After End the cursor is on the 28th without a beep. Typing there stores the code, but the move
// to the next day fails with a beep and the cursor stays.
TEST(MonthlyEditor, FebruaryEndsOnThe28th) {
  World w({.employees = 2});
  w.ChooseMonth(12, 2);
  w.Press({kEnd});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorCol(), DayCol(28));
  EXPECT_EQ(w.Beeps(), 0u);

  w.ChooseMonth(12, 2);
  w.Press({kEnd, Key::Char('v')});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Beeps(), 1u) << "day 29 does not exist";
  EXPECT_EQ(w.CursorCol(), DayCol(28));
  EXPECT_EQ(w.Char(5, DayCol(28)), 'V');

  w.ChooseMonth(12, 2);
  w.Press({kEnd, Key::Char('v'), kF10});
  EXPECT_TRUE(w.RunEditor());
  EXPECT_EQ(w.Code(1, 2, 28), 'V');
  // Each month has 31 slots in the record, so February 29 to 31 exist there even in 1994, and a
  // wrong move to the next day could write into them.
  EXPECT_EQ(w.Code(1, 2, 29), ' ') << "the slot after February 28 stays blank";
}

// The day comes from the clock, March 31, and April has none. The editor must open on the 30th and
// beep once.
TEST(MonthlyEditor, OpeningOnThe31stAndChoosingAprilStopsOnThe30th) {
  World w({.employees = 1, .month = 3, .day = 31});
  w.ChooseMonth(3, 4);
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Beeps(), 1u);
  EXPECT_EQ(w.CursorCol(), DayCol(30));
  EXPECT_NE(w.Row(2).find("April, 1994"), std::string::npos);
}

// Codes are stored with 128 added when the day has a note. A typed blank on a noted day gives 32 +
// 128 = 160, while Del leaves only the flag, 128. Both show as blank, but they are different
// values, so turning 128 into 160 counts as a change.
TEST(MonthlyEditor, TypedAndClearedCodes) {
  const struct {
    const char* what;
    uint8_t before;  // December 21 of employee 1
    std::vector<Key> keys;
    uint8_t after;
    char shown;
    bool changed;
  } cases[] = {
      {"a letter is stored in upper case", ' ', {Key::Char('x')}, 'X', 'X', true},
      {"a digit", ' ', {Key::Char('2')}, '2', '2', true},
      {"the same code again", 'V', {Key::Char('v')}, 'V', 'V', false},
      {"the same code on a day with a note", 'V' + 128, {Key::Char('V')}, 'V' + 128, 'V', false},
      {"a new code keeps the note flag", 'V' + 128, {Key::Char('s')}, 'S' + 128, 'S', true},
      {"a dot on a noted day is a blank with the flag",
       'V' + 128,
       {Key::Char('.')},
       160,
       ' ',
       true},
      {"a dot on a plain day", 'V', {Key::Char('.')}, ' ', ' ', true},
      {"a control character is a blank", 'S', {Key::Char(1)}, ' ', ' ', true},
      {"Ctrl+Enter is a blank too", 'S', {Key::Char(kCharCtrlEnter)}, ' ', ' ', true},
      {"a space on a noted blank day", 128, {Key::Char(' ')}, 160, ' ', true},
      {"Del on a noted day", 'V' + 128, {kDel}, 128, ' ', true},
      {"Del on a plain day", 'V', {kDel}, ' ', ' ', true},
      {"Del on a blank day", ' ', {kDel}, ' ', ' ', false},
      {"Backspace clears the day before", 'V', {kRight, kBackspace}, ' ', ' ', true},
      {"a character above 127 is ignored", 'V', {Key::Char(200)}, 'V', 'V', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w({.employees = 1});
    w.SetCode(1, 12, 21, c.before);
    MonthlyEditorState st = w.Open(12, 21);
    // Each key has to return true, meaning that the editor goes on. Feeding the keys by hand keeps
    // st at hand for the checks below.
    for (Key k : c.keys) ASSERT_TRUE(MonthlyEditorKey(w.prog, st, k));
    const YearCodes& codes = st.employees[0].record.dayCodes;
    EXPECT_EQ(static_cast<uint8_t>(codes.Day(12, 21).Stored()), c.after);
    EXPECT_EQ(w.Char(5, DayCol(21)), static_cast<uint8_t>(c.shown));
    EXPECT_EQ(st.changed, c.changed);
    EXPECT_EQ(w.Code(1, 12, 21), c.before) << "nothing reaches the file before F10";
    if (c.changed) {
      // The script is empty, so the question throws as soon as it reads its answer. That it throws
      // at all shows that Esc asked.
      EXPECT_THROW(MonthlyEditorKey(w.prog, st, kEsc), ScriptEnded) << "Esc asks";
      EXPECT_EQ(w.ShownRow(21).substr(24, 31), "Throw away the changes?  (Y/N):");
    } else {
      EXPECT_FALSE(MonthlyEditorKey(w.prog, st, kEsc)) << "Esc leaves at once";
    }
  }
}

// Typing the code a day already has still moves the cursor on, from 21 over 22 to 23, but is no
// change, so Esc does not ask.
TEST(MonthlyEditor, TypingMovesOnAndEscWithoutChangesLeavesAtOnce) {
  World w({.employees = 1});
  w.SetCode(1, 12, 21, 'V');
  w.SetCode(1, 12, 22, 'S');
  w.ChooseMonth(12, 12);
  w.Press({Key::Char('v'), Key::Char('s')});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorCol(), DayCol(23));
  w.ChooseMonth(12, 12);
  w.Press({Key::Char('v'), Key::Char('s'), kEsc});
  EXPECT_TRUE(w.RunEditor());
}

// Enter moves to day 1 in any case. On the last employee only the row stays, and there is no beep.
TEST(MonthlyEditor, EnterGoesToDayOneOfTheNextEmployeeOrStaysOnTheLast) {
  World w;
  w.ChooseMonth(12, 12);
  w.Press({kEnter});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorRow(), 6);
  EXPECT_EQ(w.CursorCol(), DayCol(1));

  w.ChooseMonth(12, 12);
  w.Press({kDown, kDown});
  w.PressTimes(kLeft, 1);  // the last employee, day 20
  w.Press({kEnter});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorRow(), 7) << "the last employee keeps the cursor";
  EXPECT_EQ(w.CursorCol(), DayCol(1));
  EXPECT_EQ(w.Beeps(), 0u);
}

// Ctrl+Right lands on the first day of the next month and Ctrl+Left on the last day of the month
// before. All months share one set of edits: F10 in February also saves what was typed in January.
TEST(MonthlyEditor, CtrlArrowsChangeTheMonthAndKeepTheEdits) {
  World w({.employees = 2});
  w.ChooseMonth(12, 1);
  w.Press({kCtrlLeft});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Beeps(), 1u) << "no month before January";
  EXPECT_NE(w.Row(2).find("January"), std::string::npos);
  EXPECT_EQ(w.CursorCol(), DayCol(21));

  w.ChooseMonth(12, 1);
  w.Press({Key::Char('v'), kCtrlRight});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_NE(w.Row(2).find("February, 1994"), std::string::npos);
  EXPECT_EQ(w.CursorCol(), DayCol(1));
  EXPECT_EQ(w.Row(4).substr(73, 6), Spaces(6)) << "February's header";
  EXPECT_EQ(w.Char(5, DayCol(21)), ' ') << "February's cells";

  w.ChooseMonth(12, 1);
  // Two months on and one back is February again, entered from March this time, so the cursor is
  // on the 28th and not on the 1st.
  w.Press({Key::Char('v'), kCtrlRight, kCtrlRight, kCtrlLeft});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_NE(w.Row(2).find("February"), std::string::npos);
  EXPECT_EQ(w.CursorCol(), DayCol(28)) << "Ctrl+Left lands on the last day";

  w.ChooseMonth(12, 1);
  w.Press({Key::Char('v'), kCtrlRight, kCtrlLeft});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Char(5, DayCol(21)), 'V') << "January's edit is kept";
  EXPECT_EQ(w.CursorCol(), DayCol(31));

  w.ChooseMonth(12, 1);
  w.Press({Key::Char('v'), kCtrlRight, Key::Char('s'), kF10});
  EXPECT_TRUE(w.RunEditor());
  EXPECT_EQ(w.Code(1, 1, 21), 'V');
  EXPECT_EQ(w.Code(1, 2, 1), 'S');
}

// The V on the 22nd shows that the cells were not cleared or replaced on the way to a month that
// does not exist.
TEST(MonthlyEditor, CtrlRightInDecemberBeepsAndChangesNothing) {
  World w({.employees = 2});
  w.SetCode(1, 12, 22, 'V');
  w.ChooseMonth(12, 12);
  w.Press({kRight, kCtrlRight});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Beeps(), 1u);
  EXPECT_NE(w.Row(2).find("December"), std::string::npos);
  EXPECT_EQ(w.CursorCol(), DayCol(22));
  EXPECT_EQ(w.Char(5, DayCol(22)), 'V');
}

// On F10 the editor must read each record again and put its codes into it, not write back the
// record it loaded, or changes made to other fields in the meantime would be lost.
TEST(MonthlyEditor, SavingReplacesOnlyTheDayCodesOfTheRecordOnDisk) {
  World w({.employees = 2});
  MonthlyEditorState st = w.Open(12, 21);
  ASSERT_TRUE(MonthlyEditorKey(w.prog, st, Key::Char('s')));
  // Typing S has moved the cursor to the 22nd, so after Down the 3 goes to December 22 of the
  // second employee.
  ASSERT_TRUE(MonthlyEditorKey(w.prog, st, kDown));
  ASSERT_TRUE(MonthlyEditorKey(w.prog, st, Key::Char('3')));

  // Meanwhile the records change on disk: another first name, a pay rate,
  // an odd byte in the reserved tail, a code of another day (March 3, day
  // index 65, is byte 391 of the record).
  std::vector<std::string> onDisk;
  for (int n = 1; n <= 2; ++n) {
    std::string b = w.RecordBytes(n);
    b.replace(20, 10, "Changed   ");
    b[139] = 0x12;
    b[760] = static_cast<char>(0xFE);
    b[391] = 'Q';
    WriteYearRecord(w.prog, n, b);
    onDisk.push_back(b);
  }
  EXPECT_FALSE(MonthlyEditorKey(w.prog, st, kF10));

  // Only the day codes (bytes 327 to 698) come from the editor: December 21
  // of the first employee is byte 688, December 22 of the second 689, and
  // March 3 is blank again.
  for (int n = 1; n <= 2; ++n) {
    std::string expected = onDisk[static_cast<size_t>(n - 1)];
    // The byte of a day is 326 + (month - 1) * 31 + day: March 3 gives 326 + 62 + 3 = 391 and
    // December 21 gives 326 + 341 + 21 = 688. The Q written there meanwhile is lost because the
    // editor's whole block of codes replaces the one on disk.
    expected[391] = ' ';
    if (n == 1) expected[688] = 'S';
    if (n == 2) expected[689] = '3';
    EXPECT_EQ(w.RecordBytes(n), expected) << "record " << n;
  }
  EXPECT_EQ(w.Code(1, 12, 21), 'S');
  EXPECT_EQ(w.Code(2, 12, 22), '3');
  EXPECT_EQ(w.Code(1, 3, 3), ' ') << "all 372 codes come from the editor";
  EXPECT_FALSE(w.prog.fs.IsFile(TemporaryPathOf(YearFilePath(w.prog.dept.deptDir, "1994"))))
      << "the whole-file save leaves no temporary";
  EXPECT_EQ(w.prog.dept.year->RecordCount(), 2);
}

// Four runs share one World. The first three must leave the V in the file, so the S found after
// the last can only come from its F10.
TEST(MonthlyEditor, EscAndYesThrowsTheChangesAwayAndNoGoesBack) {
  World w({.employees = 2});
  const Program& p = w.prog;
  w.SetCode(1, 12, 21, 'V');
  w.ChooseMonth(12, 12);
  w.Press({Key::Char('s'), kEsc});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.ShownRow(17).substr(28, 21), "You made changes.....");
  // Characters 221 and 222 are the half blocks of the PC character set that frame the answer
  // field. The N between them is the answer offered before a key is pressed.
  const std::string framedN = std::string(1, static_cast<char>(221)) + 'N' + static_cast<char>(222);
  EXPECT_EQ(w.ShownRow(21).substr(55, 3), framedN);
  EXPECT_EQ(w.ShownAttr(14, 23), p.ui.attrWindow3);
  EXPECT_EQ(w.ShownAttr(21, 57), p.ui.attrWindowBar3) << "the answer in the window's colours";
  EXPECT_EQ(w.Beeps(), 1u);

  w.ChooseMonth(12, 12);
  w.Press({Key::Char('s'), kEsc, Key::Char('n')});  // back at the same cell, window gone
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorCol(), DayCol(22));
  EXPECT_EQ(w.Row(17), Spaces(80));
  EXPECT_EQ(w.Char(5, DayCol(21)), 'S');

  w.ChooseMonth(12, 12);
  w.Press({Key::Char('s'), kEsc, Key::Char('y')});
  EXPECT_TRUE(w.RunEditor());
  EXPECT_EQ(w.Code(1, 12, 21), 'V') << "nothing was written";

  w.ChooseMonth(12, 12);
  w.Press({Key::Char('s'), kEsc, Key::Char('n'), kF10});
  EXPECT_TRUE(w.RunEditor());
  EXPECT_EQ(w.Code(1, 12, 21), 'S') << "after N the edits are still there to save";
}

TEST(MonthlyEditor, StatisticsWindowCountsTheUnsavedEdits) {
  World w({.employees = 2});
  w.ChooseMonth(12, 12);
  w.Press({Key::Char('v'), Key::Char('v'), Key::Ext(kScanF2)});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_NE(w.t.screen().Text().find("Test Dept 1994 Totals"), std::string::npos);
  int row = 0;
  // The window sorts its lines itself, so the row is looked up by name. If it is not found, row
  // stays 0 and the ASSERT stops the test.
  for (int r = 1; r <= 25; ++r)
    if (w.t.screen().Row(r).find("Vacation") != std::string::npos) row = r;
  ASSERT_GT(row, 0);
  // December 21 is today: one day YTD, one remaining, two in all.
  EXPECT_NE(w.t.screen().Row(row).find("Vacation         1       1       2"), std::string::npos)
      << w.t.screen().Row(row);

  w.ChooseMonth(12, 12);
  w.Press({Key::Ext(kScanF2), Key::Char(' ')});  // a key closes it; the grid is back
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
  EXPECT_EQ(w.CursorCol(), DayCol(21));
}

TEST(MonthlyEditor, ANoteReachesTheDiskAtOnceWhileOtherEditsCanBeThrownAway) {
  World w({.employees = 2});
  w.ChooseMonth(12, 12);
  // A code on the 21st, then a note on the 22nd, then Esc and Y.
  w.Press({Key::Char('x'), Key::Ext(kScanF3)});
  // Typed after F3, so these letters go into the note window and not into the grid as codes. The
  // F10 that follows belongs to that window too; the Esc after it is the editor's.
  for (char c : std::string("Dentist")) w.t.keys().Press(Key::Char(static_cast<uint8_t>(c)));
  w.Press({Key::Ext(kScanF10), kEsc, Key::Char('y')});
  EXPECT_TRUE(w.RunEditor());
  EXPECT_EQ(w.Code(1, 12, 22), 32 + 128) << "the note flag on a blank day";
  EXPECT_EQ(w.Code(1, 12, 21), ' ') << "the unsaved code is gone";
  RecordFile index = OpenNoteIndexFile(w.prog.fs, w.prog.dept.deptDir, w.prog.dept.currentYearText);
  // The note index must point to a note as well: a flag without a pointer would announce a note
  // that cannot be found.
  EXPECT_GT(ParseNoteIndexRecord(index.Read(1)).pointer[static_cast<size_t>(DayIndex(12, 22))], 0);

  // The editor shows the hint on that day.
  w.ChooseMonth(12, 12);
  w.Press({kRight});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(8).substr(1, 9), " F3=Note ");  // row L + 2 with two employees
}

// Inside the day view Ctrl+Right moves one day, not one month. Two of them lead from the 21st to
// the 23rd, and the second F5 returns to the grid on that day.
TEST(MonthlyEditor, DayViewHandsBackTheLastDayShown) {
  World w({.employees = 2});
  w.ChooseMonth(12, 12);
  w.Press({Key::Ext(kScanF5), kCtrlRight, kCtrlRight, Key::Ext(kScanF5)});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.CursorCol(), DayCol(23));
  EXPECT_NE(w.Row(2).find("December, 1994"), std::string::npos);
  EXPECT_EQ(w.Row(5).substr(0, 6), " Emp01");
}

// Calls the question without the editor. Enter and Esc both count as No, so only a typed Y throws
// edits away; the x is passed over and the Y after it still counts.
TEST(MonthlyEditor, ConfirmDiscardAnswers) {
  World w({.employees = 1});
  const struct {
    std::vector<Key> keys;
    bool discard;
  } cases[] = {
      {{Key::Char('y')}, true},
      {{Key::Char('Y')}, true},
      {{Key::Char('n')}, false},
      {{kEnter}, false},
      {{kEsc}, false},
      {{Key::Char('x'), Key::Char('y')}, true},  // only Y and N can be typed
  };
  for (const auto& c : cases) {
    w.Press(c.keys);
    const std::string before = w.Row(17);
    EXPECT_EQ(ConfirmDiscard(w.prog.ui), c.discard);
    EXPECT_EQ(w.Row(17), before) << "the screen under the window comes back";
    EXPECT_EQ(w.prog.ui.windowDepth, 0);
  }
}

// The view replaces each noted day of the month by a face and hides all other codes. The data
// covers a code with a note, a blank with a note, a code without one, and a note in November that
// must not appear.
TEST(MonthlyEditor, NoteDatesViewShowsFacesAndRestoresTheScreen) {
  World w;
  const Program& p = w.prog;
  w.SetCode(1, 12, 5, 'V' + 128);
  w.SetCode(3, 12, 30, 160);
  w.SetCode(3, 11, 30, 160);  // another month
  w.SetCode(2, 12, 7, 'S');
  w.ChooseMonth(12, 12);
  EXPECT_FALSE(w.RunEditor());
  // Keeps the characters and colours of the whole screen as the editor leaves it without F4, for
  // comparison with the screen after the view has closed.
  std::vector<Cell> before(w.prog.ui.pages.begin(), w.prog.ui.pages.begin() + kScreenCells);

  w.ChooseMonth(12, 12);
  w.Press({kF4});
  EXPECT_FALSE(w.RunEditor());
  const std::string face(1, static_cast<char>(1));
  // Builds the full row and cuts out columns 18 to 79, so that only the day cells are compared and
  // not the names beside them.
  EXPECT_EQ(w.ShownRow(5).substr(17, 62), Line({{DayCol(5), face}}).substr(17, 62));
  EXPECT_EQ(w.ShownRow(6).substr(17, 62), Spaces(62)) << "codes are hidden";
  EXPECT_EQ(w.ShownRow(7).substr(17, 62), Line({{DayCol(30), face}}).substr(17, 62));
  EXPECT_EQ(w.ShownRow(23).substr(14, 51),
            face + " = Notes... press any key to return to the Editor.");
  EXPECT_EQ(w.ShownAttr(22, 2), p.ui.attrMessage);
  EXPECT_EQ(w.ShownAttr(5, DayCol(5)), p.ui.attrDayType) << "colours stay";
  EXPECT_FALSE(p.ui.cursor.visible);

  w.ChooseMonth(12, 12);
  w.Press({kF4, Key::Char('q')});  // any key; it does not edit
  EXPECT_FALSE(w.RunEditor());
  std::vector<Cell> after(w.prog.ui.pages.begin(), w.prog.ui.pages.begin() + kScreenCells);
  // Compares by hand so that a failure names the first differing row and column: an offset of 165
  // cells would be row 3, column 6.
  const auto mismatch = std::mismatch(before.begin(), before.end(), after.begin());
  EXPECT_TRUE(mismatch.first == before.end())
      << "the screen is back as it was; first difference at row "
      << (mismatch.first - before.begin()) / 80 + 1 << ", column "
      << (mismatch.first - before.begin()) % 80 + 1;
  EXPECT_TRUE(p.ui.cursor.visible);
  EXPECT_EQ(w.CursorCol(), DayCol(21));
  EXPECT_EQ(p.ui.windowDepth, 0);
}

TEST(MonthlyEditor, NoteDatesViewWithoutNotes) {
  World w({.employees = 2});
  // A note in another month must not count, so the view has to say that December has none.
  w.SetCode(1, 11, 3, 'V' + 128);  // November only
  w.ChooseMonth(12, 12);
  w.Press({kF4});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.ShownRow(23).substr(14, 49), "No notes!  Press any key to return to the Editor.");
  EXPECT_EQ(w.ShownRow(8), Spaces(80)) << "rows L + 2 to 21 blanked: the legend is gone";
}

// January has no month before it and December none after, so the window leaves out the key that
// would only beep. June shows both.
TEST(MonthlyEditor, OptionsWindowNamesTheMonthKeysThatWork) {
  const struct {
    int month;
    bool previous, next;
  } cases[] = {{1, false, true}, {6, true, true}, {12, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month);
    World w({.employees = 15});
    // With 15 employees the grid reaches row 19 and the window starts at row 16. A code in every
    // row gives the covered rows something to lose, so their return can be checked.
    for (int n = 1; n <= 15; ++n) w.SetCode(n, c.month, 1, 'V');
    w.ChooseMonth(12, c.month);
    w.Press({kF6});
    EXPECT_FALSE(w.RunEditor());
    EXPECT_EQ(w.ShownRow(17).substr(3, 11), "Esc= Cancel");
    EXPECT_EQ(w.ShownRow(18).substr(3, 30), " F1= Help       F2= Statistics");
    EXPECT_EQ(w.ShownRow(19).substr(3, 71),
              " F3= Notes      F4= Note dates            Home key= First day of month.");
    EXPECT_EQ(w.ShownRow(20).substr(3, 70),
              " F5= 24 Hours  F10= Save                   End key= Last day of month.");
    EXPECT_EQ(w.ShownRow(23).substr(3, 41), "Use keyboard arrow keys to move to dates.");
    EXPECT_EQ(w.ShownRow(24).substr(3, 36), "The Tab keys move the date one week.");
    EXPECT_EQ(w.ShownRow(17).substr(45, 32),
              c.previous ? "Ctrl+Left arrow= Previous Month." : Spaces(32));
    EXPECT_EQ(w.ShownRow(18).substr(44, 29), c.next ? "Ctrl+Right arrow= Next Month." : Spaces(29));
    EXPECT_EQ(w.ShownAttr(16, 2), w.prog.ui.attrMessage);

    w.ChooseMonth(12, c.month);
    w.Press({kF6, kRight});  // the key only closes the window
    EXPECT_FALSE(w.RunEditor());
    EXPECT_EQ(w.Row(16).substr(0, 6), " Emp12");
    EXPECT_EQ(w.Char(16, DayCol(1)), 'V') << "the grid is back";
    EXPECT_EQ(w.Attr(16, DayCol(1)), w.Attr(5, DayCol(1)));
    EXPECT_EQ(w.Row(25).substr(1, 10), "F6=Options");
    EXPECT_EQ(w.CursorCol(), DayCol(21)) << "the key was consumed";
    EXPECT_EQ(w.prog.ui.windowDepth, 0);
  }
}

// Month m stands in row 8 + m, January in 9 and December in 20. Down from December wraps to
// January; two Ups lead to October in row 18, and the x beeps without moving the bar.
TEST(MonthlyEditor, MonthWindowWrapsAndEscReturns) {
  World w({.employees = 1});
  const Program& p = w.prog;
  w.Press({kDown});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Row(9).substr(34, 17), " January         ");
  EXPECT_EQ(w.Attr(9, 35), p.ui.attrWindowBar1);
  EXPECT_EQ(w.Attr(20, 35), p.ui.attrWindow1) << "December's bar removed";
  EXPECT_EQ(w.Row(20).substr(35, 8), "December");
  EXPECT_EQ(w.Attr(8, 33), p.ui.attrWindow1);
  EXPECT_EQ(w.Attr(21, 53), p.ui.attrWindow1);

  w.Press({kUp, kUp, Key::Char('x')});
  EXPECT_FALSE(w.RunEditor());
  EXPECT_EQ(w.Attr(18, 35), p.ui.attrWindowBar1) << "October";
  EXPECT_EQ(w.Attr(19, 35), p.ui.attrWindow1);
  EXPECT_EQ(w.Beeps(), 1u);

  w.Press({kEsc});
  EXPECT_TRUE(w.RunEditor());
}

// The shorter files are reported at once and read a single key. The others first show the month
// window, so their script starts with an Enter for it. The keys left over, or missing, would show
// if the notice came at the wrong point.
TEST(MonthlyEditor, YearFilesWithoutEmployeesShowTheNotice) {
  const struct {
    const char* what;
    std::string bytes;  // the whole year file
    std::vector<Key> keys;
  } cases[] = {
      {"an empty file, before the month window", "", {Key::Char(' ')}},
      {"399 bytes, before the month window", std::string(399, 'A'), {Key::Char(' ')}},
      {"600 bytes, after the month window", std::string(600, 'A'), {kEnter, Key::Char(' ')}},
      {"a blank record, after the month window", std::string(768, ' '), {kEnter, Key::Char(' ')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w({.employees = 0});
    // Closes the year file opened by World before its contents are replaced; OpenTestYear then
    // opens the new bytes.
    w.prog.dept.year.reset();
    WriteTestFile(w.dir.path(), "RTV1DIR/RTV1994.DAT", c.bytes);
    OpenTestYear(w.prog);
    w.Press(c.keys);
    EXPECT_TRUE(w.RunEditor());
    EXPECT_TRUE(w.t.keys().Empty()) << "every key was used";
    EXPECT_EQ(w.Row(13).substr(24, 32), "The 1994 Employee file is empty!");
  }
}

// The types are listed by code, digits before letters, and not in the order of their rows in the
// settings. Each row has four places, 17 columns apart, and the six types here leave half of the
// second row empty.
TEST(MonthlyEditor, LegendFillsRowsOfFourInCodeOrder) {
  World w({.employees = 1, .dayTypes = 6});
  ClearScreen(w.prog.ui);
  DrawDayTypeLegend(w.prog.ui, w.prog.dept.settings, 10);
  EXPECT_EQ(
      w.Row(10),
      Line({{13, "2=Second Shift"}, {30, "3=Third Shift"}, {47, "A=Type 5"}, {64, "B=Type 6"}}));
  EXPECT_EQ(w.Row(11), Line({{13, "S=School"}, {30, "V=Vacation"}}));
}

// The first run stops at the cell where the later ones press F1, and its screen is the one that
// must return after Esc. The second run leaves the help open to look for its text.
TEST(MonthlyEditor, HelpShowsTopicFourAndTheEditorGoesOnWhereItWas) {
  World w({.employees = 2});
  LoadHelpIndex(w.prog.ui, w.prog.fs, w.prog.installDir);
  w.SetCode(2, 12, 23, 'V');
  w.ChooseMonth(12, 12);
  w.Press({kDown, kRight});
  EXPECT_FALSE(w.RunEditor());
  const std::vector<Cell> before(w.prog.ui.pages.begin(), w.prog.ui.pages.begin() + kScreenCells);

  w.ChooseMonth(12, 12);
  w.Press({kDown, kRight, Key::Ext(kScanF1)});
  EXPECT_FALSE(w.RunEditor());
  bool shown = false;
  for (int r = 1; r <= 25; ++r)
    shown = shown || w.ShownRow(r).find("THE MONTHLY SCHEDULE") != std::string::npos;
  EXPECT_TRUE(shown) << "the help text of topic 4";

  w.ChooseMonth(12, 12);
  w.Press({kDown, kRight, Key::Ext(kScanF1), kEsc});
  EXPECT_FALSE(w.RunEditor());
  const std::vector<Cell> after(w.prog.ui.pages.begin(), w.prog.ui.pages.begin() + kScreenCells);
  EXPECT_TRUE(before == after) << "the screen under the help comes back";
  EXPECT_EQ(w.CursorRow(), 6);
  EXPECT_EQ(w.CursorCol(), DayCol(22));
  EXPECT_EQ(w.Beeps(), 0u);
}

// Each key draws again only what it changed (a cell, the grid, the whole
// month); after every key the screen must be what drawing the whole editor
// from its state gives, or a key has changed something it did not draw.
TEST(MonthlyEditor, EveryKeyLeavesTheScreenAsTheStateDrawsIt) {
  // The planning keys F7 to F9 belong to the walk as well, so the World below turns them on.
  const Key kF2 = Key::Ext(kScanF2), kF5 = Key::Ext(kScanF5), kF7 = Key::Ext(kScanF7),
            kF8 = Key::Ext(kScanF8), kF9 = Key::Ext(kScanF9);
  auto times = [](Key k, int n) { return std::vector<Key>(static_cast<size_t>(n), k); };
  auto join = [](std::initializer_list<std::vector<Key>> parts) {
    std::vector<Key> all;
    for (const std::vector<Key>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const struct {
    const char* what;
    std::vector<Key> keys;
    std::string windowKeys;  // what the windows the keys open read
  } cases[] = {
      {"typed codes, Del and Backspace",
       {Key::Char('x'), Key::Char('2'), kDel, kBackspace, Key::Char('.'), Key::Char(1)},
       ""},
      {"day moves and the month's edges",
       join({{kRight, kLeft}, times(kTab, 5), times(kShiftTab, 6), {kHome, kLeft, kEnd, kRight}}),
       ""},
      {"scrolling by rows and by pages",
       join({times(kDown, 24), times(kUp, 24), {kPgDn, kPgDn, kPgUp}, times(kEnter, 3)}),
       ""},
      {"another month and back", {kCtrlRight, Key::Char('a'), kCtrlLeft, kCtrlLeft}, ""},
      {"windows over the grid", {kF6, kRight, kF4, kF2, kF5}, "\x1b\x1b\x1b\x1b"},
      {"undo and redo over rows scrolled away and another month",
       join({{Key::Char('a')}, times(kDown, 22), {Key::Char('b'), kCtrlRight, Key::Char('c')},
             times(kF9, 3), times(kF8, 3)}),
       ""},
      {"a pattern filled and undone", {kF7, kF9, kF8}, "DE.\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w({.employees = 30, .month = 11, .day = 21, .planningKeys = 1});
    // Spreads codes over every third employee, on days 1 to 28: employee 1 gets day 2, employee 4
    // day 5, employee 28 day 1. Scrolling then moves different rows past each other, and a row
    // drawn wrongly shows.
    for (int e = 1; e <= 30; e += 3) w.SetCode(e, 11, e % 28 + 1, 'V');
    // Only the windows read from this script; the editor's own keys are handed over directly
    // below. A return stands for F10, which ends the entry of the pattern.
    for (char ch : c.windowKeys)
      w.t.keys().Press(ch == '\r' ? kF10 : Key::Char(static_cast<uint8_t>(ch)));
    MonthlyEditorState st = w.Open(11, 21);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      SCOPED_TRACE("key " + std::to_string(i + 1));
      ASSERT_TRUE(MonthlyEditorKey(w.prog, st, c.keys[i]));
      // The screen has to be copied before the redraw, which writes over the same cells.
      // Afterwards the screen is the fully drawn one, so each key is judged for itself and not for
      // what an earlier key left behind.
      std::vector<Cell> shown;
      for (int r = 1; r <= 25; ++r)
        for (int col = 1; col <= 80; ++col) shown.push_back(CellAt(w.prog.ui, r, col));
      const CursorState cursor = w.prog.ui.cursor;
      // The full redraw goes from the frame to the grid to the cursor, whose marks lie on top of
      // both and would be lost in another order.
      DrawMonthlyFrame(w.prog.ui, w.prog.dept, w.prog.calendar, st);
      DrawMonthlyGrid(w.prog.ui, st);
      ShowMonthlyCursor(w.prog.ui, st);
      std::string differs;
      for (int r = 1; r <= 25 && differs.empty(); ++r)
        for (int col = 1; col <= 80 && differs.empty(); ++col)
          if (CellAt(w.prog.ui, r, col) != shown[static_cast<size_t>((r - 1) * 80 + col - 1)])
            differs = "row " + std::to_string(r) + " column " + std::to_string(col);
      EXPECT_EQ(differs, "") << "the first cell the key left otherwise";
      EXPECT_EQ(w.prog.ui.cursor, cursor);
      if (!differs.empty()) break;
    }
    // A key left over would mean that a window did not open. One too few would already have thrown
    // at the end of the script.
    EXPECT_TRUE(w.t.keys().Empty()) << "each window read its key";
  }
}
