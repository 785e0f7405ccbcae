// The terminal back end on a real pseudo-terminal: keys whose bytes a slow
// link cuts apart, Esc typed together with a key, and what the program sends
// to a terminal at the start and the end.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/Terminal.h"

namespace {

constexpr uint8_t kStop = 'Q';

// A program on the pty's other side: it takes over the terminal and writes
// every key it gets to `report` as a line, "c13" or "e72", until it gets Q.
[[noreturn]] void KeyReader(int report) {
  {
    TerminalPlatform terminal;
    Keyboard& keys = terminal.platform().keyboard;
    for (;;) {
      const Key k = keys.Wait();
      const std::string line = (k.extended ? "e" : "c") + std::to_string(k.code) + "\n";
      if (::write(report, line.data(), line.size()) < 0) break;
      if (!k.extended && k.code == kStop) break;
    }
  }
  ::_exit(0);
}

// A page of the dark shade with one row of x on it, as the title screen
// has; shown until any key.
[[noreturn]] void ShadeShower() {
  {
    TerminalPlatform terminal;
    std::array<Cell, kScreenCells> page;
    page.fill(Cell{0xB2, 0x17});
    for (int c = 0; c < kScreenCols; ++c) page[static_cast<size_t>(kScreenCols + c)] = {'x', 0x1E};
    terminal.platform().console.Show(page.data(), CursorState{});
    terminal.platform().keyboard.Wait();
  }
  ::_exit(0);
}

struct PtyProgram {
  pid_t pid = -1;
  int master = -1;
  int report = -1;
  std::string screen;  // what the program sent to the terminal

  // The key reader, or `shower` where given, under TERM=term, with TMUX
  // and STY unset or, where `multiplexer` names one of them, set.
  explicit PtyProgram(const char* term, const char* escDelay = nullptr,
                      void (*shower)() = nullptr, const char* multiplexer = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      ::close(pipeFds[0]);
      ::setenv("TERM", term, 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::unsetenv("LC_ALL");
      if (escDelay)
        ::setenv("ESCDELAY", escDelay, 1);
      else
        ::unsetenv("ESCDELAY");
      ::unsetenv("TMUX");
      ::unsetenv("STY");
      if (multiplexer) ::setenv(multiplexer, "/tmp/a-multiplexer-socket", 1);
      if (shower) shower();
      KeyReader(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    report = pipeFds[0];
    Drain(300);  // the start-up bytes
  }
  ~PtyProgram() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (master >= 0) ::close(master);
    if (report >= 0) ::close(report);
  }

  // Reads what the program sends the terminal for `ms` milliseconds.
  void Drain(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) return;
      screen.append(buffer, static_cast<size_t>(n));
    }
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // One byte at a time, with a pause between them.
  void SendSlowly(const std::string& bytes, int gapMs) {
    for (char c : bytes) {
      Send(std::string(1, c));
      Drain(gapMs);
    }
  }

  // Every key reported until the stop key, then the program's end.
  std::vector<std::string> Keys() {
    Send(std::string(1, static_cast<char>(kStop)));
    std::string all;
    for (;;) {
      pollfd p[2] = {{report, POLLIN, 0}, {master, POLLIN, 0}};
      if (::poll(p, 2, 5000) <= 0) break;
      if (p[1].revents & POLLIN) Drain(1);
      if (p[0].revents & (POLLIN | POLLHUP)) {
        char buffer[512];
        const ssize_t n = ::read(report, buffer, sizeof buffer);
        if (n <= 0) break;
        all.append(buffer, static_cast<size_t>(n));
      }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    std::vector<std::string> keys;
    size_t at = 0;
    for (size_t nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
      keys.push_back(all.substr(at, nl - at));
    if (!keys.empty() && keys.back() == "c" + std::to_string(kStop)) keys.pop_back();
    return keys;
  }
};

std::string Ext(int code) {
  return "e" + std::to_string(code);
}
std::string Char(int code) {
  return "c" + std::to_string(code);
}

}  // namespace

// Every byte of a key's sequence comes on its own, the gaps well inside
// ESCDELAY: each sequence is still its key, and nothing of it is typed.
TEST(TerminalPty, SequencesCutAtEveryByte) {
  struct Case {
    const char* bytes;
    std::string key;
  };
  const Case cases[] = {
      {"\x1bOC", Ext(kScanRight)},      {"\x1b[B", Ext(kScanDown)},
      {"\x1b[1;5C", Ext(kScanCtrlRight)}, {"\x1b[1;5F", Ext(kScanCtrlEnd)},
      {"\x1b[6;5~", Ext(kScanCtrlPgDn)}, {"\x1bOP", Ext(kScanF1)},
      {"\x1b[21~", Ext(kScanF10)},      {"\x1b[1~", Ext(kScanHome)},
      {"\x1b[3~", Ext(kScanDel)},       {"\x1b[Z", Ext(kScanShiftTab)},
      {"\x1bOq", Char('1')},            {"\x1bOn", Char('.')},
      {"\x1b[27;5;13~", Char(kCharCtrlEnter)}, {"\xc3\xa9", Char(130)},
  };
  PtyProgram program("xterm-256color", "400");
  ASSERT_GT(program.pid, 0);
  std::vector<std::string> want;
  for (const Case& c : cases) {
    program.SendSlowly(c.bytes, 150);
    want.push_back(c.key);
  }
  EXPECT_EQ(program.Keys(), want);
}

// Esc with a key right behind it, in one read, is two keys; Esc alone is
// Esc once the short wait is over.
TEST(TerminalPty, EscIsNeverLost) {
  PtyProgram program("xterm-256color");
  ASSERT_GT(program.pid, 0);
  program.Send("x\x1bx");
  program.Drain(200);
  program.Send("\x1b");
  program.Drain(200);
  program.Send("\x1b\x1b[A");
  program.Drain(200);
  EXPECT_EQ(program.Keys(), (std::vector<std::string>{Char('x'), Char(kCharEsc), Char('x'),
                                                       Char(kCharEsc), Char(kCharEsc),
                                                       Ext(kScanUp)}));
}

// What a terminal that is not xterm's kin gets: its own strings to make
// the line-drawing set ready and undo what an earlier program left, none of
// xterm's key reporting, and at the end its attributes reset last.
TEST(TerminalPty, StartAndEndStringsFollowTheDescription) {
  struct Case {
    const char* term;
    bool xtermKeys;
    const char* enacs;
  };
  const Case cases[] = {
      {"vt100", false, "\x1b(B\x1b)0"},
      {"linux", false, "\x1b)0"},
      {"screen", false, "\x1b(B\x1b)0"},
      {"tmux-256color", true, "\x1b(B\x1b)0"},
      {"xterm-256color", true, nullptr},
  };
  for (const Case& c : cases) {
    PtyProgram program(c.term);
    ASSERT_GT(program.pid, 0);
    program.Keys();
    program.Drain(100);
    const std::string& out = program.screen;
    EXPECT_EQ(out.find("\x1b[>4;1m") != std::string::npos, c.xtermKeys) << c.term;
    EXPECT_EQ(out.find("\x1b[>4m") != std::string::npos, c.xtermKeys) << c.term;
    if (c.enacs) {
      EXPECT_NE(out.find(c.enacs), std::string::npos) << c.term;
    }
    // The scroll region is the whole screen before anything is drawn.
    EXPECT_NE(out.find("\x1b[1;25r"), std::string::npos) << c.term;
    if (c.xtermKeys) {
      // Key reporting is switched off before the attributes are reset.
      EXPECT_LT(out.rfind("\x1b[>4m"), out.rfind("\x1b[m")) << c.term;
    }
  }
}

// A run of one character is sent once and repeated by the terminal where
// its description can (rep): any character outside tmux and screen, only
// plain ASCII inside tmux, whose repeat drops the others, none inside
// screen; nothing repeated where the description has no rep.
TEST(TerminalPty, RunsAreRepeatedWhereTheTerminalCan) {
  const std::string shadeRepeated = "\xE2\x96\x93\x1b[78b";
  const std::string xRepeated = "x\x1b[78b";
  struct Case {
    const char* term;
    const char* multiplexer;  // TMUX or STY, set
    bool shade, x;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true, true},
      {"xterm-256color", "TMUX", false, true},
      {"xterm-256color", "STY", false, false},
      {"screen-256color", nullptr, false, false},
  };
  for (const Case& c : cases) {
    PtyProgram program(c.term, nullptr, ShadeShower, c.multiplexer);
    ASSERT_GT(program.pid, 0);
    program.Drain(200);
    const std::string& out = program.screen;
    const std::string what =
        std::string(c.term) + (c.multiplexer ? std::string(" with ") + c.multiplexer : "");
    EXPECT_EQ(out.find(shadeRepeated) != std::string::npos, c.shade) << what;
    EXPECT_EQ(out.find(xRepeated) != std::string::npos, c.x) << what;
    // Never a repeat into the last column: it is written as it is.
    EXPECT_EQ(out.find("\x1b[79b"), std::string::npos) << what;
    if (!c.shade) {
      size_t shades = 0;
      for (size_t at = 0; (at = out.find("\xE2\x96\x93", at)) != std::string::npos; at += 3)
        ++shades;
      EXPECT_GE(shades, static_cast<size_t>(23 * kScreenCols)) << what;
    }
    program.Send("q");
  }
}
