/*
 * Turns a table of 40 colour numbers into the display attributes the screens use, and keeps that
 * table in a file. The numbers come from a built-in set or from the colour file, and
 * ComputeAttributes derives the attributes from them. Reading the file changes only the table, so
 * the caller has to compute the attributes afterwards, as LoadColours does. Set 1 is the default
 * on a colour display and is stored as the absence of a file.
 */
#include "ui/Colours.h"

#include <algorithm>
#include <cctype>

#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {

// Two characters per entry, entries 1 to 40; sets 1 to 3 for colour
// displays, set 4 for monochrome ones.
constexpr const char* kDefaultSets[4] = {
    " 8 7 8 6 115 4 9 0 315 4 7 0 6 0 2 7 1 4 715 311 4 0 215 014 5 7 014 0 0 4 2 314",
    "11 1 715 3 0 615 0 715 4 7 0 715 4 0 2 7 0 9 714 015 314 114 5 0 7 0 6 2 7 3 714",
    " 3 0 710 715 1 7 1 715 4 1 7 2 1 3 0 6 1 714 5 7 0 8 214 015 3 1 714 1 4 7 3 110",
    " 7 0 7 7 7 0 7 7 0 7 0 7 7 010 0 7 7 0 0 7 7 0 0 7 0 7 7 0 0 7 7 0 0 7 7 0 0 710",
};

// Takes two table entries, not two colours. The result is a text-mode attribute byte: background
// in the upper half, foreground in the lower, and the 16 of a foreground moved to bit 7.
// Foreground 8 on background 7 gives 7 * 16 + 8 = 120; foreground 20 on 1 gives 128 + 16 + 4 =
// 148. The mask keeps larger numbers from a file within one byte.
uint8_t Pair(const Ui& ui, int f, int b) {
  int fg = ui.colourTable[static_cast<size_t>(f)];
  int bg = ui.colourTable[static_cast<size_t>(b)];
  return static_cast<uint8_t>(((fg & 16) * 8 + bg * 16 + (fg & 15)) & 0xFF);
}

}  // namespace

// Entry i is the two characters from index 2 * i - 2, so entry 6 is read from index 10. stoi skips
// the blank in front of a one-digit number. A set number outside 1 to 4 gives set 1.
std::array<int, 41> DefaultColourSet(int set) {
  if (set < 1 || set > 4) set = 1;
  const std::string text = kDefaultSets[set - 1];
  std::array<int, 41> table{};
  for (int i = 1; i <= 40; ++i)
    table[static_cast<size_t>(i)] = std::stoi(text.substr(static_cast<size_t>(2 * i - 2), 2));
  return table;
}

void LoadDefaultColours(Ui& ui, int set) {
  const std::array<int, 41> table = DefaultColourSet(set);
  for (int i = 1; i <= 40; ++i)
    ui.colourTable[static_cast<size_t>(i)] = table[static_cast<size_t>(i)];
  ComputeAttributes(ui);
}

// Has to run again after each change of the table or of `monochrome`. Many attributes share an
// entry: entry 2 is the background of the normal screen and of several others, so changing it
// alters them together.
void ComputeAttributes(Ui& ui) {
  ui.attrNormal = Pair(ui, 1, 2);
  ui.attrShade = Pair(ui, 3, 2);
  ui.attrMenuLine = Pair(ui, 4, 2);
  ui.attrMenuFrame = Pair(ui, 5, 2);
  ui.attrMenuTitle = Pair(ui, 2, 5);
  ui.attrSelectBar = Pair(ui, 6, 7);
  ui.attrCompleted = Pair(ui, 8, 2);
  ui.attrInput = Pair(ui, 9, 10);
  ui.attrError = Pair(ui, 11, 12);
  ui.attrHelp = Pair(ui, 13, 14);
  ui.attrHeading = Pair(ui, 15, 2);
  ui.attrMessage = Pair(ui, 16, 17);
  ui.attrWindow1 = Pair(ui, 18, 19);
  ui.attrWindowBar1 = Pair(ui, 20, 21);
  ui.attrWindow2 = Pair(ui, 22, 23);
  ui.attrWindowBar2 = Pair(ui, 24, 25);
  ui.attrWindow3 = Pair(ui, 26, 27);
  ui.attrWindowBar3 = Pair(ui, 28, 29);
  ui.attrWindow4 = Pair(ui, 30, 31);
  ui.attrWindowBar4 = Pair(ui, 32, 33);
  ui.attrNameDay = Pair(ui, 34, 35);
  ui.attrDateBar = Pair(ui, 36, 37);
  ui.attrWeekend = Pair(ui, 40, 38);
  ui.attrSpecialDay = Pair(ui, 40, 39);
  ui.attrDayType = Pair(ui, 40, 2);
  // Comes last because it replaces two of the values computed above.
  if (ui.monochrome) {
    ui.attrWeekend = 0x70;
    ui.attrSpecialDay = 0x70;
  }
}

void ParseColourFile(const std::string& bytes, std::array<int, 41>& table) {
  // Numbers are gathered in a copy and handed over at the end, so a damaged file leaves the
  // caller's table as it was.
  std::array<int, 41> read = table;
  size_t pos = 0;
  auto isSeparator = [](char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == ',';
  };
  for (int i = 1; i <= 40; ++i) {
    while (pos < bytes.size() && isSeparator(bytes[pos])) ++pos;
    if (pos >= bytes.size()) throw RtvError(kErrInputPastEnd, kColourFile);
    bool negative = false;
    if (bytes[pos] == '-' || bytes[pos] == '+') negative = bytes[pos++] == '-';
    size_t start = pos;
    long value = 0;
    while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
      // At most five digits, so the value stays within 99999 and cannot overflow.
      if (pos - start >= 5) throw RtvError(kErrInputPastEnd, kColourFile);
      value = value * 10 + (bytes[pos++] - '0');
    }
    // Refuses a sign without digits and a number that runs into another character, such as "12x".
    // Whatever follows the fortieth number is not looked at.
    if (pos == start || (pos < bytes.size() && !isSeparator(bytes[pos])))
      throw RtvError(kErrInputPastEnd, kColourFile);
    read[static_cast<size_t>(i)] = static_cast<int>(negative ? -value : value);
  }
  table = read;
}

bool ReadColourFile(FileSystem& fs, Ui& ui) {
  auto bytes = fs.ReadWhole(kColourFile);
  if (!bytes) return false;
  ParseColourFile(*bytes, ui.colourTable);
  return true;
}

// One number per line, with a blank or a minus in front: 8 becomes " 8 " and -3 becomes "-3 ".
// ParseColourFile accepts this form, as blanks and line ends are separators to it.
std::string FormatColourFile(const std::array<int, 41>& table) {
  std::string out;
  for (int i = 1; i <= 40; ++i) {
    int v = table[static_cast<size_t>(i)];
    out += v < 0 ? '-' : ' ';
    out += std::to_string(v < 0 ? -v : v);
    out += " \r\n";
  }
  return out;
}

void SaveColourFile(FileSystem& fs, const std::array<int, 41>& table) {
  const std::array<int, 41> set1 = DefaultColourSet(1);
  // Entry 0 is left out of the comparison because it holds no colour.
  if (std::equal(table.begin() + 1, table.end(), set1.begin() + 1)) {
    if (fs.RemoveIfPresent(kColourFile)) fs.FlushDirectory("");
    return;
  }
  fs.ReplaceWhole(kColourFile, FormatColourFile(table));
}
