// The terminal back end: the console, keyboard and bell on the terminal's
// terminfo description, the local clock, and a printer channel that has no
// device yet. The program drives the terminal itself (its modes, the
// alternate screen, every byte it is sent and every key it sends back), and
// reads the description itself (TerminalDescription), so no curses library
// is loaded: none keeps windows of its own beside the program's cells.

#include "platform/Terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ConsoleModel.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/LocalClock.h"
#include "platform/TerminalDescription.h"
#include "platform/Utf8.h"

// Set by the sanitizer runtime in sanitizer builds, absent otherwise.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// xterm's request to report keys such as Ctrl+Enter with their modifiers
// (modifyOtherKeys 1; tmux with extended-keys on honours it too), and its
// reset. A terminal that does not know them may take them for underline and
// bold, so they go only to terminals described as xterm's kin (the XT flag)
// and to tmux.
constexpr const char* kReportModifiedKeys = "\033[>4;1m";
constexpr const char* kPlainKeys = "\033[>4m";

// ---------------------------------------------------------------------------
// Restoring the terminal from a signal or a crash. A handler can reach only
// static storage, so this is the one piece of state held outside the
// platform object: the bytes that take the terminal out of the program's
// modes and those that put it back in (after a suspension), the terminal
// modes from before the start and the program's own, prepared while it was
// safe, and the pipe that wakes the key wait for a resize or a resumption.

struct Sequence {
  char bytes[512] = {};
  volatile size_t length = 0;
};

struct Emergency {
  volatile sig_atomic_t armed = 0;
  int fd = STDOUT_FILENO;
  Sequence leave, enter;
  termios tty{};  // as the program found it
  bool haveTty = false;
  termios raw{};  // as the program runs it
  int wake[2] = {-1, -1};
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
Emergency gEmergency;

constexpr std::array<int, 9> kHandledSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                                SIGBUS, SIGFPE,  SIGILL, SIGABRT};
std::array<struct sigaction, kHandledSignals.size()> gPreviousActions{};
std::terminate_handler gPreviousTerminate = nullptr;
bool gHandlersInstalled = false;

void WriteAll(int fd, const char* bytes, size_t length) noexcept {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // the terminal is gone; reading the next key says so
    }
  }
}

void RestoreNow() noexcept {
  if (!gEmergency.armed) return;
  gEmergency.armed = 0;
  WriteAll(gEmergency.fd, gEmergency.leave.bytes, gEmergency.leave.length);
  if (gEmergency.haveTty) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gEmergency.tty);
}

// Adds a terminfo string without its padding ("$<5>"), which only slow
// terminals of old needed.
// The bytes are in place before the length grows, so a handler running in
// between sees the old, whole sequence.
void AppendTo(Sequence& to, const char* s) {
  size_t length = to.length;
  for (; *s; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      if (const char* end = std::strchr(s, '>')) {
        s = end;
        continue;
      }
    }
    if (length < sizeof to.bytes) to.bytes[length++] = *s;
  }
  to.length = length;
}

void Wake() noexcept {
  const int saved = errno;
  const char byte = 1;
  if (gEmergency.wake[1] >= 0) (void)!::write(gEmergency.wake[1], &byte, 1);
  errno = saved;
}

void OnSignal(int sig, siginfo_t* info, void* context) {
  RestoreNow();
  for (size_t i = 0; i < kHandledSignals.size(); ++i) {
    if (kHandledSignals[i] != sig) continue;
    struct sigaction& previous = gPreviousActions[i];
    ::sigaction(sig, &previous, nullptr);
    // A handler that was there before (the sanitizers' report) runs next.
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
      previous.sa_sigaction(sig, info, context);
      return;
    }
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN) {
      previous.sa_handler(sig);
      return;
    }
  }
  // End of the same signal, so that whoever started the program sees why.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void OnResize(int) {
  gEmergency.resized = 1;
  Wake();
}

// Suspended (kill -TSTP): the terminal goes back to the shell as it was, and
// on resumption into the program's modes again; the key wait then repaints.
void OnSuspend(int) {
  const int saved = errno;
  const bool wasArmed = gEmergency.armed;
  RestoreNow();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &plain, &mine);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  ::sigaction(SIGTSTP, &mine, nullptr);
  if (wasArmed) {
    if (gEmergency.haveTty) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gEmergency.raw);
    WriteAll(gEmergency.fd, gEmergency.enter.bytes, gEmergency.enter.length);
    gEmergency.armed = 1;
    gEmergency.resumed = 1;
    Wake();
  }
  errno = saved;
}

// Continued after a stop that did not pass through the suspension above
// (kill -STOP, a debugger): whoever had the terminal meanwhile may have put
// it back into its own modes, so the program's go in again and the key wait
// repaints. After a suspension the handler above has done this already.
void OnContinue(int) {
  const int saved = errno;
  if (gEmergency.armed) {
    if (gEmergency.haveTty) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gEmergency.raw);
    WriteAll(gEmergency.fd, gEmergency.enter.bytes, gEmergency.enter.length);
    gEmergency.resumed = 1;
    Wake();
  }
  errno = saved;
}

void OnTerminate() {
  RestoreNow();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
  for (size_t i = 0; i < kHandledSignals.size(); ++i) {
    struct sigaction current {};
    ::sigaction(kHandledSignals[i], nullptr, &current);
    gPreviousActions[i] = current;
    // A signal ignored by whoever started us (nohup) stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(kHandledSignals[i], &action, nullptr);
  }
  if (::pipe2(gEmergency.wake, O_CLOEXEC | O_NONBLOCK) != 0) gEmergency.wake[0] = gEmergency.wake[1] = -1;
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, nullptr);
  // A shell without job control starts us with suspension ignored.
  struct sigaction current {};
  ::sigaction(SIGTSTP, nullptr, &current);
  if (current.sa_handler == SIG_DFL) {
    struct sigaction suspend {};
    suspend.sa_handler = OnSuspend;
    suspend.sa_flags = SA_RESTART;
    sigemptyset(&suspend.sa_mask);
    ::sigaction(SIGTSTP, &suspend, nullptr);
  }
  struct sigaction resume {};
  resume.sa_handler = OnContinue;
  resume.sa_flags = SA_RESTART;
  sigemptyset(&resume.sa_mask);
  ::sigaction(SIGCONT, &resume, nullptr);
  gPreviousTerminate = std::set_terminate(OnTerminate);
  std::atexit(RestoreNow);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(RestoreNow);
}

// A string of the description; nullptr where it is absent or cancelled.
const char* TerminfoString(const TerminalDescription& terminfo, const char* name) {
  return terminfo.String(name);
}

// A terminfo string as bytes to send, without its padding ("$<5>").
std::string Unpadded(const char* s) {
  std::string out;
  for (; s != nullptr && *s; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      if (const char* end = std::strchr(s, '>')) {
        s = end;
        continue;
      }
    }
    out += *s;
  }
  return out;
}

std::string Capability(const TerminalDescription& terminfo, const char* name) {
  return Unpadded(TerminfoString(terminfo, name));
}

// Moves of the cursor by a count: the terminal's parameter string, and its
// single-step string where that is shorter for a count it covers (cub1's
// backspace, repeated for a few columns). Empty where it has neither.
// The static variables of the description's strings are in `variables`.
std::function<std::string(int)> CursorSteps(const TerminalDescription& terminfo,
                                            TerminfoVariables* variables, const char* counted,
                                            const char* single) {
  const char* many = TerminfoString(terminfo, counted);
  const char* one = single ? TerminfoString(terminfo, single) : nullptr;
  if (!many && !one) return {};
  const std::string manyText = many ? many : "", oneText = one ? Unpadded(one) : "";
  return [manyText, oneText, variables](int n) {
    std::string best = manyText.empty()
                           ? std::string()
                           : Unpadded(FormatTerminfo(manyText.c_str(), {n}, variables).c_str());
    // A count of one is the ANSI default: CSI 1 B is CSI B.
    if (n == 1 && best.size() == 4 && best.compare(0, 3, "\033[1") == 0) best.erase(2, 1);
    if (!oneText.empty() && n <= 4) {
      std::string repeated;
      for (int i = 0; i < n; ++i) repeated += oneText;
      if (best.empty() || repeated.size() < best.size()) best = repeated;
    }
    return best;
  };
}

// The VT100 line-drawing letter of a piece (the letters of terminfo's acsc).
char Vt100Letter(LinePiece piece) {
  switch (piece) {
    case LinePiece::kUpperLeft:
      return 'l';
    case LinePiece::kUpperRight:
      return 'k';
    case LinePiece::kLowerLeft:
      return 'm';
    case LinePiece::kLowerRight:
      return 'j';
    case LinePiece::kHorizontal:
      return 'q';
    case LinePiece::kVertical:
      return 'x';
    case LinePiece::kTeeRight:
      return 't';
    case LinePiece::kTeeLeft:
      return 'u';
    case LinePiece::kTeeUp:
      return 'v';
    case LinePiece::kTeeDown:
      return 'w';
    case LinePiece::kCross:
      return 'n';
    case LinePiece::kShade:
      return 'a';
    case LinePiece::kBlock:
      return '0';
    case LinePiece::kArrowLeft:
      return ',';
    case LinePiece::kArrowRight:
      return '+';
    case LinePiece::kArrowUp:
      return '-';
    case LinePiece::kArrowDown:
      return '.';
    case LinePiece::kBullet:
      return '~';
    case LinePiece::kDegree:
      return 'f';
    case LinePiece::kPlusMinus:
      return 'g';
    case LinePiece::kLessEqual:
      return 'y';
    case LinePiece::kGreaterEqual:
      return 'z';
    case LinePiece::kPi:
      return '{';
    case LinePiece::kSterling:
      return '}';
    case LinePiece::kDiamond:
      return '`';
    case LinePiece::kNone:
      break;
  }
  return 0;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The terminal cannot be taken over: the program cannot start at all.
[[noreturn]] void CannotStart(const std::string& why) {
  std::fprintf(stderr, "rotavia: %s\n", why.c_str());
  std::exit(1);
}

// Loads the terminal's description. A terminal that cannot place the cursor
// (TERM=dumb, a printing terminal) would get the screens as a stream of
// text: it is refused before anything is sent to it.
//
// As curses has it, a printing terminal (hc) is described but refused, and
// so is a generic description (gn: "network", "unknown") that can move the
// cursor and clear the screen after all; any other generic one counts as no
// description.
TerminalDescription LoadTerminalDescription() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') CannotStart("TERM is not set");
  std::optional<TerminalDescription> terminfo = TerminalDescription::Load(term);
  auto has = [&](const char* name) { return terminfo->String(name) != nullptr; };
  if (terminfo && terminfo->Flag("gn") &&
      !((has("cup") || (has("cud1") && has("home"))) && has("clear")))
    terminfo.reset();
  if (!terminfo) CannotStart(std::string("no description of the terminal \"") + term + "\"");
  if (terminfo->Flag("gn") || terminfo->Flag("hc") || !has("cup")) {
    CannotStart(std::string("this terminal (TERM=") + term +
                ") cannot place the cursor; Rotavia needs a full-screen terminal");
  }
  return std::move(*terminfo);
}

// The program's terminal modes: every key as it is typed, nothing echoed,
// Ctrl+C, Ctrl+S and the like as keys, Enter as 13.
termios RawModes(termios t) {
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// The terminal went away (hung up, input closed) while the program waited.
class TerminalGone : public std::runtime_error {
 public:
  TerminalGone() : std::runtime_error("the terminal is gone") {}
};

}  // namespace

struct TerminalPlatform::Impl final : Console, Keyboard, Tone {
  Impl();
  ~Impl() override;
  void Restore();

  // Console
  void Show(const Cell* cells, const CursorState& cursor) override;
  bool IsColour() const override { return caps_.colour; }
  // Keyboard
  std::optional<Key> Poll() override { return Read(0); }
  Key Wait() override { return *Read(-1); }
  std::optional<Key> WaitFor(int milliseconds) override {
    return Read(milliseconds < 0 ? 0 : milliseconds);
  }
  void Discard() override;
  // Tone
  void Play(const std::vector<ToneNote>& notes) override;

  LocalClock clock;
  Platform bundle{*this, *this, clock, *this};

 private:
  std::array<Glyph, 256> BuildGlyphs() const;
  void LearnOutput();
  void PrepareSequences();
  void Flush();
  void Paint();
  void SetVisibility(int visibility);
  void PlaceCursor();
  void QuerySize();
  void Redraw();

  std::optional<Key> Read(int timeoutMs);
  bool Fill(int waitMs, bool withWakeUps);
  void DecodePending();
  void TakeDecoded(const Decoded& d);
  void Accept(Key key);
  void Refuse();

  TerminalDescription terminfo_;
  TerminfoVariables variables_;  // its strings' static variables
  bool active_ = false;
  bool utf8_ = true;
  ColourCaps caps_;
  int rows_ = kScreenRows, cols_ = kScreenCols;
  bool tooSmall_ = false;

  std::array<Cell, kScreenCells> desired_{};
  CursorState cursor_;
  bool haveScreen_ = false;
  ShadowScreen shadow_;
  std::optional<Painter> painter_;
  std::string out_;  // bytes for the terminal, sent at the end of a show

  // The terminal's cursor visibility: 0 hidden, 1 normal, 2 very visible;
  // -1 not known.
  int cursorVisibility_ = -1;
  std::array<std::string, 3> visibility_;  // civis, cnorm, cvvis
  CursorLook shape_ = CursorLook::kHidden;
  bool shapeChanged_ = false;  // the cursor shape was set with Ss, to be reset
  const char* setShape_ = nullptr;
  const char* resetShape_ = nullptr;
  CursorState paintedCursor_;
  bool cursorPainted_ = false;
  std::string clear_, bell_;

  std::vector<KeyString> keys_;  // the keys the description lists
  int escDelayMs_ = 25;
  int restDelayMs_ = 1000;
  std::string pending_;          // bytes from the terminal not yet decoded
  std::deque<Key> ready_;
};

TerminalPlatform::Impl::Impl() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    CannotStart("needs a terminal for its input and output");
  terminfo_ = LoadTerminalDescription();
  // The character set is all the program takes from the user's locale (for
  // typed characters and the glyphs); dates, numbers and messages are its
  // own, and loading the other categories would only cost memory.
  std::setlocale(LC_CTYPE, "");
  utf8_ = LocaleIsUtf8();
  if (::tcgetattr(STDIN_FILENO, &gEmergency.tty) == 0) {
    gEmergency.haveTty = true;
    gEmergency.raw = RawModes(gEmergency.tty);
  }
  InstallHandlers();

  const char* noColour = std::getenv("NO_COLOR");
  const bool canColour =
      terminfo_.Number("colors") >= 8 &&
      ((TerminfoString(terminfo_, "setaf") && TerminfoString(terminfo_, "setab")) ||
       (TerminfoString(terminfo_, "setf") && TerminfoString(terminfo_, "setb")));
  caps_.colour = canColour && !(noColour != nullptr && noColour[0] != '\0');
  caps_.bright = caps_.colour && terminfo_.Number("colors") >= 16;

  setShape_ = TerminfoString(terminfo_, "Ss");
  resetShape_ = TerminfoString(terminfo_, "Se");
  if (!setShape_ || !resetShape_) setShape_ = resetShape_ = nullptr;
  visibility_ = {Capability(terminfo_, "civis"), Capability(terminfo_, "cnorm"),
                 Capability(terminfo_, "cvvis")};
  clear_ = Capability(terminfo_, "clear");
  bell_ = Capability(terminfo_, "bel");
  if (bell_.empty()) bell_ = Capability(terminfo_, "flash");
  keys_ = DescribedKeys([this](const char* name) { return terminfo_.String(name); });
  escDelayMs_ = EscDelayMs(std::getenv("ESCDELAY"));
  restDelayMs_ = SequenceRestMs(escDelayMs_);

  QuerySize();
  LearnOutput();
  PrepareSequences();

  if (gEmergency.haveTty) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gEmergency.raw);
  active_ = true;
  gEmergency.armed = 1;
  out_.assign(gEmergency.enter.bytes, gEmergency.enter.length);
  cursorVisibility_ = visibility_[0].empty() ? -1 : 0;
  Redraw();
}

TerminalPlatform::Impl::~Impl() {
  Restore();
}

void TerminalPlatform::Impl::Restore() {
  if (!active_) return;
  active_ = false;
  Flush();
  RestoreNow();
}

std::array<Glyph, 256> TerminalPlatform::Impl::BuildGlyphs() const {
  std::array<Glyph, 256> glyphs;
  // What the terminal shows for each VT100 letter in its line-drawing set.
  std::array<char, 128> lineSet{};
  if (const char* acsc = TerminfoString(terminfo_, "acsc")) {
    for (; acsc[0] && acsc[1]; acsc += 2)
      if (static_cast<unsigned char>(acsc[0]) < 128)
        lineSet[static_cast<size_t>(acsc[0])] = acsc[1];
  }
  const bool haveLineSet = TerminfoString(terminfo_, "smacs") != nullptr;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    Glyph& g = glyphs[static_cast<size_t>(b)];
    const char32_t u = Cp437ToUnicode(byte);
    if (utf8_) {
      AppendUtf8(g.bytes, u);
      continue;
    }
    char buf[MB_LEN_MAX];
    std::mbstate_t state{};
    const LinePiece piece = Cp437LinePiece(byte);
    if (const char letter = Vt100Letter(piece); haveLineSet && letter && lineSet[letter]) {
      g.bytes = std::string(1, lineSet[static_cast<size_t>(letter)]);
      g.lineDrawing = true;
    } else if (piece != LinePiece::kNone) {
      // A plain stand-in where the terminal's set lacks the piece.
      g.bytes = std::string(1, Cp437ToAscii(byte));
    } else if (const size_t n = std::wcrtomb(buf, static_cast<wchar_t>(u), &state);
               u >= 0x20 && n != static_cast<size_t>(-1)) {
      g.bytes.assign(buf, n);
    } else {
      g.bytes = std::string(1, static_cast<char>(Cp437ToAscii(byte)));
    }
  }
  return glyphs;
}

void TerminalPlatform::Impl::LearnOutput() {
  TerminalSequences seq;
  seq.resetAttributes = Capability(terminfo_, "sgr0");
  seq.bold = Capability(terminfo_, "bold");
  seq.blink = Capability(terminfo_, "blink");
  seq.reverse = Capability(terminfo_, "rev");
  seq.startLineDrawing = Capability(terminfo_, "smacs");
  seq.endLineDrawing = Capability(terminfo_, "rmacs");
  seq.colour = caps_.colour;
  if (caps_.colour) {
    const char* setaf = TerminfoString(terminfo_, "setaf");
    const char* setab = TerminfoString(terminfo_, "setab");
    // The older sequences number the colours in the PC's order.
    const char* setf = setaf ? nullptr : TerminfoString(terminfo_, "setf");
    const char* setb = setab ? nullptr : TerminfoString(terminfo_, "setb");
    const int count = caps_.bright ? 16 : 8;
    for (int c = 0; c < count; ++c) {
      if (setaf || setf)
        seq.foreground[static_cast<size_t>(c)] =
            Unpadded((setaf ? FormatTerminfo(setaf, {c}, &variables_)
                            : FormatTerminfo(setf, {AnsiColour(c) + (c & 8)}, &variables_))
                         .c_str());
      if (c < 8 && (setab || setb))
        seq.background[static_cast<size_t>(c)] =
            Unpadded((setab ? FormatTerminfo(setab, {c}, &variables_)
                            : FormatTerminfo(setb, {AnsiColour(c)}, &variables_))
                         .c_str());
    }
  }
  if (const char* cup = TerminfoString(terminfo_, "cup")) {
    const std::string move(cup);
    TerminfoVariables* variables = &variables_;
    seq.moveTo = [move, variables](int row, int col) {
      return Unpadded(FormatTerminfo(move.c_str(), {row, col}, variables).c_str());
    };
  }
  seq.forward = CursorSteps(terminfo_, &variables_, "cuf", "cuf1");
  seq.back = CursorSteps(terminfo_, &variables_, "cub", "cub1");
  seq.up = CursorSteps(terminfo_, &variables_, "cuu", "cuu1");
  // cud1 is a line feed on most terminals: only the counted form goes down.
  seq.down = CursorSteps(terminfo_, &variables_, "cud", nullptr);
  if (const char* csr = TerminfoString(terminfo_, "csr")) {
    const std::string region(csr);
    TerminfoVariables* variables = &variables_;
    seq.scrollRegion = [region, variables](int top, int bottom) {
      return Unpadded(FormatTerminfo(region.c_str(), {top, bottom}, variables).c_str());
    };
  }
  seq.scrollForward = Capability(terminfo_, "ind");
  seq.scrollReverse = Capability(terminfo_, "ri");
  seq.lastCellScrolls = terminfo_.Flag("am") && !terminfo_.Flag("xenl");
  seq.marginsOff = Capability(terminfo_, "rmam");
  seq.marginsOn = Capability(terminfo_, "smam");
  if (seq.marginsOff.empty() || seq.marginsOn.empty()) seq.marginsOff = seq.marginsOn = "";
  // rep is the character (%c, one byte) and then the terminal's repeat of
  // the character before it (ECMA-48's REP, ESC [ n b): the repeat alone
  // follows a character already written. A terminal repeats any character
  // so; tmux repeats only plain ASCII ones (it drops the rest) and screen
  // none, whatever TERM inside them says.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  const char* rep = set("STY") ? nullptr : TerminfoString(terminfo_, "rep");
  if (rep != nullptr) {
    const std::string_view text(rep);
    if (text.substr(0, 5) == "%p1%c" && text.find("%p1", 5) == std::string_view::npos) {
      const std::string after(text.substr(5));
      TerminfoVariables* variables = &variables_;
      seq.repeat = [after, variables](int count) {
        return Unpadded(FormatTerminfo(after.c_str(), {0, count + 1}, variables).c_str());
      };
      seq.repeatAny = !set("TMUX");
    }
  }
  painter_.emplace(std::move(seq), caps_, BuildGlyphs());
  painter_->SetSize(rows_, cols_);
}

// The bytes that take the terminal into the program's modes (the alternate
// screen, the keypad's application keys, modified keys reported, the cursor
// hidden) and out of them again, kept where the signal handlers reach them.
//
// Whatever a program before this one left behind is undone on the way in, as
// curses does: insert mode off, auto margins as the description has them,
// the line-drawing set made available (enacs). The scroll region is reset
// with every full redraw, since it depends on the terminal's size.
void TerminalPlatform::Impl::PrepareSequences() {
  const char* term = std::getenv("TERM");
  const bool xtermKin =
      terminfo_.Flag("XT") || (term != nullptr && std::strncmp(term, "tmux", 4) == 0);
  gEmergency.fd = STDOUT_FILENO;
  gEmergency.enter.length = 0;
  for (const char* name : {"smcup", "smkx", "enacs", "rmir"}) {
    if (const char* s = TerminfoString(terminfo_, name)) AppendTo(gEmergency.enter, s);
  }
  if (terminfo_.Flag("am")) {
    if (const char* s = TerminfoString(terminfo_, "smam")) AppendTo(gEmergency.enter, s);
  }
  if (xtermKin) AppendTo(gEmergency.enter, kReportModifiedKeys);
  AppendTo(gEmergency.enter, visibility_[0].c_str());
  gEmergency.leave.length = 0;
  if (xtermKin) AppendTo(gEmergency.leave, kPlainKeys);
  for (const char* name : {"rmacs", "sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (const char* s = TerminfoString(terminfo_, name)) AppendTo(gEmergency.leave, s);
  }
}

void TerminalPlatform::Impl::Flush() {
  WriteAll(STDOUT_FILENO, out_.data(), out_.size());
  out_.clear();
}

void TerminalPlatform::Impl::Show(const Cell* cells, const CursorState& cursor) {
  std::copy(cells, cells + kScreenCells, desired_.begin());
  cursor_ = cursor;
  haveScreen_ = true;
  if (!tooSmall_) Paint();
}

void TerminalPlatform::Impl::Paint() {
  if (painter_->CanScroll()) {
    if (const std::optional<RowScroll> scroll = shadow_.ScrollFor(desired_.data())) {
      painter_->Scroll(out_, *scroll);
      shadow_.Scrolled(*scroll);
    }
  }
  const std::vector<CellRun> runs = shadow_.Changes(desired_.data());
  if (runs.empty() && cursorPainted_ && paintedCursor_ == cursor_) return;  // nothing to send
  painter_->Paint(out_, desired_.data(), runs);
  PlaceCursor();
  Flush();
}

// 0 hidden, 1 the terminal's usual cursor, 2 its very visible one (where it
// has none, the usual one).
void TerminalPlatform::Impl::SetVisibility(int visibility) {
  if (visibility == 2 && visibility_[2].empty()) visibility = 1;
  if (visibility == cursorVisibility_) return;
  out_ += visibility_[static_cast<size_t>(visibility)];
  cursorVisibility_ = visibility;
}

void TerminalPlatform::Impl::PlaceCursor() {
  const CursorLook look = LookOf(cursor_);
  // Where the terminal can set the cursor's shape, the shape says low or
  // block as well.
  SetVisibility(look == CursorLook::kHidden ? 0 : look == CursorLook::kLow ? 1 : 2);
  if (look != CursorLook::kHidden && look != shape_ && setShape_) {
    // Blinking block or blinking underline, as on the PC.
    out_ += Unpadded(
        FormatTerminfo(setShape_, {look == CursorLook::kBlock ? 1 : 3}, &variables_).c_str());
    if (!shapeChanged_) AppendTo(gEmergency.leave, resetShape_);
    shapeChanged_ = true;
  }
  if (look != CursorLook::kHidden) shape_ = look;
  const int row = std::clamp(cursor_.row, 1, kScreenRows) - 1;
  const int col = std::clamp(cursor_.col, 1, kScreenCols) - 1;
  painter_->MoveTo(out_, row, col);
  paintedCursor_ = cursor_;
  cursorPainted_ = true;
}

// The terminal's size from the terminal itself; where it cannot say, from
// the environment or the description.
void TerminalPlatform::Impl::QuerySize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
    return;
  }
  auto pick = [this](const char* env, const char* cap, int fallback) {
    if (const char* v = std::getenv(env)) {
      const int n = std::atoi(v);
      if (n > 0) return n;
    }
    const int n = terminfo_.Number(cap);
    return n > 0 ? n : fallback;
  };
  rows_ = pick("LINES", "lines", 24);
  cols_ = pick("COLUMNS", "cols", 80);
}

// The screen cleared and drawn whole: at the start, after a resize or a
// resumption. A terminal smaller than the screen shows the notice instead.
void TerminalPlatform::Impl::Redraw() {
  tooSmall_ = rows_ < kScreenRows || cols_ < kScreenCols;
  painter_->SetSize(rows_, cols_);
  painter_->ResetAttributes(out_);
  painter_->WholeScreenRegion(out_);
  out_ += clear_;
  painter_->Forget();
  shadow_.Forget();
  cursorPainted_ = false;
  if (tooSmall_) {
    SetVisibility(0);
    const std::vector<std::string> lines = WrapNotice(kSizeNotice, cols_);
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows_; ++i) {
      painter_->MoveTo(out_, static_cast<int>(i), 0);
      out_ += lines[i];
      painter_->Forget();
    }
    painter_->MoveTo(out_, 0, 0);
    Flush();
    return;
  }
  if (haveScreen_)
    Paint();
  else
    Flush();
}

void TerminalPlatform::Impl::Play(const std::vector<ToneNote>& notes) {
  for (const ToneNote& n : notes) {
    if (n.frequency > 0) {
      WriteAll(STDOUT_FILENO, bell_.data(), bell_.size());
      return;
    }
  }
}

void TerminalPlatform::Impl::Discard() {
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  pending_.clear();
  ready_.clear();
}

std::optional<Key> TerminalPlatform::Impl::Read(int timeoutMs) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (!ready_.empty()) {
      Key k = ready_.front();
      ready_.pop_front();
      return k;
    }
    if (gEmergency.resized || gEmergency.resumed) {
      if (gEmergency.resumed) {
        // The terminal's modes were set again; what it shows is not known.
        gEmergency.resumed = 0;
        cursorVisibility_ = visibility_[0].empty() ? -1 : 0;
        shape_ = CursorLook::kHidden;
      }
      gEmergency.resized = 0;
      QuerySize();
      Redraw();
      continue;
    }
    if (!pending_.empty()) {
      DecodePending();
      continue;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    if (!Fill(wait, true) && timeoutMs >= 0 && Steady::now() >= deadline) return std::nullopt;
  }
}

// Waits up to `waitMs` (-1: for as long as it takes) for bytes from the
// terminal and adds them to the pending ones; with `withWakeUps` a resize or
// a resumption ends the wait as well. False when nothing came.
bool TerminalPlatform::Impl::Fill(int waitMs, bool withWakeUps) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {gEmergency.wake[0], POLLIN, 0}};
  const nfds_t count = withWakeUps && gEmergency.wake[0] >= 0 ? 2 : 1;
  int n = ::poll(p, count, waitMs);
  // A signal during the short wait for the rest of a key does not cut it
  // short; the longer waits go back to the caller, which looks at the clock.
  while (n < 0 && errno == EINTR && !withWakeUps && waitMs > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    if (left <= 0) return false;
    n = ::poll(p, count, static_cast<int>(left));
  }
  if (n <= 0) return false;  // the time is up, or a signal came
  if (count == 2 && (p[1].revents & POLLIN)) {
    char drain[64];
    while (::read(gEmergency.wake[0], drain, sizeof drain) > 0) {
    }
  }
  if (p[0].revents & POLLIN) {
    char buffer[512];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      pending_.append(buffer, static_cast<size_t>(got));
      return true;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN)) throw TerminalGone();
    return false;
  }
  if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalGone();
  return count == 2 && (p[1].revents & POLLIN);
}

// Turns the pending bytes into keys. A sequence or a character that has
// only partly arrived gets a wait for its rest: short after a lone ESC (it
// may be the Esc key), long once more of a sequence has come.
void TerminalPlatform::Impl::DecodePending() {
  while (!pending_.empty()) {
    const size_t had = pending_.size();
    Decoded d = DecodeInput(pending_, keys_, false, utf8_);
    if (d.status == DecodeStatus::kNeedMore) {
      Fill(had == 1 && pending_[0] == kCharEsc ? escDelayMs_ : restDelayMs_, false);
      if (pending_.size() > had) continue;
      d = DecodeInput(pending_, keys_, true, utf8_);
    }
    TakeDecoded(d);
    pending_.erase(0, std::max<size_t>(d.length, 1));
  }
}

void TerminalPlatform::Impl::Accept(Key key) {
  // Keys typed while the screen cannot be seen are not acted on.
  if (tooSmall_) return;
  ready_.push_back(key);
}

void TerminalPlatform::Impl::Refuse() {
  if (!tooSmall_) WriteAll(STDOUT_FILENO, bell_.data(), bell_.size());
}

void TerminalPlatform::Impl::TakeDecoded(const Decoded& d) {
  switch (d.status) {
    case DecodeStatus::kKey:
      Accept(d.key);
      break;
    case DecodeStatus::kRefused:
      Refuse();
      break;
    case DecodeStatus::kIgnored:
    case DecodeStatus::kNeedMore:
      break;
  }
}

TerminalPlatform::TerminalPlatform() : impl_(std::make_unique<Impl>()) {}
TerminalPlatform::~TerminalPlatform() = default;
Platform& TerminalPlatform::platform() {
  return impl_->bundle;
}
void TerminalPlatform::Restore() {
  impl_->Restore();
}
