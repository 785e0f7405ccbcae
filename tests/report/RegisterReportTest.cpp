/*
 * Prints the employee register from the fixture department into a recording printer and checks the
 * bytes, whole against golden files or by the lines that matter. A set of marks chooses the items
 * printed for each employee, and a scripted control counts the status calls and suspend polls and
 * can answer "stop". The page tests repeat the fixture's four records until the line counter
 * passes its limit. Changes to the fixture's options must come before the call of Facts, which
 * works out its values from them at that moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "ReportFixture.h"
#include "report/RegisterReport.h"
#include "support/GoldenBytes.h"

namespace {

// The empty braces switch every mark off first, so only the listed ones are on.
RegisterMarks Marks(std::initializer_list<RegisterMark> set) {
  RegisterMarks m{};
  for (RegisterMark k : set) m[static_cast<size_t>(k)] = true;
  return m;
}

// Slot 0 is cleared again after the fill, so the marks in force are those from 1 up.
RegisterMarks AllMarks() {
  RegisterMarks m{};
  m.fill(true);
  m[0] = false;
  return m;
}

bool Contains(const std::string& bytes, const std::string& text) {
  return bytes.find(text) != std::string::npos;
}

}  // namespace

TEST(RegisterReport, PhoneForms) {
  EXPECT_EQ(PhoneForm("1234567890"), "(123)456-7890");
  // A blank area code keeps its three places inside the parentheses, while a wholly blank number,
  // like an empty one, gives no text at all.
  EXPECT_EQ(PhoneForm("4567890   "), "(   )456-7890");
  EXPECT_EQ(PhoneForm("          "), "");
  EXPECT_EQ(PhoneForm(""), "");
}

TEST(RegisterReport, AllTwelveMarks) {
  ReportFixture f;
  // Baker's record: a short phone number and no reference date.
  f.Employee("Baker").phone = "4567890   ";
  RecordingPrinter out;
  ScriptedControl script;
  PrintRegister(out.printer, f.Facts(), f.records, AllMarks(), script.Control());
  const std::string& b = out.channel.bytes;
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/register-all.bytes"));
  EXPECT_TRUE(Contains(b, "Home Phone:(217)555-0123   Emerg.Phone:(217)555-0199 \r\n"));
  EXPECT_TRUE(Contains(b, "Home Phone:(   )456-7890   Emerg.Phone: \r\n"));
  EXPECT_TRUE(Contains(b, "Date of hire:03-15-1990  Pay Rate: 12.50\r\n"));
  // A missing date is printed as ten blanks, as wide as 03-15-1990, so the pay rate keeps its
  // column.
  EXPECT_TRUE(Contains(b, "Date of hire:            Pay Rate: 10.00\r\n"));
  EXPECT_TRUE(Contains(b, "Earned vac.: 15.0  Deferred vac: 2.5  \r\n"));
  // One poll for each of the four employees, and one status call for the single heading.
  EXPECT_EQ(script.polls, 4);
  EXPECT_EQ(script.statusShown, 1);
}

TEST(RegisterReport, DayFirstDatesAndDecimalCommas) {
  ReportFixture f;
  f.t.prog.options.optAltDate = 1;
  f.t.prog.options.optAltCurrency = 1;
  RecordingPrinter out;
  ScriptedControl script;
  PrintRegister(out.printer, f.Facts(), f.records,
                Marks({kMarkReferenceDate, kMarkPayRate, kMarkEarned}), script.Control());
  const std::string& b = out.channel.bytes;
  EXPECT_TRUE(Contains(b, "Date of hire:15-03-1990  Pay Rate: 12,50\r\n"));
  // With the day first, the missing date shows its two dashes but is still ten characters wide: "
  // -  -" and four blanks.
  EXPECT_TRUE(Contains(b, "Date of hire:  -  -      Pay Rate: 10,00\r\n"));
  EXPECT_TRUE(Contains(b, "Earned vac.: 0,0  \r\n"));
}

TEST(RegisterReport, OnlyTheJobCode) {
  ReportFixture f;
  RecordingPrinter out;
  ScriptedControl script;
  PrintRegister(out.printer, f.Facts(), f.records, Marks({kMarkJobCode}), script.Control());
  EXPECT_TRUE(MatchesGoldenBytes(out.channel.bytes, "report/golden/register-job-code.bytes"));
  // The 32 blanks stand before the job code although no other item is chosen.
  EXPECT_TRUE(Contains(out.channel.bytes, std::string(32, ' ') + "Job code or title: RN \r\n\r\n"));
}

TEST(RegisterReport, PageBreakAfterTheEmployeeThatPassesLine56AndStop) {
  ReportFixture f;
  std::vector<EmployeeRecord> many;
  // Six rounds of four make 24 employees: 18 for the first page and 6 for the second, too few for
  // another break.
  for (int i = 0; i < 6; ++i) many.insert(many.end(), f.records.begin(), f.records.end());
  // Name and address: 3 counted lines an employee after the 4 of the
  // heading, so the 18th employee takes the counter to 58.
  RecordingPrinter out;
  ScriptedControl script;
  PrintRegister(out.printer, f.Facts(), many, Marks({kMarkName, kMarkAddress}), script.Control());
  const std::string& b = out.channel.bytes;
  const std::string heading = "Sales Employee Register";
  // Starting one past the first hit finds the heading of page 2, so the substring below holds page
  // 1 with its form feed.
  const size_t second = b.find(heading, b.find(heading) + 1);
  ASSERT_NE(second, std::string::npos);
  // 18 employees before the form feed (the last of them Baker, the second
  // of a group of four).
  const std::string firstPage = b.substr(0, second);
  int names = 0;
  for (const char* n : {"Adams Ann ", "Baker Bob ", "Clark Cy ", "Dunn Di "})
    for (size_t at = firstPage.find(n); at != std::string::npos; at = firstPage.find(n, at + 1))
      ++names;
  EXPECT_EQ(names, 18);
  EXPECT_TRUE(Contains(firstPage, "Baker Bob \r\n   \r\n\r\n\f"));
  EXPECT_EQ(script.statusShown, 2);

  // A stop at the suspend question after the third employee.
  RecordingPrinter stopped;
  ScriptedControl stopAt3(3);
  // Must be set before printing: without a channel the control notes no byte counts, and
  // bytesAtPoll.back() below would have nothing to read.
  stopAt3.channel = &stopped.channel;
  PrintRegister(stopped.printer, f.Facts(), many, Marks({kMarkName}), stopAt3.Control());
  // After the poll that answers "stop", a form feed is all that is still sent, so the page is
  // ejected and the fourth employee is never begun.
  EXPECT_EQ(stopped.channel.bytes,
            stopped.channel.bytes.substr(0, stopAt3.bytesAtPoll.back()) + "\f");
  EXPECT_TRUE(Contains(stopped.channel.bytes, "Clark Cy \r\n\r\n\f"));
  EXPECT_FALSE(Contains(stopped.channel.bytes, "Dunn"));
}

// A page is begun by the employee who goes on it: when the last employee
// takes the counter over 56, the report ends there, with no page that
// holds the heading alone (all twelve marks: 10 counted lines an employee,
// name and address: 3).
TEST(RegisterReport, NoPageHoldsTheHeadingAlone) {
  struct Case {
    const char* what;
    RegisterMarks marks;
    size_t employees;
    size_t pages;
  };
  // The counter starts at 4 after a heading. With ten lines each, five employees reach 54 and the
  // sixth goes on to 64, so a page takes six: 12 fill two pages and 13 need three. With three
  // lines each, 17 reach 55 and the 18th goes on to 58, so 18 fill one page and 19 need two.
  const Case cases[] = {
      {"all marks, the 12th employee passes line 56 twice", AllMarks(), 12, 2},
      {"all marks, one more employee starts the third page", AllMarks(), 13, 3},
      {"name and address, the 18th passes line 56", Marks({kMarkName, kMarkAddress}), 18, 1},
      {"name and address, the 19th goes on page 2", Marks({kMarkName, kMarkAddress}), 19, 2},
  };
  ReportFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<EmployeeRecord> many;
    while (many.size() < c.employees) many.push_back(f.records[many.size() % f.records.size()]);
    RecordingPrinter out;
    ScriptedControl script;
    PrintRegister(out.printer, f.Facts(), many, c.marks, script.Control());
    const std::vector<std::string> pages = PdfPages(out.channel.bytes);
    EXPECT_EQ(pages.size(), c.pages);
    EXPECT_EQ(EmptyOrHeadingOnlyPages(pages), std::vector<int>{});
    EXPECT_EQ(script.statusShown, static_cast<int>(c.pages));  // once a heading
  }
}

TEST(RegisterReport, AnEmptyYearFilePrintsTheHeadingAndAFormFeed) {
  ReportFixture f;
  RecordingPrinter out;
  ScriptedControl script;
  PrintRegister(out.printer, f.Facts(), {}, Marks({kMarkName}), script.Control());
  // Both sides are escaped, so a mismatch shows the control bytes as readable text.
  EXPECT_EQ(EscapeBytes(out.channel.bytes),
            EscapeBytes(std::string(28, ' ') + "Sales Employee Register\r\n" +
                        std::string(31, ' ') + "As of 12-21-1994.\r\n" + std::string(29, ' ') +
                        "For internal use only\r\n\r\n\f"));
}
