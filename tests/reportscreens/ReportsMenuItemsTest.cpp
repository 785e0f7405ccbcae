// The reports of the menu, chosen from the menu as the user chooses them:
// each prints exactly the bytes of its body (the golden streams of the
// body tests) through the headless recorder, and the same report through
// the text-file destination; the no-notes case, the posting start date,
// the empty year file and the picker's Esc.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ReportFixture.h"
#include "ReportScreenFixture.h"
#include "data/NoteFiles.h"
#include "report/ReportText.h"
#include "reportscreens/ReportsMenu.h"
#include "schedule/DepartmentYear.h"
#include "support/FixtureDepartment.h"
#include "support/GoldenBytes.h"
#include "ui/Messages.h"

namespace fs = std::filesystem;

namespace {

using SetUp = std::function<void(DepartmentYear&)>;
using Choose = std::function<void(HeadlessKeyboard&)>;

// The fixture department (Sales, four employees) with the department's
// changes of a case saved on disk first, then entered: its year file open.
struct MenuFixture : ReportFixture {
  MenuFixture(int printerType, int altDate, const SetUp& setUp) : ReportFixture(printerType) {
    t.prog.options.optAltDate = altDate;
    if (setUp) {
      DepartmentYear store = Store();
      setUp(store);
    }
    OpenTestYear(t.prog);
  }
  DepartmentYear Store() { return DepartmentYear::Open(work.disk, kFixtureDeptDir, kFixtureYear); }
  HeadlessKeyboard& keys() { return t.keys(); }
  ChannelReportOutput recorder{t.hp.printer};
};

void Note(DepartmentYear& store, int n, int month, int day, char code, const std::string& text) {
  store.SetDayCode(n, DayIndex(month, day), DayCode::FromStored(code));
  store.SaveNote(n, DayIndex(month, day), text, DayCode::FromStored(code));
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ItemCase {
  const char* what;
  int printerType;
  int altDate;
  SetUp setUp;
  Choose choose;  // from the menu up to the printer prompt
  const char* golden;
  const char* reportName;  // the start of the text file's name
};

// The department's week of December 19 as the posting body's test has it:
// Baker's night shift on the Sunday before, Dunn's vacation on the Friday.
void PostingWeek(DepartmentYear& store) {
  store.SetDayCode(2, DayIndex(12, 18), DayCode::FromStored('3'));
  store.SetDayCode(4, DayIndex(12, 23), DayCode::FromStored('V'));
}

// Five notes on December 21 (Adams's is the fixture's own), Evans a fifth
// employee with a code that is no Day Type.
void FiveNotes(DepartmentYear& store) {
  EmployeeRecord evans = NewEmployeeRecord();
  evans.lastName = "Evans";
  evans.firstName = "Eve";
  ASSERT_EQ(store.Add(evans), 5);
  Note(store, 2, 12, 21, '2', "Covers for Adams              until 23:00");
  Note(store, 3, 12, 21, 'E', "Training the new aide");
  Note(store, 4, 12, 21, ' ', "Called in sick at 06:00       doctor's note follows");
  Note(store, 5, 12, 21, 'X', "First day");
}

// Adams's notes around the end of January; the range asked is 30-01 to 02-02.
void AdamsAroundFebruary(DepartmentYear& store) {
  Note(store, 1, 1, 29, 'V', "Before the range");
  Note(store, 1, 1, 31, 'V', "Last day of January");
  Note(store, 1, 2, 1, ' ', "First day of February");
  Note(store, 1, 2, 2, 'D', "Swapped shifts");
  Note(store, 1, 2, 3, 'D', "After the range");
}

const ItemCase kItems[] = {
    {"1: one employee's schedule with statistics", 1, 0, nullptr,
     [](HeadlessKeyboard& k) { k.Type("1Adams\r"); }, "report/golden/employee-schedule.bytes",
     "EmployeeSchedule"},
    {"3: the seven-day posting schedule", 2, 0, PostingWeek,
     [](HeadlessKeyboard& k) {
       k.Type("3YYY");
       k.Ext(kScanF10);
       k.Type("12/19");
       k.Ext(kScanF10);
     },
     "report/golden/posting-type2-breaks.bytes", "Posting"},
    {"4: the department's statistics", 1, 0, nullptr, [](HeadlessKeyboard& k) { k.Type("4"); },
     "report/golden/dept-statistics.bytes", "Statistics"},
    {"5: one employee's notes between two dates", 1, 1, AdamsAroundFebruary,
     [](HeadlessKeyboard& k) {
       k.Type("5Adams\r30/1\r2/2");
       k.Ext(kScanF10);
     },
     "report/golden/employee-notes-range.bytes", "EmployeeNotes"},
    {"6: every employee's note on one date", 1, 0, FiveNotes,
     [](HeadlessKeyboard& k) {
       k.Type("612/21");
       k.Ext(kScanF10);
     },
     "report/golden/date-notes-type1.bytes", "Notes"},
    {"7: the register", 1, 0, nullptr,
     [](HeadlessKeyboard& k) {
       k.Type("7");
       for (int i = 0; i < 3; ++i) k.Ext(kScanDown);
       k.Type("Y");
       k.Ext(kScanF10);
     },
     "report/golden/register-job-code.bytes", "Register"},
};

}  // namespace

TEST(ReportsMenuItems, EachPrintsItsBodyToTheRecorderAndToATextFile) {
  for (const ItemCase& c : kItems) {
    SCOPED_TRACE(c.what);
    // What the printer gets, with the case's printer type and with type 1.
    auto record = [&](int printerType) {
      MenuFixture f(printerType, c.altDate, c.setUp);
      c.choose(f.keys());
      f.keys().Type("\r");  // the printer is ready
      f.keys().Pause(1000);
      f.keys().Type("\x1b");
      ShowReportsMenu(f.t.prog, f.recorder);
      EXPECT_TRUE(f.keys().Empty());
      return f.t.hp.printer.bytes;
    };
    const std::string recorded = record(c.printerType);
    EXPECT_TRUE(MatchesGoldenBytes(recorded, c.golden));
    const std::string asType1 = c.printerType == 1 ? recorded : record(1);
    // No destination chosen in the set-up choices: a text file, laid out as
    // printer type 1 prints whatever the printer type, without blanks at
    // the ends of its lines.
    MenuFixture f(c.printerType, c.altDate, c.setUp);
    ChosenReportOutput files(f.work.disk);
    c.choose(f.keys());
    f.keys().Type("\r");
    f.keys().Pause(1000);
    EXPECT_THROW(ShowReportsMenu(f.t.prog, files), ScriptEnded);
    const std::string file = std::string("reports/") + c.reportName + "-Sales-19941221-090000.txt";
    const std::string text = Read(f.work.path() / file);
    EXPECT_EQ(text, PlainText(ReadPrinterStream(asType1, 1)));
    EXPECT_EQ(text.find(" \n"), std::string::npos);
    EXPECT_NE(f.t.ShownRow(25).find("Report written to " + file + "."), std::string::npos);
    EXPECT_TRUE(f.t.hp.printer.bytes.empty());
  }
}

TEST(ReportsMenuItems, ADateOrRangeWithoutNotesShowsThePromptThenTheNoNotesWindowAndNoReport) {
  struct Case {
    const char* what;
    Choose choose;
    int row, col;
    std::string text;  // in the no-notes window
  };
  const Case cases[] = {
      {"every employee on one date",
       [](HeadlessKeyboard& k) {
         k.Type("612/22");
         k.Ext(kScanF10);
       },
       17, 27, "For 12-22-1994."},
      {"one employee between two dates",
       [](HeadlessKeyboard& k) {
         k.Type("5Baker\r1/1\r12/31");
         k.Ext(kScanF10);
       },
       17, 27, "Between 01-01-1994 and 12-31-1994."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuFixture f(1, 0, nullptr);
    ChosenReportOutput files(f.work.disk);
    c.choose(f.keys());
    f.keys().Type("\r");  // the printer prompt; then the script ends in the window
    EXPECT_THROW(ShowReportsMenu(f.t.prog, files), ScriptEnded);
    EXPECT_EQ(f.t.ShownRow(21).substr(26, 33), "Press any key for the Report Menu");
    EXPECT_EQ(f.t.ShownRow(c.row).substr(static_cast<size_t>(c.col - 1), c.text.size()), c.text);
    EXPECT_FALSE(fs::exists(f.work.path() / "reports"));
    // The printer prompt came before the window.
    EXPECT_EQ(f.t.hp.tone.beeps.size(), 3u);  // prompt, status window, no-notes window

    // Esc at the prompt: no window.
    MenuFixture esc(1, 0, nullptr);
    c.choose(esc.keys());
    esc.keys().Type("\x1b\x1b");
    ShowReportsMenu(esc.t.prog, esc.recorder);
    EXPECT_EQ(esc.t.hp.tone.beeps.size(), 1u);
    EXPECT_TRUE(esc.t.hp.printer.bytes.empty());
  }
}

TEST(ReportsMenuItems, PostingStartsUpToDecember25AndTheStartDateShowsWhole) {
  MenuFixture f(1, 0, nullptr);
  f.keys().Type("3");
  f.keys().Ext(kScanF10);
  f.keys().Type("12/26");
  f.keys().Ext(kScanF10);  // message 15, and the date window again
  f.keys().Type("12/25\r");
  EXPECT_THROW(ShowReportsMenu(f.t.prog, f.recorder), ScriptEnded);
  EXPECT_EQ(f.t.prog.ui.messageNumber, 0);  // gone at the next key
  EXPECT_EQ(f.t.ShownRow(13).substr(26, 35), "Print the Employee Seven Day Report");
  // The validated date covers the year shown after the prompt; the field,
  // open again, frames its first five characters.
  EXPECT_EQ(f.t.ShownRow(17).substr(39, 24),
            " Start date:\xDD"
            "12-25\xDE"
            "1994 ");
  EXPECT_TRUE(f.t.hp.printer.bytes.empty());

  MenuFixture refused(1, 0, nullptr);
  refused.keys().Type("3");
  refused.keys().Ext(kScanF10);
  refused.keys().Type("12/26");
  refused.keys().Ext(kScanF10);
  EXPECT_THROW(ShowReportsMenu(refused.t.prog, refused.recorder), ScriptEnded);
  EXPECT_NE(refused.t.ShownRow(25).find("The start date must be before December 26.."),
            std::string::npos);
  EXPECT_EQ(refused.t.ShownRow(17).substr(39, 24),
            " Start date:\xDD     \xDE"
            "1994 ");

  // December 25 prints the 25th to the 31st.
  MenuFixture last(4, 0, nullptr);
  last.keys().Type("3");
  last.keys().Ext(kScanF10);
  last.keys().Type("12/25");
  last.keys().Ext(kScanF10);
  last.keys().Type("\r");
  last.keys().Pause(1000);
  last.keys().Type("\x1b");
  ShowReportsMenu(last.t.prog, last.recorder);
  const std::string& b = last.t.hp.printer.bytes;
  EXPECT_NE(b.find("12-25-1994"), std::string::npos);
  EXPECT_NE(b.find("12-31-1994"), std::string::npos);
  EXPECT_EQ(b.find("01-01-1995"), std::string::npos);
}

TEST(ReportsMenuItems, StatisticsOfAnEmptyYearFileShowTheNoticeAndEscInThePickerPrintsNothing) {
  MenuFixture empty(1, 0, nullptr);
  empty.t.prog.dept.currentYearText = "1995";
  OpenTestYear(empty.t.prog);
  empty.keys().Type("4");
  EXPECT_THROW(ShowReportsMenu(empty.t.prog, empty.recorder), ScriptEnded);
  const std::string notice = "The 1995 Employee file is empty!";
  EXPECT_NE(empty.t.ShownRow(13).find(notice), std::string::npos);
  EXPECT_TRUE(empty.t.hp.printer.bytes.empty());

  for (const char* item : {"1", "5"}) {
    SCOPED_TRACE(item);
    MenuFixture f(1, 0, nullptr);
    f.keys().Type(item);
    f.keys().Type("\x1b\x1b");  // the picker, then the menu
    ShowReportsMenu(f.t.prog, f.recorder);
    EXPECT_TRUE(f.keys().Empty());
    EXPECT_TRUE(f.t.hp.printer.bytes.empty());
  }
}

namespace {

// The posting schedule of the week of December 19 for 40 employees (two
// pages) from the menu, with `whilePrinting` typed after the printer
// prompt.
void ChoosePosting(ReportScreenFixture& f, const std::string& whilePrinting) {
  f.keys().Type("3");
  f.keys().Ext(kScanF10);
  f.keys().Type("12/19");
  f.keys().Ext(kScanF10);
  f.keys().Type("\r" + whilePrinting);
}

std::string WholePosting() {
  ReportScreenFixture f(ManyEmployees(40));
  ChoosePosting(f, "");
  f.keys().Pause(1000);
  f.keys().Type("\x1b");
  ShowReportsMenu(f.prog, f.recorder);
  return f.Printed();
}

}  // namespace

TEST(ReportsMenuItems, ALongReportStoppedOrGoneOnAtTheSuspendQuestion) {
  const std::string whole = WholePosting();
  ASSERT_NE(whole.find("Employee140"), std::string::npos);
  ASSERT_NE(whole.find('\f'), whole.size() - 1);  // a page break before the end

  // Five keys swallowed by the polls before the first five employees; the
  // spacebar at the sixth, then "n": the report goes to its end with the
  // five employees printed.
  ReportScreenFixture stop(ManyEmployees(40));
  ChoosePosting(stop, "abcde n\x1b");
  ShowReportsMenu(stop.prog, stop.recorder);
  const std::string& stopped = stop.Printed();
  EXPECT_NE(stopped.find("Employee105"), std::string::npos);
  EXPECT_EQ(stopped.find("Employee106"), std::string::npos);
  EXPECT_EQ(stopped.back(), '\f');
  const size_t sixth = whole.find("Employee106");
  // Up to the rule line before the sixth employee the bytes are the whole
  // report's.
  EXPECT_EQ(stopped.substr(0, whole.rfind("\r\n", sixth)),
            whole.substr(0, whole.rfind("\r\n", sixth)));

  ReportScreenFixture resume(ManyEmployees(40));
  ChoosePosting(resume, "abcde y");
  resume.keys().Pause(1000);
  resume.keys().Type("\x1b");
  ShowReportsMenu(resume.prog, resume.recorder);
  EXPECT_EQ(resume.Printed(), whole);
}

TEST(ReportsMenuItems,
     ALongReportMetByAPrinterFailureCompletesAfterEnterAndSendsNothingMoreAfterEsc) {
  const std::string whole = WholePosting();
  for (char answer : {'\r', '\x1b'}) {
    SCOPED_TRACE(answer == '\r' ? "Enter" : "Esc");
    ReportScreenFixture f(ManyEmployees(40));
    const std::string message = MessageText(f.prog.ui, Message::kCheckPrinter, "");
    int polls = 0, messages = 0;
    size_t atFailure = 0;
    f.keyboard.beforePoll = [&] {
      if (++polls == 20) {
        f.hp.printer.status = PrinterStatus::kOutOfPaper;
        atFailure = f.Printed().size();
      }
    };
    // The paper is put in while message 14 shows, whatever the answer, so
    // that anything sent after Esc would be seen.
    f.keyboard.beforeWait = [&] {
      if (f.hp.console.Row(25).find(message) == std::string::npos) return;
      ++messages;
      f.hp.printer.status = PrinterStatus::kOk;
    };
    ChoosePosting(f, "");
    f.keys().Pause(1000);
    f.keys().Type(std::string(1, answer));
    f.keys().Pause(1000);
    f.keys().Type("\x1b");
    ShowReportsMenu(f.prog, f.recorder);
    EXPECT_TRUE(f.keys().Empty());
    EXPECT_EQ(messages, 1);
    ASSERT_GT(atFailure, 0u);
    if (answer == '\r')
      EXPECT_EQ(f.Printed(), whole);
    else
      EXPECT_EQ(f.Printed(), whole.substr(0, atFailure));
  }
}
