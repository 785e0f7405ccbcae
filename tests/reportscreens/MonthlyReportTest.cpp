// The monthly schedule report through its screens: the exact bytes it sends
// for small departments, compared with golden files; the month screen; the
// suspend question.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RepTestSupport.h"
#include "ReportScreenFixture.h"
#include "reportscreens/MonthlyReportScreen.h"
#include "support/Golden.h"
#include "support/GoldenBytes.h"
#include "ui/Screen.h"

namespace {

size_t Count(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// The bytes of the report for the months, printed with printer type `type`.
std::string Print(ReportScreenFixture& f, const std::vector<int>& months, int type = 1) {
  f.prog.options.optPrinterType = type;
  f.MarkMonths(months);
  f.ReadyAndPrint();
  EXPECT_EQ(MonthlyScheduleReport(f.prog, f.recorder), "");  // the recorder names no file
  return f.Printed();
}

const char* const kLegend = "   2=Second Shift     3=Third Shift      D=Day Shift        S=School";

}  // namespace

// June 1994 begins on a Wednesday; June 4 is a Special Event Saturday.
TEST(MonthlyReport, OneMonthByteForByteForEveryPrinterType) {
  ReportScreenFixture f;
  const std::string june = Print(f, {6});
  EXPECT_TRUE(MatchesGoldenBytes(june, "reportscreens/golden/monthly-june.bytes"));

  // The weekday row: "WTF" over days 1 to 3, the weekend mark on 4 and 5
  // (the Special Event mark on Saturday the 4th), then "MTWTF".
  const std::string rule = std::string(16, '_') + "_W_T_F_*_\xFE_M_T_W_T_F_\xFE_\xFE_M_T_*";
  EXPECT_NE(june.find("\r\n" + rule), std::string::npos);
  // Codes win over the marks; the note flag is not printed; the name is
  // cut to 16 characters and the blank record has no line.
  EXPECT_NE(june.find("\r\nAdams Ann        D . . V S . . "), std::string::npos);
  EXPECT_NE(june.find("\r\nBartholomew-Smyt . . . * \xFE "), std::string::npos);
  EXPECT_NE(june.find("\r\nChen Li          . . . * \xFE . . "), std::string::npos);
  EXPECT_EQ(june.find("Nobody"), std::string::npos);
  EXPECT_NE(june.find(kLegend), std::string::npos);

  for (int type : {2, 4}) {
    SCOPED_TRACE(type);
    ReportScreenFixture other;
    EXPECT_EQ(Print(other, {6}, type), june);  // nothing but text, line ends and form feeds
  }
  ReportScreenFixture hp;
  EXPECT_EQ(Print(hp, {6}, 3),
            "\x1b"
            "E" +
                june);
}

TEST(MonthlyReport, FourEmployeesAllMonthsFillTwoPagesOfSix) {
  ReportScreenFixture f;
  const std::string year = Print(f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_TRUE(MatchesGoldenBytes(year, "reportscreens/golden/monthly-year.bytes"));
  EXPECT_EQ(Count(year, "\f"), 2u);
  EXPECT_EQ(Count(year, kLegend), 2u);
  EXPECT_EQ(Count(year, "Schedule report as of 12-21-1994."), 2u);
  EXPECT_LT(year.find("month of June"), year.find('\f'));
  EXPECT_GT(year.find("month of July"), year.find('\f'));
}

TEST(MonthlyReport, MoreThanFiftyEmployeesPrintAPagePerMonthAndTheLegendAlone) {
  ReportScreenFixture f(ManyEmployees(51));
  const std::string two = Print(f, {1, 6});
  EXPECT_TRUE(MatchesGoldenBytes(two, "reportscreens/golden/monthly-51-employees.bytes"));
  ASSERT_EQ(Count(two, "\f"), 3u);
  const std::string lastPage = two.substr(two.rfind('\f', two.size() - 2) + 1);
  EXPECT_EQ(lastPage.find("Schedule"), std::string::npos);
  EXPECT_NE(lastPage.find(kLegend), std::string::npos);
}

TEST(MonthlyReport, AMonthLongerThanAPageRepeatsItsHeaderNotTheHeading) {
  ReportScreenFixture f(ManyEmployees(60));
  const std::string june = Print(f, {6});
  EXPECT_TRUE(MatchesGoldenBytes(june, "reportscreens/golden/monthly-60-employees.bytes"));
  EXPECT_EQ(Count(june, "Schedule for the month of June"), 2u);
  EXPECT_EQ(Count(june, "Schedule report as of"), 1u);
  // 3 heading and 5 header lines, then 53 employees before the break.
  const size_t pageBreak = june.find('\f');
  EXPECT_LT(june.find("Employee153"), pageBreak);
  EXPECT_GT(june.find("Employee154"), pageBreak);
}

// The month header is repeated above an employee line only: a month whose
// last employee fills the page ends there (the legend then on a page of
// its own), with no page of headers alone.
TEST(MonthlyReport, NoPageHoldsAHeaderAlone) {
  struct Case {
    int employees;
    std::vector<int> months;
    size_t pages;
  };
  const Case cases[] = {
      {53, {6}, 2},     // the 53rd employee takes the counter to 61
      {54, {6}, 3},     // the 54th goes under the header again
      {24, {1, 2}, 2},  // February's last employee fills the shared page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.employees);
    ReportScreenFixture f(ManyEmployees(c.employees));
    const std::vector<std::string> pages = PdfPages(Print(f, c.months));
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_EQ(EmptyOrHeadingOnlyPages(pages), std::vector<int>{});
    EXPECT_EQ(Count(pages.back(), "Schedule"), 0u);
    EXPECT_EQ(Count(pages.back(), "2=Second Shift"), 1u);
    std::string all;
    for (const std::string& page : pages) all += page;
    EXPECT_EQ(Count(all, "Employee1"), static_cast<size_t>(c.employees) * c.months.size());
  }
}

TEST(MonthlyReport, MonthScreen) {
  ReportScreenFixture f;
  f.keys().Ext(kScanDown);
  f.keys().Type("y");
  EXPECT_THROW(MonthlyScheduleReport(f.prog, f.recorder), ScriptEnded);
  EXPECT_TRUE(MatchesGolden(f.hp.console, "reportscreens/golden/month-marks.golden"));
  EXPECT_EQ(f.Shown(7, 32, 19), "February ------- Ye");
}

TEST(MonthlyReport, MonthScreenKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int cursorRow;  // where the mark is edited next
    size_t beeps;
  };
  const Case cases[] = {
      {"Up from January wraps to December", {Key::Ext(kScanUp)}, 17, 0},
      {"Home goes back to January",
       {Key::Ext(kScanDown), Key::Char(kCharTab), Key::Ext(kScanHome)},
       6,
       0},
      {"Enter past December wraps to January", {Key::Ext(kScanUp), Key::Char(kCharEnter)}, 6, 0},
      {"F10 with nothing marked only beeps", {Key::Ext(kScanF10)}, 6, 1},
      {"a key without meaning beeps", {Key::Ext(kScanPgDn)}, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportScreenFixture f;
    for (Key k : c.keys) f.keys().Press(k);
    EXPECT_THROW(MonthlyScheduleReport(f.prog, f.recorder), ScriptEnded);
    EXPECT_EQ(f.hp.console.cursor.row, c.cursorRow);
    EXPECT_EQ(f.hp.console.cursor.col, 49);
    EXPECT_EQ(f.ErrorBeeps(), c.beeps);
    EXPECT_TRUE(f.Printed().empty());
  }
}

TEST(MonthlyReport, EscOnTheMonthScreenOrAtThePrinterPromptPrintsNothing) {
  ReportScreenFixture marks;
  marks.keys().Type("Y");
  marks.keys().Type("\x1b");
  EXPECT_EQ(MonthlyScheduleReport(marks.prog, marks.recorder), "");
  EXPECT_TRUE(marks.Printed().empty());
  EXPECT_EQ(marks.prog.ui.windowDepth, 0);

  ReportScreenFixture prompt;
  prompt.MarkMonths({3});
  prompt.keys().Type("\x1b");
  EXPECT_EQ(MonthlyScheduleReport(prompt.prog, prompt.recorder), "");
  EXPECT_TRUE(prompt.Printed().empty());
  EXPECT_EQ(prompt.At(12, 26, 25), "\xFE Switch off the printer.");
}

TEST(MonthlyReport, ADepartmentWithNobodyListedGetsTheEmptyFileNotice) {
  ReportScreenFixture f({{"", "Blank"}, {"   ", "Spaces"}});
  f.MarkMonths({1});
  EXPECT_THROW(MonthlyScheduleReport(f.prog, f.recorder), ScriptEnded);
  const std::string notice = "The 1994 Employee file is empty!";
  EXPECT_EQ(f.At(13, 25, static_cast<int>(notice.size())), notice);
  EXPECT_TRUE(f.Printed().empty());
}

TEST(MonthlyReport, SuspendQuestion) {
  std::string whole;
  {
    ReportScreenFixture f;
    whole = Print(f, {6});
  }
  const std::string lastHeaderLine =
      std::string(16, '_') +
      "_W_T_F_*_\xFE_M_T_W_T_F_\xFE_\xFE_M_T_*_T_F_\xFE_\xFE_M_T_W_T_F_"
      "\xFE_\xFE_M_T_W_T\r\n";

  // Spacebar at the first employee line, then "n": a form feed ends the
  // report, without the legend.
  ReportScreenFixture stop;
  stop.MarkMonths({6});
  stop.keys().Type("\r ");
  stop.keys().Type("xn");  // "x" only beeps at the question
  EXPECT_EQ(MonthlyScheduleReport(stop.prog, stop.recorder), "");
  const std::string stopped = stop.Printed();
  EXPECT_EQ(stopped, whole.substr(0, whole.find(lastHeaderLine) + lastHeaderLine.size()) +
                         "Adams Ann        \f");
  EXPECT_EQ(stopped.find("V=Vacation"), std::string::npos);
  EXPECT_EQ(stop.At(15, 23, 43), " Do you want to continue printing? Y/N     ");
  EXPECT_EQ(stop.ErrorBeeps(), 2u);  // the spacebar and the "x"

  // "y" goes on, and the spacebar hint is back.
  ReportScreenFixture resume;
  resume.MarkMonths({6});
  resume.keys().Type("\r y");
  resume.keys().Pause(1000);
  EXPECT_EQ(MonthlyScheduleReport(resume.prog, resume.recorder), "");
  EXPECT_EQ(resume.Printed(), whole);
  EXPECT_EQ(resume.At(15, 23, 40), " Press the spacebar to suspend printing.");

  // Other keys are swallowed, one per employee line, and change nothing.
  ReportScreenFixture swallow;
  swallow.MarkMonths({6});
  swallow.keys().Type("\rabN");
  swallow.keys().Pause(1000);
  EXPECT_EQ(MonthlyScheduleReport(swallow.prog, swallow.recorder), "");
  EXPECT_EQ(swallow.Printed(), whole);
  EXPECT_EQ(swallow.ErrorBeeps(), 0u);
}
