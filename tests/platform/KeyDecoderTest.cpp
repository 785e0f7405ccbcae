#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/KeyDecoder.h"

namespace {

std::string Show(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 27)
      out += "ESC";
    else if (c < 32 || c >= 127)
      out += "\\x" + std::to_string(c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string Show(const Key& k) {
  return (k.extended ? "Ext(" : "Char(") + std::to_string(k.code) + ")";
}

std::string Show(const Decoded& d) {
  const char* names[] = {"key", "need more", "ignored", "refused"};
  return std::string(names[static_cast<int>(d.status)]) + " " + Show(d.key) + " length " +
         std::to_string(d.length);
}

struct SequenceCase {
  const char* bytes;
  Key key;
};

// What terminals and tmux send for the keys the program reads.
const SequenceCase kSequences[] = {
    // Home and End in their many forms: tmux, xterm, VT220, rxvt.
    {"\x1b[1~", Key::Ext(kScanHome)},
    {"\x1b[4~", Key::Ext(kScanEnd)},
    {"\x1b[H", Key::Ext(kScanHome)},
    {"\x1b[F", Key::Ext(kScanEnd)},
    {"\x1bOH", Key::Ext(kScanHome)},
    {"\x1bOF", Key::Ext(kScanEnd)},
    {"\x1b[7~", Key::Ext(kScanHome)},
    {"\x1b[8~", Key::Ext(kScanEnd)},
    // Arrows in normal and application cursor mode.
    {"\x1b[A", Key::Ext(kScanUp)},
    {"\x1b[B", Key::Ext(kScanDown)},
    {"\x1b[C", Key::Ext(kScanRight)},
    {"\x1b[D", Key::Ext(kScanLeft)},
    {"\x1bOA", Key::Ext(kScanUp)},
    {"\x1bOD", Key::Ext(kScanLeft)},
    // Editing and paging keys.
    {"\x1b[2~", Key::Ext(kScanIns)},
    {"\x1b[3~", Key::Ext(kScanDel)},
    {"\x1b[5~", Key::Ext(kScanPgUp)},
    {"\x1b[6~", Key::Ext(kScanPgDn)},
    {"\x1b[Z", Key::Ext(kScanShiftTab)},
    // Ctrl forms, xterm style and the older ones.
    {"\x1b[1;5D", Key::Ext(kScanCtrlLeft)},
    {"\x1b[1;5C", Key::Ext(kScanCtrlRight)},
    {"\x1b[1;5H", Key::Ext(kScanCtrlHome)},
    {"\x1b[1;5F", Key::Ext(kScanCtrlEnd)},
    {"\x1b[5;5~", Key::Ext(kScanCtrlPgUp)},
    {"\x1b[6;5~", Key::Ext(kScanCtrlPgDn)},
    {"\x1b[5D", Key::Ext(kScanCtrlLeft)},
    {"\x1bO5C", Key::Ext(kScanCtrlRight)},
    {"\x1bOd", Key::Ext(kScanCtrlLeft)},
    {"\x1b[7^", Key::Ext(kScanCtrlHome)},
    {"\x1b[8^", Key::Ext(kScanCtrlEnd)},
    {"\x1b[5^", Key::Ext(kScanCtrlPgUp)},
    {"\x1b[6^", Key::Ext(kScanCtrlPgDn)},
    // Shift with a grey key is the key itself; Alt has codes of its own.
    {"\x1b[1;2D", Key::Ext(kScanLeft)},
    {"\x1b[d", Key::Ext(kScanLeft)},
    {"\x1b[7$", Key::Ext(kScanHome)},
    {"\x1b[1;3D", Key::Ext(155)},
    {"\x1b[1;5A", Key::Ext(141)},
    {"\x1b[3;5~", Key::Ext(147)},
    // Function keys: VT100 / xterm, VT220, the Linux console.
    {"\x1bOP", Key::Ext(kScanF1)},
    {"\x1bOQ", Key::Ext(kScanF2)},
    {"\x1bOR", Key::Ext(kScanF3)},
    {"\x1bOS", Key::Ext(kScanF4)},
    {"\x1b[11~", Key::Ext(kScanF1)},
    {"\x1b[12~", Key::Ext(kScanF2)},
    {"\x1b[13~", Key::Ext(kScanF3)},
    {"\x1b[14~", Key::Ext(kScanF4)},
    {"\x1b[15~", Key::Ext(kScanF5)},
    {"\x1b[17~", Key::Ext(kScanF6)},
    {"\x1b[18~", Key::Ext(kScanF7)},
    {"\x1b[19~", Key::Ext(kScanF8)},
    {"\x1b[20~", Key::Ext(kScanF9)},
    {"\x1b[21~", Key::Ext(kScanF10)},
    {"\x1b[23~", Key::Ext(133)},
    {"\x1b[24~", Key::Ext(134)},
    {"\x1b[[A", Key::Ext(kScanF1)},
    {"\x1b[[E", Key::Ext(kScanF5)},
    {"\x1b[1;2P", Key::Ext(84)},    // Shift+F1
    {"\x1b[15;5~", Key::Ext(98)},   // Ctrl+F5
    {"\x1b[21;3~", Key::Ext(113)},  // Alt+F10
    // Character keys sent with their modifiers: Ctrl+Enter above all.
    {"\x1b[27;5;13~", Key::Char(kCharCtrlEnter)},
    {"\x1b[13;5u", Key::Char(kCharCtrlEnter)},
    {"\x1b[13u", Key::Char(kCharEnter)},
    {"\x1b[9;2u", Key::Ext(kScanShiftTab)},
    {"\x1b[97;5u", Key::Char(1)},   // Ctrl+A
    {"\x1b[233u", Key::Char(130)},  // é
    // The keypad in application mode.
    {"\x1bOM", Key::Char(kCharEnter)},
    {"\x1bOp", Key::Char('0')},
    {"\x1bOy", Key::Char('9')},
    {"\x1bOk", Key::Char('+')},
    {"\x1bOn", Key::Char('.')},
};

}  // namespace

TEST(KeyDecoder, Sequences) {
  for (const SequenceCase& c : kSequences) {
    const std::string bytes = c.bytes;
    const Decoded want{DecodeStatus::kKey, c.key, bytes.size()};
    EXPECT_EQ(Show(DecodeEscape(bytes, false)), Show(want)) << Show(bytes);
    // Decoding only the first key of what is waiting.
    EXPECT_EQ(Show(DecodeEscape(bytes + "\x1b[B", false)), Show(want)) << Show(bytes) << " + Down";
    EXPECT_EQ(Show(DecodeEscape(bytes + "x", true)), Show(want)) << Show(bytes) << " + x";
  }
}

// Every sequence arrives byte by byte on a slow line: each part of it must
// ask for the rest, and a part left alone must not be taken for typing.
TEST(KeyDecoder, PartsOfSequences) {
  for (const SequenceCase& c : kSequences) {
    const std::string bytes = c.bytes;
    for (size_t n = 1; n < bytes.size(); ++n) {
      const std::string part = bytes.substr(0, n);
      EXPECT_EQ(DecodeEscape(part, false).status, DecodeStatus::kNeedMore) << Show(part);
      const Decoded alone = DecodeEscape(part, true);
      if (n == 1) {
        EXPECT_EQ(Show(alone), Show(Decoded{DecodeStatus::kKey, Key::Char(kCharEsc), 1}));
      } else if (n == 2) {
        // ESC [ or ESC O and nothing more: Esc, then the character typed.
        EXPECT_EQ(Show(alone), Show(Decoded{DecodeStatus::kKey, Key::Char(kCharEsc), 1}))
            << Show(part);
      } else {
        EXPECT_EQ(Show(alone), Show(Decoded{DecodeStatus::kIgnored, Key{}, n})) << Show(part);
      }
    }
  }
}

TEST(KeyDecoder, EscapeAndWhatFollowsIt) {
  struct Case {
    const char* bytes;
    bool complete;
    Decoded want;
  };
  const Case cases[] = {
      {"\x1b", true, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b", false, {DecodeStatus::kNeedMore, Key{}, 0}},
      // Esc pressed twice, or Esc before another key: one Esc at a time.
      {"\x1b\x1b", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b\x1b[A", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b\r", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b\t", false, {DecodeStatus::kKey, Key::Ext(kScanShiftTab), 2}},  // Linux console
      {"\x1b\xc3", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      // There are no Alt keys: ESC and a character within the short wait
      // are Esc and then that character.
      {"\x1b,", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1bx", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1bQ", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b" "1", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b[", true, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1bO", true, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      // The keypad's centre key without Num Lock has no use here.
      {"\x1bOE", false, {DecodeStatus::kIgnored, Key{}, 3}},
      {"\x1b[E", false, {DecodeStatus::kIgnored, Key{}, 3}},
      {"\x1b[G", false, {DecodeStatus::kIgnored, Key{}, 3}},
      // Sequences of keys the program has no use for, and terminal reports.
      {"\x1b[99~", false, {DecodeStatus::kIgnored, Key{}, 5}},
      {"\x1b[<0;10;5M", false, {DecodeStatus::kIgnored, Key{}, 10}},
      {"\x1b[?1;2c", false, {DecodeStatus::kIgnored, Key{}, 7}},
      {"\x1b[200~", false, {DecodeStatus::kIgnored, Key{}, 6}},
      {"\x1b[I", false, {DecodeStatus::kIgnored, Key{}, 3}},
      {"\x1bOu", false, {DecodeStatus::kKey, Key::Char('5'), 3}},
      {"\x1b[1;5", true, {DecodeStatus::kIgnored, Key{}, 5}},
      // Two modifiers at once have no PC code.
      {"\x1b[1;6D", false, {DecodeStatus::kIgnored, Key{}, 6}},
      {"\x1b[1;7H", false, {DecodeStatus::kIgnored, Key{}, 6}},
      // A control character breaks a sequence off; it is its own key.
      {"\x1b[1\r", false, {DecodeStatus::kIgnored, Key{}, 3}},
      // A character code page 437 lacks, reported as a sequence.
      {"\x1b[8364u", false, {DecodeStatus::kRefused, Key{}, 7}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(DecodeEscape(c.bytes, c.complete)), Show(c.want)) << Show(c.bytes);
}

// Noise never makes the decoder wait for ever or swallow nothing.
TEST(KeyDecoder, LongNoiseIsDropped) {
  std::string noise = "\x1b[";
  noise += std::string(40, '1');
  const Decoded d = DecodeEscape(noise, false);
  EXPECT_EQ(d.status, DecodeStatus::kIgnored);
  EXPECT_EQ(d.length, noise.size());
}

TEST(KeyDecoder, TypedCharacters) {
  struct Case {
    char32_t ch;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {13, Key::Char(kCharEnter)},
      {10, Key::Char(kCharCtrlEnter)},
      {9, Key::Char(kCharTab)},
      {8, Key::Char(kCharBackspace)},
      {127, Key::Char(kCharBackspace)},
      {27, Key::Char(kCharEsc)},
      {3, Key::Char(3)},
      {0, Key::Ext(3)},
      {'a', Key::Char('a')},
      {' ', Key::Char(' ')},
      {0x00E9, Key::Char(130)},
      {0x00FC, Key::Char(129)},
      {0x2591, Key::Char(176)},
      {0x00A3, Key::Char(156)},
      {0x20AC, std::nullopt},
      {0x4E2D, std::nullopt},
      {0x0085, std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = KeyFromChar(c.ch);
    EXPECT_EQ(got.has_value(), c.key.has_value())
        << "U+" << std::hex << static_cast<unsigned>(c.ch);
    if (got && c.key) {
      EXPECT_EQ(Show(*got), Show(*c.key)) << "U+" << std::hex << static_cast<unsigned>(c.ch);
    }
  }
}

namespace {

// A terminfo string as infocmp prints it, unescaped.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '^' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == '?' ? '\x7f' : static_cast<char>(n & 0x1F);
    } else if (c == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      switch (n) {
        case 'E':
        case 'e':
          out += '\x1b';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 's':
          out += ' ';
          break;
        default:
          if (n >= '0' && n <= '7') {
            int v = n - '0';
            for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k)
              v = v * 8 + (s[++i] - '0');
            out += v == 0 ? '\x80' : static_cast<char>(v);
          } else {
            out += n;
          }
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The string capabilities of one terminal description, through infocmp.
std::map<std::string, std::string> Describe(const std::string& term) {
  std::map<std::string, std::string> caps;
  const std::string command = "infocmp -x -1 " + term + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return caps;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::string l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == ',')) l.pop_back();
    const size_t start = l.find_first_not_of(" \t");
    if (start == std::string::npos || l[0] == '#' || start == 0) continue;
    const size_t eq = l.find('=');
    if (eq == std::string::npos) continue;
    caps[l.substr(start, eq - start)] = Unescape(l.substr(eq + 1));
  }
  return caps;
}

}  // namespace

// The descriptions users have: those of ncurses and of ncurses-term, which
// the test packages install.
const char* const kTerms[] = {"xterm-256color", "xterm",        "tmux-256color", "screen-256color",
                              "screen",         "linux",        "rxvt",          "rxvt-unicode-256color",
                              "vt100",          "vt220",        "putty",         "putty-256color",
                              "st-256color",    "konsole",      "gnome",         "alacritty",
                              "Eterm",          "xterm-kitty",  "foot",          "wezterm"};

std::vector<KeyString> KeysOf(const std::map<std::string, std::string>& caps) {
  return DescribedKeys([&](const char* name) -> const char* {
    auto it = caps.find(name);
    return it == caps.end() ? nullptr : it->second.c_str();
  });
}

// The keys a terminal description lists map through the terminfo table; the
// decoder's own rules must give the same key for the same bytes, on every
// terminal description installed here, so that a key means one thing
// whichever way it is recognised.
TEST(KeyDecoder, AgreesWithTerminalDescriptions) {
  int described = 0;
  for (const char* term : kTerms) {
    const auto caps = Describe(term);
    if (caps.empty()) continue;
    ++described;
    const auto f1 = caps.find("kf1");
    const bool pcKeypad = f1 != caps.end() && f1->second != "\x1bOP";
    for (const KeyString& k : KeysOf(caps)) {
      const std::string where = std::string(term) + " " + Show(k.bytes);
      // The PC keypad's layout differs from the VT100's on purpose, and a
      // description that puts function keys on the keypad (the VT100 has
      // four, its description finds F5 to F10 there) is followed.
      const bool keypadString = k.bytes.size() == 3 && k.bytes.compare(0, 2, "\x1bO") == 0;
      if (keypadString && pcKeypad &&
          std::string_view("PQRSl").find(k.bytes[2]) != std::string_view::npos)
        continue;
      if (keypadString && k.bytes[2] >= 'j' && k.bytes[2] <= 'y' && k.key.extended) continue;
      if (k.bytes[0] == '\x1b') {
        EXPECT_EQ(Show(DecodeEscape(k.bytes, false)),
                  Show(Decoded{DecodeStatus::kKey, k.key, k.bytes.size()}))
            << where;
      } else if (k.bytes.size() == 1) {
        auto key = KeyFromChar(static_cast<unsigned char>(k.bytes[0]));
        ASSERT_TRUE(key.has_value()) << where;
        EXPECT_EQ(Show(*key), Show(k.key)) << where;
      }
    }
  }
  if (described == 0) GTEST_SKIP() << "infocmp found no terminal description";
}

// A key of the program that a description lists but the table lacks would
// be left to the decoder's own rules, which may not know it.
TEST(KeyDecoder, TerminfoTableCoversTheProgramsKeys) {
  std::map<std::string, int> seen;
  for (const TerminfoKey& k : TerminfoKeys()) EXPECT_EQ(++seen[k.capability], 1) << k.capability;
  const uint8_t programKeys[] = {
      kScanShiftTab, kScanF1,       kScanF2,      kScanF3,       kScanF4,        kScanF5,
      kScanF6,       kScanF7,       kScanF8,      kScanF9,       kScanF10,       kScanHome,
      kScanUp,       kScanPgUp,     kScanLeft,    kScanRight,    kScanEnd,       kScanDown,
      kScanPgDn,     kScanIns,      kScanDel,     kScanCtrlLeft, kScanCtrlRight, kScanCtrlEnd,
      kScanCtrlPgDn, kScanCtrlHome, kScanCtrlPgUp};
  for (const char* term : kTerms) {
    const auto caps = Describe(term);
    const std::vector<KeyString> known = KeysOf(caps);
    for (const auto& [cap, bytes] : caps) {
      if (cap.size() < 2 || cap[0] != 'k' || bytes.size() < 2 || bytes[0] != '\x1b') continue;
      // Keys with two modifiers at once (kUP6 is Ctrl+Shift+Up) are left out
      // on purpose: the PC has no codes for them.
      if (cap[1] >= 'A' && cap[1] <= 'Z' &&
          std::string("4678").find(cap.back()) != std::string::npos)
        continue;
      // The scroll keys and the clearing keys are left out of the table on
      // purpose: descriptions give them strings of other keys (putty's kind
      // is a plain Down, st's kel is Shift+End and its ked Ctrl+End).
      if (cap == "kri" || cap == "kind" || cap == "kel" || cap == "ked") continue;
      const Decoded d = DecodeEscape(bytes, true);
      if (d.status != DecodeStatus::kKey || !d.key.extended || d.length != bytes.size()) continue;
      bool listed = false;
      for (const KeyString& k : known) listed = listed || k.bytes == bytes;
      for (uint8_t scan : programKeys) {
        if (d.key.code == scan) {
          EXPECT_TRUE(listed) << term << " " << cap << " " << Show(bytes);
        }
      }
    }
  }
}

// What a description lists comes first: a VT52-style terminal's ESC P is
// F1 there, not Alt+P; the longest listed string wins; a part of one waits
// for the rest until the wait is over; anything else is decoded as usual.
TEST(KeyDecoder, DescribedKeysComeFirst) {
  const std::vector<KeyString> described = {
      {"\x1bP", Key::Ext(kScanF1)},
      {"\x1b[11;2~", Key::Ext(kScanF2)},
      {"\x1b[11~", Key::Ext(kScanF3)},
      {"\x7f", Key::Char(kCharBackspace)},
  };
  struct Case {
    const char* bytes;
    bool complete;
    Decoded want;
  };
  const Case cases[] = {
      {"\x1bP", false, {DecodeStatus::kKey, Key::Ext(kScanF1), 2}},
      {"\x1bPx", false, {DecodeStatus::kKey, Key::Ext(kScanF1), 2}},
      {"\x1b[11;2~", false, {DecodeStatus::kKey, Key::Ext(kScanF2), 7}},
      {"\x1b[11~\x1b[A", false, {DecodeStatus::kKey, Key::Ext(kScanF3), 5}},
      {"\x1b[11", false, {DecodeStatus::kNeedMore, Key{}, 0}},
      {"\x1b[11;", false, {DecodeStatus::kNeedMore, Key{}, 0}},
      {"\x1b[11;", true, {DecodeStatus::kIgnored, Key{}, 5}},
      {"\x1b", false, {DecodeStatus::kNeedMore, Key{}, 0}},
      {"\x1b", true, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      // Not listed: the usual rules.
      {"\x1bOC", false, {DecodeStatus::kKey, Key::Ext(kScanRight), 3}},
      {"\x1bq", false, {DecodeStatus::kKey, Key::Char(kCharEsc), 1}},
      {"\x1b[99~", false, {DecodeStatus::kIgnored, Key{}, 5}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(DecodeKeySequence(c.bytes, described, c.complete)), Show(c.want))
        << Show(c.bytes) << (c.complete ? " complete" : "");
}

namespace {

// A key as a user presses it on one terminal: the bytes the terminal sends
// (its description's string where it lists the key, else what the terminal
// is documented to send) and the key the program must take.
struct Press {
  const char* what;
  std::string bytes;
  std::optional<Key> key;  // none: the program takes no key
};
using Presses = std::vector<Press>;

Presses operator+(Presses a, const Presses& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What every terminal sends alike: Enter, Ctrl+J, Tab, both Backspaces, a
// lone Esc, typed letters and UTF-8 characters.
const Presses kEveryTerminal = {
    {"Enter", "\r", Key::Char(kCharEnter)},
    {"Ctrl+J", "\n", Key::Char(kCharCtrlEnter)},
    {"Tab", "\t", Key::Char(kCharTab)},
    {"Backspace ^?", "\x7f", Key::Char(kCharBackspace)},
    {"Backspace ^H", "\b", Key::Char(kCharBackspace)},
    {"Esc", "\x1b", Key::Char(kCharEsc)},
    {"a", "a", Key::Char('a')},
    {"D", "D", Key::Char('D')},
    {"e acute", "\xc3\xa9", Key::Char(130)},
    {"u umlaut", "\xc3\xbc", Key::Char(129)},
    {"pound", "\xc2\xa3", Key::Char(156)},
    {"euro (no byte)", "\xe2\x82\xac", std::nullopt},
};

const Presses kVt220FunctionKeys = {
    {"F1", "\x1bOP", Key::Ext(kScanF1)},    {"F2", "\x1bOQ", Key::Ext(kScanF2)},
    {"F3", "\x1bOR", Key::Ext(kScanF3)},    {"F4", "\x1bOS", Key::Ext(kScanF4)},
    {"F6", "\x1b[17~", Key::Ext(kScanF6)},  {"F7", "\x1b[18~", Key::Ext(kScanF7)},
    {"F8", "\x1b[19~", Key::Ext(kScanF8)},  {"F9", "\x1b[20~", Key::Ext(kScanF9)},
    {"F10", "\x1b[21~", Key::Ext(kScanF10)},
};
const Presses kXtermFunctionKeys =
    kVt220FunctionKeys + Presses{{"F5", "\x1b[15~", Key::Ext(kScanF5)}};
const Presses kRxvtFunctionKeys = {
    {"F1", "\x1b[11~", Key::Ext(kScanF1)},  {"F2", "\x1b[12~", Key::Ext(kScanF2)},
    {"F3", "\x1b[13~", Key::Ext(kScanF3)},  {"F4", "\x1b[14~", Key::Ext(kScanF4)},
    {"F5", "\x1b[15~", Key::Ext(kScanF5)},  {"F6", "\x1b[17~", Key::Ext(kScanF6)},
    {"F7", "\x1b[18~", Key::Ext(kScanF7)},  {"F8", "\x1b[19~", Key::Ext(kScanF8)},
    {"F9", "\x1b[20~", Key::Ext(kScanF9)},  {"F10", "\x1b[21~", Key::Ext(kScanF10)},
};

// Arrows as the keypad's application mode sends them (smkx), and as they
// come before it or from a terminal that ignores it.
const Presses kApplicationArrows = {
    {"Up", "\x1bOA", Key::Ext(kScanUp)},     {"Down", "\x1bOB", Key::Ext(kScanDown)},
    {"Left", "\x1bOD", Key::Ext(kScanLeft)}, {"Right", "\x1bOC", Key::Ext(kScanRight)},
    {"Up", "\x1b[A", Key::Ext(kScanUp)},     {"Left", "\x1b[D", Key::Ext(kScanLeft)},
};
const Presses kPlainArrows = {
    {"Up", "\x1b[A", Key::Ext(kScanUp)},     {"Down", "\x1b[B", Key::Ext(kScanDown)},
    {"Left", "\x1b[D", Key::Ext(kScanLeft)}, {"Right", "\x1b[C", Key::Ext(kScanRight)},
};

Presses HomeEnd(const char* home, const char* end) {
  return {{"Home", home, Key::Ext(kScanHome)}, {"End", end, Key::Ext(kScanEnd)}};
}

const Presses kEditingKeys = {
    {"PgUp", "\x1b[5~", Key::Ext(kScanPgUp)},
    {"PgDn", "\x1b[6~", Key::Ext(kScanPgDn)},
    {"Ins", "\x1b[2~", Key::Ext(kScanIns)},
    {"Del", "\x1b[3~", Key::Ext(kScanDel)},
};
const Presses kBackTab = {{"Shift+Tab", "\x1b[Z", Key::Ext(kScanShiftTab)}};

// The Ctrl keys of the schedule screens, as xterm and its kin send them.
const Presses kXtermCtrlKeys = {
    {"Ctrl+Left", "\x1b[1;5D", Key::Ext(kScanCtrlLeft)},
    {"Ctrl+Right", "\x1b[1;5C", Key::Ext(kScanCtrlRight)},
    {"Ctrl+Home", "\x1b[1;5H", Key::Ext(kScanCtrlHome)},
    {"Ctrl+End", "\x1b[1;5F", Key::Ext(kScanCtrlEnd)},
    {"Ctrl+PgUp", "\x1b[5;5~", Key::Ext(kScanCtrlPgUp)},
    {"Ctrl+PgDn", "\x1b[6;5~", Key::Ext(kScanCtrlPgDn)},
    {"Shift+End", "\x1b[1;2F", Key::Ext(kScanEnd)},
    {"Ctrl+Enter (modifyOtherKeys)", "\x1b[27;5;13~", Key::Char(kCharCtrlEnter)},
};
const Presses kRxvtCtrlKeys = {
    {"Ctrl+Left", "\x1bOd", Key::Ext(kScanCtrlLeft)},
    {"Ctrl+Right", "\x1bOc", Key::Ext(kScanCtrlRight)},
    {"Ctrl+Home", "\x1b[7^", Key::Ext(kScanCtrlHome)},
    {"Ctrl+End", "\x1b[8^", Key::Ext(kScanCtrlEnd)},
    {"Ctrl+PgUp", "\x1b[5^", Key::Ext(kScanCtrlPgUp)},
    {"Ctrl+PgDn", "\x1b[6^", Key::Ext(kScanCtrlPgDn)},
};

// The numeric keypad in application mode: the characters on its keys.
const Presses kKeypadDigits = {
    {"keypad 0", "\x1bOp", Key::Char('0')}, {"keypad 1", "\x1bOq", Key::Char('1')},
    {"keypad 2", "\x1bOr", Key::Char('2')}, {"keypad 3", "\x1bOs", Key::Char('3')},
    {"keypad .", "\x1bOn", Key::Char('.')}, {"keypad Enter", "\x1bOM", Key::Char(kCharEnter)},
};
const Presses kKeypadRest = {
    {"keypad 4", "\x1bOt", Key::Char('4')}, {"keypad 5", "\x1bOu", Key::Char('5')},
    {"keypad 6", "\x1bOv", Key::Char('6')}, {"keypad 7", "\x1bOw", Key::Char('7')},
    {"keypad 8", "\x1bOx", Key::Char('8')}, {"keypad 9", "\x1bOy", Key::Char('9')},
};
const Presses kXtermKeypadSigns = {
    {"keypad *", "\x1bOj", Key::Char('*')}, {"keypad +", "\x1bOk", Key::Char('+')},
    {"keypad -", "\x1bOm", Key::Char('-')}, {"keypad /", "\x1bOo", Key::Char('/')},
};
// PuTTY and the Linux console: NumLock / * - on the VT100's PF1 to PF4, +
// on its comma.
const Presses kPcKeypadSigns = {
    {"NumLock", "\x1bOP", std::nullopt},    {"keypad /", "\x1bOQ", Key::Char('/')},
    {"keypad *", "\x1bOR", Key::Char('*')}, {"keypad -", "\x1bOS", Key::Char('-')},
    {"keypad +", "\x1bOl", Key::Char('+')},
};
// A keypad left in numeric mode sends its characters.
const Presses kNumericKeypad = {
    {"keypad 0", "0", Key::Char('0')}, {"keypad 7", "7", Key::Char('7')},
    {"keypad .", ".", Key::Char('.')}, {"keypad +", "+", Key::Char('+')},
};

const Presses kXtermKin = kEveryTerminal + kXtermFunctionKeys + kApplicationArrows +
                          kEditingKeys + kBackTab + kXtermCtrlKeys + kKeypadDigits + kKeypadRest +
                          kXtermKeypadSigns;

struct TerminalCase {
  const char* term;
  Presses presses;
};

const TerminalCase kTerminalCases[] = {
    {"xterm", kXtermKin + HomeEnd("\x1bOH", "\x1bOF")},
    {"xterm-256color", kXtermKin + HomeEnd("\x1bOH", "\x1bOF")},
    // screen and tmux send ESC [ 1 ~ and ESC [ 4 ~ for Home and End, and the
    // outer terminal's Ctrl forms.
    {"screen", kXtermKin + HomeEnd("\x1b[1~", "\x1b[4~")},
    {"screen-256color", kXtermKin + HomeEnd("\x1b[1~", "\x1b[4~")},
    {"tmux-256color", kXtermKin + HomeEnd("\x1b[1~", "\x1b[4~")},
    {"konsole", kXtermKin + HomeEnd("\x1bOH", "\x1bOF")},
    {"gnome", kXtermKin + HomeEnd("\x1bOH", "\x1bOF")},
    {"alacritty", kXtermKin + HomeEnd("\x1bOH", "\x1bOF")},
    // st: its description's ka1 and kc1 are Home and End, kel Shift+End.
    {"st-256color", kXtermKin + HomeEnd("\x1b[1~", "\x1b[4~")},
    // The Linux console: its own F1 to F5, no Ctrl forms of the grey keys,
    // ESC Tab for Shift+Tab, a keypad in numeric mode.
    {"linux", kEveryTerminal + kPlainArrows + HomeEnd("\x1b[1~", "\x1b[4~") + kEditingKeys +
                  kBackTab + kNumericKeypad +
                  Presses{{"F1", "\x1b[[A", Key::Ext(kScanF1)},
                          {"F5", "\x1b[[E", Key::Ext(kScanF5)},
                          {"F6", "\x1b[17~", Key::Ext(kScanF6)},
                          {"F10", "\x1b[21~", Key::Ext(kScanF10)},
                          {"Shift+Tab", "\x1b\t", Key::Ext(kScanShiftTab)}}},
    // The VT100 has four function keys; its description finds F5 to F10 on
    // the keypad, and so does the program. No Home, End or paging keys.
    {"vt100", kEveryTerminal + kApplicationArrows + kKeypadDigits +
                  Presses{{"F1", "\x1bOP", Key::Ext(kScanF1)},
                          {"F4", "\x1bOS", Key::Ext(kScanF4)},
                          {"F5", "\x1bOt", Key::Ext(kScanF5)},
                          {"F8", "\x1bOl", Key::Ext(kScanF8)},
                          {"F10", "\x1bOx", Key::Ext(kScanF10)}}},
    // The VT220's Find and Select sit where Home and End are.
    {"vt220", kEveryTerminal + kVt220FunctionKeys + kPlainArrows + kEditingKeys +
                  HomeEnd("\x1b[1~", "\x1b[4~") + kNumericKeypad},
    {"rxvt-unicode-256color", kEveryTerminal + kRxvtFunctionKeys + kPlainArrows +
                                  HomeEnd("\x1b[7~", "\x1b[8~") + kEditingKeys + kBackTab +
                                  kRxvtCtrlKeys + kKeypadDigits + kKeypadRest +
                                  kXtermKeypadSigns},
    // PuTTY's Ctrl+arrows are the other cursor mode's arrows: nothing to
    // tell them by.
    {"putty", kEveryTerminal + kRxvtFunctionKeys + kApplicationArrows +
                  HomeEnd("\x1b[1~", "\x1b[4~") + kEditingKeys + kBackTab + kKeypadDigits +
                  kKeypadRest + kPcKeypadSigns},
};

std::string ShowKeys(const std::vector<std::optional<Key>>& keys) {
  std::string out;
  for (const auto& k : keys) out += (k ? Show(*k) : std::string("none")) + " ";
  return out;
}

// The keys the program takes from `bytes` once they have all come and the
// wait after them has run out, as the terminal's key wait decodes them.
std::vector<std::optional<Key>> TakeKeys(std::string pending, const std::vector<KeyString>& keys) {
  std::vector<std::optional<Key>> out;
  while (!pending.empty()) {
    Decoded d = DecodeInput(pending, keys, false, true);
    if (d.status == DecodeStatus::kNeedMore) d = DecodeInput(pending, keys, true, true);
    if (d.status == DecodeStatus::kKey) out.push_back(d.key);
    pending.erase(0, std::max<size_t>(d.length, 1));
  }
  return out;
}

}  // namespace

// Every key of the program on fourteen terminals, through the keys their
// installed descriptions list: each press gives its key (or none) and only
// that, alone and with other keys after it in the same read.
TEST(KeyDecoder, EveryKeyOnFourteenTerminals) {
  for (const TerminalCase& t : kTerminalCases) {
    const auto caps = Describe(t.term);
    ASSERT_FALSE(caps.empty()) << "no description of " << t.term
                               << " (tools/deps.sh installs ncurses-term)";
    const std::vector<KeyString> keys = KeysOf(caps);
    for (const Press& p : t.presses) {
      const std::string where = std::string(t.term) + " " + p.what + " " + Show(p.bytes);
      std::vector<std::optional<Key>> want;
      if (p.key) want.push_back(p.key);
      EXPECT_EQ(ShowKeys(TakeKeys(p.bytes, keys)), ShowKeys(want)) << where;
      // Typed ahead: the press, then x, then Down, in one read.
      std::vector<std::optional<Key>> then = want;
      then.push_back(Key::Char('x'));
      then.push_back(Key::Ext(kScanDown));
      EXPECT_EQ(ShowKeys(TakeKeys(p.bytes + "x\x1b[B", keys)), ShowKeys(then)) << where << " x Down";
    }
  }
}

// Esc and a printable key in one read (typed fast, or a slow link that
// joined them) are both taken: the program has no Alt keys.
TEST(KeyDecoder, EscThenAKeyIsBothKeys) {
  const std::vector<KeyString> none;
  EXPECT_EQ(ShowKeys(TakeKeys("x\x1bx", none)),
            ShowKeys({Key::Char('x'), Key::Char(kCharEsc), Key::Char('x')}));
  EXPECT_EQ(ShowKeys(TakeKeys("\x1b" "y", none)), ShowKeys({Key::Char(kCharEsc), Key::Char('y')}));
  EXPECT_EQ(ShowKeys(TakeKeys("\x1b\x1b", none)),
            ShowKeys({Key::Char(kCharEsc), Key::Char(kCharEsc)}));
  EXPECT_EQ(ShowKeys(TakeKeys("\x1b[", none)), ShowKeys({Key::Char(kCharEsc), Key::Char('[')}));
}

TEST(KeyDecoder, EscDelaySetting) {
  struct Case {
    const char* setting;
    int ms;
  };
  const Case cases[] = {{nullptr, 25}, {"", 25},   {"100", 100}, {"0", 0},
                        {"-5", 25},    {"x", 25}, {"20ms", 25}, {"999999", 10000}};
  for (const Case& c : cases)
    EXPECT_EQ(EscDelayMs(c.setting), c.ms) << (c.setting ? c.setting : "(unset)");
  // A sequence that has begun waits at least a second for its rest, longer
  // where Esc itself is given longer.
  EXPECT_EQ(SequenceRestMs(25), 1000);
  EXPECT_EQ(SequenceRestMs(3000), 3000);
}
