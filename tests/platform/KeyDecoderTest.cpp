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
    // Alt with a letter or digit, as ESC and the character.
    {"\x1b"
     "a",
     Key::Ext(30)},
    {"\x1bQ", Key::Ext(16)},
    {"\x1bm", Key::Ext(50)},
    {"\x1b"
     "1",
     Key::Ext(120)},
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
      } else if (alone.status == DecodeStatus::kIgnored) {
        EXPECT_EQ(alone.length, n) << Show(part);
      } else {
        // ESC O alone is Alt+O.
        EXPECT_EQ(Show(alone), Show(Decoded{DecodeStatus::kKey, Key::Ext(24), 2})) << Show(part);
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
      // Alt with a key that has no PC code: dropped, not typed.
      {"\x1b,", false, {DecodeStatus::kIgnored, Key{}, 2}},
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

const char* const kTerms[] = {"xterm-256color", "xterm", "tmux-256color", "screen-256color",
                              "screen",         "linux", "rxvt",          "rxvt-unicode-256color",
                              "vt220",          "putty", "Eterm"};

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
    for (const KeyString& k : KeysOf(caps)) {
      const std::string where = std::string(term) + " " + Show(k.bytes);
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
      {"\x1bq", false, {DecodeStatus::kKey, Key::Ext(16), 2}},
      {"\x1b[99~", false, {DecodeStatus::kIgnored, Key{}, 5}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(DecodeKeySequence(c.bytes, described, c.complete)), Show(c.want))
        << Show(c.bytes) << (c.complete ? " complete" : "");
}
