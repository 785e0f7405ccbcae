#pragma once
// Turning what a terminal sends into the program's keys: typed characters
// into code page 437 bytes, escape sequences into PC scan codes: those the
// terminal's description lists, and the common variants it does not (tmux's
// ESC [ 1 ~ for Home, modified keys other terminals send).

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

// A typed character, given as its Unicode code point (control characters
// included: 13 Enter, 10 Ctrl+Enter, 9 Tab, 8 and 127 Backspace). No key
// when code page 437 has no byte for it: the keyboard refuses it.
std::optional<Key> KeyFromChar(char32_t ch);

enum class DecodeStatus {
  kKey,       // `key` was recognised in the first `length` bytes
  kNeedMore,  // a prefix of a sequence: wait a little for the rest
  kIgnored,   // the first `length` bytes are a sequence the program has no key for
  kRefused,   // a character code page 437 lacks, sent as a sequence
};

struct Decoded {
  DecodeStatus status = DecodeStatus::kIgnored;
  Key key;
  size_t length = 0;
  bool operator==(const Decoded&) const = default;
};

// Decodes the start of `bytes`, which begins with ESC. With `complete` set,
// nothing more is coming (the short wait ran out): a lone ESC is the Esc key
// and an unfinished sequence is dropped instead of waiting for more. The
// program has no Alt keys: ESC followed by a printable character is the Esc
// key, and the character is a key of its own.
Decoded DecodeEscape(std::string_view bytes, bool complete);

// The terminfo key capabilities the program looks up, with the key each
// stands for. The extended names (kLFT5 for Ctrl+Left and the like) are
// included.
struct TerminfoKey {
  std::string capability;
  Key key;
};
const std::vector<TerminfoKey>& TerminfoKeys();

// The keys of one terminal description: the table's capabilities looked up
// through `lookup` (null where the description has none), each string once.
// Where two capabilities share a string (Eterm's keypad corners and Home,
// say) the table's earlier entry, the plainer key, wins.
//
// The keypad's application-mode strings are decoded by their own table
// (ESC O p to y are 0 to 9), not by what a description calls them: ka1,
// kb2 and the like name places on a 3 x 3 pad, not the digits on the keys.
// A terminal whose F1 is not ESC O P (PuTTY, the Linux console) sends
// ESC O P to S for the keypad's top row, NumLock / * -, and ESC O l for +.
struct KeyString {
  std::string bytes;
  Key key;
  bool noKey = false;  // a key the program has no use for (NumLock)
};
std::vector<KeyString> DescribedKeys(const std::function<const char*(const char*)>& lookup);

// Decodes the start of `bytes`, which begins with ESC, as the terminal
// described by `described` sends its keys: the longest described string
// that starts `bytes` wins, a part of one waits for the rest (unless
// `complete`), and anything else goes through DecodeEscape.
Decoded DecodeKeySequence(std::string_view bytes, const std::vector<KeyString>& described,
                          bool complete);

// How long the keyboard waits after a lone ESC before it is the Esc key:
// the ESCDELAY setting in milliseconds, as curses programs read it, else a
// short 25 ms (a key's sequence comes in one piece on any usual line).
int EscDelayMs(const char* setting);
// How long it waits for the rest of a sequence that has begun (ESC [ 1 ;
// and nothing yet): a slow link may cut a key anywhere, and what has come
// cannot be typing, so the wait is long.
int SequenceRestMs(int escDelayMs);

// Decodes the start of what the terminal sent: a key's escape sequence (as
// DecodeKeySequence) or one typed character, in UTF-8 where `utf8` is set,
// else in the locale's character set. A character cut short waits for its
// rest like a sequence; one that is not valid is refused, a byte at a time.
Decoded DecodeInput(std::string_view bytes, const std::vector<KeyString>& described,
                    bool complete, bool utf8);
