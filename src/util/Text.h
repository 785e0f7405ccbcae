#pragma once
// Small text helpers for blank-padded fields. Only the blank (32) counts as
// padding, as in the stored records.

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

inline int Len(const std::string& s) {
  return static_cast<int>(s.size());
}

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// n blanks; none for n below 1.
inline std::string Spaces(int n) {
  return std::string(static_cast<size_t>(n > 0 ? n : 0), ' ');
}

// n copies of a code page 437 character; none for n below 1.
inline std::string Repeat(uint8_t c, int n) {
  return std::string(static_cast<size_t>(n > 0 ? n : 0), static_cast<char>(c));
}

inline std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

inline std::string TrimRight(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

inline std::string Trim(const std::string& s) {
  return TrimLeft(TrimRight(s));
}

// ASCII letters in upper case; other bytes unchanged.
inline std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Blanks appended up to `width`; a longer text stays as it is.
inline std::string PadRight(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// Exactly `width` characters: cut or blank padded.
inline std::string FitWidth(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}
