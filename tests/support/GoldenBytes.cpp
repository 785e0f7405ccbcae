/*
 * Escapes a byte stream into readable text and compares that text with a golden file. Both the
 * update and the comparison work on the escaped form, so the file on disk holds no raw control
 * bytes except its line ends. A mismatch reports just the first differing line and the place in
 * it.
 */
#include "support/GoldenBytes.h"

#include <optional>
#include <vector>

#include "support/GoldenFile.h"

std::string EscapeBytes(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    // Without the cast a byte such as 0xC4 could be negative as a char and would miss the range
    // test and the hex format below.
    const unsigned char b = static_cast<unsigned char>(ch);
    switch (b) {
      case '\\':
        // Doubled so that a backslash in the stream followed by 'r' cannot be confused with an
        // escaped CR.
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case 27:
        out += "\\e";
        break;
      default:
        if (b >= 32 && b < 127) {
          out += ch;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", b);
          out += hex;
        }
    }
  }
  // Ends the last line even if the stream did not. The two cases stay distinct: "A" gives A and a
  // line end, "A\n" gives A\n and a line end. An empty stream gives one empty line.
  if (out.empty() || out.back() != '\n') out += '\n';
  return out;
}

::testing::AssertionResult MatchesGoldenBytesFile(const std::string& bytes,
                                                  const std::string& path) {
  const std::string actual = EscapeBytes(bytes);
  if (GoldenUpdateRequested()) return RewriteGoldenFile(path, actual);
  const std::optional<std::string> golden = ReadGoldenFile(path);
  if (!golden) return MissingGoldenFile(path, "bytes");
  const std::string& expected = *golden;
  if (expected == actual) return ::testing::AssertionSuccess();

  const std::vector<std::string> want = GoldenLines(expected), got = GoldenLines(actual);
  // If one side is a prefix of the other, i stops at the end of the shorter one, which then shows
  // as "(no line)".
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  static const std::string kNone = "(no line)";
  const std::string& w = i < want.size() ? want[i] : kNone;
  const std::string& g = i < got.size() ? got[i] : kNone;
  size_t col = 0;
  while (col < w.size() && col < g.size() && w[col] == g[col]) ++col;
  return ::testing::AssertionFailure()
         << "bytes differ from golden file " << path << " (" << got.size() << " lines, "
         << want.size() << " expected; if the change is intended, rerun with "
         << "ROTAVIA_UPDATE_GOLDEN=1 and review the diff)\n"
         << "first difference in line " << i + 1 << ", at character " << col + 1
         << " of its escaped text:\n  expected " << w << "\n  actual   " << g << "\n";
}
