#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "RepTestSupport.h"
#include "ReportFixture.h"
#include "report/PostingSchedule.h"
#include "support/GoldenBytes.h"
#include "util/Dates.h"

namespace {

const int32_t kDecember19 = DateToDayNumber("12-19-1994");  // a Monday

// The fixture's week of December 19, 1994, with a night shift of Baker's
// on the Sunday before the week and a vacation day of Dunn's in it.
struct PostingWeek : ReportFixture {
  explicit PostingWeek(int printerType) : ReportFixture(printerType) {
    SetCode("Baker", 12, 18, '3');
    SetCode("Dunn", 12, 23, 'V');
  }
  std::string Print(const PostingOptions& options, int stopAt = 0) {
    RecordingPrinter out;
    ScriptedControl script(stopAt);
    PrintPostingSchedule(out.printer, Facts(), records, options, kDecember19, script.Control());
    EXPECT_EQ(out.printer.lineWidth(), 80);
    return out.channel.bytes;
  }
};

bool Contains(const std::string& bytes, const std::string& text) {
  return bytes.find(text) != std::string::npos;
}

}  // namespace

TEST(PostingSchedule, ClockTexts) {
  const struct {
    int minutes;
    const char* text;
  } cases[] = {{0, " Midn."},   {1440, " Midn."}, {720, " Noon "},  {495, " 8:15a"},
               {30, "12:30a"},  {750, "12:30p"},  {1410, "11:30p"}, {480, " 8:00a"},
               {990, " 4:30p"}, {600, "10:00a"},  {1320, "10:00p"}, {765, "12:45p"}};
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.minutes), c.text) << c.minutes;
}

TEST(PostingSchedule, WeekWages) {
  EXPECT_EQ(WeekWages(40 * 60 + 30, 1250), 50625);  // 506.25
  EXPECT_EQ(WeekWages(45, 1000), 750);
  EXPECT_EQ(WeekWages(0, 1000), 0);
  // A damaged pay rate does not wrap round to a negative wage.
  EXPECT_EQ(WeekWages(7 * 24 * 60, INT32_MAX / 100), INT32_MAX);
}

TEST(PostingSchedule, StartsUpToDecember25) {
  EXPECT_TRUE(PostingStartAllowed(1, 1));
  EXPECT_TRUE(PostingStartAllowed(11, 30));
  EXPECT_TRUE(PostingStartAllowed(12, 25));
  EXPECT_FALSE(PostingStartAllowed(12, 26));
  EXPECT_FALSE(PostingStartAllowed(12, 31));
}

TEST(PostingSchedule, RulesOfTypeTwoWithBreakTimesHoursAndWages) {
  PostingWeek w(2);
  const std::string b = w.Print({.breakTimes = true, .workHours = true, .wages = true});
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/posting-type2-breaks.bytes"));
  // Compressed pitch on 136 columns, normal pitch again for the totals.
  EXPECT_TRUE(Contains(b, "\x0f\r\n"));
  EXPECT_TRUE(Contains(b, "\x12 Total Time:"));
  // Baker's night shifts of Sunday the 18th to Tuesday the 20th run into
  // the next mornings: the carried-over row.
  EXPECT_TRUE(Contains(b, "| Midn.- 7:00a| Midn.- 7:00a| Midn.- 7:00a|      -      |"));
  // Adams's Day Shift with its break: two own rows.
  EXPECT_TRUE(Contains(b, "| 7:00a-11:00a| 7:00a-11:00a| 7:00a-11:00a| 7:00a-11:00a|"));
  EXPECT_TRUE(Contains(b, "|11:30a- 3:30p|11:30a- 3:30p|11:30a- 3:30p|11:30a- 3:30p|"));
  // Dunn's vacation day, centred in its column.
  EXPECT_TRUE(Contains(b, "|  Vacation   |"));
}

TEST(PostingSchedule, TypeFourWithoutRulesOrBreakTimes) {
  PostingWeek w(4);
  const std::string b = w.Print({.breakTimes = false, .workHours = true, .wages = true});
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/posting-type4.bytes"));
  EXPECT_FALSE(Contains(b, "|"));
  for (char control : {'\x0f', '\x12', '\x1b'}) EXPECT_FALSE(Contains(b, std::string(1, control)));
  // Without break times the Day Shift is one span.
  EXPECT_TRUE(Contains(b, " 7:00a- 3:30p"));
  EXPECT_FALSE(Contains(b, "11:30a"));
}

TEST(PostingSchedule, DepartmentTotalsWithThousandsSeparator) {
  for (int alt : {0, 1}) {
    SCOPED_TRACE(alt);
    PostingWeek w(1);
    w.t.prog.options.optAltCurrency = alt;
    // 48 hours at 250.00 and 57 at 1.00: 12,057.00.
    for (EmployeeRecord& r : w.records) r.payRate = 0;
    w.Employee("Dunn").payRate = 25000;
    w.Employee("Clark").payRate = 100;
    const std::string b = w.Print({.workHours = true, .wages = true});
    EXPECT_TRUE(Contains(
        b, alt == 0 ? "Total Wages:    12,057.00\r\n\f" : "Total Wages:    12.057,00\r\n\f"))
        << EscapeBytes(b);
    // The wages of one employee get no separator.
    EXPECT_TRUE(Contains(b, alt == 0 ? "12000.00\r\n" : "12000,00\r\n"));
  }
}

TEST(PostingSchedule, TypeThreeSwitchesPitchWithItsEscapeStrings) {
  PostingWeek w(3);
  const std::string b = w.Print({});
  EXPECT_EQ(b.substr(0, 6), "\x1b(s8H ");  // normal pitch before the heading
  EXPECT_TRUE(Contains(b, "\x1b(s16H\r\n"));
  EXPECT_EQ(b.substr(b.size() - 6), "\x1b(s8H\f");
  // Its rule characters: 246 across, '+' at the crossings.
  EXPECT_TRUE(Contains(b, std::string(24, '\xF6') + "+" + std::string(13, '\xF6') + "+"));
}

TEST(PostingSchedule, StopBeforeAnEmployeeStillPrintsTheTotalsSoFar) {
  PostingWeek w(2);
  const std::string b = w.Print({.workHours = true, .wages = true}, 2);
  EXPECT_TRUE(Contains(b, "Adams Ann"));
  EXPECT_FALSE(Contains(b, "Baker Bob"));
  const std::string end =
      "+    700.00\r\n\x12 Total Time:        56:00\r\nTotal Wages:       700.00\r\n\f";
  EXPECT_EQ(b.substr(b.size() - end.size()), end);
}

TEST(PostingSchedule, PagesOfManyEmployeesRepeatTheHeading) {
  PostingWeek w(2);
  const std::vector<EmployeeRecord> four = w.records;
  for (int i = 0; i < 19; ++i) w.records.insert(w.records.end(), four.begin(), four.end());
  const std::string b = w.Print({.wages = true});
  const std::string heading = "Sales Seven day Employee Schedule";
  int headings = 0, pageEnds = 0;
  for (size_t at = b.find(heading); at != std::string::npos; at = b.find(heading, at + 1)) {
    ++headings;
    // The weekday row, then a rule line without wages.
    const size_t rule = b.find("Sunday      |\r\n", at);
    ASSERT_NE(rule, std::string::npos);
    EXPECT_EQ(
        b.substr(rule + 15, 135), std::string(24, '-') + "+" + [] {
          std::string s;
          for (int c = 0; c < 7; ++c) s += std::string(13, '-') + "+";
          return s;
        }() + std::string(10, ' ') + "\r\n");
  }
  for (size_t at = b.find("\r\n\f"); at != std::string::npos; at = b.find("\r\n\f", at + 1))
    ++pageEnds;
  EXPECT_GE(headings, 3);
  EXPECT_EQ(pageEnds, headings);  // every page but the last ends before a heading
}

// The 22nd employee of the fixture's four takes the counter over the page:
// the next page is begun only for an employee or for the totals, never for
// the closing rule alone.
TEST(PostingSchedule, NoPageHoldsTheHeadingAlone) {
  struct Case {
    size_t employees;
    PostingOptions options;
    size_t pages;
  };
  const Case cases[] = {
      {22, {}, 1},
      {22, {.workHours = true}, 2},
      {23, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.employees);
    SCOPED_TRACE(c.options.workHours);
    PostingWeek w(1);
    std::vector<EmployeeRecord> listed;
    for (const EmployeeRecord& r : w.records)
      if (!IsBlankEmployee(r)) listed.push_back(r);
    w.records.clear();
    while (w.records.size() < c.employees) w.records.push_back(listed[w.records.size() % 4]);
    const std::vector<std::string> pages = PdfPages(w.Print(c.options));
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_EQ(EmptyOrHeadingOnlyPages(pages), std::vector<int>{});
    EXPECT_EQ(Contains(pages.back(), "Total Time:"), c.options.workHours);
  }
}

TEST(PostingSchedule, PrinterFailureInTheMiddle) {
  PostingWeek w(2);
  const PostingOptions options{.workHours = true, .wages = true};
  std::vector<EmployeeRecord> many;
  for (int i = 0; i < 6; ++i) many.insert(many.end(), w.records.begin(), w.records.end());
  w.records = many;
  const std::string whole = w.Print(options);

  // Enter at the message: the failed step is repeated and the report ends
  // as if nothing had happened.
  {
    RecordingPrinter out;
    out.channel.failAt = {150, 151};
    out.channel.failure = PrinterStatus::kOutOfPaper;
    out.recovery = ScriptedRecovery({true, true});
    ScriptedControl script;
    PrintPostingSchedule(out.printer, w.Facts(), w.records, options, kDecember19, script.Control());
    EXPECT_EQ(out.channel.bytes, whole);
    EXPECT_EQ(out.recovery.asked, (std::vector<int>{27, 27}));
  }
  // Esc: nothing more is sent, no form feed.
  {
    RecordingPrinter out;
    out.channel.failAt = {150};
    out.recovery = ScriptedRecovery({false});
    ScriptedControl script;
    EXPECT_THROW(PrintPostingSchedule(out.printer, w.Facts(), w.records, options, kDecember19,
                                      script.Control()),
                 ReportAbandoned);
    EXPECT_EQ(out.channel.writes, 150);
    EXPECT_LT(out.channel.bytes.size(), whole.size() / 2);
    EXPECT_EQ(whole.compare(0, out.channel.bytes.size(), out.channel.bytes), 0);
    EXPECT_FALSE(Contains(out.channel.bytes, "\f"));
  }
}
