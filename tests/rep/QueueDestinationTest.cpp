// The print-queue destination against a real CUPS scheduler: the test starts
// its own cupsd in the foreground on a private socket, with a raw queue
// whose device is a socket the test listens on, so the bytes that reach the
// "printer" can be compared.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "PrivateCups.h"
#include "RepTestSupport.h"
#include "rep/PrinterTypes.h"
#include "rep/QueueDestination.h"

using namespace std::chrono_literals;
using cupstest::Listener;
using cupstest::PrivateCups;
using cupstest::RunTool;

namespace {

ReportStart Start(int type) {
  return {"Schedule", "Nursing", type, "03-01-1994", "09:30:00"};
}

// Runs the same calls against the real queue and, through Bytes, against an in-memory channel, so
// the two streams can be compared byte for byte.
void Sample(ReportPrinter& p, int type) {
  const PrinterType& t = PrinterTypeFor(type);
  p.SendControl(t.printerReset);
  // \x84 is a-umlaut in code page 437; the escape ends at the r, which is no hex digit. Type 4 has
  // to deliver it as UTF-8.
  p.WriteText("Nursing " + t.ruleVertical + " M\x84rz");
  p.EndLine();
  p.SendControl(t.compressedPitch);
  p.WriteText("small");
  p.SendControl(t.normalPitch);
  p.EndLine();
  p.SendControl("\f");
}

// Gives the expected stream for a type: a fresh printer writes Sample to a channel with no
// scripted failures, so every byte is kept.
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
  // The default is the queue that was added second and sorts second, so neither order could put
  // rtvq first by chance.
  ASSERT_EQ(RunTool({"lpadmin", "-h", socket_, "-d", "rtvq"}), 0);
  auto queues = ListPrintQueues(socket_);
  ASSERT_TRUE(queues);
  EXPECT_EQ(*queues, (std::vector<std::string>{"rtvq", "alpha"}));
  // With no scheduler on this socket the result itself must be false, which differs from a
  // successful but empty list.
  EXPECT_FALSE(ListPrintQueues((dir_ / "nobody.sock").string()));
}

TEST_F(PrivateCups, RawBytesForTypes1To3AndUtf8TextForType4) {
  Listener device;
  AddQueue("rtvq", device.port());
  // One printer serves both jobs, as its column and width outlast a report, while each job gets
  // its own destination.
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
  // The rule of type 4 is empty, which leaves its two neighbouring blanks side by side; the pitch
  // strings vanish and CR LF becomes a bare LF.
  EXPECT_EQ(jobs[1], "Nursing  M\u00e4rz\nsmall\n\f");
  EXPECT_TRUE(recovery.asked.empty());
}

TEST_F(PrivateCups, StoppedQueueIsADeviceFaultAndRetryAfterStartingItCompletes) {
  Listener device;
  AddQueue("rtvq", device.port());
  // A disabled queue still accepts jobs but does not print them, unlike the rejecting queue in the
  // last test.
  ASSERT_EQ(Admin("cupsdisable", "rtvq"), 0);

  // The user sees message 14, starts the queue and presses Enter.
  struct StartQueueOnAsk final : PrinterRecovery {
    PrivateCups* cups;
    std::vector<int> asked;
    // Asks for a retry only if the queue could be enabled; otherwise the false answer abandons the
    // report instead of repeating the question.
    bool RetryAfterFailure(int n) override {
      asked.push_back(n);
      return cups->Admin("cupsenable", "rtvq") == 0;
    }
  } recovery;
  // The pointer has no initial value, so it must be set before RunReport can ask anything.
  recovery.cups = this;
  QueueDestination dest("rtvq", socket_);
  ReportPrinter printer;
  auto result =
      RunReport(printer, dest, recovery, Start(1), [](ReportPrinter& p) { Sample(p, 1); });
  ASSERT_TRUE(result);
  EXPECT_EQ(recovery.asked, std::vector<int>{25});
  auto jobs = device.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // Equality with an undisturbed run shows that the retry neither lost nor doubled any bytes.
  EXPECT_EQ(jobs[0], Bytes(1));
}

TEST_F(PrivateCups, QueueStoppedWhilePrintingIsSeenBeforeTheJobIsHandedOver) {
  Listener device;
  AddQueue("rtvq", device.port());
  struct StartQueueOnAsk final : PrinterRecovery {
    PrivateCups* cups;
    std::vector<int> asked;
    bool RetryAfterFailure(int n) override {
      asked.push_back(n);
      return cups->Admin("cupsenable", "rtvq") == 0;
    }
  } recovery;
  recovery.cups = this;
  QueueDestination dest("rtvq", socket_);
  ReportPrinter printer;
  auto result = RunReport(printer, dest, recovery, Start(2), [&](ReportPrinter& p) {
    p.WriteText("before");
    // Stops the queue between two writes of one line. A failing assertion here leaves only the
    // lambda, not the test.
    ASSERT_EQ(Admin("cupsdisable", "rtvq"), 0);
    p.WriteText(" after");
    p.EndLine();
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(recovery.asked, std::vector<int>{25});
  auto jobs = device.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], "before after\r\n");
}

TEST_F(PrivateCups, MissingQueueOrServiceIsDeviceUnavailableAndAbandonSendsNothing) {
  Listener device;
  AddQueue("rtvq", device.port());
  ASSERT_EQ(Admin("cupsreject", "rtvq"), 0);
  struct Case {
    std::string queue, server;
    int error;
  };
  // An unknown name and a dead socket both count as device unavailable, 68; a queue that exists
  // but rejects jobs is a device fault, 25.
  const Case cases[] = {{"nosuchqueue", socket_, 68},
                        {"rtvq", (dir_ / "nobody.sock").string(), 68},
                        {"rtvq", socket_, 25}};  // not accepting jobs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue + " at " + c.server);
    QueueDestination dest(c.queue, c.server);
    ReportPrinter printer;
    ScriptedRecovery recovery({false});
    bool printed = false;
    EXPECT_FALSE(
        RunReport(printer, dest, recovery, Start(1), [&](ReportPrinter&) { printed = true; }));
    EXPECT_EQ(recovery.asked, std::vector<int>{c.error});
    EXPECT_FALSE(printed);
  }
  // The queue of the third case leads to this device, so an empty list shows that abandoning sent
  // no job.
  EXPECT_TRUE(device.Jobs(1, 1s).empty());
}
