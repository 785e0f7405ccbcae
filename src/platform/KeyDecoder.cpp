#include "platform/KeyDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "platform/Cp437.h"
#include "platform/Utf8.h"

namespace {

constexpr char kEsc = 27;
// Longer than any key sequence; past it the bytes are noise, not a key.
constexpr size_t kLongestSequence = 32;

// The keys that come in plain, Shift, Ctrl and Alt forms, with the PC scan
// code of each form (0: the PC has none).
enum Nav {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12
};

struct Forms {
  uint8_t plain, shift, ctrl, alt;
};

// Shift with a grey cursor key gives the plain key, as on the PC.
// clang-format off
constexpr std::array<Forms, 22> kForms = {{
    {kScanUp, kScanUp, 141, 152},
    {kScanDown, kScanDown, 145, 160},
    {kScanLeft, kScanLeft, kScanCtrlLeft, 155},
    {kScanRight, kScanRight, kScanCtrlRight, 157},
    {kScanHome, kScanHome, kScanCtrlHome, 151},
    {kScanEnd, kScanEnd, kScanCtrlEnd, 159},
    {kScanPgUp, kScanPgUp, kScanCtrlPgUp, 153},
    {kScanPgDn, kScanPgDn, kScanCtrlPgDn, 161},
    {kScanIns, kScanIns, 146, 162},
    {kScanDel, kScanDel, 147, 163},
    {kScanF1, 84, 94, 104},
    {kScanF2, 85, 95, 105},
    {kScanF3, 86, 96, 106},
    {kScanF4, 87, 97, 107},
    {kScanF5, 88, 98, 108},
    {kScanF6, 89, 99, 109},
    {kScanF7, 90, 100, 110},
    {kScanF8, 91, 101, 111},
    {kScanF9, 92, 102, 112},
    {kScanF10, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};
// clang-format on

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

int ModifierBits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

Decoded Got(Key key, size_t length) {
  return {DecodeStatus::kKey, key, length};
}
Decoded Ignored(size_t length) {
  return {DecodeStatus::kIgnored, Key{}, length};
}
Decoded NeedMore() {
  return {DecodeStatus::kNeedMore, Key{}, 0};
}

// One modifier at most, as the PC keyboard reports them; Meta counts as Alt.
// Two at once (Ctrl+Shift) have no code of their own.
Decoded NavKey(Nav nav, int bits, size_t length) {
  const Forms& f = kForms[nav];
  if (bits & kMeta) bits = (bits & ~kMeta) | kAlt;
  uint8_t code = 0;
  switch (bits) {
    case 0:
      code = f.plain;
      break;
    case kShift:
      code = f.shift;
      break;
    case kCtrl:
      code = f.ctrl;
      break;
    case kAlt:
      code = f.alt;
      break;
    default:
      break;
  }
  if (code == 0) return Ignored(length);
  return Got(Key::Ext(code), length);
}

// Alt with a letter or digit: the PC scan codes of those keys.
std::optional<Key> AltKey(char32_t c) {
  static constexpr char kRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= 'a' && c <= 'z') {
    for (size_t i = 0; i < sizeof kRows - 1; ++i) {
      if (kRows[i] == static_cast<char>(c)) return Key::Ext(static_cast<uint8_t>(16 + i));
    }
  }
  if (c >= '1' && c <= '9') return Key::Ext(static_cast<uint8_t>(120 + (c - '1')));
  if (c == '0') return Key::Ext(129);
  if (c == '-') return Key::Ext(130);
  if (c == '=') return Key::Ext(131);
  return std::nullopt;
}

// A character key reported with its modifiers (CSI u, or xterm's
// CSI 27 ; m ; code ~): the forms the program knows, Ctrl+Enter above all.
Decoded ModifiedChar(long code, int bits, size_t length) {
  const bool ctrl = bits & kCtrl, alt = bits & (kAlt | kMeta), shift = bits & kShift;
  if (code < 0 || code > 0x10FFFF) return Ignored(length);
  switch (code) {
    case 13:
      return Got(Key::Char(ctrl ? kCharCtrlEnter : kCharEnter), length);
    case 9:
      return Got(shift ? Key::Ext(kScanShiftTab) : Key::Char(kCharTab), length);
    case 27:
      return Got(Key::Char(kCharEsc), length);
    case 8:
    case 127:
      return Got(Key::Char(kCharBackspace), length);
    default:
      break;
  }
  const char32_t c = static_cast<char32_t>(code);
  if (ctrl) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '@' && c <= '_'))
      return Got(Key::Char(static_cast<uint8_t>(c & 0x1F)), length);
    return Ignored(length);
  }
  if (alt) {
    if (auto k = AltKey(c)) return Got(*k, length);
    return Ignored(length);
  }
  if (auto k = KeyFromChar(c)) return Got(*k, length);
  return {DecodeStatus::kRefused, Key{}, length};
}

std::optional<Nav> TildeKey(long n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
      return kF1;
    case 12:
      return kF2;
    case 13:
      return kF3;
    case 14:
      return kF4;
    case 15:
      return kF5;
    case 17:
      return kF6;
    case 18:
      return kF7;
    case 19:
      return kF8;
    case 20:
      return kF9;
    case 21:
      return kF10;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return std::nullopt;
  }
}

std::optional<Nav> LetterKey(char c) {
  switch (c) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
std::optional<Nav> RxvtArrow(char c) {
  switch (c) {
    case 'a':
      return kUp;
    case 'b':
      return kDown;
    case 'c':
      return kRight;
    case 'd':
      return kLeft;
    default:
      return std::nullopt;
  }
}

// Parameters of a CSI sequence: numbers separated by ';' (sub-parameters
// after ':' are dropped); an empty one is 0.
std::vector<long> Parameters(std::string_view text) {
  std::vector<long> out(1, 0);
  bool sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      long& v = out.back();
      if (v < 1000000) v = v * 10 + (c - '0');
    }
  }
  return out;
}

Decoded DecodeCsi(std::string_view b, bool complete) {
  // Linux console F1-F5: ESC [ [ A to E.
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return complete ? Ignored(b.size()) : NeedMore();
    if (b[3] >= 'A' && b[3] <= 'E') return NavKey(static_cast<Nav>(kF1 + (b[3] - 'A')), 0, 4);
    return Ignored(4);
  }
  size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  const size_t paramEnd = i;
  // rxvt ends Shift forms with '$', which is otherwise an intermediate byte.
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F && b[i] != '$') ++i;
  if (i >= b.size()) {
    if (complete || b.size() >= kLongestSequence) return Ignored(b.size());
    return NeedMore();
  }
  const char final = b[i];
  const size_t length = i + 1;
  if (!((final >= 0x40 && final <= 0x7E) || final == '$')) return Ignored(i);
  const std::string_view params = b.substr(2, paramEnd - 2);
  if (paramEnd != i || (!params.empty() && params[0] >= '<' && params[0] <= '?'))
    return Ignored(length);  // private reports (mouse and the like), not keys
  const std::vector<long> p = Parameters(params);
  const int second = p.size() > 1 ? static_cast<int>(p[1]) : 1;

  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      if (p[0] == 27 && p.size() >= 3) return ModifiedChar(p[2], ModifierBits(second), length);
      auto nav = TildeKey(p[0]);
      if (!nav) return Ignored(length);
      int bits = ModifierBits(second);
      if (final == '^') bits |= kCtrl;
      if (final == '$') bits |= kShift;
      if (final == '@') bits |= kCtrl | kShift;
      return NavKey(*nav, bits, length);
    }
    case 'Z':
      return Got(Key::Ext(kScanShiftTab), length);
    case 'u':
      return ModifiedChar(p[0], ModifierBits(second), length);
    default:
      break;
  }
  if (auto nav = LetterKey(final)) {
    // ESC [ 1 ; 5 D is the usual form; a few send the modifier alone: ESC [ 5 D.
    int modifier = p.size() > 1 ? second : static_cast<int>(p[0]);
    return NavKey(*nav, ModifierBits(modifier), length);
  }
  if (auto nav = RxvtArrow(final)) return NavKey(*nav, kShift, length);
  // E and G (the keypad's centre key without Num Lock) are left alone on
  // purpose: the PC gives that key no code either.
  return Ignored(length);
}

Decoded DecodeSs3(std::string_view b, bool complete) {
  size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i >= b.size()) {
    // ESC and O typed, not a sequence cut short: Esc, then the O.
    if (complete && b.size() == 2) return Got(Key::Char(kCharEsc), 1);
    if (complete || b.size() >= kLongestSequence) return Ignored(b.size());
    return NeedMore();
  }
  const char final = b[i];
  if (final < 0x40 || final > 0x7E) return Ignored(i);
  const size_t length = i + 1;
  const std::vector<long> p = Parameters(b.substr(2, i - 2));
  const int modifier = static_cast<int>(p.back());
  if (auto nav = LetterKey(final)) return NavKey(*nav, ModifierBits(modifier), length);
  if (auto nav = RxvtArrow(final)) return NavKey(*nav, kCtrl, length);
  if (final == 'M') return Got(Key::Char(kCharEnter), length);
  // The keypad's centre key without Num Lock has nothing to do here.
  if (final == 'E') return Ignored(length);
  // The numeric keypad in application mode: the characters on its keys.
  static constexpr std::string_view kPadFinals = "pqrstuvwxyjklmnoX";
  static constexpr std::string_view kPadChars = "0123456789*+,-./=";
  if (size_t at = kPadFinals.find(final); at != std::string_view::npos)
    return Got(Key::Char(static_cast<uint8_t>(kPadChars[at])), length);
  return Ignored(length);
}

}  // namespace

std::optional<Key> KeyFromChar(char32_t ch) {
  switch (ch) {
    case 0:
      return Key::Ext(3);  // Ctrl+Space or Ctrl+@, as the PC reports it
    case 8:
    case 127:
      return Key::Char(kCharBackspace);
    default:
      break;
  }
  if (ch < 32) return Key::Char(static_cast<uint8_t>(ch));
  if (auto byte = UnicodeToCp437(ch)) return Key::Char(*byte);
  return std::nullopt;
}

Decoded DecodeEscape(std::string_view b, bool complete) {
  if (b.empty() || b[0] != kEsc) return Ignored(b.empty() ? 0 : 1);
  if (b.size() == 1) return complete ? Got(Key::Char(kCharEsc), 1) : NeedMore();
  const char second = b[1];
  if (second == '[') {
    // ESC and [ typed, not a sequence cut short: Esc, then the [.
    if (b.size() == 2) return complete ? Got(Key::Char(kCharEsc), 1) : NeedMore();
    return DecodeCsi(b, complete);
  }
  if (second == 'O') return DecodeSs3(b, complete);
  // The Linux console's Shift+Tab.
  if (second == '\t') return Got(Key::Ext(kScanShiftTab), 2);
  // ESC followed by a control character or another ESC: the Esc key, and the
  // rest is decoded on its own.
  return Got(Key::Char(kCharEsc), 1);
}

const std::vector<TerminfoKey>& TerminfoKeys() {
  static const std::vector<TerminfoKey> keys = [] {
    // clang-format off
    std::vector<TerminfoKey> k = {
        {"kcuu1", Key::Ext(kScanUp)},        {"kcud1", Key::Ext(kScanDown)},
        {"kcub1", Key::Ext(kScanLeft)},      {"kcuf1", Key::Ext(kScanRight)},
        {"khome", Key::Ext(kScanHome)},      {"kend", Key::Ext(kScanEnd)},
        // Find and Select sit where Home and End are on a VT220 keyboard.
        {"kfnd", Key::Ext(kScanHome)},       {"kslt", Key::Ext(kScanEnd)},
        {"kFND", Key::Ext(kScanHome)},       {"kSLT", Key::Ext(kScanEnd)},
        {"kFND5", Key::Ext(kScanCtrlHome)},  {"kSLT5", Key::Ext(kScanCtrlEnd)},
        {"kpp", Key::Ext(kScanPgUp)},        {"knp", Key::Ext(kScanPgDn)},
        {"kich1", Key::Ext(kScanIns)},       {"kdch1", Key::Ext(kScanDel)},
        {"kcbt", Key::Ext(kScanShiftTab)},   {"kcbt2", Key::Ext(kScanShiftTab)},
        {"kbs", Key::Char(kCharBackspace)},
        {"kent", Key::Char(kCharEnter)},
        {"kLFT5", Key::Ext(kScanCtrlLeft)},  {"kRIT5", Key::Ext(kScanCtrlRight)},
        {"kHOM5", Key::Ext(kScanCtrlHome)},  {"kEND5", Key::Ext(kScanCtrlEnd)},
        {"kPRV5", Key::Ext(kScanCtrlPgUp)},  {"kNXT5", Key::Ext(kScanCtrlPgDn)},
        {"kUP5", Key::Ext(141)},             {"kDN5", Key::Ext(145)},
        {"kIC5", Key::Ext(146)},             {"kDC5", Key::Ext(147)},
        // Shift with the grey keys. (kri and kind, the scroll keys, are
        // left out: some descriptions give them the other way round.)
        {"kLFT", Key::Ext(kScanLeft)},       {"kRIT", Key::Ext(kScanRight)},
        {"kUP", Key::Ext(kScanUp)},          {"kDN", Key::Ext(kScanDown)},
        {"kHOM", Key::Ext(kScanHome)},       {"kEND", Key::Ext(kScanEnd)},
        {"kPRV", Key::Ext(kScanPgUp)},       {"kNXT", Key::Ext(kScanPgDn)},
        {"kIC", Key::Ext(kScanIns)},         {"kDC", Key::Ext(kScanDel)},
        {"kLFT3", Key::Ext(155)},            {"kRIT3", Key::Ext(157)},
        {"kUP3", Key::Ext(152)},             {"kDN3", Key::Ext(160)},
        {"kHOM3", Key::Ext(151)},            {"kEND3", Key::Ext(159)},
        {"kPRV3", Key::Ext(153)},            {"kNXT3", Key::Ext(161)},
        {"kIC3", Key::Ext(162)},             {"kDC3", Key::Ext(163)},
    };
    // clang-format on
    for (int f = 1; f <= 10; ++f)
      k.push_back({"kf" + std::to_string(f), Key::Ext(static_cast<uint8_t>(kScanF1 + f - 1))});
    k.push_back({"kf11", Key::Ext(133)});
    k.push_back({"kf12", Key::Ext(134)});
    return k;
  }();
  return keys;
}

std::vector<KeyString> DescribedKeys(const std::function<const char*(const char*)>& lookup) {
  std::vector<KeyString> out;
  auto addOnce = [&out](KeyString k) {
    for (const KeyString& earlier : out)
      if (earlier.bytes == k.bytes) return;
    out.push_back(std::move(k));
  };
  for (const TerminfoKey& k : TerminfoKeys()) {
    const char* s = lookup(k.capability.c_str());
    if (s != nullptr && *s != '\0') addOnce({s, k.key});
  }
  // The PC keypad's layout on a VT100 keypad: NumLock / * - on PF1 to PF4,
  // + where the VT100 has its comma.
  const char* f1 = lookup("kf1");
  if (f1 != nullptr && *f1 != '\0' && std::string_view(f1) != "\033OP") {
    addOnce({"\033OP", Key{}, true});
    addOnce({"\033OQ", Key::Char('/')});
    addOnce({"\033OR", Key::Char('*')});
    addOnce({"\033OS", Key::Char('-')});
    addOnce({"\033Ol", Key::Char('+')});
  }
  return out;
}

Decoded DecodeKeySequence(std::string_view bytes, const std::vector<KeyString>& described,
                          bool complete) {
  const KeyString* best = nullptr;
  bool partOfOne = false;
  for (const KeyString& k : described) {
    if (k.bytes.empty() || k.bytes[0] != kEsc) continue;
    // Where the two agree as far as the shorter goes, one begins the other.
    const size_t common = std::min(bytes.size(), k.bytes.size());
    if (std::memcmp(bytes.data(), k.bytes.data(), common) != 0) continue;
    if (k.bytes.size() <= bytes.size()) {
      if (best == nullptr || k.bytes.size() > best->bytes.size()) best = &k;
    } else {
      partOfOne = true;
    }
  }
  // A longer described string that may still come beats a shorter one that
  // is already there (ESC O alone and ESC O P, say).
  if (partOfOne && !complete) return NeedMore();
  if (best != nullptr)
    return best->noKey ? Ignored(best->bytes.size()) : Got(best->key, best->bytes.size());
  return DecodeEscape(bytes, complete);
}

int EscDelayMs(const char* setting) {
  constexpr int kDefault = 25;
  if (setting == nullptr || *setting == '\0') return kDefault;
  char* end = nullptr;
  const long ms = std::strtol(setting, &end, 10);
  if (*end != '\0' || ms < 0) return kDefault;
  return static_cast<int>(std::min(ms, 10000L));
}

int SequenceRestMs(int escDelayMs) {
  return std::max(escDelayMs, 1000);
}

namespace {

Decoded CharKey(char32_t ch, size_t length) {
  if (auto key = KeyFromChar(ch)) return Got(*key, length);
  return {DecodeStatus::kRefused, Key{}, length};
}

Decoded DecodeUtf8Key(std::string_view b, bool complete) {
  const Utf8Char c = DecodeUtf8Char(b);
  switch (c.status) {
    case Utf8Char::Status::kChar:
      return CharKey(c.ch, c.length);
    case Utf8Char::Status::kIncomplete:
      if (!complete) return NeedMore();
      break;
    case Utf8Char::Status::kInvalid:
      break;
  }
  return {DecodeStatus::kRefused, Key{}, 1};
}

Decoded DecodeLocaleChar(std::string_view b, bool complete) {
  wchar_t wc = 0;
  std::mbstate_t state{};
  const size_t n = std::mbrtowc(&wc, b.data(), b.size(), &state);
  if (n == static_cast<size_t>(-2))
    return complete ? Decoded{DecodeStatus::kRefused, Key{}, 1} : NeedMore();
  if (n == static_cast<size_t>(-1)) return {DecodeStatus::kRefused, Key{}, 1};
  return CharKey(static_cast<char32_t>(wc), n == 0 ? 1 : n);
}

}  // namespace

Decoded DecodeInput(std::string_view bytes, const std::vector<KeyString>& described,
                    bool complete, bool utf8) {
  if (bytes.empty()) return Ignored(0);
  if (bytes[0] == kEsc) return DecodeKeySequence(bytes, described, complete);
  return utf8 ? DecodeUtf8Key(bytes, complete) : DecodeLocaleChar(bytes, complete);
}
