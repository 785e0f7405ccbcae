/*
 * Runs the day view with scripted keys and compares the characters and colours it leaves on a
 * headless console with hand-worked values; the bar arithmetic is also tested alone. A test sets
 * Day Types or blank-day hours, calls Save, adds employees, queues keys ending with one that
 * closes the view, then calls Run and reads the screen. Save comes before Run because it brings
 * the legend row count, which fixes the last grid row, up to date. A fixture used for several
 * cases keeps its department between them, while Run fetches the employees afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/NoteFiles.h"
#include "main/DayView.h"
#include "state/Leaving.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"

namespace fs = std::filesystem;

namespace {

// One chart cell is half an hour. kLead marks a cell worked in its second quarter hour alone, kEnd
// one worked in its first alone, and kBar a full cell. The codes exceed 127, hence the casts to
// char.
constexpr char kLead = static_cast<char>(213);
constexpr char kEnd = static_cast<char>(184);
constexpr char kBar = static_cast<char>(205);

std::string Bars(int n) {
  return std::string(static_cast<size_t>(n), kBar);
}

// Month and day count from 1, as on the calendar.
struct CodeOnDay {
  int month, day;
  char code;
};

// A department of 1994 built through the data layer: its Day Types are
// saved to the settings file and its employees added to the year file.
struct DepartmentFixture {
  // The order of these members matters: the program is built on the disk of the working directory,
  // and p refers into t, so work must be constructed first and destroyed last.
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& p = t.prog;
  RecordFile noteIndex;

  // The department directory and year are set first, since the settings load and the note index
  // below take them as arguments.
  DepartmentFixture() {
    fs::create_directory(work.path() / "RTV1DIR");
    p.dept.deptDir = "RTV1DIR\\";
    p.dept.deptName = "Sales";
    p.dept.currentYearText = "1994";
    BuildMonthTables(p.calendar.months, "1994");
    BuildTodayText(p);
    LoadManagerSettings(p.fs, p.dept.settings, p.dept.deptDir);
    // Keep only the initial "V" Vacation, a Day Type without times.
    for (int r = 2; r <= 4; ++r) DayTypeRow(p.dept.settings, r).code.clear();
    OpenTestYear(p);
    noteIndex = OpenNoteIndexFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
  }

  // Fills the first row with an empty code, which is row 2 after the constructor. The row's fields
  // refer into the settings table, so assigning to them changes the table in memory. With no free
  // row the call does nothing.
  void DayType(const std::string& code, const std::string& name, const std::string& s1,
               const std::string& e1, const std::string& s2 = "00:00",
               const std::string& e2 = "00:00") {
    for (int r = 1; r <= kDayTypeRows; ++r) {
      auto row = DayTypeRow(p.dept.settings, r);
      if (!row.code.empty()) continue;
      row.code = code;
      row.name = name;
      row.start1 = s1;
      row.stop1 = e1;
      row.start2 = s2;
      row.stop2 = e2;
      return;
    }
  }
  // Sets the first work period of a blank day; the second keeps what the settings load gave it.
  void BlankDayHours(const std::string& s1, const std::string& e1) {
    SettingsEntry(p.dept.settings, kBlankDayStart1) = s1;
    SettingsEntry(p.dept.settings, kBlankDayStart1 + 1) = e1;
  }
  void Save() { SaveManagerSettings(p.fs, p.dept.settings, p.dept.deptDir); }

  // The pay rate is in hundredths per hour. A failed ASSERT_TRUE leaves this helper but not the
  // test that called it, so later checks still run and may fail as well.
  void Add(const std::string& last, const std::string& first, const std::string& job,
           int32_t payRate, const std::vector<CodeOnDay>& codes) {
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = last;
    r.firstName = first;
    r.jobCode = job;
    r.payRate = payRate;
    for (const CodeOnDay& c : codes) r.dayCodes.Day(c.month, c.day) = DayCode::Of(c.code);
    ASSERT_TRUE(AddTestRecord(p, noteIndex, r).has_value());
  }

  // Opens the view as the editor does: L = 23 - legendRows, lowered to
  // N + 4; V = L - 4. Keys must end the view.
  void Run(int& month, int& day, int first = 1) {
    // month and day are passed by reference, so after the call they hold the day on which the view
    // was left.
    const std::vector<YearEntry> employees = p.dept.year->Employees();
    const int n = static_cast<int>(employees.size());
    // Employees start on row 5, so n of them end on row n + 4. Two employees with one legend row
    // give min(22, 6) = 6, and the view is told of 2 grid rows.
    const int last = std::min(23 - p.dept.settings.legendRows, n + 4);
    DayView(p, employees, month, day, first, last - 4, last);
  }
  // Takes the day by value, for tests that don't need to know where the view ended.
  void RunOn(int month, int day, int first = 1) { Run(month, day, first); }

  // Rows and columns count from 1 as on the screen, hence col - 1 for the string index.
  std::string Shown(int row, int col, size_t length) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), length);
  }
  uint8_t AttrShown(int row, int col) const { return t.hp.console.AttrAt(row, col); }
  // Last names in the rows 5 onwards, as far as they go.
  std::vector<std::string> Names(int rows) const {
    std::vector<std::string> names;
    for (int r = 5; r < 5 + rows; ++r) {
      // The name starts in column 2 and is cut at its first space, so test names must be single
      // words. An empty row gives an empty string.
      const std::string s = Shown(r, 2, 18);
      names.push_back(s.substr(0, s.find(' ')));
    }
    return names;
  }
};

}  // namespace

// Column 26 is midnight and each column adds 30 minutes. 08:15 is minute 495, and 495 / 30 rounds
// down to 16, so the bar starts in column 42. Its half-used first cell becomes kLead, 08:30 to
// 16:30 fills 16 cells, and the last quarter hour becomes kEnd.
TEST(BarOfPeriod, QuarterHourMarkers) {
  struct Case {
    Period period;
    int column;
    std::string text;
  };
  const Case cases[] = {
      {{495, 1005}, 42, kLead + Bars(16) + kEnd},  // 08:15 to 16:45
      {{510, 750}, 43, Bars(8)},                   // 08:30 to 12:30
      {{1320, 1440}, 70, Bars(4)},                 // 22:00 to 24:00
      {{0, 360}, 26, Bars(12)},                    // 00:00 to 06:00
      {{525, 540}, 43, std::string(1, kLead)},     // 08:45 to 09:00
      {{480, 495}, 42, Bars(0) + kEnd},            // 08:00 to 08:15
      {{480, 480}, 0, ""},                         // nothing worked, nothing drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.period.from) + "-" + std::to_string(c.period.to));
    const PeriodBar bar = BarOfPeriod(c.period);
    EXPECT_EQ(bar.text, c.text);
    // An empty bar has no meaningful column, so the 0 in the last case is not compared.
    if (!c.text.empty()) {
      EXPECT_EQ(bar.column, c.column);
    }
  }
}

TEST(DayView, BarsHoursAndTotalsOfADay) {
  for (int alt : {0, 1}) {
    SCOPED_TRACE(alt);
    DepartmentFixture d;
    // The alternative settings change the decimal point of the wages to a comma and put the day
    // before the month in the title.
    d.p.options.optAltCurrency = alt;
    d.p.options.optAltDate = alt;
    d.DayType("D", "Day", "08:15", "16:45");
    d.DayType("H", "Half", "08:30", "12:30");
    d.Save();
    d.Add("Adams", "Ann", "J1", 1250, {{1, 3, 'D'}});
    d.Add("Brown", "Bob", "", 1000, {{1, 3, 'H'}});
    // Keys are queued beforehand because Run does not return until the view has read one that ends
    // it.
    d.t.keys().Press(Key::Char(kCharEsc));
    int month = 1, day = 3;
    d.Run(month, day);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 3);

    const std::string title =
        alt ? "Sales -- Monday, 3 January, 1994" : "Sales -- Monday, January 3, 1994";
    // The title is centred by starting half its length left of column 40. Both forms have 32
    // characters, so they start in column 24.
    EXPECT_EQ(d.Shown(2, 40 - 16, title.size()), title);
    EXPECT_EQ(d.AttrShown(2, 24), d.p.ui.attrHeading);
    // Each hour takes two columns and is labelled by its number, so "9" stands over 08:00 to
    // 09:00, columns 42 and 43.
    const std::string header = " 1 2 3 4 5 6 7 8 9101112131415161718192021222324";
    EXPECT_EQ(d.Shown(4, 26, header.size()), header);
    EXPECT_EQ(d.Shown(7, 26, header.size()), header);  // row L + 1
    EXPECT_EQ(d.Shown(4, 21, 5), "(J/T)");
    EXPECT_EQ(d.Shown(4, 75, 5), "HH:MM");

    EXPECT_EQ(d.Shown(5, 1, 25), " Adams Ann ---------(J1 )");
    // The blanks on either side prove that the bar is no longer than expected: columns 42 to 59
    // are drawn, 41 and 60 are not.
    EXPECT_EQ(d.Shown(5, 41, 20), " " + std::string(1, kLead) + Bars(16) + kEnd + " ");
    EXPECT_EQ(d.Shown(5, 74, 7), "  8:30 ");
    EXPECT_EQ(d.Shown(6, 1, 25), " Brown Bob ---------(   )");
    EXPECT_EQ(d.Shown(6, 42, 10), " " + Bars(8) + " ");
    EXPECT_EQ(d.Shown(6, 74, 7), "  4:00 ");
    // The day's own bars keep the band colours: every second hour shaded.
    EXPECT_EQ(d.AttrShown(5, 42), d.p.ui.attrDayType);
    // Column 44 is 09:00, the tenth hour: (44 - 26) / 2 = 9, and odd results are shaded. Column 47
    // gives 10 and is not.
    EXPECT_EQ(d.AttrShown(5, 44), d.p.ui.attrWeekend);
    EXPECT_EQ(d.AttrShown(5, 47), d.p.ui.attrDayType);
    EXPECT_EQ(d.AttrShown(4, 28), d.p.ui.attrWeekend);
    EXPECT_EQ(d.AttrShown(5, 75), d.p.ui.attrNormal);

    // 10625 + 4000 hundredths.
    EXPECT_EQ(d.Shown(22, 1, 19), " Sales Hours 12:30 ");
    // 8.5 hours at 1250 make 10625 and 4 hours at 1000 make 4000, together 14625, shown as 146.25.
    const std::string wages = alt ? " Sales Wages 146,25 " : " Sales Wages 146.25 ";
    // Starting at 81 minus the length puts the last character in column 80, the right edge.
    EXPECT_EQ(d.Shown(22, 81 - static_cast<int>(wages.size()), wages.size()), wages);
    EXPECT_EQ(d.AttrShown(22, 80), d.p.ui.attrCompleted);

    EXPECT_EQ(d.Shown(24, 2, 25), kLead + std::string(" and ") + kEnd + "=15 Minute markers");
    EXPECT_EQ(d.Shown(24, 27, 26), std::string(26, ' '));  // nothing carried over
    EXPECT_EQ(d.Shown(24, 54, 26), "Cntrl+right arrow=Next day");
    EXPECT_EQ(d.Shown(25, 2, 20), "Esc=Editor  F6=Sort ");
  }
}

TEST(DayView, NightShiftRunsIntoTheNextDay) {
  DepartmentFixture d;
  d.DayType("N", "Night", "22:00", "06:00");
  d.Save();
  // Vacation has no times, so on the 4th Adams shows nothing but the hours carried over from the
  // 3rd.
  d.Add("Adams", "Ann", "", 1000, {{1, 3, 'N'}, {1, 4, 'V'}});
  d.Add("Brown", "Bob", "", 1000, {{1, 3, 'N'}, {1, 4, 'N'}});

  d.t.keys().Press(Key::Char(kCharEsc));
  d.RunOn(1, 3);
  // 22:00 is column 26 + 44 = 70, and the bar stops at midnight in column 73. The six hours after
  // it belong to the next day.
  EXPECT_EQ(d.Shown(5, 69, 6), " " + Bars(4) + " ");
  EXPECT_EQ(d.Shown(5, 74, 7), "  2:00 ");
  EXPECT_EQ(d.Shown(24, 27, 26), std::string(26, ' '));

  d.t.keys().Ext(kScanCtrlRight);
  // F5 ends the view here, as Esc does in the other runs.
  d.t.keys().Ext(kScanF5);
  int month = 1, day = 3;
  d.Run(month, day);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 4);
  EXPECT_EQ(d.Shown(2, 24, 33), "Sales -- Tuesday, January 4, 1994");
  EXPECT_EQ(d.Shown(5, 26, 13), Bars(12) + " ");
  EXPECT_EQ(d.Shown(5, 74, 7), "  6:00 ");
  // Carried-over cells are drawn plain, the shaded hours stay shaded.
  EXPECT_EQ(d.AttrShown(5, 26), d.p.ui.attrNormal);
  EXPECT_EQ(d.AttrShown(5, 28), d.p.ui.attrWeekend);
  EXPECT_EQ(d.AttrShown(5, 34), d.p.ui.attrNormal);
  // Column 38 is 06:00, the first cell after the carried-over bar, so it has its band colour
  // again.
  EXPECT_EQ(d.AttrShown(5, 38), d.p.ui.attrDayType);
  // Brown works his own night shift on top of the carried-over one.
  EXPECT_EQ(d.Shown(6, 26, 12), Bars(12));
  EXPECT_EQ(d.Shown(6, 70, 4), Bars(4));
  EXPECT_EQ(d.AttrShown(6, 70), d.p.ui.attrDayType);
  EXPECT_EQ(d.AttrShown(6, 26), d.p.ui.attrNormal);
  EXPECT_EQ(d.Shown(6, 74, 7), "  8:00 ");
  // Adams has 6:00 carried over; Brown has 6:00 carried over and 2:00 of his own.
  EXPECT_EQ(d.Shown(22, 1, 19), " Sales Hours 14:00 ");

  // The sample bar is three pairs of cells because shaded and plain hours alternate in it, as they
  // do in the grid.
  EXPECT_EQ(d.Shown(24, 28, 25), Bars(2) + Bars(2) + Bars(2) + kEnd + "=From previous day");
  EXPECT_EQ(d.AttrShown(24, 28), d.p.ui.attrWeekend);
  EXPECT_EQ(d.AttrShown(24, 30), d.p.ui.attrNormal);
  EXPECT_EQ(d.AttrShown(24, 32), d.p.ui.attrWeekend);
  EXPECT_EQ(d.AttrShown(24, 34), d.p.ui.attrNormal);
}

TEST(DayView, HoursAboveADayStandOut) {
  DepartmentFixture d;
  d.DayType("N", "Night", "22:00", "06:00");
  d.DayType("L", "Long", "05:00", "24:00");
  d.DayType("D", "Day", "08:00", "16:00");
  d.Save();
  d.Add("Adams", "Ann", "", 1000, {{1, 3, 'N'}, {1, 4, 'L'}});
  d.Add("Brown", "Bob", "", 1000, {{1, 4, 'D'}});
  d.t.keys().Press(Key::Char(kCharEsc));
  d.RunOn(1, 4);
  // The night carries 6 hours into the 4th and the long day adds 19. The hour from 05:00 to 06:00
  // lies in both and counts twice, which is how a day exceeds 24 hours.
  EXPECT_EQ(d.Shown(5, 74, 7), " 25:00 ");
  EXPECT_EQ(d.AttrShown(5, 75), d.p.ui.attrError);
  EXPECT_EQ(d.Shown(6, 74, 7), "  8:00 ");
  EXPECT_EQ(d.AttrShown(6, 75), d.p.ui.attrNormal);
}

// A blank day works the blank-day hours, and so does a code that is no Day
// Type; a Special Event day with its work-start flag "N" does not.
TEST(DayView, BlankDaysFollowTheWorkWeekAndTheHolidayList) {
  DepartmentFixture d;
  d.BlankDayHours("09:00", "17:00");
  SettingsEntry(d.p.dept.settings, kWorkStartSpecialEvent) = "N";
  // The work-start flags run from Sunday, so + 6 is Saturday, and 8 January 1994 is one.
  SettingsEntry(d.p.dept.settings, kWorkStartSunday + 6) = "N";
  d.Save();
  d.p.dept.holidays.holidayDates[1] = "01-11-1994";
  SaveHolidays(d.p.fs, d.p.dept.holidays, d.p.dept.deptDir, d.p.dept.currentYearText, 0);
  d.Add("Adams", "Ann", "", 1000, {{1, 4, 'X'}});
  struct Case {
    int day;
    const char* hours;
  };
  // The 4th has the unknown code X, the 5th is a plain blank weekday, the 8th is the Saturday
  // switched off above, and the 11th is the listed holiday.
  const Case cases[] = {{4, "  8:00 "}, {5, "  8:00 "}, {8, "  0:00 "}, {11, "  0:00 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    d.t.keys().Press(Key::Char(kCharEsc));
    d.RunOn(1, c.day);
    EXPECT_EQ(d.Shown(5, 74, 7), c.hours);
  }
}

TEST(DayView, SortsByStartAndStopUntilTheDayChanges) {
  DepartmentFixture d;
  d.DayType("D", "Day", "08:00", "16:00");
  d.DayType("N", "Night", "22:00", "06:00");
  d.DayType("T", "Two", "08:00", "12:00", "13:00", "17:00");
  d.DayType("E", "Early", "06:00", "14:00");
  d.Save();
  // Cole is added first, out of alphabetical order, so that the third case can tell the original
  // order from one sorted by name.
  d.Add("Cole", "", "", 1000, {});
  d.Add("Adams", "", "", 1000, {{6, 1, 'D'}, {6, 2, 'D'}});
  d.Add("Brown", "", "", 1000, {{6, 1, 'N'}});
  d.Add("Dunn", "", "", 1000, {{6, 1, 'T'}});
  d.Add("Evans", "", "", 1000, {{6, 1, 'E'}});
  struct Case {
    std::vector<Key> keys;
    std::vector<std::string> names;
  };
  // F7 puts the latest stop first, with Brown's night shift ahead of Dunn's 17:00. F6 puts the
  // earliest start first. Changing the day drops the sort and brings back the order of adding.
  const Case cases[] = {
      // Work past midnight first, no work last.
      {{Key::Ext(kScanF7)}, {"Brown", "Dunn", "Adams", "Evans", "Cole"}},
      // The exchange sort moves Dunn before Adams although both start at 8.
      {{Key::Ext(kScanF6)}, {"Evans", "Dunn", "Adams", "Brown", "Cole"}},
      {{Key::Ext(kScanF7), Key::Ext(kScanCtrlRight)}, {"Cole", "Adams", "Brown", "Dunn", "Evans"}},
  };
  for (const Case& c : cases) {
    for (const Key& k : c.keys) d.t.keys().Press(k);
    d.t.keys().Press(Key::Char(kCharEsc));
    d.RunOn(6, 1);
    EXPECT_EQ(d.Names(5), c.names);
  }
  // The hours go with their employee.
  d.t.keys().Ext(kScanF7);
  d.t.keys().Press(Key::Char(kCharEsc));
  d.RunOn(6, 1);
  EXPECT_EQ(d.Shown(5, 74, 7), "  2:00 ");
  EXPECT_EQ(d.Shown(5, 70, 4), Bars(4));
}

// One legend row and twenty employees put the editor's last grid row at 22;
// the view stops at row 20 so that the totals on row 22 stay clear.
TEST(DayView, PagesWithinTwentyRows) {
  DepartmentFixture d;
  d.DayType("D", "Day", "08:00", "16:00");
  d.Save();
  for (int i = 1; i <= 20; ++i) {
    const std::string name = std::string(i < 10 ? "Emp0" : "Emp") + std::to_string(i);
    d.Add(name, "", "", 1000, {{2, 1, 'D'}});
  }
  // Two Day Types, Vacation and Day, need (2 + 3) / 4 = 1 legend row. The paging cases below
  // depend on it.
  ASSERT_EQ(d.p.dept.settings.legendRows, 1);
  struct Case {
    std::vector<Key> keys;
    int first;  // the editor's top employee
    int shown;  // employee on row 5
    bool pgUp, pgDn;
  };
  // Rows 5 to 20 hold 16 employees, so the last full page of 20 starts at employee 5. PgDn from 1
  // therefore stops at 5, and a start at 7 is pulled back to 5.
  const Case cases[] = {
      {{}, 1, 1, false, true},
      {{Key::Ext(kScanPgDn)}, 1, 5, true, false},
      {{Key::Ext(kScanPgDn), Key::Ext(kScanPgUp)}, 1, 1, false, true},
      {{}, 3, 3, true, true},
      {{}, 7, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    for (const Key& k : c.keys) d.t.keys().Press(k);
    d.t.keys().Press(Key::Char(kCharEsc));
    d.RunOn(2, 1, c.first);
    const std::string first = std::string(c.shown < 10 ? "Emp0" : "Emp") + std::to_string(c.shown);
    EXPECT_EQ(d.Names(1)[0], first);
    const int last = c.shown + 15;
    EXPECT_EQ(d.Names(16)[15], std::string(last < 10 ? "Emp0" : "Emp") + std::to_string(last));
    EXPECT_EQ(d.Shown(4, 1, 15), c.pgUp ? " PgUp for more " : std::string(15, ' '));
    EXPECT_EQ(d.Shown(21, 1, 15), c.pgDn ? " PgDn for more " : std::string(15, ' '));
    EXPECT_EQ(d.Shown(21, 26, 2), " 1");
    // The total covers all 20 employees at 8 hours each, not just the 16 on the page.
    EXPECT_EQ(d.Shown(22, 1, 20), " Sales Hours 160:00 ");
    EXPECT_EQ(d.Shown(23, 1, 80), std::string(80, ' '));
  }
}

TEST(DayView, StepsThroughTheYearAndBeepsAtItsEnds) {
  DepartmentFixture d;
  d.Save();
  d.Add("Adams", "Ann", "", 1000, {});
  struct Case {
    int month, day;
    Key key;
    int toMonth, toDay;
    bool beep;
  };
  // A step beyond either end of the year leaves the day alone and beeps, as do keys the view does
  // not use. 1994 is no leap year, so 1 March steps back to 28 February.
  const Case cases[] = {
      {1, 1, Key::Ext(kScanCtrlLeft), 1, 1, true},
      {12, 31, Key::Ext(kScanCtrlRight), 12, 31, true},
      {3, 1, Key::Ext(kScanCtrlLeft), 2, 28, false},
      {1, 31, Key::Ext(kScanCtrlRight), 2, 1, false},
      {4, 30, Key::Ext(kScanCtrlRight), 5, 1, false},
      {7, 15, Key::Ext(kScanCtrlLeft), 7, 14, false},
      {7, 15, Key::Char('x'), 7, 15, true},
      {7, 15, Key::Ext(kScanHome), 7, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
    // The fixture is shared by the cases, so beeps of the one before must not be counted.
    d.t.hp.tone.beeps.clear();
    d.t.keys().Press(c.key);
    d.t.keys().Press(Key::Char(kCharEsc));
    int month = c.month, day = c.day;
    d.Run(month, day);
    EXPECT_EQ(month, c.toMonth);
    EXPECT_EQ(day, c.toDay);
    EXPECT_EQ(d.t.hp.tone.beeps.size(), c.beep ? 1u : 0u);
    // monthNames is indexed by the month number itself, counted from 1. The text is searched for
    // along the whole row because the title's start shifts with its length.
    const std::string dayText = ", " + d.p.calendar.monthNames[static_cast<size_t>(c.toMonth)] +
                                " " + std::to_string(c.toDay) + ", 1994";
    EXPECT_NE(d.Shown(2, 1, 80).find(dayText), std::string::npos);
  }
}

// A night shift on the last day of a month carries into the 1st of the next
// one, but the last day of the year before is not in this year's file.
TEST(DayView, NightShiftCrossesMonthsButNotTheYearStart) {
  DepartmentFixture d;
  d.DayType("N", "Night", "22:00", "06:00");
  d.Save();
  // The shift on 31 December is there to show that 1 January does not wrap round and take its
  // hours from the end of the same year.
  d.Add("Adams", "Ann", "", 1000, {{12, 31, 'N'}, {1, 31, 'N'}});
  const struct {
    int month, day;
    const char* hours;
  } cases[] = {{1, 1, "  0:00 "}, {2, 1, "  6:00 "}, {12, 31, "  2:00 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "-" + std::to_string(c.day));
    d.t.keys().Press(Key::Char(kCharEsc));
    d.RunOn(c.month, c.day);
    EXPECT_EQ(d.Shown(5, 74, 7), c.hours);
  }
}
