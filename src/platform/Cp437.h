#pragma once
// Code page 437 as the terminal shows it: the Unicode character of every
// byte, the way back for typed characters, and the fallbacks for terminals
// that are not UTF-8 (a line-drawing piece, else a plain ASCII character).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyph of a byte. Bytes 1-31 and 127 are the pictures the PC shows for
// them (a face, arrows, card suits); 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte of a typed character: ASCII 32-126 and every picture of
// bytes 128-255 (and a few look-alikes, such as Greek beta for 225). Control
// characters and characters code page 437 lacks have none.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
// A UTF-8 text from outside (a print service's words, a path) as the
// screen shows it: each character its code page 437 byte, '?' where code
// page 437 has none or the bytes are no UTF-8.
std::string ShownInCp437(std::string_view utf8);

// The line-drawing pieces a terminal's alternate character set offers.
// Double lines fall back to the single ones.
enum class LinePiece {
  kNone,
  kUpperLeft,
  kUpperRight,
  kLowerLeft,
  kLowerRight,
  kHorizontal,
  kVertical,
  kTeeRight,  // joins the line on its left: ├
  kTeeLeft,   // ┤
  kTeeUp,     // ┴
  kTeeDown,   // ┬
  kCross,
  kShade,
  kBlock,
  kArrowLeft,
  kArrowRight,
  kArrowUp,
  kArrowDown,
  kBullet,
  kDegree,
  kPlusMinus,
  kLessEqual,
  kGreaterEqual,
  kPi,
  kSterling,
  kDiamond,
};
LinePiece Cp437LinePiece(uint8_t byte);

// A printable ASCII character that stands for the byte where nothing better
// can be shown: '+', '-', '|' for the frames, '#' for shades and blocks, the
// base letter for accented ones.
char Cp437ToAscii(uint8_t byte);
