/*
 * Maps text character by character between code page 437 and UTF-8, replacing what cannot be shown
 * on the way out but giving no value at all on the way in, and reduces names to a comparable key.
 */
#include "cli/CliText.h"

#include "platform/Cp437.h"
#include "platform/Utf8.h"
#include "util/Text.h"

std::string Cp437ToUtf8(const std::string& text) {
  std::u32string wide;
  wide.reserve(text.size());
  for (char ch : text) {
    const auto b = static_cast<uint8_t>(ch);
    if (b == 0) {
      wide.push_back(U' ');
    } else if (b < 32 || b == 127) {
      wide.push_back(U'\uFFFD');
    } else {
      wide.push_back(Cp437ToUnicode(b));
    }
  }
  return Utf8(wide);
}

std::optional<std::string> Utf8ToCp437(const std::string& text) {
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const Utf8Char c = DecodeUtf8Char(rest);
    if (c.status != Utf8Char::Status::kChar) return std::nullopt;
    rest.remove_prefix(c.length);
    if (IsAscii(c.ch)) {
      out.push_back(static_cast<char>(c.ch));
      continue;
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(c.ch);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string NameKey(const std::string& cp437) {
  std::string out;
  for (char c : Upper(Trim(cp437))) {
    // Trim has already taken the outer blanks, so this only shortens inner runs: "Ann  Lee" gives
    // "ANN LEE".
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}
