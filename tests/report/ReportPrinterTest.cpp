/*
 * Drives ReportPrinter over a channel that records bytes and fails on request, and checks the
 * bytes sent together with the column the printer believes it is at. Column rules are checked from
 * a table, each case with a fresh printer because width and column outlast a report. The failure
 * tests script the recovery's answers to show what a retry sends again and what stays unsent when
 * the report is given up. The last test pins strings and settings of the printer types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RepTestSupport.h"
#include "report/PrinterTypes.h"
#include "report/ReportPrinter.h"

namespace {

struct Fixture {
  FailingChannel channel;
  ScriptedRecovery recovery;
  ReportPrinter printer;
  Fixture() { printer.Connect(channel, recovery); }
};

std::string Spaces(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

}  // namespace

TEST(ReportPrinter, ColumnRules) {
  struct Case {
    const char* what;
    int width;
    int startColumn;  // reached by writing startColumn - 1 'x' first
    std::function<void(ReportPrinter&)> act;
    std::string bytes;  // after the leading x's
    int column;
  };
  // Columns count from 1. Tabbing to 123 at width 80 leaves 43, reached with 42 blanks, while 160
  // leaves 0 and counts as 1. At width 136, 25 characters from column 111 end in 135 and stay on
  // the line; from 112 they fill column 136 and the line is ended; from 124 they would pass it, so
  // a new line comes first.
  const Case cases[] = {
      {"tab beyond the width is taken modulo the width", 80, 1,
       [](ReportPrinter& p) { p.TabTo(123); }, Spaces(42), 43},
      {"tab to the width itself stays", 80, 1, [](ReportPrinter& p) { p.TabTo(80); }, Spaces(79),
       80},
      {"tab to a multiple of the width counts as 1", 80, 5, [](ReportPrinter& p) { p.TabTo(160); },
       "\r\n", 1},
      {"tab below 1 counts as 1", 80, 1, [](ReportPrinter& p) { p.TabTo(-3); }, "", 1},
      {"tab left of the column starts a new line", 80, 30, [](ReportPrinter& p) { p.TabTo(10); },
       "\r\n" + Spaces(9), 10},
      {"tab to the column itself sends nothing", 80, 30, [](ReportPrinter& p) { p.TabTo(30); }, "",
       30},
      {"text that does not fit starts a new line", 136, 124,
       [](ReportPrinter& p) { p.WriteText(std::string(25, 'a')); }, "\r\n" + std::string(25, 'a'),
       26},
      {"text that fits stays on the line", 136, 111,
       [](ReportPrinter& p) { p.WriteText(std::string(25, 'a')); }, std::string(25, 'a'), 136},
      {"text that fills the last column ends the line", 136, 112,
       [](ReportPrinter& p) { p.WriteText(std::string(25, 'a')); }, std::string(25, 'a') + "\r\n",
       1},
      {"text longer than the line at column 1 wraps past the width", 10, 1,
       [](ReportPrinter& p) { p.WriteText("abcdefghijklm"); }, "abcdefghij\r\nklm", 4},
      {"control bytes take no column", 80, 1,
       [](ReportPrinter& p) {
         // The literal is split because "\x0fab" would be read as one long hex escape. The length
         // of 4 covers two control bytes and two letters, and only the letters move the column,
         // from 1 to 3.
         p.WriteText(
             std::string("\x0f"
                         "ab\x12",
                         4));
       },
       std::string("\x0f"
                   "ab\x12",
                   4),
       3},
      {"carriage return inside a text goes back to column 1", 80, 1,
       [](ReportPrinter& p) { p.WriteText("abc\rde"); }, "abc\rde", 3},
      {"printable bytes of an escape string count", 80, 1,
       [](ReportPrinter& p) { p.SendControl(PrinterTypeFor(3).compressedPitch); }, "\x1b(s16H", 6},
      {"a form feed neither moves nor ends the line", 80, 20,
       [](ReportPrinter& p) { p.SendControl("\f"); }, "\f", 20},
      {"a control string passing the width ends the line", 80, 78,
       [](ReportPrinter& p) { p.SendControl(PrinterTypeFor(3).normalPitch); }, "\x1b(s8\r\nH", 2},
      {"end line", 80, 40, [](ReportPrinter& p) { p.EndLine(); }, "\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // The width has to be set before the lead is written, or leads for columns beyond the default
    // width could wrap.
    f.printer.SetLineWidth(c.width);
    std::string lead(static_cast<size_t>(c.startColumn - 1), 'x');
    if (!lead.empty()) f.printer.WriteText(lead);
    // Stops the test if the lead did not end where the case begins, since the expected bytes would
    // then mean nothing.
    ASSERT_EQ(f.printer.column(), c.startColumn);
    c.act(f.printer);
    EXPECT_EQ(f.channel.bytes, lead + c.bytes);
    EXPECT_EQ(f.printer.column(), c.column);
  }
}

TEST(ReportPrinter, WidthAndColumnLastFromOneReportToTheNext) {
  Fixture f;
  f.printer.SetLineWidth(136);
  f.printer.WriteText("abc");
  f.printer.Disconnect();
  FailingChannel other;
  f.printer.Connect(other, f.recovery);
  f.printer.TabTo(100);
  // "abc" left the column at 4, and the new channel does not reset it, so the tab to 100 sends 96
  // blanks.
  EXPECT_EQ(other.bytes, Spaces(96));
  EXPECT_EQ(f.printer.lineWidth(), 136);
}

TEST(ReportPrinter, RetryRepeatsTheFailedStepFromItsStart) {
  Fixture f;
  // Assigning replaces the answers inside the object the printer is already connected to, so no
  // second Connect is needed.
  f.recovery = ScriptedRecovery({true, true});
  // Write 1 is the eight letters; writes 2 and 3 are attempts at the next step, so the recovery is
  // asked twice and the third attempt goes through.
  f.channel.failAt = {2, 3};
  f.channel.failure = PrinterStatus::kOutOfPaper;
  f.printer.SetLineWidth(10);
  f.printer.WriteText("abcdefgh");
  // Fails twice; the retries send the whole step again, new line first.
  f.printer.WriteText("xyz");
  f.printer.TabTo(5);
  EXPECT_EQ(f.recovery.asked, (std::vector<int>{27, 27}));
  EXPECT_EQ(f.channel.bytes, "abcdefgh\r\nxyz ");
  // The eight letters leave column 9, where "xyz" would end in 11 and pass the width of 10, hence
  // the new line. It then ends at column 4, and the tab adds one blank.
  EXPECT_EQ(f.printer.column(), 5);
}

TEST(ReportPrinter, AbandonSendsNothingMore) {
  // Each channel status is paired with the error number the recovery is asked about.
  const std::pair<PrinterStatus, int> failures[] = {{PrinterStatus::kDeviceTimeout, 24},
                                                    {PrinterStatus::kDeviceFault, 25},
                                                    {PrinterStatus::kOutOfPaper, 27},
                                                    {PrinterStatus::kDeviceUnavailable, 68}};
  for (auto [status, number] : failures) {
    Fixture f;
    f.recovery = ScriptedRecovery({false});
    f.channel.failAt = {2};
    f.channel.failure = status;
    f.printer.WriteText("first");
    EXPECT_THROW(f.printer.WriteText("second"), ReportAbandoned);
    EXPECT_EQ(f.recovery.asked, std::vector<int>{number});
    EXPECT_EQ(f.channel.bytes, "first");
    // "first" moved the column from 1 to 6; the text that failed does not move it.
    EXPECT_EQ(f.printer.column(), 6);
  }
}

TEST(PrinterTypes, ControlStrings) {
  EXPECT_EQ(PrinterTypeFor(1).compressedPitch, "\x0f");
  EXPECT_EQ(PrinterTypeFor(1).ruleCross, "\xc5");
  EXPECT_EQ(PrinterTypeFor(2).ruleVertical, "|");
  // The literal is split because E is a hex digit and would otherwise be taken into the escape
  // before it.
  EXPECT_EQ(PrinterTypeFor(3).printerReset,
            "\x1b"
            "E");
  EXPECT_EQ(PrinterTypeFor(3).normalPitch, "\x1b(s8H");
  EXPECT_EQ(PrinterTypeFor(3).ruleHorizontal, "\xf6");
  // Type 4 has no pitch strings or horizontal rule, so code that sends them needs no special case:
  // an empty string sends nothing.
  const PrinterType& other = PrinterTypeFor(4);
  EXPECT_TRUE(other.compressedPitch.empty() && other.ruleHorizontal.empty());
  EXPECT_FALSE(other.changesLineWidth);
  EXPECT_EQ(other.noteColumns, 2);
  // A number as odd as 9 still yields a usable entry, so callers get a reference without checking
  // the range first.
  EXPECT_STREQ(PrinterTypeFor(9).name, "IBM Matrix or Laser Printer");
}
