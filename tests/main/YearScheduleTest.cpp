/*
 * Runs the employee year schedule over key scripts and then reads the console, the stored records
 * and the beep count. Schedule builds the department and sets the clock, which decides where the
 * cursor starts. Codes, notes and keys have to be in place before RunSchedule. When that returns
 * false, the script ran out while the screen still waited, so its picture can be read; true means
 * the screen was left, and the record files show what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "main/TestDepartment.h"
#include "main/YearSchedule.h"
#include "ui/Keys.h"
#include "util/Text.h"

namespace {

const Key kRight = Key::Ext(kScanRight);
const Key kLeft = Key::Ext(kScanLeft);
const Key kUp = Key::Ext(kScanUp);
const Key kDown = Key::Ext(kScanDown);
const Key kHome = Key::Ext(kScanHome);
const Key kEnd = Key::Ext(kScanEnd);
const Key kShiftTab = Key::Ext(kScanShiftTab);
const Key kDel = Key::Ext(kScanDel);
const Key kF2 = Key::Ext(kScanF2);
const Key kF3 = Key::Ext(kScanF3);
const Key kF4 = Key::Ext(kScanF4);
const Key kF5 = Key::Ext(kScanF5);
const Key kF6 = Key::Ext(kScanF6);
const Key kF10 = Key::Ext(kScanF10);
const Key kTab = Key::Char(kCharTab);
const Key kEnter = Key::Char(kCharEnter);
const Key kBackspace = Key::Char(kCharBackspace);
const Key kEsc = Key::Char(kCharEsc);

// The column of day d's cell.
int DayCol(int day) {
  // Columns count from 1: day 1 is at column 14, day 21 at 54 and day 31 at 74. A two-digit day
  // number also uses the column before.
  return 2 * day + 12;
}

// Records are numbered from 1 in staff order. The clock's year is fixed at 1994; with workingYear
// 0 that is the working year too, and the screen opens on the clock's day.
struct Schedule : TestDepartment {
  // Ann Abel (record 1) and Bo Baker; the clock on the given day of 1994
  // unless another working year is given.
  explicit Schedule(int month = 12, int day = 21, int workingYear = 0)
      : TestDepartment({{"Abel", "Ann"}, {"Baker", "Bo"}}, 1994, month, day, workingYear) {}
  void Press(std::initializer_list<Key> keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  bool RunSchedule(int record = 1) {
    return Run([this, record] { EmployeeYearSchedule(prog, record); });
  }
  // Month and day under the cursor while the screen waits.
  std::pair<int, int> Cursor() const {
    // Undoes the layout of the grid: row 17, column 54 gives month 12 and day (54 - 12) / 2 = 21.
    const CursorState& c = t.hp.console.cursor;
    return {c.row - 5, (c.col - 12) / 2};
  }
  char Cell(int month, int day) const {
    return Row(month + 5)[static_cast<size_t>(DayCol(day) - 1)];
  }
};

}  // namespace

TEST(EmployeeYearSchedule, DrawsTheYearWithHeadersMonthsLegendAndKeys) {
  Schedule s;
  s.prog.dept.deptName = "Ward 5";
  s.SetCode(1, 1, 3, 'V');
  s.SetCode(1, 1, 4, 'S' | 0x80);  // the note flag does not show
  s.SetCode(1, 12, 21, '2');
  s.prog.dept.holidays.holidayCount = 1;
  // The holiday arrays are filled from index 1. December 26, 1994 was a Monday, so the holiday
  // colour is not competing with a weekend's.
  s.prog.dept.holidays.holidayMonth[1] = 12;
  s.prog.dept.holidays.holidayDay[1] = 26;
  SpecialEventName(s.prog.dept.settings) = "Holiday";
  EXPECT_FALSE(s.RunSchedule());

  const std::string title = "Ward 5 - 1994 Schedule for: Ann Abel";
  // The title has 36 characters, so centring starts it at column (82 - 36) / 2 = 23, index 22,
  // with 22 blanks on either side.
  EXPECT_EQ(s.Row(2).find(title), static_cast<size_t>((82 - title.size()) / 2 - 1));
  // The clock says Wednesday, December 21.
  EXPECT_EQ(s.Row(4),
            std::string(DayCol(21) - 11, ' ') + " Wednesday " + std::string(80 - DayCol(21), ' '));
  // Day d starts at index 2 * d - 2 of this string, day 21 at index 40. Even days from 10 on are
  // left blank unless the cursor is on them.
  const std::string header = " 1 2 3 4 5 6 7 8 9  11  13  15  17  19  21  23  25  27  29  31";
  EXPECT_EQ(s.Row(5).substr(12, 62), header.substr(0, 40) + "21" + header.substr(42));
  EXPECT_EQ(s.Row(18).substr(12, 62), header.substr(0, 40) + "21" + header.substr(42));
  EXPECT_EQ(s.Row(6).substr(0, 13), " January     ");
  EXPECT_EQ(s.Row(17).substr(0, 13), " December    ");
  EXPECT_EQ(s.Row(6).substr(13), "    V S" + std::string(60, ' '));
  EXPECT_EQ(s.Cell(12, 21), '2');
  EXPECT_EQ(s.Row(19),
            "          "
            "  V=Vacation       2=Second Shift   3=Third Shift    S=School" +
                std::string(9, ' '));
  EXPECT_EQ(s.Row(25).substr(0, 48),
            " F6= Options     "
            "  = Weekend      "
            " = Holiday" +
                std::string(4, ' '));

  const Program& p = s.prog;
  // The colour checks below could not tell these areas apart if the attributes were equal.
  ASSERT_NE(p.ui.attrWeekend, p.ui.attrDayType);
  ASSERT_NE(p.ui.attrSpecialDay, p.ui.attrWeekend);
  ASSERT_NE(p.ui.attrNameDay, p.ui.attrNormal);
  EXPECT_EQ(s.Attr(2, 40), p.ui.attrHeading);
  EXPECT_EQ(s.Attr(5, 13), p.ui.attrDateBar);
  EXPECT_EQ(s.Attr(5, DayCol(21)), p.ui.attrNameDay);
  EXPECT_EQ(s.Attr(4, DayCol(21)), p.ui.attrNameDay);
  EXPECT_EQ(s.Attr(17, 1), p.ui.attrNameDay) << "the cursor's month";
  EXPECT_EQ(s.Attr(17, 13), p.ui.attrNameDay);
  EXPECT_EQ(s.Attr(6, 2), p.ui.attrNormal);
  // January 1, 1994 was a Saturday: the 1st, 2nd, 8th, 9th... are weekend
  // days, each a cell and the column after it.
  for (int d : {1, 2, 8, 9, 29, 30}) {
    EXPECT_EQ(s.Attr(6, DayCol(d)), p.ui.attrWeekend) << "January " << d;
    EXPECT_EQ(s.Attr(6, DayCol(d) + 1), p.ui.attrWeekend) << "January " << d;
  }
  for (int d : {3, 7, 31}) EXPECT_EQ(s.Attr(6, DayCol(d)), p.ui.attrDayType) << "January " << d;
  EXPECT_EQ(s.Attr(6, 77), p.ui.attrDayType);
  EXPECT_EQ(s.Attr(6, 78), p.ui.attrNormal);
  EXPECT_EQ(s.Attr(17, DayCol(26)), p.ui.attrSpecialDay);
  EXPECT_EQ(s.Attr(25, 17), p.ui.attrWeekend);
  EXPECT_EQ(s.Attr(25, 18), p.ui.attrNormal);
  EXPECT_EQ(s.Attr(25, 19), p.ui.attrWeekend);
  EXPECT_EQ(s.Attr(25, 35), p.ui.attrSpecialDay);
  EXPECT_EQ(s.Attr(25, 2), p.ui.attrHeading);
  EXPECT_EQ(s.Cursor(), std::make_pair(12, 21));
}

TEST(EmployeeYearSchedule, CursorMovesAcrossMonthsByItsRules) {
  // Tab adds seven days: January 28 gives 35 - 31 = February 4. Across the ends of the year it
  // does not count on: December 28 goes to January 1, and Shift+Tab from January 3 to December 31.
  // Down from January 31 finds no February 31 and lands on March 1 with a beep. The beeps are not
  // symmetrical: Right from December 31 sounds one, Left from January 1 does not.
  const struct {
    int month, day;  // where the clock puts the cursor
    std::vector<Key> keys;
    int toMonth, toDay;
    size_t beeps;
  } cases[] = {
      {4, 30, {kRight}, 5, 1, 1},  {3, 1, {kLeft}, 2, 28, 1},     {1, 1, {kLeft}, 12, 31, 0},
      {12, 31, {kRight}, 1, 1, 1}, {1, 28, {kTab}, 2, 4, 0},      {2, 28, {kTab}, 3, 7, 0},
      {12, 28, {kTab}, 1, 1, 1},   {3, 3, {kShiftTab}, 2, 24, 0}, {1, 3, {kShiftTab}, 12, 31, 0},
      {1, 31, {kDown}, 3, 1, 1},   {12, 15, {kDown}, 1, 15, 0},   {1, 15, {kUp}, 12, 15, 0},
      {6, 10, {kEnter}, 7, 1, 0},  {12, 5, {kEnter}, 1, 1, 0},    {6, 10, {kHome}, 6, 1, 0},
      {6, 10, {kEnd}, 6, 30, 0},   {6, 10, {kF5}, 6, 10, 1},      {6, 1, {kBackspace}, 6, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.month << "-" << c.day << " to " << c.toMonth << "-" << c.toDay);
    Schedule s(c.month, c.day);
    for (Key k : c.keys) s.t.keys().Press(k);
    EXPECT_FALSE(s.RunSchedule());
    EXPECT_EQ(s.Cursor(), std::make_pair(c.toMonth, c.toDay));
    EXPECT_EQ(s.Beeps(), c.beeps);
  }
}

TEST(EmployeeYearSchedule, LeavingADayRestoresItsMonthNameAndLabels) {
  Schedule s(6, 10);
  s.Press({kDown});
  EXPECT_FALSE(s.RunSchedule());
  // June's name on row 11 loses the highlight as July's on row 12 gains it. The number 10 stays in
  // the header because the cursor kept its column.
  EXPECT_EQ(s.Attr(11, 1), s.prog.ui.attrNormal);
  EXPECT_EQ(s.Attr(12, 1), s.prog.ui.attrNameDay);
  EXPECT_EQ(s.Row(4).substr(static_cast<size_t>(DayCol(10) - 8), 8), " Sunday ") << "July 10";
  EXPECT_EQ(s.Row(5).substr(static_cast<size_t>(DayCol(10) - 2), 2), "10");
  Schedule moved(6, 10);
  moved.Press({kRight});
  EXPECT_FALSE(moved.RunSchedule());
  // The 10 is shown only while the cursor is in its column, so moving right blanks it. Row 18
  // repeats the header below the grid and has to follow as well.
  EXPECT_EQ(moved.Row(5).substr(static_cast<size_t>(DayCol(10) - 2), 2), "  ");
  EXPECT_EQ(moved.Attr(18, DayCol(10)), moved.prog.ui.attrDateBar);
  EXPECT_EQ(moved.Row(18).substr(static_cast<size_t>(DayCol(11) - 2), 2), "11");
}

TEST(EmployeeYearSchedule, APastYearOpensOnJanuaryFirst) {
  Schedule s(12, 21, 1993);
  EXPECT_FALSE(s.RunSchedule());
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(s.Row(2).find("1993 Schedule for: Ann Abel") != std::string::npos, true);
}

TEST(EmployeeYearSchedule, TypedCodesAreKeptInMemoryUntilF10) {
  Schedule s(1, 30);
  // A typed code is stored as a capital and moves the cursor on. x goes to January 30 and v to the
  // 31st, which steps into February; the dot blanks February 1 and leaves the cursor on the 2nd.
  s.t.keys().Type("xv.");
  EXPECT_FALSE(s.RunSchedule());
  EXPECT_EQ(s.Cell(1, 30), 'X');
  EXPECT_EQ(s.Cell(1, 31), 'V');
  EXPECT_EQ(s.Cell(2, 1), ' ');
  EXPECT_EQ(s.Cursor(), std::make_pair(2, 2));
  EXPECT_EQ(s.Beeps(), 1u) << "January 31 moving on to February";
  EXPECT_EQ(s.Code(1, 1, 30), ' ') << "nothing on disk before F10";

  Schedule saved(1, 30);
  saved.t.keys().Type("xv");
  saved.Press({kF10});
  EXPECT_TRUE(saved.RunSchedule());
  EXPECT_EQ(saved.Code(1, 1, 30), 'X');
  EXPECT_EQ(saved.Code(1, 1, 31), 'V');
  EXPECT_EQ(saved.Code(2, 1, 30), ' ') << "the other employee";
  EXPECT_TRUE(saved.prog.dept.year.has_value());
}

TEST(EmployeeYearSchedule, DelAndBackspaceOnNotedDaysKeepTheNoteFlag) {
  Schedule s(3, 10);
  s.AddNote(1, 3, 10, "noted");
  s.AddNote(1, 3, 12, "noted too");
  // SetCode replaces the whole byte, so the flag that AddNote set has to be included again.
  s.SetCode(1, 3, 10, 'V' | 0x80);
  s.SetCode(1, 3, 12, 'S' | 0x80);
  s.SetCode(1, 3, 14, 'V');
  // Del on the 10th; Backspace from the 13th onto the 12th; "." on the 14th
  // that has no note.
  s.Press({kDel, kRight, kRight, kRight, kBackspace});
  // A dot moves the cursor on like a typed code: two go from the 12th to the 14th, and two Lefts
  // come back to the 12th for the label check.
  s.t.keys().Type("..");
  s.Press({kLeft, kLeft});
  EXPECT_FALSE(s.RunSchedule());
  EXPECT_EQ(s.Cell(3, 10), ' ');
  EXPECT_EQ(s.Cell(3, 12), ' ');
  EXPECT_EQ(s.Row(19).substr(1, 9), " F3=Note ") << "on the 12th";
  EXPECT_EQ(s.Attr(19, 2), s.prog.ui.attrMessage);

  Schedule saved(3, 10);
  saved.AddNote(1, 3, 10, "noted");
  saved.AddNote(1, 3, 12, "noted too");
  saved.SetCode(1, 3, 10, 'V' | 0x80);
  saved.SetCode(1, 3, 12, 'S' | 0x80);
  saved.Press({kDel, kRight, kRight, kRight, kBackspace, kF10});
  EXPECT_TRUE(saved.RunSchedule());
  // Both keys clear the code but store different bytes: Del a blank with the flag, 32 + 128 = 160,
  // Backspace a zero with the flag, 128. Both look blank on the screen, so only the file shows the
  // difference.
  EXPECT_EQ(saved.Code(1, 3, 10), 160);
  EXPECT_EQ(saved.Code(1, 3, 12), 128);
}

TEST(EmployeeYearSchedule, EscAsksOnlyAfterAChangeAndYesThrowsItAway) {
  Schedule same(5, 5);
  same.SetCode(1, 5, 5, 'V');
  // The v becomes the V already stored. What counts as a change is a different code, not a key
  // typed, so Esc returns without asking.
  same.t.keys().Type("v");
  same.Press({kEsc});
  EXPECT_TRUE(same.RunSchedule()) << "the same code again is no change";

  Schedule asked(5, 5);
  asked.t.keys().Type("s");
  asked.Press({kEsc});
  EXPECT_FALSE(asked.RunSchedule());
  EXPECT_NE(asked.t.hp.console.Text().find("Throw away the changes?  (Y/N):"), std::string::npos);

  Schedule no(5, 5);
  no.t.keys().Type("s");
  no.Press({kEsc, kEnter});  // the answer starts as N
  EXPECT_FALSE(no.RunSchedule());
  EXPECT_EQ(no.Cursor(), std::make_pair(5, 6)) << "back at the same day";
  EXPECT_EQ(no.Cell(5, 5), 'S');

  Schedule yes(5, 5);
  yes.t.keys().Type("s");
  yes.Press({kEsc, Key::Char('y'), kEnter});
  EXPECT_TRUE(yes.RunSchedule());
  EXPECT_EQ(yes.Code(1, 5, 5), ' ');
}

TEST(EmployeeYearSchedule, ANoteWritesTheRecordAtOnceSoEscKeepsCodeAndNote) {
  Schedule s(5, 5);
  s.t.keys().Type("s");
  // Typing s moved the cursor to May 6, so Left returns to May 5 before F3. This F10 saves the
  // note and leads back to the schedule, where Right and v make a second change on May 6.
  s.Press({kLeft, kF3});
  s.t.keys().Type("Dentist at ten");
  s.Press({kF10, kRight});
  s.t.keys().Type("v");
  s.Press({kEsc, Key::Char('y'), kEnter});
  EXPECT_TRUE(s.RunSchedule());
  // Saving the note also wrote the S that was still unsaved, so the later Esc can drop only the V
  // typed after it.
  EXPECT_EQ(s.Code(1, 5, 5), 'S' | 0x80);
  EXPECT_EQ(s.NoteText(1, 5, 5), "Dentist at ten");
  EXPECT_EQ(s.Code(1, 5, 6), ' ') << "the edit after the note is thrown away";
}

TEST(EmployeeYearSchedule, F3ShowsTheNoteEditorForThisEmployeeAndDay) {
  Schedule s(5, 5);
  s.Press({kF3});
  EXPECT_FALSE(s.RunSchedule(2));
  EXPECT_EQ(s.Row(9).substr(19, 14), "Baker Bo      ");
  EXPECT_EQ(s.Row(10).substr(18, 25), " Thursday, May 5, 1994   ");
}

TEST(EmployeeYearSchedule, F2CountsTheRecordAsEdited) {
  Schedule s(5, 5);
  // One V is in the file and two are only typed. The total of 3 shows that the statistics use the
  // edited record; the stored one alone would give 1.
  s.SetCode(1, 1, 3, 'V');
  s.t.keys().Type("vv");
  s.Press({kF2});
  EXPECT_FALSE(s.RunSchedule());
  // Four Day Types: the window from row 9, column 23; Vacation on row 16.
  EXPECT_EQ(s.Row(10).substr(25, 20), "1994 statistics for:");
  EXPECT_EQ(s.Row(11).substr(25, 15), "Abel Ann       ");
  EXPECT_EQ(s.Row(16).substr(24, 8), "Vacation");
  EXPECT_EQ(TrimLeft(s.Row(16).substr(39, 3)), "2") << "YTD: January 3 and today, May 5";
  EXPECT_EQ(TrimLeft(s.Row(16).substr(47, 3)), "1") << "Remain: May 6";
  EXPECT_EQ(TrimLeft(s.Row(16).substr(55, 3)), "3");
}

TEST(EmployeeYearSchedule, F4MarksTheNotedDaysOfEveryMonth) {
  Schedule s(5, 5);
  s.AddNote(1, 2, 14, "a");
  s.AddNote(1, 11, 30, "b");
  s.SetCode(1, 11, 29, 'V');
  s.Press({kF4});
  EXPECT_FALSE(s.RunSchedule());
  // February 14 is at column 2 * 14 + 12 = 40, 26 places after day 1's column 14. November 30 is
  // 58 places after it, and the V on November 29 is not shown in this view.
  EXPECT_EQ(s.Row(7).substr(13), std::string(26, ' ') + "\x01" + std::string(40, ' '));
  EXPECT_EQ(s.Row(16).substr(13), std::string(58, ' ') + "\x01" + std::string(8, ' '));
  EXPECT_EQ(s.Row(22).substr(14, 51), "\x01 = Notes... press any key to return to the Editor.");
  EXPECT_EQ(s.Attr(22, 15), s.prog.ui.attrMessage);
  EXPECT_FALSE(s.t.hp.console.cursor.visible);

  Schedule none(5, 5);
  none.SetCode(1, 5, 7, 'V');
  // In the editor Enter would move to June 1, so a cursor still on May 5 shows that the closing
  // key was used up by the view.
  none.Press({kF4, kEnter});
  EXPECT_FALSE(none.RunSchedule());
  EXPECT_EQ(none.Cell(5, 7), 'V') << "the grid comes back";
  EXPECT_EQ(none.Cursor(), std::make_pair(5, 5)) << "the key only closes the view";
  Schedule empty(5, 5);
  empty.Press({kF4});
  EXPECT_FALSE(empty.RunSchedule());
  EXPECT_EQ(empty.Row(22).substr(14, 51), "No notes!    Press any key to return to the Editor.");
}

TEST(EmployeeYearSchedule, F6ListsTheKeys) {
  Schedule s(5, 5);
  s.Press({kF6});
  EXPECT_FALSE(s.RunSchedule());
  const std::vector<std::pair<int, std::string>> lines = {
      {19, "Esc= Cancel"},
      {20, " F1= Help       F2= Statistics               Home key= First day of month."},
      {21, " F3= Notes      F4= Note dates                End key= Last day of month."},
      {22, "F10= Save."},
      {23, "Use keyboard arrow keys to move to dates."},
      {24, "The Tab keys move the date one week."},
  };
  for (const auto& [row, text] : lines) EXPECT_EQ(s.Row(row).substr(3, text.size()), text);
  // Rows 18 and 25 carry the lower header and the key line in the normal screen; the message
  // colour there shows that the list of keys covers both.
  EXPECT_EQ(s.Attr(18, 2), s.prog.ui.attrMessage);
  EXPECT_EQ(s.Attr(25, 79), s.prog.ui.attrMessage);
}
