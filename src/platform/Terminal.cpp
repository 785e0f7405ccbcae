// The terminal back end on ncursesw: the console, keyboard and bell over
// curses, the local clock, and a printer channel that has no device yet.

#include "platform/Terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/ConsoleModel.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/LocalClock.h"

// Curses last: its macros would otherwise rewrite names in the headers above.
#define NCURSES_NOMACROS
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

// The few terminfo calls of term.h, declared here: its capability macros
// (lines, columns, tab, ...) would rewrite ordinary names below.
struct term;
extern "C" {
int setupterm(const char* name, int fd, int* error);
term* set_curterm(term* terminal);
int del_curterm(term* terminal);
}

// Set by the sanitizer runtime in sanitizer builds, absent otherwise.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// xterm's request to report keys such as Ctrl+Enter with their modifiers
// (modifyOtherKeys 1; tmux with extended-keys on honours it too), and its
// reset. Terminals that do not know it ignore it.
constexpr const char* kReportModifiedKeys = "\033[>4;1m";
constexpr const char* kPlainKeys = "\033[>4m";

// Esc alone is told from the start of a key's sequence by this pause.
constexpr int kEscDelayMs = 25;
// A sequence cut in two by a slow line gets this long for its rest.
constexpr int kSequenceGapMs = 50;

// ---------------------------------------------------------------------------
// Restoring the terminal from a signal or a crash. A handler can reach only
// static storage, so this is the one piece of state held outside the
// platform object: the bytes that take the terminal out of curses mode, and
// the terminal modes from before the start, prepared while it was safe.

struct Emergency {
  volatile sig_atomic_t armed = 0;
  int fd = STDOUT_FILENO;
  char bytes[512] = {};
  volatile size_t length = 0;
  termios tty{};
  bool haveTty = false;
};
Emergency gEmergency;

constexpr std::array<int, 9> kHandledSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                                SIGBUS, SIGFPE,  SIGILL, SIGABRT};
std::array<struct sigaction, kHandledSignals.size()> gPreviousActions{};
std::terminate_handler gPreviousTerminate = nullptr;
bool gHandlersInstalled = false;

void RestoreNow() noexcept {
  if (!gEmergency.armed) return;
  gEmergency.armed = 0;
  size_t done = 0;
  while (done < gEmergency.length) {
    ssize_t n = ::write(gEmergency.fd, gEmergency.bytes + done, gEmergency.length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (gEmergency.haveTty) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gEmergency.tty);
}

// Adds a terminfo string without its padding ("$<5>"), which only slow
// terminals of old needed.
// The bytes are in place before the length grows, so a handler running in
// between sees the old, whole sequence.
void AppendEmergency(const char* s) {
  size_t length = gEmergency.length;
  for (; *s; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      if (const char* end = std::strchr(s, '>')) {
        s = end;
        continue;
      }
    }
    if (length < sizeof gEmergency.bytes) gEmergency.bytes[length++] = *s;
  }
  gEmergency.length = length;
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
  gPreviousTerminate = std::set_terminate(OnTerminate);
  std::atexit(RestoreNow);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(RestoreNow);
}

bool IsTerminfoString(const char* s) {
  return s != nullptr && s != reinterpret_cast<char*>(-1);
}

const char* TerminfoString(const char* name) {
  const char* s = tigetstr(name);
  return IsTerminfoString(s) ? s : nullptr;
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

std::string Capability(const char* name) {
  return Unpadded(TerminfoString(name));
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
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

// A terminal that cannot place the cursor (TERM=dumb, a printing terminal)
// would get the screens as a stream of text: refuse it before curses takes
// the terminal over.
void RefuseTerminalWithoutCursorAddressing() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') CannotStart("TERM is not set");
  int error = 0;
  const bool described = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
  const bool canPlace = described && TerminfoString("cup") != nullptr;
  if (described) del_curterm(set_curterm(nullptr));
  if (!described && error != 1)
    CannotStart(std::string("no description of the terminal \"") + term + "\"");
  if (!canPlace) {
    CannotStart(std::string("this terminal (TERM=") + term +
                ") cannot place the cursor; Rotavia needs a full-screen terminal");
  }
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
  enum class InputKind { kNone, kChar, kFunction, kResize };
  struct Input {
    InputKind kind = InputKind::kNone;
    int code = 0;
  };

  std::array<Glyph, 256> BuildGlyphs() const;
  void LearnKeys();
  void LearnOutput();
  void PrepareEmergency();
  void Flush();
  void Paint();
  void PlaceCursor();
  void DrawNotice();
  void OnResize();

  std::optional<Key> Read(int timeoutMs);
  Input ReadInput(int waitMs);
  void TakeChar(char32_t ch);
  void TakeFunctionKey(int code);
  void TakeEscape(std::string seq);
  void TakeDecoded(const Decoded& d);
  void Accept(Key key);
  void Refuse();

  SCREEN* screen_ = nullptr;
  bool active_ = false;
  bool utf8_ = true;
  ColourCaps caps_;
  bool tooSmall_ = false;

  std::array<Cell, kScreenCells> desired_{};
  CursorState cursor_;
  bool haveScreen_ = false;
  ShadowScreen shadow_;
  std::optional<Painter> painter_;
  std::string out_;  // bytes for the terminal, sent at the end of a show

  int cursorVisibility_ = -1;  // what curs_set was last given
  CursorLook shape_ = CursorLook::kHidden;
  bool shapeChanged_ = false;  // the cursor shape was set with Ss, to be reset
  const char* setShape_ = nullptr;
  const char* resetShape_ = nullptr;
  const char* mouseStart_ = nullptr;
  CursorState paintedCursor_;
  bool cursorPainted_ = false;

  std::unordered_map<int, Key> functionKeys_;
  std::deque<Key> ready_;
  std::optional<Input> pushback_;
  int earlyErrors_ = 0;
};

TerminalPlatform::Impl::Impl() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    CannotStart("needs a terminal for its input and output");
  RefuseTerminalWithoutCursorAddressing();
  // The character set is all the program takes from the user's locale (for
  // curses' wide characters and the glyphs); dates, numbers and messages are
  // its own, and loading the other categories would only cost memory.
  std::setlocale(LC_CTYPE, "");
  utf8_ = LocaleIsUtf8();
  if (::tcgetattr(STDIN_FILENO, &gEmergency.tty) == 0) gEmergency.haveTty = true;
  // Before curses starts, so that it leaves these signals to us.
  InstallHandlers();

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') CannotStart("TERM is not set");
    CannotStart(std::string("no description of the terminal \"") + term + "\"");
  }
  set_term(screen_);
  active_ = true;
  gEmergency.fd = fileno(stdout);

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);

  const char* noColour = std::getenv("NO_COLOR");
  caps_.colour = has_colors() && !(noColour != nullptr && noColour[0] != '\0');
  if (caps_.colour) {
    start_color();
    // Pair 0 is light grey on black, the PC's plain text.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    caps_.bright = COLORS >= 16 && COLOR_PAIRS >= 128;
  } else {
    caps_.bright = false;
  }

  setShape_ = TerminfoString("Ss");
  resetShape_ = TerminfoString("Se");
  if (!setShape_ || !resetShape_) setShape_ = resetShape_ = nullptr;
  mouseStart_ = TerminfoString("kmous");
  if (mouseStart_ && mouseStart_[0] != kCharEsc) mouseStart_ = nullptr;

  LearnKeys();
  LearnOutput();
  PrepareEmergency();

  std::fputs(kReportModifiedKeys, stdout);
  std::fflush(stdout);
  curs_set(0);
  cursorVisibility_ = 0;
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  werase(stdscr);
  if (tooSmall_) DrawNotice();
  wnoutrefresh(stdscr);
  doupdate();
}

TerminalPlatform::Impl::~Impl() {
  Restore();
  if (screen_) delscreen(screen_);
}

void TerminalPlatform::Impl::Restore() {
  if (!active_) return;
  active_ = false;
  gEmergency.armed = 0;
  painter_->ResetAttributes(out_);
  Flush();
  if (shapeChanged_) putp(resetShape_);
  std::fputs(kPlainKeys, stdout);
  std::fflush(stdout);
  endwin();
  std::fflush(stdout);
}

std::array<Glyph, 256> TerminalPlatform::Impl::BuildGlyphs() const {
  std::array<Glyph, 256> glyphs;
  // What the terminal shows for each VT100 letter in its line-drawing set.
  std::array<char, 128> lineSet{};
  if (const char* acsc = TerminfoString("acsc")) {
    for (; acsc[0] && acsc[1]; acsc += 2)
      if (static_cast<unsigned char>(acsc[0]) < 128)
        lineSet[static_cast<size_t>(acsc[0])] = acsc[1];
  }
  const bool haveLineSet = TerminfoString("smacs") != nullptr;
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

void TerminalPlatform::Impl::LearnKeys() {
  for (const KeyString& k : DescribedKeys(TerminfoString)) {
    const int code = key_defined(k.bytes.c_str());
    if (code >= KEY_MIN) functionKeys_.emplace(code, k.key);
  }
  // Codes curses reports on its own account.
  functionKeys_.emplace(KEY_BACKSPACE, Key::Char(kCharBackspace));
  functionKeys_.emplace(KEY_ENTER, Key::Char(kCharEnter));
  functionKeys_.emplace(KEY_BTAB, Key::Ext(kScanShiftTab));
}

void TerminalPlatform::Impl::PrepareEmergency() {
  gEmergency.length = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    if (const char* s = TerminfoString(name)) AppendEmergency(s);
  }
  AppendEmergency(kPlainKeys);
  gEmergency.armed = 1;
}

// The cells go out through the painter, not through curses' own refresh:
// curses would send every colour as two sequences and end each refresh by
// going back to its plain colours, so that the next key's cells must set
// theirs again. Curses still reads the keys, clears the screen at the start
// and after a resize, and shows the notice of a small terminal.
void TerminalPlatform::Impl::LearnOutput() {
  TerminalSequences seq;
  seq.resetAttributes = Capability("sgr0");
  seq.bold = Capability("bold");
  seq.blink = Capability("blink");
  seq.reverse = Capability("rev");
  seq.startLineDrawing = Capability("smacs");
  seq.endLineDrawing = Capability("rmacs");
  seq.colour = caps_.colour;
  if (caps_.colour) {
    const char* setaf = TerminfoString("setaf");
    const char* setab = TerminfoString("setab");
    // The older sequences number the colours in the PC's order.
    const char* setf = setaf ? nullptr : TerminfoString("setf");
    const char* setb = setab ? nullptr : TerminfoString("setb");
    const int count = caps_.bright ? 16 : 8;
    for (int c = 0; c < count; ++c) {
      if (setaf || setf)
        seq.foreground[static_cast<size_t>(c)] =
            Unpadded(setaf ? tiparm(setaf, c) : tiparm(setf, AnsiColour(c) + (c & 8)));
      if (c < 8 && (setab || setb))
        seq.background[static_cast<size_t>(c)] =
            Unpadded(setab ? tiparm(setab, c) : tiparm(setb, AnsiColour(c)));
    }
  }
  if (const char* cup = TerminfoString("cup")) {
    const std::string move(cup);
    seq.moveTo = [move](int row, int col) { return Unpadded(tiparm(move.c_str(), row, col)); };
  }
  const char* cuf = TerminfoString("cuf");
  const char* cuf1 = TerminfoString("cuf1");
  if (cuf || cuf1) {
    const std::string many = cuf ? cuf : "", one = cuf1 ? Unpadded(cuf1) : "";
    seq.forward = [many, one](int n) {
      if (n == 1 && !one.empty()) return one;
      return many.empty() ? std::string() : Unpadded(tiparm(many.c_str(), n));
    };
  }
  seq.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  seq.marginsOff = Capability("rmam");
  seq.marginsOn = Capability("smam");
  if (seq.marginsOff.empty() || seq.marginsOn.empty()) seq.marginsOff = seq.marginsOn = "";
  painter_.emplace(std::move(seq), caps_, BuildGlyphs());
  painter_->SetSize(LINES, COLS);
}

void TerminalPlatform::Impl::Flush() {
  size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(gEmergency.fd, out_.data() + done, out_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{gEmergency.fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // the terminal is gone; reading the next key says so
    }
  }
  out_.clear();
}

void TerminalPlatform::Impl::Show(const Cell* cells, const CursorState& cursor) {
  std::copy(cells, cells + kScreenCells, desired_.begin());
  cursor_ = cursor;
  haveScreen_ = true;
  if (!tooSmall_) Paint();
}

void TerminalPlatform::Impl::Paint() {
  const std::vector<CellRun> runs = shadow_.Changes(desired_.data());
  if (runs.empty() && cursorPainted_ && paintedCursor_ == cursor_) return;  // nothing to send
  painter_->Paint(out_, desired_.data(), runs);
  PlaceCursor();
  Flush();
}

void TerminalPlatform::Impl::PlaceCursor() {
  const CursorLook look = LookOf(cursor_);
  // curs_set(2) is the terminal's "very visible" cursor; where the terminal
  // can set the cursor's shape, the shape says low or block as well.
  int visibility = look == CursorLook::kHidden ? 0 : look == CursorLook::kLow ? 1 : 2;
  if (visibility != cursorVisibility_) {
    // Curses sends this at once, so what is drawn so far goes first.
    Flush();
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
  }
  if (look != CursorLook::kHidden && look != shape_ && setShape_) {
    // Blinking block or blinking underline, as on the PC.
    out_ += Unpadded(tiparm(setShape_, look == CursorLook::kBlock ? 1 : 3));
    if (!shapeChanged_) AppendEmergency(resetShape_);
    shapeChanged_ = true;
  }
  if (look != CursorLook::kHidden) shape_ = look;
  const int row = std::clamp(cursor_.row, 1, kScreenRows) - 1;
  const int col = std::clamp(cursor_.col, 1, kScreenCols) - 1;
  painter_->MoveTo(out_, row, col);
  paintedCursor_ = cursor_;
  cursorPainted_ = true;
}

void TerminalPlatform::Impl::DrawNotice() {
  if (cursorVisibility_ != 0) {
    curs_set(0);
    cursorVisibility_ = 0;
  }
  const std::vector<std::string> lines = WrapNotice(kSizeNotice, COLS);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < LINES; ++i)
    mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), static_cast<int>(lines[i].size()));
  wmove(stdscr, 0, 0);
}

void TerminalPlatform::Impl::OnResize() {
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  // Curses clears the screen (and shows the notice); the painter then
  // draws every cell.
  werase(stdscr);
  clearok(curscr, TRUE);
  if (tooSmall_) DrawNotice();
  wnoutrefresh(stdscr);
  doupdate();
  shadow_.Forget();
  painter_->Forget();
  painter_->SetSize(LINES, COLS);
  cursorPainted_ = false;
  if (!tooSmall_ && haveScreen_) Paint();
}

void TerminalPlatform::Impl::Play(const std::vector<ToneNote>& notes) {
  for (const ToneNote& n : notes) {
    if (n.frequency > 0) {
      beep();
      return;
    }
  }
}

void TerminalPlatform::Impl::Discard() {
  flushinp();
  ready_.clear();
  pushback_.reset();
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
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    const Input in = ReadInput(wait);
    switch (in.kind) {
      case InputKind::kNone:
        if (timeoutMs >= 0 && Steady::now() >= deadline) return std::nullopt;
        break;
      case InputKind::kResize:
        OnResize();
        break;
      case InputKind::kFunction:
        TakeFunctionKey(in.code);
        break;
      case InputKind::kChar:
        if (in.code == kCharEsc)
          TakeEscape(std::string(1, static_cast<char>(kCharEsc)));
        else
          TakeChar(static_cast<char32_t>(in.code));
        break;
    }
  }
}

TerminalPlatform::Impl::Input TerminalPlatform::Impl::ReadInput(int waitMs) {
  if (pushback_) {
    Input in = *pushback_;
    pushback_.reset();
    return in;
  }
  const auto started = std::chrono::steady_clock::now();
  wtimeout(stdscr, waitMs);
  wint_t ch = 0;
  const int r = wget_wch(stdscr, &ch);
  if (r == KEY_CODE_YES) {
    earlyErrors_ = 0;
    if (ch == KEY_RESIZE) return {InputKind::kResize, 0};
    return {InputKind::kFunction, static_cast<int>(ch)};
  }
  if (r == OK) {
    earlyErrors_ = 0;
    return {InputKind::kChar, static_cast<int>(ch)};
  }
  // Nothing came. Before the time was up that is either a signal or input
  // that has closed; a closed terminal must not turn the wait into a spin.
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
  if (waitMs < 0 || waited + 1 < waitMs) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const bool hungUp = ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
    if (hungUp || ++earlyErrors_ > 100) throw TerminalGone();
  }
  return {};
}

void TerminalPlatform::Impl::Accept(Key key) {
  // Keys typed while the screen cannot be seen are not acted on.
  if (tooSmall_) return;
  ready_.push_back(key);
}

void TerminalPlatform::Impl::Refuse() {
  if (!tooSmall_) beep();
}

void TerminalPlatform::Impl::TakeChar(char32_t ch) {
  if (auto key = KeyFromChar(ch))
    Accept(*key);
  else
    Refuse();
}

void TerminalPlatform::Impl::TakeFunctionKey(int code) {
  // Curses knows the start of a mouse report from the description; the
  // program asks for no mouse, so the rest of it is read and dropped.
  if (code == KEY_MOUSE && mouseStart_) {
    TakeEscape(mouseStart_);
    return;
  }
  auto it = functionKeys_.find(code);
  if (it != functionKeys_.end()) Accept(it->second);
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

// Curses hands over ESC when the bytes after it are no key its terminal
// description lists; they follow at once and are decoded here.
void TerminalPlatform::Impl::TakeEscape(std::string seq) {
  while (!seq.empty()) {
    if (seq[0] != kCharEsc) {
      TakeChar(static_cast<unsigned char>(seq[0]));
      seq.erase(0, 1);
      continue;
    }
    Decoded d = DecodeEscape(seq, false);
    if (d.status == DecodeStatus::kNeedMore) {
      // Curses has already waited out the Esc delay, so the rest of a
      // sequence is either there now or comes close behind.
      const Input in = ReadInput(seq.size() == 1 ? 0 : kSequenceGapMs);
      if (in.kind == InputKind::kChar && in.code > 0 && in.code < 0x80) {
        seq += static_cast<char>(in.code);
        continue;
      }
      if (in.kind != InputKind::kNone) pushback_ = in;
      d = DecodeEscape(seq, true);
    }
    TakeDecoded(d);
    seq.erase(0, d.length == 0 ? 1 : d.length);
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
