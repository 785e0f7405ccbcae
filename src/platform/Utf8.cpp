/*
 * Turns code points into UTF-8 and reads them back one at a time. Encoding picks one to four bytes
 * by the size of the value and appends them. Decoding looks only at the front of the bytes and
 * keeps nothing between calls, so the caller moves on by the returned length.
 */
#include "platform/Utf8.h"

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // U+00E9 gives C3 A9: its top bits are 3, its low six bits 0x29.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t ch : text) AppendUtf8(out, ch);
  return out;
}

Utf8Char DecodeUtf8Char(std::string_view bytes) {
  using Status = Utf8Char::Status;
  if (bytes.empty()) return {Status::kIncomplete};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Status::kChar, lead, 1};
  size_t length = 0;
  char32_t ch = 0;
  // C0 and C1 could only start overlong forms, F5 and above values beyond
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
  } else {
    return {Status::kInvalid};
  }
  for (size_t i = 1; i < length; ++i) {
    // Tested byte by byte, so E2 82 is incomplete but E2 41 is invalid at once.
    if (i >= bytes.size()) return {Status::kIncomplete};
    if (!IsUtf8Continuation(bytes[i])) return {Status::kInvalid};
    ch = (ch << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  }
  // Two-byte overlong forms were already refused by their lead byte.
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {Status::kInvalid};
  return {Status::kChar, ch, length};
}
