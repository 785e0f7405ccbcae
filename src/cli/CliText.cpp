#include "cli/CliText.h"

#include "platform/Cp437.h"
#include "report/ReportText.h"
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
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<uint8_t>(text[i]);
    char32_t c = 0;
    size_t extra = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      return std::nullopt;
    }
    if (extra > 0 && i + extra >= text.size()) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cb = static_cast<uint8_t>(text[i + k]);
      if ((cb & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8.
    if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) ||
        (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
      return std::nullopt;
    i += 1 + extra;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(c);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string NameKey(const std::string& cp437) {
  std::string out;
  for (char c : Upper(Trim(cp437))) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}
