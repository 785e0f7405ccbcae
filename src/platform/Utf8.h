#pragma once
// UTF-8, the one encoding of the program's texts outside its own files
// (which hold code page 437): what the terminal is sent, the text files and
// exports hold, and the keyboard and the command line give.

#include <cstddef>
#include <string>
#include <string_view>

// Appends the UTF-8 bytes of one character.
void AppendUtf8(std::string& out, char32_t ch);
// The UTF-8 of a text.
std::string Utf8(std::u32string_view text);

// A character of 7-bit ASCII: UTF-8 and code page 437 write it alike.
inline bool IsAscii(char32_t ch) {
  return ch < 0x80;
}

// Whether a byte continues a character begun before it.
inline bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character at the start of some bytes. kIncomplete: the bytes end
// inside a character that may still turn out valid (more are to come).
// kInvalid: no character starts at the first byte: a continuation byte, a
// lead byte that no character has, one not followed by its continuation
// bytes, an overlong form, a surrogate or a value beyond U+10FFFF.
struct Utf8Char {
  enum class Status { kChar, kIncomplete, kInvalid };
  Status status = Status::kInvalid;
  char32_t ch = 0;
  size_t length = 0;  // bytes of the character, for kChar
};
Utf8Char DecodeUtf8Char(std::string_view bytes);
