/*
 * Checks what the department statistics and the employee schedule send to a printer, with a
 * recording printer and a scripted control standing in for the device and the user. Full runs
 * compare the whole byte stream with a golden file, then look for the few strings the case is
 * about. Stopped runs give the script a poll number and the recording channel, so that it notes
 * how many bytes were out at each poll; the output must be that prefix plus one form feed. Changes
 * to settings, records or the clock come before the print call, which takes its facts from the
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "ReportFixture.h"
#include "data/ManagerSettings.h"
#include "report/StatisticsReports.h"
#include "support/GoldenBytes.h"

namespace {

// Fourteen more Day Types after the fixture's six, two of them with times.
void TwentyDayTypes(ManagerSettings& s) {
  for (int row = 7; row <= 20; ++row) {
    // The row is held by value, yet these assignments must land in s, so it has to act as a view
    // of the table's fields, not a copy. The letters skip S: row 7 gets F, row 19 gets R and row
    // 20 gets T.
    auto r = DayTypeRow(s, row);
    r.code = std::string(1, "FGHIJKLMNOPQRT"[row - 7]);
    r.name = "Type " + r.code;
    r.start1 = r.stop1 = r.start2 = r.stop2 = "00:00";
  }
  DayTypeRow(s, 7).start1 = "08:00";
  DayTypeRow(s, 7).stop1 = "12:00";
  s.dayTypeCount = 20;
}

bool Contains(const std::string& bytes, const std::string& text) {
  return bytes.find(text) != std::string::npos;
}

}  // namespace

TEST(DepartmentStatisticsReport, CountsAndVacationSums) {
  ReportFixture f;
  RecordingPrinter out;
  ScriptedControl script;
  PrintDepartmentStatistics(out.printer, f.Facts(), f.records, script.Control());
  EXPECT_TRUE(MatchesGoldenBytes(out.channel.bytes, "report/golden/dept-statistics.bytes"));
  EXPECT_EQ(script.statusShown, 1);
  // Vacation: Adams 15.0 + Baker 10.0 + Dunn 5.0 earned; 2.5 + 1.0 deferred.
  EXPECT_TRUE(Contains(out.channel.bytes, "Earned vacation 1994:30.0\r\n"));
  EXPECT_TRUE(Contains(out.channel.bytes, "   Deferred vacation:3.5\r\n\f"));
}

TEST(DepartmentStatisticsReport, AnotherYearShowsNotAvailableAndZeroVacation) {
  ReportFixture f;
  // With the clock outside the records' year, 1994, two of the three counts on a line print as
  // N/A.
  f.t.hp.clock.Set(1995, 3, 1);
  // This option turns the decimal point into a comma, hence 0,0 below.
  f.t.prog.options.optAltCurrency = 1;
  for (EmployeeRecord& r : f.records) r.earnedVacation = r.deferredDays = 0;
  RecordingPrinter out;
  ScriptedControl script;
  PrintDepartmentStatistics(out.printer, f.Facts(), f.records, script.Control());
  EXPECT_TRUE(MatchesGoldenBytes(out.channel.bytes, "report/golden/dept-statistics-other-year.bytes"));
  // Vacation: every Day Type line has N/A twice and its whole-year count.
  EXPECT_TRUE(Contains(out.channel.bytes, "Vacation         N/A           N/A           5\r\n"));
  EXPECT_TRUE(Contains(out.channel.bytes, "Earned vacation 1994:0,0\r\n"));
  EXPECT_TRUE(Contains(out.channel.bytes, "   Deferred vacation:0,0\r\n"));
}

TEST(DepartmentStatisticsReport, StopAfterADayTypeLineEndsWithAFormFeed) {
  ReportFixture f;
  RecordingPrinter out;
  ScriptedControl script(2);
  script.channel = &out.channel;
  PrintDepartmentStatistics(out.printer, f.Facts(), f.records, script.Control());
  // Ends the test here if the second poll never came, since bytesAtPoll[1] is read next.
  ASSERT_EQ(script.polls, 2);
  const std::string& b = out.channel.bytes;
  EXPECT_EQ(b, b.substr(0, script.bytesAtPoll[1]) + "\f");
  // The search is case-sensitive: it would find the two sum lines, but not a Day Type called
  // Vacation.
  EXPECT_FALSE(Contains(b, "vacation"));
  EXPECT_TRUE(Contains(b, "Second Shift"));  // the second Day Type in table order
}

TEST(EmployeeScheduleReport, MonthsLegendTimesAndCounts) {
  ReportFixture f;
  RecordingPrinter out;
  ScriptedControl script;
  PrintEmployeeSchedule(out.printer, f.Facts(), f.Employee("Adams"), script.Control());
  EXPECT_TRUE(MatchesGoldenBytes(out.channel.bytes, "report/golden/employee-schedule.bytes"));
  const std::string& b = out.channel.bytes;
  // December 21 carries a note: its code prints without the flag. Day d
  // stands in column 12 + 2d; the 24th and 25th are a weekend.
  EXPECT_TRUE(Contains(b, "\xFE \xFE D D D D . \xFE \xFE V V . . . \xFE \r\n"));
  EXPECT_TRUE(Contains(b, "Blank Day Type    09:00 17:00 00:00 00:00\r\n"));
  EXPECT_TRUE(Contains(b, "Earned Vacation for 1994= 15.0   \r\n"));
  EXPECT_TRUE(Contains(b, "Deferred days from previous year(s)= 2.5\r\n\f"));
  EXPECT_EQ(script.polls, 26);
}

TEST(EmployeeScheduleReport, TwentyDayTypesInAnotherYearWithoutVacation) {
  ReportFixture f;
  f.t.hp.clock.Set(1995, 1, 10);
  TwentyDayTypes(f.t.prog.dept.settings);
  // With all four times at 00:00 the schedule leaves out the Blank Day Type line.
  for (int t = 0; t < 4; ++t) SettingsEntry(f.t.prog.dept.settings, kBlankDayStart1 + t) = "00:00";
  RecordingPrinter out;
  ScriptedControl script;
  PrintEmployeeSchedule(out.printer, f.Facts(), f.Employee("Clark"), script.Control());
  EXPECT_TRUE(MatchesGoldenBytes(out.channel.bytes, "report/golden/employee-schedule-20-types.bytes"));
  const std::string& b = out.channel.bytes;
  // The statistics begin on a second page headed by the title.
  EXPECT_TRUE(Contains(b, "Weekend not assigned\r\n\f\r\n"));
  EXPECT_TRUE(Contains(
      b, "\f\r\n" + std::string(17, ' ') + "1994 Schedule for: Cy Clark as of 01-10-1995.\r\n"));
  EXPECT_TRUE(Contains(b, "V = Vacation      -- -- -- -- -- -- -- -- --"));
  EXPECT_TRUE(Contains(b, "F = Type F        08:00 12:00 00:00 00:00 --"));
  EXPECT_FALSE(Contains(b, "Blank Day Type"));
  EXPECT_TRUE(Contains(b, "Earned Vacation for 1994= None   \r\n"));
  EXPECT_TRUE(Contains(b, "Deferred days from previous year(s)= None\r\n\f"));
}

TEST(EmployeeScheduleReport, EveryStopEndsWithAFormFeedWhereItWasAsked) {
  // The polls: after the day-number heading, before and after each month's
  // line, and before the final form feed.
  for (int stopAt : {1, 2, 3, 24, 26}) {
    SCOPED_TRACE(stopAt);
    ReportFixture f;
    RecordingPrinter out;
    ScriptedControl script(stopAt);
    script.channel = &out.channel;
    PrintEmployeeSchedule(out.printer, f.Facts(), f.Employee("Adams"), script.Control());
    ASSERT_EQ(script.polls, stopAt);
    const std::string& b = out.channel.bytes;
    EXPECT_EQ(b, b.substr(0, script.bytesAtPoll.back()) + "\f");
  }
}
