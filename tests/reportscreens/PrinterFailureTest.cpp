// Printer failures met through the screens: every kind of destination
// shows message 14; Esc abandons the report with nothing more sent and
// nothing kept; Enter after the cause is fixed completes it, with the same
// bytes as a report that never failed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PrivateCups.h"
#include "ReportScreenFixture.h"
#include "data/ReportDestination.h"
#include "report/ReportText.h"
#include "reportscreens/MonthlyReportScreen.h"
#include "support/GoldenBytes.h"
#include "ui/Messages.h"
#include "util/Text.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using cupstest::Listener;
using cupstest::PrivateCups;

namespace {

const char* const kJuneGolden = "reportscreens/golden/monthly-june.bytes";

// Binary mode keeps line ends and form feeds as they were written. A file that cannot be opened
// reads as an empty string, so the comparison fails instead of throwing.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// June as a report that never failed sends it.
std::string JuneBytes() {
  ReportScreenFixture f;
  f.MarkMonths({6});
  f.ReadyAndPrint();
  MonthlyScheduleReport(f.prog, f.recorder);
  return f.Printed();
}

// June through the screens with `output`, `answer` (Enter or Esc) given to
// message 14 (for a report file, the message that it cannot be written).
// `fix` runs once while the message is on line 25; `onFirstPoll` at the
// first look at the keyboard while printing. What line 25 of the menu
// would show, and how often the message was seen.
struct Outcome {
  std::string line25;
  // Counts the waits for a key with the message on screen, so a second failure after Enter would
  // make it 2.
  int messages = 0;
  std::string line24;  // while the message was first shown
  std::string message;
};
Outcome PrintJune(ReportScreenFixture& f, ReportOutput& output, char answer,
                  const std::function<void()>& fix, const std::function<void()>& onFirstPoll = {}) {
  Outcome out;
  const std::string printer = MessageText(f.prog.ui, Message::kCheckPrinter, "");
  const std::string file = MessageText(f.prog.ui, Message::kCannotWriteReport, "");
  f.keyboard.beforeWait = [&] {
    const std::string row = f.hp.console.Row(25);
    const bool shown = row.find(printer) != std::string::npos || row.find(file) != std::string::npos;
    if (!shown) return;
    if (out.messages == 0) {
      out.line24 = f.hp.console.Row(24);
      out.message = TrimRight(row.substr(row.find_first_not_of(' ')));
    }
    // The hook runs before the key is taken, so the cause is already gone when Enter makes the
    // report try again. After Esc nothing is repaired.
    if (out.messages++ == 0 && answer == '\r') fix();
  };
  bool polled = false;
  f.keyboard.beforePoll = [&] {
    if (!polled && onFirstPoll) onFirstPoll();
    polled = true;
  };
  // All keys are queued before the report starts: the month mark and F10, Enter at the printer
  // prompt, a pause that leaves the polls without a key, then the answer to the message and a
  // second pause for the rest of the printing.
  f.MarkMonths({6});
  f.ReadyAndPrint();
  f.keys().Type(std::string(1, answer));
  f.keys().Pause(1000);
  out.line25 = MonthlyScheduleReport(f.prog, output);
  // Esc leaves the number of the message that was shown in messageNumber, while a completed report
  // leaves 0.
  const int number = out.message == file ? static_cast<int>(Message::kCannotWriteReport) : 14;
  EXPECT_EQ(f.prog.ui.messageNumber, answer == '\r' ? 0 : number);
  return out;
}

// Gives 0 when the folder is missing, and also when a regular file has its name, as in the first
// case below after Esc.
size_t FilesIn(const fs::path& dir) {
  if (!fs::is_directory(dir)) return 0;
  size_t n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

// A scratch directory below /dev, where a regular file may stand in for a
// printer.
struct DevDir {
  fs::path path;
  DevDir() {
    // mkdtemp replaces the X's in this string itself. If it fails, path stays empty, which the
    // test checks before using it.
    std::string tmpl = "/dev/shm/rotavia-rep-XXXXXX";
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~DevDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(PrinterFailure, MessageFourteenThenEscOrEnterOnEveryFileAndDevice) {
  const std::string june = JuneBytes();
  // A report file gets plain text, while a device gets the printer bytes unchanged, so the two are
  // compared with different expectations.
  const std::string juneText = PlainText(ReadPrinterStream(june, 1));
  const std::string reportFile = "reports/Schedule-Nursing-19941221-090000.txt";
  DevDir dev;
  ASSERT_FALSE(dev.path.empty());
  const fs::path device = dev.path / "lp0";

  // Each gets the fixture's working directory.
  using Step = std::function<void(ReportScreenFixture&)>;
  struct Case {
    const char* what;
    Step setUp, fix;
    std::function<std::string(ReportScreenFixture&)> delivered;  // what reached the file or device
    // Empty for the device, whose path is known only at run time; the loop below builds that text
    // itself.
    const char* line25;
    Message message;
    std::string line24;  // in the reason above the message
  };
  // The first case saves no destination and so writes a report file; a one-byte file named reports
  // blocks the folder until the fix removes it. In the second the device path does not exist until
  // the fix creates it.
  const Case cases[] = {
      {"a file where the reports folder should be",
       [](ReportScreenFixture& f) { std::ofstream(f.work.path() / "reports") << "x"; },
       [](ReportScreenFixture& f) { fs::remove(f.work.path() / "reports"); },
       [&](ReportScreenFixture& f) { return Read(f.work.path() / reportFile); },
       "Report written to reports/Schedule-Nursing-19941221-090000.txt.",
       Message::kCannotWriteReport, "/reports: Not a directory."},
      {"a device that is not there",
       [&](ReportScreenFixture& f) {
         SaveDestination(f.work.disk, {DestinationKind::kDevice, device.string()});
       },
       [&](ReportScreenFixture&) { std::ofstream{device}; },
       [&](ReportScreenFixture&) { return Read(device); }, "", Message::kCheckPrinter, ""},
  };
  for (const Case& c : cases) {
    for (char answer : {'\x1b', '\r'}) {
      SCOPED_TRACE(std::string(c.what) + (answer == '\r' ? ", Enter" : ", Esc"));
      ReportScreenFixture f;
      // The output is built before setUp saves the destination, so the test relies on the choice
      // being read later than construction.
      ChosenReportOutput output(f.work.disk);
      c.setUp(f);
      const Outcome out = PrintJune(f, output, answer, [&] { c.fix(f); });
      EXPECT_EQ(out.messages, 1);
      EXPECT_EQ(out.message, MessageText(f.prog.ui, c.message, ""));
      EXPECT_NE(out.line24.find(c.line24), std::string::npos) << out.line24;
      if (answer == '\x1b') {
        EXPECT_EQ(out.line25, "");
        EXPECT_EQ(FilesIn(f.work.path() / "reports"), 0u);
        EXPECT_FALSE(fs::exists(device));
        continue;
      }
      const std::string delivered = c.delivered(f);
      if (std::string(c.line25).empty()) {
        EXPECT_EQ(out.line25, "Report sent to " + device.string() + ".");
        EXPECT_TRUE(MatchesGoldenBytes(delivered, kJuneGolden));
        // The scratch directory is shared by all rounds, so the device must be gone again before
        // another one starts.
        fs::remove(device);
      } else {
        EXPECT_EQ(out.line25, c.line25);
        EXPECT_EQ(delivered, juneText);
        // Exactly mode 0600: neither the group nor others may read the report.
        EXPECT_EQ(fs::status(f.work.path() / reportFile).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
      }
    }
  }
}

TEST(PrinterFailure, AFullDiskShowsMessageFourteenAndEnterAfterFreeingItCompletes) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string juneText = PlainText(ReadPrinterStream(JuneBytes(), 1));
  for (char answer : {'\x1b', '\r'}) {
    SCOPED_TRACE(answer == '\r' ? "Enter" : "Esc");
    ReportScreenFixture f;
    const fs::path reports = f.work.path() / "reports";
    fs::create_directory(reports);
    if (cupstest::RunTool(
            {"mount", "-t", "tmpfs", "-o", "size=16k,mode=0700", "rtvtest", reports.string()}) != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after the fixture and so destroyed before it: the file system is unmounted before
    // the working directory goes away. A failed mount skips the test before this guard exists.
    struct Unmount {
      fs::path p;
      ~Unmount() { cupstest::RunTool({"umount", p.string()}); }
    } unmount{f.work.path() / "reports"};
    // 16 * 1024 bytes use up the whole 16k mount, leaving no room for the report.
    std::ofstream(reports / "filler", std::ios::binary) << std::string(16 * 1024, 'f');
    ChosenReportOutput output(f.work.disk);
    const Outcome out = PrintJune(f, output, answer, [&] { fs::remove(reports / "filler"); });
    EXPECT_EQ(out.messages, 1);
    if (answer == '\r') {
      EXPECT_EQ(out.line25, "Report written to reports/Schedule-Nursing-19941221-090000.txt.");
      EXPECT_EQ(Read(reports / "Schedule-Nursing-19941221-090000.txt"), juneText);
    } else {
      EXPECT_EQ(out.line25, "");
      EXPECT_EQ(FilesIn(reports), 1u);  // only the filler
    }
  }
}

TEST(PrinterFailure, APrinterOutOfPaperHalfWayGetsNothingMoreAfterEsc) {
  const std::string june = JuneBytes();
  for (char answer : {'\x1b', '\r'}) {
    SCOPED_TRACE(answer == '\r' ? "Enter" : "Esc");
    ReportScreenFixture f;
    PrinterStatus& status = f.hp.printer.status;
    // The paper runs out at the first poll, which comes after the first name has been sent. That
    // is the 17 in the Esc check below: 16 characters of name column and one space.
    const Outcome out = PrintJune(
        f, f.recorder, answer, [&] { status = PrinterStatus::kOk; },
        [&] { status = PrinterStatus::kOutOfPaper; });
    EXPECT_EQ(out.messages, 1);
    EXPECT_EQ(out.line25, "");
    if (answer == '\r') {
      EXPECT_EQ(f.Printed(), june);
      EXPECT_EQ(f.Row(25), std::string(80, ' '));
    } else {
      // The line of the first employee was the step that failed: no more
      // bytes, no form feed.
      EXPECT_EQ(f.Printed(), june.substr(0, june.find("Adams Ann") + 17));
    }
  }
}

TEST_F(PrivateCups, AQueueRefusingJobsWhilePrintingShowsWhyAboveMessageFourteen) {
  Listener printer;
  AddQueue("rtvq", printer.port());
  for (char answer : {'\x1b', '\r'}) {
    SCOPED_TRACE(answer == '\r' ? "Enter" : "Esc");
    ReportScreenFixture f;
    SaveDestination(f.work.disk, {DestinationKind::kPrintQueue, "rtvq"});
    ChosenReportOutput output(f.work.disk, socket_);
    const std::string screenBefore = f.hp.console.Row(24);
    // The queue still takes jobs when printing starts and refuses them from the first poll on. A
    // failed ASSERT inside these lambdas leaves only the lambda, not the test.
    const Outcome out = PrintJune(
        f, output, answer, [&] { ASSERT_EQ(Admin("cupsaccept", "rtvq"), 0); },
        [&] {
          ASSERT_EQ(cupstest::RunTool({"cupsreject", "-h", socket_, "-r", "out of toner", "rtvq"}),
                    0);
        });
    EXPECT_EQ(out.messages, 1);
    EXPECT_NE(out.line24.find("Queue rtvq does not take jobs: out of toner"), std::string::npos)
        << out.line24;
    if (answer == '\x1b') {
      EXPECT_EQ(out.line25, "");
      EXPECT_TRUE(printer.Jobs(1, 2s).empty());
      // The queue outlives this round, so it must take jobs again before the Enter round begins.
      ASSERT_EQ(Admin("cupsaccept", "rtvq"), 0);
    } else {
      // The first 37 characters end just before the job number, which is not fixed here.
      EXPECT_EQ(out.line25.substr(0, 37), "Report sent to print queue rtvq, job ");
      auto jobs = printer.Jobs(1);
      ASSERT_EQ(jobs.size(), 1u);
      EXPECT_TRUE(MatchesGoldenBytes(jobs[0], kJuneGolden));
    }
  }
}

TEST_F(PrivateCups, AStoppedQueueTakesTheReportAndLine25SaysItIsStopped) {
  Listener printer;
  AddQueue("rtvq", printer.port());
  // cupsdisable only halts printing and the queue still takes jobs, unlike cupsreject above, so no
  // message is expected and the fix is empty.
  ASSERT_EQ(cupstest::RunTool({"cupsdisable", "-h", socket_, "-r", "paper jam", "rtvq"}), 0);
  ReportScreenFixture f;
  SaveDestination(f.work.disk, {DestinationKind::kPrintQueue, "rtvq"});
  ChosenReportOutput output(f.work.disk, socket_);
  const Outcome out = PrintJune(f, output, '\r', [] {});
  EXPECT_EQ(out.messages, 0);
  EXPECT_EQ(out.line25, "Report queued on rtvq, job 1; the queue is stopped: paper jam");
  // The screen line is 80 columns wide, and the reason for the stop has to fit on it.
  EXPECT_LE(out.line25.size(), 80u);
}
