/*
 * Turns bytes of code page 437 into Unicode, line-drawing pieces or ASCII, and Unicode text back
 * into bytes. From a byte, the answer comes from a table or a switch that covers all 256 values,
 * with kNone where there is no line-drawing piece. The way back searches the upper table, then a
 * short list of look-alikes, and may find nothing; ShownInCp437 builds on it and puts '?' there.
 * The tables are constant and no state is kept between calls.
 */
#include "platform/Cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Utf8.h"

// clang-format off
namespace {

// Bytes 0-31, then 127; 32-126 are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;

// Indexed by byte minus 128 and also searched by value, so an entry's position counts both ways:
// 0x00E9 at index 2 is byte 130.
constexpr std::array<char32_t, 128> kHigh = {
    // 128
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 144
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 160
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 192
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 208
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 240
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters people type for the same picture.
constexpr std::array<std::pair<char32_t, uint8_t>, 7> kLookAlikes = {{
    {0x03B2, 225},  // Greek beta for sharp s
    {0x03BC, 230},  // Greek mu for micro
    {0x2211, 228},  // n-ary sum for Sigma
    {0x2126, 234},  // ohm sign for Omega
    {0x2208, 238},  // element of for epsilon
    {0x00F8, 237},  // o with stroke for phi
    {0x2205, 237},  // empty set for phi
}};

constexpr char kLowAscii[] = " oo****.#o#*****><|!PS_|^v><L-^v";
static_assert(sizeof kLowAscii == 33);

constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--?\?!<>"  // 160
    "###|++++++|+++++"   // 176
    "++++-++++++++-++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8fen"   // 224
    "=+><||/~o..vn2# ";  // 240
static_assert(sizeof kHighAscii == 129);
// clang-format on

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return kHouse;
  if (byte < 128) return byte;
  return kHigh[byte - 128u];
}

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<uint8_t>(ch);
  // 0xA0, the no-break space at byte 255, is the lowest value in kHigh, so nothing below it can
  // match. Control characters and 127 end here too, although Cp437ToUnicode has pictures for those
  // bytes.
  if (ch < 0xA0) return std::nullopt;
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<uint8_t>(128 + i);
  }
  // Reached only when no upper byte has the exact picture: U+03B2 is not in kHigh and gives 225,
  // whose own picture is U+00DF.
  for (const auto& [alike, byte] : kLookAlikes) {
    if (alike == ch) return byte;
  }
  return std::nullopt;
}

// clang-format off
LinePiece Cp437LinePiece(uint8_t byte) {
  using enum LinePiece;
  // Frames that mix single and double lines go by shape alone: 213, single downwards and double to
  // the right, is an upper left corner like 218 and 201.
  switch (byte) {
    case 179: case 186: return kVertical;
    case 196: case 205: return kHorizontal;
    case 180: case 181: case 182: case 185: return kTeeLeft;
    case 195: case 198: case 199: case 204: return kTeeRight;
    case 193: case 202: case 207: case 208: return kTeeUp;
    case 194: case 203: case 209: case 210: return kTeeDown;
    case 197: case 206: case 215: case 216: return kCross;
    case 218: case 201: case 213: case 214: return kUpperLeft;
    case 191: case 187: case 184: case 183: return kUpperRight;
    case 192: case 200: case 212: case 211: return kLowerLeft;
    case 217: case 188: case 190: case 189: return kLowerRight;
    case 176: case 177: case 178: return kShade;
    // The half blocks 220-223 become full ones, as LinePiece has no halves.
    case 219: case 220: case 221: case 222: case 223: return kBlock;
    case 17: case 27: return kArrowLeft;
    case 16: case 26: return kArrowRight;
    case 24: case 30: return kArrowUp;
    case 25: case 31: return kArrowDown;
    case 7: case 249: case 250: case 254: return kBullet;
    case 248: return kDegree;
    case 241: return kPlusMinus;
    case 243: return kLessEqual;
    case 242: return kGreaterEqual;
    case 227: return kPi;
    case 156: return kSterling;
    case 4: return kDiamond;
    default: return kNone;
  }
}
// clang-format on

char Cp437ToAscii(uint8_t byte) {
  if (byte < 32) return kLowAscii[byte];
  if (byte == 127) return '^';
  if (byte < 128) return static_cast<char>(byte);
  return kHighAscii[byte - 128u];
}

std::string ShownInCp437(std::string_view utf8) {
  std::string shown;
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8Char(utf8);
    if (c.status != Utf8Char::Status::kChar) {
      shown += '?';
      // Dropping a single byte lets decoding pick up at the next one: a stray 0xC3 before 'A'
      // gives "?A", so the letter is not lost.
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(c.length);
    const std::optional<uint8_t> byte = UnicodeToCp437(c.ch);
    shown += byte ? static_cast<char>(*byte) : '?';
  }
  return shown;
}
