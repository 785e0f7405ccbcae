#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/Cp437.h"

namespace {

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

// The characters the screens draw, against their Unicode code points.
TEST(Cp437, GlyphsOfTheScreens) {
  struct Case {
    uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, 0x0020},   {1, 0x263A},   {16, 0x25BA},  {17, 0x25C4},  {24, 0x2191},  {25, 0x2193},
      {26, 0x2192},  {27, 0x2190},  {'A', 'A'},    {'~', '~'},    {127, 0x2302}, {130, 0x00E9},
      {156, 0x00A3}, {176, 0x2591}, {177, 0x2592}, {178, 0x2593}, {179, 0x2502}, {186, 0x2551},
      {187, 0x2557}, {188, 0x255D}, {191, 0x2510}, {192, 0x2514}, {196, 0x2500}, {197, 0x253C},
      {200, 0x255A}, {201, 0x2554}, {205, 0x2550}, {217, 0x2518}, {218, 0x250C}, {219, 0x2588},
      {220, 0x2584}, {221, 0x258C}, {222, 0x2590}, {223, 0x2580}, {225, 0x00DF}, {227, 0x03C0},
      {248, 0x00B0}, {250, 0x00B7}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(Cp437ToUnicode(c.byte)), Hex(c.unicode)) << "byte " << int{c.byte};
}

// A typed character must come back as the byte that shows it; two bytes
// with one glyph, or a slip in the table, breaks this.
TEST(Cp437, TypedCharactersRoundTrip) {
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    const auto byte = static_cast<uint8_t>(b);
    auto back = UnicodeToCp437(Cp437ToUnicode(byte));
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(int{*back}, b);
  }
}

TEST(Cp437, TypedCharactersWithoutAByteAreRefused) {
  const char32_t refused[] = {
      0x20AC,   // euro sign
      0x0100,   // A with macron
      0x1F600,  // an emoji
      0x0085,   // a C1 control
      0x007F,   // DEL is a key, not a character
      0x263A,   // the face is shown for byte 1, a control code: not typed
      0x0009,
  };
  for (char32_t c : refused) EXPECT_FALSE(UnicodeToCp437(c).has_value()) << Hex(c);
  // Look-alikes people type for the same picture.
  EXPECT_EQ(UnicodeToCp437(0x03B2), 225);  // beta
  EXPECT_EQ(UnicodeToCp437(0x03BC), 230);  // mu
}

// A glyph two columns wide would shift the rest of its row.
TEST(Cp437, EveryGlyphIsOneColumnWide) {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int b = 0; b < 256; ++b) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(u)), 1) << "byte " << b << " " << Hex(u);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

// Without UTF-8 the frames become line-drawing pieces or + - |; the two
// tables have to agree on which is which.
TEST(Cp437, FallbacksAgree) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const char a = Cp437ToAscii(byte);
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
    const LinePiece piece = Cp437LinePiece(byte);
    if (b >= 179 && b <= 218) {
      ASSERT_NE(piece, LinePiece::kNone) << "byte " << b;
      const char want = piece == LinePiece::kHorizontal ? '-'
                        : piece == LinePiece::kVertical ? '|'
                                                        : '+';
      EXPECT_EQ(a, want) << "byte " << b;
    }
  }
  EXPECT_EQ(Cp437LinePiece(218), LinePiece::kUpperLeft);
  EXPECT_EQ(Cp437LinePiece(188), LinePiece::kLowerRight);
  EXPECT_EQ(Cp437LinePiece(195), LinePiece::kTeeRight);
  EXPECT_EQ(Cp437LinePiece(185), LinePiece::kTeeLeft);
  EXPECT_EQ(Cp437LinePiece(178), LinePiece::kShade);
  EXPECT_EQ(Cp437LinePiece(65), LinePiece::kNone);
  EXPECT_EQ(Cp437ToAscii(178), '#');
  EXPECT_EQ(Cp437ToAscii(130), 'e');
  EXPECT_EQ(Cp437ToAscii(25), 'v');
  EXPECT_EQ(Cp437ToAscii(255), ' ');
}

// What a print service or the system says, in UTF-8, as the screen shows it:
// one code page 437 byte a character, '?' for what it cannot show.
TEST(Cp437, OutsideTextShownOnTheScreen) {
  struct Case {
    std::string utf8, shown;
  };
  const Case cases[] = {
      {"paper jam", "paper jam"},
      {"Papierstau im Fach M\xc3\xbcnchen", "Papierstau im Fach M\x81nchen"},
      {"\xe2\x82\xac 5", "? 5"},          // no euro sign in code page 437
      {"bad \xff byte", "bad ? byte"},     // no UTF-8
      {"cut \xc3", "cut ?"},               // a character cut short
      {"tab\there", "tab?here"},           // a control character
  };
  for (const Case& c : cases) EXPECT_EQ(ShownInCp437(c.utf8), c.shown) << c.utf8;
}
