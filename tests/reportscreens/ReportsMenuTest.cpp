// The reports menu and the prompts every report shares: the printer
// preparation prompt and the one-date window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ReportScreenFixture.h"
#include "data/ReportDestination.h"
#include "reportscreens/MonthlyReportScreen.h"
#include "reportscreens/PrinterPrompts.h"
#include "reportscreens/ReportsMenu.h"
#include "support/Golden.h"
#include "ui/Messages.h"

namespace {

// Line 25 with a text centred as the menu's foot line.
std::string FootLine(const std::string& text) {
  std::string line(80, ' ');
  // The text starts at index 39 minus half its length, rounded down: a 63-character text starts at
  // 39 - 31 = 8, which is column 9. Up to 79 characters fit; at 80 the start would be -1 and
  // replace would throw.
  line.replace(static_cast<size_t>(39 - static_cast<int>(text.size()) / 2), text.size(), text);
  return line;
}

}  // namespace

TEST(ReportsMenu, Screen) {
  ReportScreenFixture f;
  // No keys are scripted, so the menu's first wait for one throws and leaves the console as the
  // user would see it.
  EXPECT_THROW(ShowReportsMenu(f.prog, f.recorder), ScriptEnded);
  EXPECT_TRUE(MatchesGolden(f.hp.console, "reportscreens/golden/reports-menu.golden"));
}

TEST(ReportsMenu, EscOnTheFirstScreenOfEachReportComesBackAndEscLeaves) {
  ReportScreenFixture f;
  // The picker, the posting options, the printer prompt of the statistics,
  // the picker, the date window, the register marks.
  f.keys().Type(
      "1\x1b"
      "3\x1b"
      "4\x1b"
      "5\x1b"
      "6\x1b"
      "7\x1b"
      "\x1b");
  ShowReportsMenu(f.prog, f.recorder);
  // The seventh Esc is the one meant for the menu itself. If an earlier Esc closed the menu along
  // with a report's screen, the keys after it would still be queued here.
  EXPECT_TRUE(f.keys().Empty());
  // The printer prompt of item 4 sounds a short beep when it opens, so the check counts error
  // beeps rather than every tone.
  EXPECT_EQ(f.ErrorBeeps(), 0u);
  EXPECT_TRUE(f.Printed().empty());
}

TEST(ReportsMenu, LineTwentyFiveNamesTheFileOfTheLastReport) {
  ReportScreenFixture f;
  ChosenReportOutput output(f.work.disk);  // no choice saved: text
  std::vector<std::string> line25;         // as each wait for a key showed it
  // Row 25 is copied before each wait because the report's line is gone again when the script
  // ends; the final screen alone could not show that it appeared.
  f.keyboard.beforeWait = [&] { line25.push_back(f.hp.console.Row(25)); };
  f.keys().Type("2");
  f.MarkMonths({3});
  f.ReadyAndPrint();
  f.keys().Type("3\x1b");  // the posting options, left at once
  EXPECT_THROW(ShowReportsMenu(f.prog, output), ScriptEnded);
  const std::string line = "Report written to reports/Schedule-Nursing-19941221-090000.txt.";
  ASSERT_FALSE(line25.empty());
  EXPECT_NE(std::find(line25.begin(), line25.end(), FootLine(line)), line25.end());
  EXPECT_TRUE(
      std::filesystem::exists(f.work.path() / "reports/Schedule-Nursing-19941221-090000.txt"));
  // Shown once: the next pass of the menu has a blank line 25 again.
  EXPECT_EQ(line25.back(), std::string(80, ' '));
}

TEST(PrinterPrompt, EscReturnsAndAnyOtherKeyLeavesTheStatusWindow) {
  ReportScreenFixture esc;
  esc.keys().Type("\x1b");
  // The window is still drawn after the function returns, so its text can be read once the answer
  // is known.
  EXPECT_FALSE(AskPrinterReady(esc.prog.ui));
  EXPECT_EQ(esc.At(12, 26, 25), "\xFE Switch off the printer.");
  EXPECT_EQ(esc.At(15, 26, 27), "\xFE Press any key when ready.");
  EXPECT_EQ(esc.At(18, 26, 34), "Press Esc to return to the Menu...");
  EXPECT_EQ(CellAt(esc.prog.ui, 12, 26).attr, esc.prog.ui.attrWindow2);

  ReportScreenFixture go;
  go.keys().Type("x");
  EXPECT_TRUE(AskPrinterReady(go.prog.ui));
  // Three blanks from column 23 put the first letter in column 26, where the prompt's own lines
  // began.
  EXPECT_EQ(go.At(15, 23, 26), "   Printer is not ready...");
  EXPECT_EQ(go.At(12, 26, 25), std::string(25, ' '));
  EXPECT_EQ(CellAt(go.prog.ui, 10, 21).attr, go.prog.ui.attrMessage);
  EXPECT_EQ(go.hp.tone.beeps.size(), 2u);  // a short beep for each window
}

// A report file has no paper: its prompt names the file; Enter writes it,
// Esc writes nothing, other keys only beep.
TEST(FilePrompt, NamesTheFileAndTakesEnterOrEsc) {
  struct Case {
    DestinationKind kind;
    const char* file;
  };
  const Case cases[] = {{DestinationKind::kTextFile, "reports/Schedule-Nursing-19941221-090000.txt"},
                        {DestinationKind::kPdfFile, "reports/Schedule-Nursing-19941221-090000.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    {
      ReportScreenFixture shown;
      // With no choice saved the output is a text file too, so the text case here covers the
      // explicit choice and the menu test above covers the default.
      SaveDestination(shown.work.disk, {c.kind, ""});
      ChosenReportOutput output(shown.work.disk);
      shown.MarkMonths({6});
      // The script ends while the prompt waits for its answer, which keeps the prompt on the
      // console for the checks below.
      EXPECT_THROW(MonthlyScheduleReport(shown.prog, output), ScriptEnded);
      if (c.kind == DestinationKind::kPdfFile) {
        EXPECT_TRUE(MatchesGolden(shown.hp.console, "reportscreens/golden/file-prompt.golden"));
      }
      // The name takes 44 characters; the full stop and two blanks make 47.
      EXPECT_EQ(shown.Shown(14, 13, 47), std::string(c.file) + ".  ");
      std::string screen;
      for (int row = 1; row <= 25; ++row) screen += shown.hp.console.Row(row) + "\n";
      // Without its first letter the word matches both "Printer" and "printer" anywhere on the 25
      // rows.
      for (const char* word : {"rinter", "paper"})
        EXPECT_EQ(screen.find(word), std::string::npos) << word;
    }
    ReportScreenFixture esc;
    SaveDestination(esc.work.disk, {c.kind, ""});
    ChosenReportOutput escOutput(esc.work.disk);
    esc.MarkMonths({6});
    esc.keys().Type("x ");
    esc.keys().Press(Key::Char(kCharEsc));
    // An empty result means that no report was written, so there is no file to name.
    EXPECT_EQ(MonthlyScheduleReport(esc.prog, escOutput), "");
    EXPECT_EQ(esc.ErrorBeeps(), 2u);
    EXPECT_FALSE(std::filesystem::exists(esc.work.path() / "reports"));

    ReportScreenFixture enter;
    SaveDestination(enter.work.disk, {c.kind, ""});
    ChosenReportOutput enterOutput(enter.work.disk);
    enter.MarkMonths({6});
    enter.ReadyAndPrint();
    EXPECT_EQ(MonthlyScheduleReport(enter.prog, enterOutput),
              "Report written to " + std::string(c.file) + ".");
    EXPECT_TRUE(std::filesystem::exists(enter.work.path() / c.file));
    EXPECT_EQ(enter.ErrorBeeps(), 0u);
  }
}

TEST(ReportDateWindow, Answers) {
  const Key enter = Key::Char(kCharEnter), esc = Key::Char(kCharEsc), f10 = Key::Ext(kScanF10);
  struct Case {
    const char* what;
    // The fixture's clock stands at December 21, 1994, so "1994" is the current year and "1993"
    // another one.
    std::string year;
    int altDate;
    std::string typed;
    std::vector<Key> keys;
    bool cancelled;
    // Month first whatever the typing order: "3-7", and "7-3" with the alternate form, both give
    // 03-07-1994.
    std::string date;
    size_t beeps;
  };
  const Case cases[] = {
      {"Enter on an empty field takes today", "1994", 0, "", {enter, f10}, false, "12-21-1994", 0},
      {"a typed date, month first", "1994", 0, "3-7", {f10}, false, "03-07-1994", 0},
      {"day first with the alternate date form", "1994", 1, "7-3", {f10}, false, "03-07-1994", 0},
      {"Esc with an empty field leaves at once", "1994", 0, "", {esc}, true, "", 0},
      {"F10 without a date only beeps", "1994", 0, "", {f10, esc}, true, "", 1},
      {"another year: Enter leaves the field empty", "1993", 0, "", {enter, f10, esc}, true, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportScreenFixture f;
    f.prog.dept.currentYearText = c.year;
    f.prog.options.optAltDate = c.altDate;
    f.keys().Type(c.typed);
    // These keys follow the typed text, so a case can fill the field first and then answer.
    for (Key k : c.keys) f.keys().Press(k);
    const ReportDate d = AskReportDate(f.prog, "Print the notes", "Date:");
    EXPECT_EQ(d.cancelled, c.cancelled);
    EXPECT_EQ(d.date, c.date);
    // A cancelled answer has an empty date, on which taking the month and day apart would throw.
    if (!c.cancelled) {
      EXPECT_EQ(d.month, std::stoi(c.date.substr(0, 2)));
      EXPECT_EQ(d.day, std::stoi(c.date.substr(3, 2)));
      EXPECT_EQ(d.dayNumber, DateToDayNumber(c.date));
    }
    EXPECT_EQ(f.ErrorBeeps(), c.beeps);
    // Both ways out, answered or cancelled, must close the window and hide the cursor.
    EXPECT_EQ(f.prog.ui.windowDepth, 0);
    EXPECT_FALSE(f.prog.ui.cursor.visible);
  }
}

TEST(ReportDateWindow, LayoutAndAnInvalidDateKeepsTheWindowOpen) {
  ReportScreenFixture f;
  f.keys().Type("2-30");
  // Esc leaves at once only when the field is empty. Here it follows typed text, so the date is
  // checked first; February 30 fails, the message appears and the window waits for another key
  // until the script ends.
  f.keys().Press(Key::Char(kCharEsc));
  EXPECT_THROW(AskReportDate(f.prog, "Print the notes of one day", "Notes for:"), ScriptEnded);
  EXPECT_EQ(f.Shown(13, 27, 26), "Print the notes of one day");
  EXPECT_EQ(f.Shown(17, 40, 10), "Notes for:");
  EXPECT_EQ(f.Shown(17, 59, 4), "1994");
  EXPECT_EQ(f.Shown(20, 27, 16), "Esc= Report Menu");
  EXPECT_EQ(f.Shown(21, 27, 22), "Press F10 to continue.");
  EXPECT_EQ(f.Shown(21, 65, 9), f.prog.ui.enterSymbol + "=Today");
  EXPECT_NE(f.hp.console.Row(25).find(MessageText(f.prog.ui, Message::kBadDayMonth, "")),
            std::string::npos);
  EXPECT_EQ(f.hp.console.cursor.row, 17);  // the field is open again

  ReportScreenFixture other;
  other.prog.dept.currentYearText = "1993";
  EXPECT_THROW(AskReportDate(other.prog, "Print", "Date:"), ScriptEnded);
  // In another year Enter does not fill in today's date, so the nine columns of the hint stay
  // blank.
  EXPECT_EQ(other.Shown(21, 65, 9), std::string(9, ' '));
}
