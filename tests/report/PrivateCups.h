/*
 * Runs one scheduler for each test and captures what its queues send. SetUp writes the
 * configuration, starts cupsd and waits until it answers; TearDown ends it and removes the
 * directory. A test makes a Listener first, because AddQueue and AddFilteringQueue need its port,
 * then prints and collects the bytes with Jobs(). The listener receives on its own thread and
 * shares the finished jobs under a mutex. The command-line tools are pointed at the private
 * socket, and a machine where cupsd cannot run skips the tests instead of failing them.
 */
#pragma once
// A private CUPS scheduler for the tests of the print-queue destination:
// cupsd started in the foreground on a socket in a temporary directory,
// never the machine's own, with raw queues whose device is a TCP socket the
// test listens on, so the bytes that reach the "printer" can be compared.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "report/QueueDestination.h"

// POSIX leaves this declaration to the program. RunTool passes it on so that the tools inherit the
// environment of the test.
extern char** environ;

namespace cupstest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a program with an argv (no shell) and waits: its exit status.
inline int RunTool(std::vector<std::string> argv, pid_t* background = nullptr) {
  // The pointers refer to the strings of argv, which was taken by value and so lives until the
  // spawn is done. The list must end with a null pointer.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output and error messages are thrown away, so the exit status is all a caller learns.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A missing program may be reported here, or by a child that exits with 127, depending on the C
  // library; callers should treat any result but 0 as failure.
  if (rc != 0) return -1;
  if (background) {
    *background = pid;
    // Here 0 means only that the process was started. The caller now owns the pid and has to wait
    // for it, as TearDown does.
    return 0;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and gives -1, the same as one that could not be
  // started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The standard output of a shell command.
inline std::string Capture(const std::string& command) {
  // The exit status of the command is dropped: a failed command and one that prints nothing both
  // give an empty string.
  std::string out;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  ::pclose(f);
  return out;
}

// The "printer": a TCP socket on 127.0.0.1; every connection is one job.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname then tells which. Tests
    // running side by side therefore do not collide.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and the port is known. If a step before this
    // fails, port() stays 0 and there is no thread.
    thread_ = std::thread([this] { Serve(); });
  }
  ~Listener() {
    // The flag comes first so that the loop ends after a job it is just reading; the shutdown
    // wakes a thread waiting in accept4. A sender that keeps its connection open holds up the
    // join.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // Joining a thread that was never started would throw, which matters when the constructor gave
    // up early.
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  // Waits until `n` jobs have arrived whole.
  std::vector<std::string> Jobs(size_t n, std::chrono::seconds timeout = 30s) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      {
        // The lock ends with this block, before the sleep; held any longer, it would keep Serve()
        // from storing the job being waited for.
        std::lock_guard<std::mutex> lock(mutex_);
        if (jobs_.size() >= n) return jobs_;
      }
      std::this_thread::sleep_for(50ms);
    }
    // Time is up: returns what has arrived, possibly fewer than n, so the caller must check the
    // size before indexing.
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_;
  }

 private:
  void Serve() {
    while (!stop_) {
      // Close-on-exec keeps the connection out of programs the test starts meanwhile. Connections
      // are served one after another; further ones wait in the backlog.
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;
      std::string job;
      char buf[4096];
      for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;)
        job.append(buf, static_cast<size_t>(n));
      ::close(c);
      // Locked only after the sender has closed the connection, so Jobs() never sees half a job
      // and is not blocked by a slow one.
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(job);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> jobs_;
};

// A private scheduler in a temporary directory, never the machine's own.
class PrivateCups : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "rotavia-cups-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the string itself, so dir_ can be set only
    // afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    socket_ = (dir_ / "cups.sock").string();
    // mkdtemp opens the directory to its owner alone; the chmod after this loop lets other users,
    // such as lp, reach the folders inside.
    for (const char* d : {"spool", "spool/tmp", "cache", "state", "log"})
      fs::create_directories(dir_ / d);
    ::chmod(dir_.c_str(), 0755);
    const bool root = ::geteuid() == 0;
    if (root) {
      // cupsd runs its filters and backends as lp; they need the spool.
      for (const char* d : {"spool", "spool/tmp"})
        if (::chown((dir_ / d).c_str(), 7, 7) != 0) GTEST_SKIP() << "cannot hand the spool to lp";
    }
    // Listens on the socket only and asks for no login, so lpadmin can add queues without a
    // password. The unnamed stream is closed at the end of the statement, and the file is complete
    // before cupsd reads it.
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                       << "LogLevel warn\nWebInterface No\nBrowsing No\n"
                                       << "DefaultAuthType None\nJobRetryInterval 1\n"
                                       << "<Location />\n  Order allow,deny\n  Allow all\n"
                                       << "</Location>\n<Policy default>\n  <Limit All>\n"
                                       << "    Order allow,deny\n    Allow all\n  </Limit>\n"
                                       << "</Policy>\n";
    std::ofstream files(dir_ / "cups-files.conf");
    files << "ServerRoot " << dir_.string() << "\nRequestRoot " << (dir_ / "spool").string()
          << "\nTempDir " << (dir_ / "spool/tmp").string() << "\nCacheDir "
          << (dir_ / "cache").string() << "\nStateDir " << (dir_ / "state").string()
          << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
          << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string()
          << "\nFileDevice Yes\n";
    if (root) files << "User lp\nGroup lp\nSystemGroup root\n";
    // Needed before the start below: cupsd could otherwise read a file whose last lines are still
    // in the buffer.
    files.close();

    // In the foreground (-f) cupsd keeps the pid stored here; as a daemon it would run on under
    // another one and TearDown could not end it.
    if (RunTool({"cupsd", "-f", "-c", (dir_ / "cupsd.conf").string(), "-s",
                 (dir_ / "cups-files.conf").string()},
                &cupsd_) != 0)
      GTEST_SKIP() << "cupsd cannot be started (tools/deps.sh installs cups)";
    // A started cupsd does not answer at once, so it is asked every 50 ms for up to 15 seconds.
    // There are no queues yet: what counts is that an answer comes.
    auto until = std::chrono::steady_clock::now() + 15s;
    while (!ListPrintQueues(socket_) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
    if (!ListPrintQueues(socket_)) GTEST_SKIP() << "cupsd did not answer on " << socket_;
  }

  void TearDown() override {
    // Runs after a skipped SetUp too. The test matters because kill with -1 would signal every
    // process the user may reach. A stopped process acts on SIGTERM only once it is continued,
    // hence SIGCONT.
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGCONT);  // a test may have stalled it
      ::kill(cupsd_, SIGTERM);
      ::waitpid(cupsd_, nullptr, 0);
    }
    // Removed after cupsd has ended, so nothing writes there any more. With the error code, a
    // failed removal does not throw and fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A raw queue (no driver) that sends its jobs to the listener.
  void AddQueue(const std::string& name, int port) {
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // would ask for encryption.
    ASSERT_EQ(RunTool({"lpadmin", "-h", socket_, "-p", name, "-E", "-v",
                       "socket://127.0.0.1:" + std::to_string(port)}),
              0);
  }

  // A queue with a driver whose printer takes `takes` (application/pdf or
  // text/plain) as it is: the service's own filters turn anything else into
  // that, as an office printer's queue does. Its default paper is Letter.
  void AddFilteringQueue(const std::string& name, int port, const std::string& takes) {
    // Named after the queue, so that several queues in one test keep separate drivers.
    const fs::path ppd = dir_ / (name + ".ppd");
    std::ofstream(ppd) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       << "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                       << "*PCFileName: \"RTVTEST.PPD\"\n*Manufacturer: \"Test\"\n"
                       << "*Product: \"(Test)\"\n*ModelName: \"Test " << takes << "\"\n"
                       << "*ShortNickName: \"Test\"\n*NickName: \"Test " << takes << "\"\n"
                       << "*PSVersion: \"(3010.000) 0\"\n*ColorDevice: False\n"
                       << "*cupsFilter2: \"" << takes << " application/vnd.cups-test 0 -\"\n"
                       << "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n"
                       << "*PageSize A4/A4: \"\"\n*PageSize A5/A5: \"\"\n"
                       << "*PageSize Letter/Letter: \"\"\n*CloseUI: *PageSize\n"
                       << "*DefaultImageableArea: Letter\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                       << "*ImageableArea A5/A5: \"0 0 420 595\"\n"
                       << "*ImageableArea Letter/Letter: \"0 0 612 792\"\n"
                       << "*DefaultPaperDimension: Letter\n*PaperDimension A4/A4: \"595 842\"\n"
                       << "*PaperDimension A5/A5: \"420 595\"\n"
                       << "*PaperDimension Letter/Letter: \"612 792\"\n";
    ASSERT_EQ(RunTool({"lpadmin", "-h", socket_, "-p", name, "-E", "-v",
                       "socket://127.0.0.1:" + std::to_string(port), "-P", ppd.string()}),
              0);
  }

  // Attributes of a job as the service keeps them ("document-format",
  // "copies", "media", ...), read with ipptool: name -> value.
  std::map<std::string, std::string> JobAttributes(int job) {
    const fs::path test = dir_ / "job.test";
    std::ofstream(test) << "{\nOPERATION Get-Job-Attributes\nGROUP operation-attributes-tag\n"
                        << "ATTR charset attributes-charset utf-8\n"
                        << "ATTR naturalLanguage attributes-natural-language en\n"
                        << "ATTR uri printer-uri $uri\nATTR integer job-id " << job << "\n"
                        << "ATTR keyword requested-attributes all\n}\n";
    // The socket path stands in the address where a host name would, so its slashes must be
    // escaped: /tmp/x/cups.sock becomes %2Ftmp%2Fx%2Fcups.sock.
    std::string encoded;
    for (char c : socket_) encoded += c == '/' ? std::string("%2F") : std::string(1, c);
    const std::string command = "ipptool -tv 'ipp://" + encoded + "/printers/' '" +
                                test.string() + "' 2>/dev/null";
    std::map<std::string, std::string> attributes;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return attributes;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
      const std::string l = line;
      // Picks lines such as "    copies (integer) = 2", which gives "copies" -> "2". Titles and
      // results lack one of the two marks and are passed over.
      const size_t open = l.find(" ("), equals = l.find(") = ");
      if (open == std::string::npos || equals == std::string::npos) continue;
      const size_t start = l.find_first_not_of(' ');
      std::string value = l.substr(equals + 4);
      while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
      // If a name comes up more than once, the last value stays.
      attributes[l.substr(start, open - start)] = value;
    }
    ::pclose(out);
    return attributes;
  }

 public:
  int Admin(const std::string& tool, const std::string& queue) {
    return RunTool({tool, "-h", socket_, queue});
  }

  fs::path dir_;
  std::string socket_;
  // Stays -1 until cupsd has been started, which tells TearDown whether there is a process to end.
  pid_t cupsd_ = -1;
};

}  // namespace cupstest
