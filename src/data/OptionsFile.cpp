#include "data/OptionsFile.h"

#include <optional>
#include <string>

#include "util/Errors.h"

namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n';
}

// The next integer of the line, or nothing when there is none.
std::optional<long> NextNumber(const std::string& text, size_t& pos) {
  while (pos < text.size() && IsSeparator(text[pos])) ++pos;
  if (pos >= text.size()) return std::nullopt;
  bool negative = false;
  if (text[pos] == '-' || text[pos] == '+') negative = text[pos++] == '-';
  size_t start = pos;
  long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (pos - start >= 9) return std::nullopt;
    value = value * 10 + (text[pos++] - '0');
  }
  if (pos == start || (pos < text.size() && !IsSeparator(text[pos]))) return std::nullopt;
  return negative ? -value : value;
}

// The value as written: a sign position, the digits and one blank.
std::string NumberText(int value) {
  long long v = value;
  std::string text(1, v < 0 ? '-' : ' ');
  text += std::to_string(v < 0 ? -v : v);
  text += ' ';
  return text;
}

}  // namespace

void LoadOptions(FileSystem& fs, Options& o) {
  o.optPrinterType = 1;
  o.optAutoAdvance = 1;
  o.optSoundOff = 0;
  o.optAltCurrency = 0;

  std::optional<std::string> bytes;
  try {
    bytes = fs.ReadWhole(kOptionsFile);
  } catch (const RtvError&) {
    return;
  }
  if (!bytes) return;

  // Values the rest of the program cannot use (a printer type 7 would index
  // past the printer tables) count as unreadable, like a missing number.
  struct Field {
    int* value;
    long low, high;
  };
  const Field fields[] = {{&o.optPrinterType, 1, 4},
                          {&o.optAutoAdvance, 0, 1},
                          {&o.optSoundOff, 0, 1},
                          {&o.optAltDate, 0, 1},
                          {&o.optAltCurrency, 0, 1}};
  size_t pos = 0;
  for (const Field& f : fields) {
    auto v = NextNumber(*bytes, pos);
    if (!v || *v < f.low || *v > f.high) return;
    *f.value = static_cast<int>(*v);
  }
}

void SaveOptions(FileSystem& fs, const Options& o) {
  const int values[] = {o.optPrinterType, o.optAutoAdvance, o.optSoundOff, o.optAltDate,
                        o.optAltCurrency};
  // Print zones of 14 columns: the values start at columns 1, 15, 29, 43, 57.
  std::string line;
  for (size_t i = 0; i < std::size(values); ++i) {
    if (i > 0) line.resize(14 * ((line.size() + 13) / 14), ' ');
    line += NumberText(values[i]);
  }
  fs.ReplaceWhole(kOptionsFile, line + "\r\n");
}

void LoadOptions(Options& o) {
  LoadOptions(DiskFileSystem::WorkingDirectory(), o);
}

void SaveOptions(const Options& o) {
  SaveOptions(DiskFileSystem::WorkingDirectory(), o);
}
