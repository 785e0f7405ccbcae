// The print-queue destination against a real CUPS scheduler: the test starts
// its own cupsd in the foreground on a private socket, with a raw queue
// whose device is a socket the test listens on, so the bytes that reach the
// "printer" can be compared.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "PrivateCups.h"
#include "RepTestSupport.h"
#include "report/PrinterTypes.h"
#include "report/QueueDestination.h"

using namespace std::chrono_literals;
using cupstest::Listener;
using cupstest::PrivateCups;
using cupstest::RunTool;
namespace fs = std::filesystem;

namespace {

// The year is left out of the list and so keeps its default; a test that wants it in the job name
// sets it on the returned value.
ReportStart Start(int type) {
  return {"Schedule", "Nursing", type, "03-01-1994", "09:30:00"};
}

// Uses what differs between the printer types: the reset, a rule character, both pitches and an
// accented letter held as byte 0x84. Where a type has no string for one of these, the empty string
// adds nothing, which is why type 4 leaves two blanks in the first line.
void Sample(ReportPrinter& p, int type) {
  const PrinterType& t = PrinterTypeFor(type);
  p.SendControl(t.printerReset);
  p.WriteText("Nursing " + t.ruleVertical + " M\x84rz");
  p.EndLine();
  p.SendControl(t.compressedPitch);
  p.WriteText("small");
  p.SendControl(t.normalPitch);
  p.EndLine();
  p.SendControl("\f");
}

// Gives the bytes a raw queue must deliver, by sending the same sample through a fresh
// ReportPrinter into a recording channel. A comparison with it covers what the queue does to the
// stream, not how ReportPrinter forms it.
std::string Bytes(int type) {
  FailingChannel channel;
  ScriptedRecovery recovery;
  ReportPrinter printer;
  printer.Connect(channel, recovery);
  Sample(printer, type);
  return channel.bytes;
}

}  // namespace

TEST_F(PrivateCups, QueuesAreListedDefaultFirst) {
  Listener printer;
  AddQueue("alpha", printer.port());
  AddQueue("rtvq", printer.port());
  // The default is the queue that comes second by name and was added last, so neither order could
  // put it first by accident.
  ASSERT_EQ(RunTool({"lpadmin", "-h", socket_, "-d", "rtvq"}), 0);
  auto queues = ListPrintQueues(socket_);
  ASSERT_TRUE(queues);
  EXPECT_EQ(*queues, (std::vector<std::string>{"rtvq", "alpha"}));
  // A socket path with no service behind it gives no list at all, which is not the same as an
  // empty list.
  EXPECT_FALSE(ListPrintQueues((dir_ / "nobody.sock").string()));
}

TEST_F(PrivateCups, RawBytesForTypes1To3AndUtf8TextForType4) {
  Listener device;
  AddQueue("rtvq", device.port());
  ReportPrinter printer;
  ScriptedRecovery recovery;
  for (int type : {3, 4}) {
    QueueDestination dest("rtvq", socket_);
    auto result =
        RunReport(printer, dest, recovery, Start(type), [&](ReportPrinter& p) { Sample(p, type); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->queue, "rtvq");
    EXPECT_GT(result->job, 0);
  }
  auto jobs = device.Jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0], Bytes(3));
  // For type 4 the line ends become plain newlines, byte 0x84 becomes the UTF-8 letter and the
  // pitch strings vanish, while the form feed stays.
  EXPECT_EQ(jobs[1], "Nursing  M\u00e4rz\nsmall\n\f");
  EXPECT_TRUE(recovery.asked.empty());
}

TEST_F(PrivateCups, AQueueWithFiltersGetsWhatItPrintsAndTheChosenCopiesAndPaper) {
  Listener pdfPrinter, textPrinter, rawPrinter;
  AddFilteringQueue("pdfq", pdfPrinter.port(), "application/pdf");
  AddFilteringQueue("textq", textPrinter.port(), "text/plain");
  AddFilteringQueue("markedraw", rawPrinter.port(), "application/pdf");
  struct Case {
    const char* queue;
    QueueSettings settings;
    // A reference, so that each case reads the very device its queue was made with; the listeners
    // must outlive the table.
    Listener& printer;
    const char* format;  // as the job holds it
    std::string media;   // as the job holds it
  };
  const Case cases[] = {
      // The queue's own paper, Letter, when none is chosen.
      {"pdfq", {}, pdfPrinter, "application/pdf", "na_letter_8.5x11in"},
      {"textq", {.copies = 3, .paper = "a5"}, textPrinter, "text/plain", "iso_a5_148x210mm"},
      {"markedraw", {.raw = true, .copies = 2, .paper = ""}, rawPrinter, "application/vnd.cups-raw",
       "na_letter_8.5x11in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    QueueDestination dest(c.queue, socket_, c.settings);
    ReportPrinter printer;
    ScriptedRecovery recovery;
    // Printer type 3: a queue that lays the report out itself gets it as
    // printer type 1 prints it (line characters), a raw one the type's bytes.
    ReportStart start = Start(3);
    // The year becomes the last part of the job name checked below.
    start.year = "1994";
    auto result = RunReport(printer, dest, recovery, start, [&](ReportPrinter& p) {
      Sample(p, dest.StreamPrinterType(3));
    });
    ASSERT_TRUE(result);
    EXPECT_TRUE(recovery.asked.empty());
    // Not const, because operator[] is used on it: an attribute the job lacks reads as an empty
    // string and fails its comparison instead of throwing.
    std::map<std::string, std::string> job = JobAttributes(result->job);
    EXPECT_EQ(job["document-format"], c.format);
    EXPECT_EQ(job["copies"], std::to_string(c.settings.copies));
    EXPECT_EQ(job["media"], c.media);
    // (The service shows a job's name only to its owner.)
    EXPECT_EQ(job["document-name-supplied"], "Schedule - Nursing - 1994");
    auto jobs = c.printer.Jobs(1);
    ASSERT_EQ(jobs.size(), 1u);
    const std::string& got = jobs[0];
    if (std::string(c.format) == "application/pdf") {
      ASSERT_EQ(got.substr(0, 5), "%PDF-");
      const fs::path pdf = dir_ / "got.pdf";
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // pdftotext opens it.
      std::ofstream(pdf, std::ios::binary) << got;
      const std::string text = cupstest::Capture("pdftotext -layout '" + pdf.string() + "' -");
      // PDF bytes are not compared; finding the rule character and the accented letter in the
      // extracted text shows that both survived the conversion.
      EXPECT_NE(text.find("Nursing \u2502 M\u00e4rz"), std::string::npos) << text;
    } else if (std::string(c.format) == "text/plain") {
      const std::string copy = "Nursing \u2502 M\u00e4rz\nsmall\n\f";
      // The three copies reach the device as one job with the text repeated, not as three jobs.
      EXPECT_EQ(got, copy + copy + copy);
    } else {
      EXPECT_EQ(got, Bytes(3) + Bytes(3));  // two copies of the printer's own bytes
    }
  }
}

TEST_F(PrivateCups, AStoppedQueueQueuesTheJobAndSaysWhy) {
  Listener device;
  AddQueue("rtvq", device.port());
  // Disabling stops the printing only; the queue still takes jobs, unlike after cupsreject in the
  // tests below.
  ASSERT_EQ(RunTool({"cupsdisable", "-h", socket_, "-r", "paper jam", "rtvq"}), 0);
  QueueDestination dest("rtvq", socket_);
  ReportPrinter printer;
  ScriptedRecovery recovery;
  auto result =
      RunReport(printer, dest, recovery, Start(1), [](ReportPrinter& p) { Sample(p, 1); });
  ASSERT_TRUE(result);
  EXPECT_TRUE(recovery.asked.empty());
  EXPECT_EQ(result->stopped, "paper jam");
  EXPECT_GT(result->job, 0);
  EXPECT_TRUE(device.Jobs(1, 1s).empty());  // it waits in the queue
  // Enabling the queue releases the waiting job, and the bytes that arrive show it was stored
  // whole.
  ASSERT_EQ(Admin("cupsenable", "rtvq"), 0);
  auto jobs = device.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], Bytes(1));
}

TEST_F(PrivateCups, AQueueThatStopsTakingJobsWhilePrintingIsSeenBeforeTheJobIsHandedOver) {
  Listener device;
  AddQueue("rtvq", device.port());
  // A recovery that removes the cause of the failure: it notes the error number with the
  // destination's reason, then lets the queue take jobs again.
  struct AcceptOnAsk final : PrinterRecovery {
    PrivateCups* cups;
    QueueDestination* dest;
    std::vector<std::string> reasons;
    bool RetryAfterFailure(int n) override {
      reasons.push_back(std::to_string(n) + " " + dest->FailureReason());
      // Asks for a retry only if the command worked; otherwise the answer is false and the report
      // is given up rather than tried for ever.
      return cups->Admin("cupsaccept", "rtvq") == 0;
    }
  } recovery;
  QueueDestination dest("rtvq", socket_);
  recovery.cups = this;
  recovery.dest = &dest;
  ReportPrinter printer;
  auto result = RunReport(printer, dest, recovery, Start(2), [&](ReportPrinter& p) {
    p.WriteText("before");
    // The queue was open when the report began and closes halfway through the body. A failed
    // ASSERT in here leaves the lambda only, so the report and the checks after it would still
    // run.
    ASSERT_EQ(RunTool({"cupsreject", "-h", socket_, "-r", "out of toner", "rtvq"}), 0);
    p.WriteText(" after");
    p.EndLine();
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(recovery.reasons,
            std::vector<std::string>{"25 Queue rtvq does not take jobs: out of toner"});
  auto jobs = device.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // Text from both sides of the refusal arrives once and in order, so the retry neither loses nor
  // repeats a part.
  EXPECT_EQ(jobs[0], "before after\r\n");
}

TEST_F(PrivateCups, MissingOrRefusingQueuesAndAMissingServiceSayWhichAndWhy) {
  Listener device;
  AddQueue("rtvq", device.port());
  ASSERT_EQ(RunTool({"cupsreject", "-h", socket_, "-r", "moving offices", "rtvq"}), 0);
  struct Case {
    std::string queue, server;
    int error;
    std::string reason;
  };
  // A missing queue and an unreachable service both give error 68 and are told apart by the reason
  // alone; a queue that refuses jobs gives 25.
  const Case cases[] = {
      {"nosuchqueue", socket_, 68, "Queue nosuchqueue: the print service has no such queue."},
      {"rtvq", (dir_ / "nobody.sock").string(), 68, "The print service cannot be reached."},
      {"rtvq", socket_, 25, "Queue rtvq does not take jobs: moving offices"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue + " at " + c.server);
    QueueDestination dest(c.queue, c.server);
    ReportPrinter printer;
    // The single false answer gives the report up at the first failure, so exactly one error
    // number is expected.
    ScriptedRecovery recovery({false});
    bool printed = false;
    EXPECT_FALSE(
        RunReport(printer, dest, recovery, Start(1), [&](ReportPrinter&) { printed = true; }));
    EXPECT_EQ(recovery.asked, std::vector<int>{c.error});
    EXPECT_EQ(dest.FailureReason(), c.reason);
    // The failure comes before the report body is called, so nothing is composed for a queue that
    // cannot take it.
    EXPECT_FALSE(printed);
  }
  EXPECT_TRUE(device.Jobs(1, 1s).empty());
}

TEST_F(PrivateCups, AStalledServiceIsADeviceTimeoutAtTheLimitOrWhenTheUserGivesUp) {
  Listener device;
  AddQueue("rtvq", device.port());
  // A stopped process keeps its socket but answers nothing, so this is a wait without end and not
  // the unreachable service of the test above.
  ASSERT_EQ(::kill(cupsd_, SIGSTOP), 0);
  struct Case {
    const char* what;
    double limit;
    bool esc;
    std::string reason;
  };
  const Case cases[] = {
      {"the limit", 1, false, "Queue rtvq: the print service did not answer in 1 s."},
      // With the real limit, Esc ends the wait.
      {"Esc", kServiceSeconds, true, "Queue rtvq: waiting for the print service given up."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QueueDestination dest("rtvq", socket_, {}, c.limit);
    int looks = 0;
    // With esc set, the third call answers true and ends the wait. Without it the callback is
    // false each time, and only the limit of 1 s can end the wait.
    dest.WhileWaiting([&] { return c.esc && ++looks > 2; });
    ReportPrinter printer;
    ScriptedRecovery recovery({false});
    EXPECT_FALSE(RunReport(printer, dest, recovery, Start(1), [](ReportPrinter&) {}));
    EXPECT_EQ(recovery.asked, std::vector<int>{24});
    EXPECT_EQ(dest.FailureReason(), c.reason);
  }
  // The loop uses EXPECT and no ASSERT, so a failed case cannot return early and leave the
  // scheduler stopped.
  ASSERT_EQ(::kill(cupsd_, SIGCONT), 0);
}
