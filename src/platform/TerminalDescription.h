#pragma once
// A terminal's terminfo description, read from the compiled files of the
// terminfo database, and the parameter language of its strings: all the
// terminal back end needs of the terminfo library, without loading it.
//
// The compiled format (term(5)), little-endian throughout:
//   - a header of six 16-bit numbers: the magic (0432: numbers of 16 bits,
//     01036: of 32 bits), the sizes of the names, the booleans, the
//     numbers, the string offsets and the string table;
//   - the names ("xterm|xterm terminal emulator", NUL-terminated), the
//     booleans (a byte each), a pad byte where that ends on an odd offset,
//     the numbers, the strings' 16-bit offsets into the string table (-1
//     absent, -2 cancelled) and the table;
//   - ncurses' extended capabilities, at the next even offset where the
//     file goes on: a header of five 16-bit counts (booleans, numbers,
//     strings, the items of their table and its size in bytes), the
//     booleans, a pad byte to an even offset, the numbers, the offsets of
//     the strings and then of every extended capability's name, and one
//     table with the strings followed by the names (booleans', numbers',
//     strings'), the names' offsets counted from the end of the strings.
//
// Every size and offset is checked against the file: a damaged file gives
// no description or loses the capabilities whose bytes are wrong.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CapabilityKind : uint8_t { kFlag, kNumber, kString };

class TerminalDescription {
 public:
  // The standard capabilities, in the order of the compiled format.
  static constexpr size_t kStandardFlags = 44;
  static constexpr size_t kStandardNumbers = 39;
  static constexpr size_t kStandardStrings = 414;
  // The largest file taken: ncurses reads a legacy entry up to 32768 bytes;
  // the 32-bit format has no such limit of its own.
  static constexpr size_t kMaxLegacyFile = 32768;
  static constexpr size_t kMaxFile = size_t{1} << 20;
  // The longest terminal name looked up.
  static constexpr size_t kMaxNameLength = 128;

  // No capability at all.
  TerminalDescription();

  // The description in a compiled file's bytes; nullopt where they are not
  // one (a wrong magic, a section beyond the end).
  static std::optional<TerminalDescription> Parse(std::string_view fileBytes);

  // The description of the terminal named `term`, found as ncurses finds it:
  // in $TERMINFO, $HOME/.terminfo, each directory of $TERMINFO_DIRS (an
  // empty entry: the system's), then the system's /etc/terminfo,
  // /lib/terminfo, /usr/share/terminfo and /usr/lib/terminfo; in each as
  // "x/xterm" or "78/xterm". A name that could leave the directory ('/', a
  // leading '.'), or one of more than kMaxNameLength bytes, is not looked
  // up. A set-user or set-group program uses the system's directories only.
  static std::optional<TerminalDescription> Load(const char* term);

  // The names line: the terminal's names and, last, its long name.
  std::string_view Names() const;

  // A capability by its terminfo name, standard or extended: a string
  // (nullptr where absent or cancelled, valid while this description lives),
  // a flag, a number (-1 where absent).
  const char* String(const char* name) const;
  bool Flag(const char* name) const;
  int Number(const char* name) const;

  // The extended capabilities, in the file's order (booleans, numbers,
  // strings), each once.
  struct Extended {
    const char* name;
    CapabilityKind kind;
  };
  std::vector<Extended> ExtendedCapabilities() const;

  // The standard names of a kind, by index in the compiled format.
  static size_t StandardCount(CapabilityKind kind);
  static const char* StandardName(CapabilityKind kind, size_t index);

 private:
  static std::optional<TerminalDescription> FromBytes(std::vector<char> bytes);
  void ReadExtended(size_t at, size_t numberSize);
  const char* At(int32_t offset) const { return offset < 0 ? nullptr : bytes_.data() + offset; }

  struct ExtendedEntry {
    uint32_t name;  // offset of its NUL-terminated name in bytes_
    CapabilityKind kind;
    int32_t value;  // a flag's byte, a number, a string's offset in bytes_ (-1 absent)
  };

  std::vector<char> bytes_;   // the file; strings point into it
  uint32_t namesLength_ = 0;  // the names start at offset 12
  std::array<int8_t, kStandardFlags> flags_{};
  std::array<int32_t, kStandardNumbers> numbers_;
  std::array<int32_t, kStandardStrings> strings_;  // offsets in bytes_, -1 absent
  std::vector<ExtendedEntry> extended_;
};

// The static variables of the parameter language (%PA .. %PZ), which keep
// their values from one string's expansion to the next.
struct TerminfoVariables {
  std::array<int, 26> statics{};
};

// A parameterized terminfo string with its parameters put in (at most 9;
// those not given are 0), as ncurses' tiparm() expands it: %% %c %d %o %x
// %X %s with printf's flags, width and precision (%:-5d), %p1 to %p9, %P and
// %g with the variables a-z (0 at the start of each expansion) and A-Z (kept
// in `variables`; 0 at each expansion without it), %'c' and %{nn}
// constants, %l, the arithmetic, bit and comparison operators, %A %O %! %~,
// %i, and %? %t %e %; conditions, nested. Where the string names no
// parameter it pops them in order, as for termcap. Parameters are numbers
// only: %s writes an empty text and %l gives 0. A %c of 0 is sent as 0200,
// as curses does; one of 256 (or any other whose byte is 0) ends the text
// there, as curses' C string ends. Nothing is allocated but the result, and
// nothing depends on the locale.
std::string FormatTerminfo(const char* format, std::initializer_list<int> params = {},
                           TerminfoVariables* variables = nullptr);
std::string FormatTerminfo(const char* format, const int* params, size_t count,
                           TerminfoVariables* variables);
