/*
 * Checks the UTF-8 encoder and decoder against each other and against literal byte strings.
 * Characters go through AppendUtf8 or Utf8 and their bytes back through DecodeUtf8Char, which
 * reports a status, the character and the number of bytes it took. The last test feeds the decoder
 * broken and cut-off input and looks at the status alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Cp437.h"
#include "platform/Utf8.h"

namespace {

using Status = Utf8Char::Status;

std::string Hex(const std::string& bytes) {
  std::string out;
  // Two hex digits, the space and the terminating zero fill the four bytes exactly. Without the
  // cast a negative char would be widened with its sign and print as FFFFFFC3 instead of C3.
  char buf[4];
  for (char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
    out += buf;
  }
  return out;
}

}  // namespace

// Each length at both its ends, against the bytes the standard gives.
TEST(Utf8, EncodesEachLengthAtItsBounds) {
  struct Case {
    char32_t ch;
    std::string bytes;
  };
  // The zero character needs the counted constructor, since a "\0" literal would convert to an
  // empty string.
  const Case cases[] = {
      {U'\0', std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2591, "\xE2\x96\x91"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    // The leading x proves that the bytes are appended and do not replace what the string held.
    std::string out = "x";
    AppendUtf8(out, c.ch);
    EXPECT_EQ(out, "x" + c.bytes);
    // The extra text must not be counted: for U+00E9 the length stays 2 although six bytes are
    // passed.
    const Utf8Char back = DecodeUtf8Char(c.bytes + "tail");
    EXPECT_EQ(back.status, Status::kChar);
    EXPECT_EQ(back.ch, c.ch);
    EXPECT_EQ(back.length, c.bytes.size());
  }
  EXPECT_EQ(Utf8(U"a\u00E9\u2500\U0001F600"), "a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8(U""), "");
}

// Every glyph of the code page comes back from its bytes as itself.
TEST(Utf8, EveryCodePageGlyphRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    const std::string bytes = Utf8(std::u32string(1, glyph));
    const Utf8Char back = DecodeUtf8Char(bytes);
    ASSERT_EQ(back.status, Status::kChar) << b;
    EXPECT_EQ(back.ch, glyph) << b;
    EXPECT_EQ(back.length, bytes.size()) << b;
  }
}

// What is no character, and what may still become one when more bytes come.
TEST(Utf8, RefusesWhatIsNoCharacterAndWaitsForTheRest) {
  struct Case {
    std::string bytes;
    Status status;
  };
  // A sequence is incomplete only while each byte so far could still begin a character. E2 94
  // waits for its third byte, but E2 41 is invalid at once, though it is also one byte short.
  const Case cases[] = {
      {"", Status::kIncomplete},
      {"\xC3", Status::kIncomplete},
      {"\xE2\x94", Status::kIncomplete},
      {"\xF0\x9F\x98", Status::kIncomplete},
      {"\x80", Status::kInvalid},          // a continuation byte first
      {"\xBF\x41", Status::kInvalid},
      {"\xC0\x80", Status::kInvalid},      // overlong forms
      {"\xC1\xBF", Status::kInvalid},
      {"\xE0\x80\x80", Status::kInvalid},
      {"\xE0\x9F\xBF", Status::kInvalid},
      {"\xF0\x8F\xBF\xBF", Status::kInvalid},
      {"\xED\xA0\x80", Status::kInvalid},  // surrogates
      {"\xED\xBF\xBF", Status::kInvalid},
      {"\xF4\x90\x80\x80", Status::kInvalid},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", Status::kInvalid},
      {"\xFF", Status::kInvalid},
      {"\xC3\x41", Status::kInvalid},  // the continuation missing, not late
      {"\xE2\x94\x41", Status::kInvalid},
      {"\xE2\x41", Status::kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(DecodeUtf8Char(c.bytes).status, c.status);
  }
}
