/*
 * Runs whole reports through RunReport into a DeviceDestination and checks what reaches the other
 * end. Three kinds of target are used: a regular file in a scratch directory below /dev, paths
 * that must be turned down, and the slave side of a pseudo terminal that nobody reads at first.
 * When printing fails, RunReport asks the recovery object with an error number, and its answer
 * decides between another attempt and giving up. In the terminal test a second thread drains the
 * master, and it starts only once the recovery has been asked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "RepTestSupport.h"
#include "report/DeviceDestination.h"

namespace fs = std::filesystem;

namespace {

ReportStart Start() {
  return {"Register", "Nursing", 1, "03-01-1994", "09:30:00"};
}

// A file that is missing or cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch directory below /dev (in /dev/shm), where a regular file may
// stand in for a printer.
struct DevDir {
  fs::path path;
  DevDir() {
    std::string tmpl = "/dev/shm/rotavia-dev-XXXXXX";
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  // The error_code overload keeps the destructor from throwing, and an empty path, left when
  // mkdtemp failed, removes nothing.
  ~DevDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(DeviceDestination, RegularFileBelowDevTakesTheBytesAsSent) {
  DevDir dev;
  if (dev.path.empty()) GTEST_SKIP() << "no /dev/shm";
  fs::path lp = dev.path / "lp0";
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // report runs. The final comparison then shows that printing appends and does not truncate.
  std::ofstream(lp) << "earlier job|";
  DeviceDestination dest(lp.string());
  ReportPrinter printer;
  ScriptedRecovery recovery;
  auto result = RunReport(printer, dest, recovery, Start(), [](ReportPrinter& p) {
    p.SendControl("\x0f");
    p.WriteText("M\x84rz");
    p.EndLine();
    p.SendControl("\f");
  });
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->file.empty() && result->queue.empty());
  EXPECT_EQ(Read(lp), "earlier job|\x0fM\x84rz\r\n\f");
}

TEST(DeviceDestination, PathsThatAreNoPrinterAreRefusedAsUnavailable) {
  DevDir dev;
  if (dev.path.empty()) GTEST_SKIP() << "no /dev/shm";
  std::string outsideTmpl = (fs::temp_directory_path() / "rotavia-outside-XXXXXX").string();
  ASSERT_NE(::mkdtemp(outsideTmpl.data()), nullptr);
  fs::path outside = outsideTmpl;
  std::ofstream(outside / "victim") << "keep";
  fs::create_symlink(outside / "victim", dev.path / "link");
  fs::create_directory(dev.path / "dir");
  const std::string paths[] = {
      (outside / "victim").string(),             // not below /dev
      (dev.path / "link").string(),              // below /dev, but leads out of it
      (dev.path / "dir").string(),               // a directory
      (dev.path / "missing").string(),           // never created
      (dev.path / ".." / "shm" / "x").string(),  // a ".." part
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    DeviceDestination dest(path);
    ReportPrinter printer;
    // The single false declines the first retry, so a refused path must ask exactly once, with 68.
    ScriptedRecovery recovery({false});
    EXPECT_FALSE(
        RunReport(printer, dest, recovery, Start(), [](ReportPrinter& p) { p.WriteText("x"); }));
    EXPECT_EQ(recovery.asked, std::vector<int>{68});
  }
  EXPECT_EQ(Read(outside / "victim"), "keep");
  EXPECT_FALSE(fs::exists(dev.path / "missing"));
  fs::remove_all(outside);
}

// A terminal's slave side is a character device that stops taking bytes
// when nobody reads the master: a printer that is not ready.
TEST(DeviceDestination, ADeviceThatTakesNothingTimesOutAndRetrySendsTheRestOnce) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    GTEST_SKIP() << "no pseudo terminals";
  std::string slave = ::ptsname(master);
  {
    // Raw, so that the bytes pass unchanged.
    int s = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    termios t;
    ::tcgetattr(s, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(s, TCSANOW, &t);
    ::close(s);
  }
  std::string block;
  // Ten blocks make 200000 characters, meant to be more than the terminal buffers unread. The
  // alphabet runs on across lines: at width 200 the second line starts with 's' (200 % 26 = 18),
  // so neighbouring lines differ.
  for (int i = 0; i < 20000; ++i) block += static_cast<char>('a' + i % 26);

  std::mutex mutex;
  std::string received;
  std::atomic<bool> reading{false}, done{false};
  std::thread reader([&] {
    char buf[4096];
    while (!done) {
      if (!reading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      pollfd p{master, POLLIN, 0};
      // The short wait lets the loop look at done again even when no bytes come.
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex);
      received.append(buf, static_cast<size_t>(n));
    }
  });
  struct ReadOnAsk final : PrinterRecovery {
    std::atomic<bool>* reading;
    std::vector<int> asked;
    bool RetryAfterFailure(int n) override {
      asked.push_back(n);
      *reading = true;  // the printer is switched on
      return true;
    }
  } recovery;
  recovery.reading = &reading;

  DeviceDestination dest(slave, 200);
  ReportPrinter printer;
  printer.SetLineWidth(200);
  // The same blocks go through a second printer of equal width into a channel in memory, so the
  // expected bytes include the line breaks the printer itself inserts.
  const std::string expected = [&] {
    FailingChannel c;
    ScriptedRecovery r;
    ReportPrinter p;
    p.SetLineWidth(200);
    p.Connect(c, r);
    for (int i = 0; i < 10; ++i) p.WriteText(block);
    return c.bytes;
  }();
  auto result = RunReport(printer, dest, recovery, Start(), [&](ReportPrinter& p) {
    for (int i = 0; i < 10; ++i) p.WriteText(block);
  });
  ASSERT_TRUE(result);
  ASSERT_FALSE(recovery.asked.empty());
  // Only the first question is checked, as the number of further ones depends on timing.
  EXPECT_EQ(recovery.asked.front(), 24);
  // Bytes may still be in the terminal when RunReport returns, so the reader gets up to ten
  // seconds to fetch them.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (received.size() >= expected.size() || std::chrono::steady_clock::now() > until) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done = true;
  // Joining comes before closing master, which the reader polls, and lets received be read below
  // without the lock.
  reader.join();
  ::close(master);
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected) << "bytes lost or sent twice";
}
