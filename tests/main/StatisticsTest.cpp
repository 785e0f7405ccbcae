/*
 * Checks the counting of day codes and the two statistics windows built on it, one for a whole
 * department and one for a single employee. The window tests fill employee records in memory with
 * codes and vacation sums, then queue one key before calling the screen, since the window returns
 * only after a key. They then read the console by row and column, both counted from 1, so a
 * shifted title fails just as a wrong count does. Vacation sums are held in tenths: 125 is shown
 * as 12.5.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NoteFiles.h"
#include "main/Statistics.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"

namespace {

// A code with the note flag set, to show that a note on a day does not keep its code from being
// counted.
DayCode Flagged(char code) {
  return DayCode::Of(code).WithNote(true);
}

void SetCode(YearCodes& codes, int month, int day, DayCode code) {
  codes.Day(month, day) = code;
}
// Sets a plain code without a note; a day with a note goes through the DayCode overload and
// Flagged.
void SetCode(YearCodes& codes, int month, int day, char code) {
  codes.Day(month, day) = DayCode::Of(code);
}

// The names are brought to fixed widths of 20 and 10, padded with blanks or cut. displayName is
// made from the record last, so a name changed afterwards in the record would not reach it.
YearEntry Employee(int recordNumber, const std::string& last, const std::string& first) {
  YearEntry e;
  e.recordNumber = recordNumber;
  e.record = NewEmployeeRecord();
  e.record.lastName = last;
  e.record.lastName.resize(20, ' ');
  e.record.firstName = first;
  e.record.firstName.resize(10, ' ');
  e.displayName = DisplayName(e.record);
  return e;
}

// The department of the statistics screens: the initial Day Types V, 2, 3
// and S, a working year of 1994, the window stack ready.
struct StatisticsScreen {
  // Must stay declared before t, which is constructed from its disk.
  TempWorkDir work;
  TestProgram t{work.disk};
  StatisticsScreen() {
    LoadManagerSettings(t.prog.fs, t.prog.dept.settings, "RTV1DIR\\");
    t.prog.dept.deptName = "Sales";
    t.prog.dept.currentYearText = "1994";
    ResetWindowStack(t.prog.ui);
    // Dots on all 25 rows make the window's edges testable: a cell that still holds a dot was not
    // covered.
    for (int r = 1; r <= 25; ++r) PrintAt(t.prog.ui, std::string(80, '.'), 0, r, 1, 0x1E);
  }
  void SetDate(int year, int month, int day) { t.hp.clock.Set(year, month, day); }
  // What the screen showed while the window waited for its key.
  std::string Shown(int row, int col, size_t length) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), length);
  }
  // The text that ends in column lastCol, from the blank before it.
  std::string NumberEndingAt(int row, int lastCol) const {
    const std::string r = t.hp.console.Row(row).substr(0, static_cast<size_t>(lastCol));
    const size_t blank = r.find_last_of(' ');
    // Without a blank, npos + 1 wraps to 0 and the whole start of the row is returned; a blank in
    // lastCol itself gives an empty string.
    return r.substr(blank + 1);
  }
};

}  // namespace

// Today belongs to the past: February 28 and March 1 make the 2 in ytdCount, March 2 and June 1
// the 2 in remainCount, together 4 in totalCount. X matches no row, and S stands in row 3 while
// dayTypeCount is 2, so neither is counted.
TEST(CountDayTypes, SplitsTheYearAtTodayAndCountsOnlyDayTypes) {
  ManagerSettings s;
  s.dayTypeCount = 2;
  DayTypeRow(s, 1).code = "V";
  DayTypeRow(s, 2).code = "2";
  DayTypeRow(s, 3).code = "S";  // beyond dayTypeCount
  YearCodes codes;
  SetCode(codes, 2, 28, 'V');          // index 59
  SetCode(codes, 3, 1, 'V');           // index 63, today
  SetCode(codes, 3, 2, 'V');           // index 64
  SetCode(codes, 6, 1, Flagged('V'));  // with a note
  SetCode(codes, 1, 5, '2');
  SetCode(codes, 1, 6, 'X');  // no Day Type
  SetCode(codes, 1, 7, 'S');
  // A note on a day without a code: the flag alone must not count as a Day Type.
  SetCode(codes, 1, 8, Flagged('\0'));
  const YearCodes before = codes;

  DayTypeCounts c;
  CountDayTypes(s, codes, "03-01-1995", c);
  EXPECT_EQ(codes, before);
  EXPECT_EQ(c.ytdCount[1], 2);
  EXPECT_EQ(c.remainCount[1], 2);
  EXPECT_EQ(c.totalCount[1], 4);
  EXPECT_EQ(c.ytdCount[2], 1);
  EXPECT_EQ(c.remainCount[2], 0);
  EXPECT_EQ(c.totalCount[2], 1);
  EXPECT_EQ(c.totalCount[3], 0);

  // The counters add up over employees; the caller zeroes them.
  CountDayTypes(s, codes, "03-01-1995", c);
  EXPECT_EQ(c.ytdCount[1], 4);
  EXPECT_EQ(c.totalCount[1], 8);
  EXPECT_EQ(c.totalCount[2], 2);
}

// Both employees are added together. With March 1 as today, V on February 28 and March 1 is year
// to date and V on March 2 remains, hence 2, 1 and 3. Earned vacation is 25 + 100 = 125, shown as
// 12.5, and deferred 5 + 0 as 0.5.
TEST(DepartmentStatistics, OneColumnWindowWithTotalsAndVacation) {
  StatisticsScreen s;
  s.SetDate(1994, 3, 1);
  std::vector<YearEntry> employees = {Employee(1, "Adams", "Ann"), Employee(2, "Brown", "Bob")};
  employees[0].record.earnedVacation = 25;
  employees[1].record.earnedVacation = 100;
  employees[0].record.deferredDays = 5;
  SetCode(employees[0].record.dayCodes, 2, 28, 'V');
  SetCode(employees[0].record.dayCodes, 3, 2, Flagged('V'));
  SetCode(employees[1].record.dayCodes, 3, 1, 'V');
  SetCode(employees[1].record.dayCodes, 7, 4, 'S');
  const auto before = s.t.prog.ui.pages;
  s.t.keys().Type("x");

  ShowDepartmentStatistics(s.t.prog, employees);

  // Four Day Types: columns 23 to 61 from row 9.
  EXPECT_EQ(static_cast<uint8_t>(s.Shown(9, 23, 1)[0]), 218);
  // The cast is needed where char is signed: 217 would otherwise compare as -39.
  EXPECT_EQ(static_cast<uint8_t>(s.Shown(25, 61, 1)[0]), 217);
  // The dots just above the window, over its full width of 61 - 23 + 1 = 39 columns, are
  // untouched.
  EXPECT_EQ(s.Shown(8, 23, 39), std::string(39, '.'));
  EXPECT_EQ(s.Shown(10, 25, 17), "Sales 1994 Totals");
  // No progress text may be left on the screen by the time the window waits for its key.
  EXPECT_EQ(s.t.hp.console.Text().find("Collecting"), std::string::npos);
  EXPECT_EQ(s.Shown(12, 25, 35), "                    Remain   Total ");
  EXPECT_EQ(s.Shown(13, 25, 35), "Day Name       YTD    1994    days ");
  EXPECT_EQ(s.Shown(14, 25, 35), "--------       ---  ------   ----- ");
  // Entries on rows 15 to 18 in table order: V, 2, 3, S.
  EXPECT_EQ(s.Shown(15, 25, 34), "Vacation         2       1       3");
  EXPECT_EQ(s.Shown(16, 25, 34), "Second Shift     0       0       0");
  EXPECT_EQ(s.Shown(18, 25, 34), "School           0       1       1");
  EXPECT_EQ(s.Shown(20, 25, 28), "Earned vacation 1994:   12.5");
  EXPECT_EQ(s.Shown(21, 28, 25), "Deferred vacation:    0.5");
  EXPECT_EQ(s.Shown(24, 25, 26), "Press any key to return...");
  EXPECT_EQ(s.t.hp.console.AttrAt(15, 40), s.t.prog.ui.attrWindow1);

  // The pages are back as they were before the call, while the console read above still holds the
  // picture from the wait.
  EXPECT_EQ(s.t.prog.ui.pages, before);
  EXPECT_EQ(s.t.prog.ui.windowDepth, 0);
  EXPECT_TRUE(s.t.prog.ui.cursor.visible);
}

// Past and remaining days can be told apart only when today lies in the working year. Otherwise
// both columns read N/A, while the total still counts the two V days.
TEST(DepartmentStatistics, AnotherYearShowsNotAvailableButTotals) {
  StatisticsScreen s;
  s.t.prog.dept.currentYearText = "1995";  // the clock says 1994
  std::vector<YearEntry> employees = {Employee(1, "Adams", "Ann")};
  SetCode(employees[0].record.dayCodes, 1, 3, 'V');
  SetCode(employees[0].record.dayCodes, 1, 4, 'V');
  s.t.keys().Type("x");
  ShowDepartmentStatistics(s.t.prog, employees);
  for (int row = 15; row <= 18; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(s.Shown(row, 38, 5), "  N/A");
    EXPECT_EQ(s.Shown(row, 46, 5), "  N/A");
  }
  // The table row starts in column 25 and is 34 wide, so its last number ends in column 58.
  EXPECT_EQ(s.NumberEndingAt(15, 58), "2");
  EXPECT_EQ(s.Shown(13, 25, 35), "Day Name       YTD    1995    days ");
}

TEST(DepartmentStatistics, FourteenDayTypesFillTheScreenInTwoColumns) {
  StatisticsScreen s;
  s.t.prog.dept.currentYearText = "1995";
  const std::string codes = "ABCDEFGHIJ";
  for (int r = 5; r <= 14; ++r) {
    // The row is a handle into the settings, not a copy: what is assigned to it here turns up in
    // the window.
    auto row = DayTypeRow(s.t.prog.dept.settings, r);
    row.code = std::string(1, codes[static_cast<size_t>(r - 5)]);
    row.name = "Type " + row.code;
  }
  s.t.prog.dept.settings.dayTypeCount = 14;
  std::vector<YearEntry> employees = {Employee(1, "Adams", "Ann")};
  SetCode(employees[0].record.dayCodes, 1, 3, 'I');
  SetCode(employees[0].record.dayCodes, 1, 4, 'J');
  SetCode(employees[0].record.dayCodes, 1, 5, 'J');
  s.t.keys().Type("x");
  ShowDepartmentStatistics(s.t.prog, employees);

  EXPECT_EQ(static_cast<uint8_t>(s.Shown(1, 1, 1)[0]), 218);
  EXPECT_EQ(static_cast<uint8_t>(s.Shown(25, 80, 1)[0]), 217);
  EXPECT_EQ(s.Shown(2, 25, 17), "Sales 1995 Totals");
  EXPECT_EQ(s.Shown(5, 3, 35), "Day Name       YTD    1995    days ");
  EXPECT_EQ(s.Shown(5, 45, 35), "Day Name       YTD    1995    days ");
  EXPECT_EQ(s.Shown(7, 3, 8), "Vacation");
  EXPECT_EQ(s.Shown(18, 3, 6), "Type H");  // entry 12, the last of the left half
  EXPECT_EQ(s.Shown(7, 45, 34), "Type I         N/A     N/A       1");
  EXPECT_EQ(s.Shown(8, 45, 34), "Type J         N/A     N/A       2");
  // The right half has only two entries; the row after them stays blank inside the window.
  EXPECT_EQ(s.Shown(9, 45, 34), std::string(34, ' '));
  EXPECT_EQ(s.Shown(24, 3, 26), "Press any key to return...");
}

// The option changes the decimal sign from point to comma. The deferred sum of -3 also checks that
// the minus survives when the whole part is 0: -0.3, not 0.3.
TEST(DepartmentStatistics, VacationSumsFollowTheCurrencyOption) {
  for (int alt : {0, 1}) {
    SCOPED_TRACE(alt);
    StatisticsScreen s;
    s.t.prog.options.optAltCurrency = alt;
    std::vector<YearEntry> employees = {Employee(1, "Adams", "Ann"), Employee(2, "Brown", "Bob")};
    employees[0].record.earnedVacation = 25;
    employees[1].record.earnedVacation = 100;
    employees[1].record.deferredDays = -3;
    s.t.keys().Type("x");
    ShowDepartmentStatistics(s.t.prog, employees);
    EXPECT_EQ(s.NumberEndingAt(20, 52), alt ? "12,5" : "12.5");
    EXPECT_EQ(s.NumberEndingAt(21, 52), alt ? "-0,3" : "-0.3");
  }
}

// The name takes a second title row, so what follows stands one row below its place in the
// department window: earned vacation on row 21 instead of 20. The names fill their fields of 20
// and 10 exactly, giving 31 characters with the blank between.
TEST(EmployeeStatistics, NamesTheEmployeeAndStandsOneRowLower) {
  StatisticsScreen s;
  YearEntry e = Employee(4, "Bartholomew-Higginso", "Christophe");
  e.record.earnedVacation = 150;
  e.record.deferredDays = 20;
  SetCode(e.record.dayCodes, 12, 24, '3');
  SetCode(e.record.dayCodes, 12, 20, Flagged('3'));
  s.t.keys().Type("x");
  ShowEmployeeStatistics(s.t.prog, e);

  EXPECT_EQ(s.Shown(10, 26, 20), "1994 statistics for:");
  EXPECT_EQ(s.Shown(11, 26, 31), "Bartholomew-Higginso Christophe");
  EXPECT_EQ(s.t.hp.console.Row(10).find("Totals"), std::string::npos);
  EXPECT_EQ(s.Shown(15, 25, 8), "--------");
  // Today is December 21: the 20th is done, the 24th is still to come.
  EXPECT_EQ(s.Shown(18, 25, 34), "Third Shift      1       1       2");
  EXPECT_EQ(s.Shown(21, 25, 28), "Earned vacation 1994:   15.0");
  EXPECT_EQ(s.Shown(22, 28, 25), "Deferred vacation:    2.0");
}
