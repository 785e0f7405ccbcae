/*
 * Turns a headless console into text and compares it with a stored file. GoldenScreen writes the
 * blocks in a fixed order; MatchesGoldenFile either stores that text or compares it as one string,
 * and splits both sides into lines only to describe a mismatch. Attribute letters are handed out
 * by first appearance, so one changed colour near the top can shift the letters below it and make
 * many rows differ.
 */
#include "support/Golden.h"

#include <map>
#include <optional>
#include <vector>

#include "platform/Cp437.h"
#include "platform/Utf8.h"
#include "support/GoldenFile.h"

namespace {

constexpr int kMaxReportedLines = 6;

// The index of the first character where two UTF-8 lines differ, counting
// characters, not bytes.
int FirstDifference(const std::string& a, const std::string& b) {
  int col = 0;
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) return col;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a box-drawing
    // character of three bytes adds one.
    if ((static_cast<unsigned char>(a[i]) & 0xC0) != 0x80) ++col;
  }
  return col;
}

// What a line of the file is, for the failure message.
std::string Label(const std::vector<std::string>& lines, size_t index) {
  // The last header at or above the line names its block, and the distance from it is the row.
  // With "text" at index 0 and "attributes" at 26, index 40 is attributes row 14. Screen rows
  // start with a bar, so they can't be mistaken for a header.
  std::string block = "line";
  size_t start = 0;
  for (size_t i = 0; i <= index && i < lines.size(); ++i)
    if (lines[i] == "text" || lines[i] == "attributes" || lines[i] == "legend") {
      block = lines[i];
      start = i;
    }
  if (index == start) return block + " header";
  if (block == "text" || block == "attributes")
    return block + " row " + std::to_string(index - start);
  return block;
}

// Lets the shorter side be read past its end, so surplus lines count as differences. The text is
// static because a reference to it is returned.
const std::string& At(const std::vector<std::string>& lines, size_t i) {
  static const std::string kMissing = "(no line)";
  return i < lines.size() ? lines[i] : kMissing;
}

}  // namespace

std::string GoldenScreen(const HeadlessConsole& console) {
  std::string out = "text\n";
  for (int r = 1; r <= kScreenRows; ++r) {
    out += '|';
    for (int c = 1; c <= kScreenCols; ++c) {
      // Cells lie row by row: row 14, column 44 is 13 * 80 + 43 = 1083.
      const uint8_t ch = console.cells[static_cast<size_t>((r - 1) * kScreenCols + c - 1)].ch;
      AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    out += "|\n";
  }
  static const std::string kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#$%&*+=?@~";
  std::map<uint8_t, char> letterOf;
  // Keeps the order of first appearance for the legend; the map alone would list by attribute
  // value.
  std::vector<uint8_t> order;
  out += "attributes\n";
  for (int r = 1; r <= kScreenRows; ++r) {
    out += '|';
    for (int c = 1; c <= kScreenCols; ++c) {
      const uint8_t attr = console.AttrAt(r, c);
      auto it = letterOf.find(attr);
      if (it == letterOf.end()) {
        // More than 72 different attributes on one screen never happens;
        // '!' would still show the cell in the diff.
        const char letter = order.size() < kLetters.size() ? kLetters[order.size()] : '!';
        it = letterOf.emplace(attr, letter).first;
        order.push_back(attr);
      }
      out += it->second;
    }
    out += "|\n";
  }
  out += "legend\n";
  for (uint8_t attr : order) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", attr);
    out += std::string(1, letterOf[attr]) + " " + hex + "\n";
  }
  const CursorState& cur = console.cursor;
  if (cur.visible)
    out += "cursor " + std::to_string(cur.row) + " " + std::to_string(cur.col) + " lines " +
           std::to_string(cur.startLine) + "-" + std::to_string(cur.endLine) + "\n";
  else
    out += "cursor hidden\n";
  return out;
}

::testing::AssertionResult MatchesGoldenFile(const HeadlessConsole& console,
                                             const std::string& path) {
  const std::string actual = GoldenScreen(console);
  // Decided before the file is read, so a golden file that doesn't exist yet can still be written.
  if (GoldenUpdateRequested()) {
    ::testing::AssertionResult written = RewriteGoldenFile(path, actual);
    if (written) ::testing::Test::RecordProperty("golden_rewritten", path);
    return written;
  }
  const std::optional<std::string> golden = ReadGoldenFile(path);
  if (!golden) return MissingGoldenFile(path, "screen");
  const std::string& expected = *golden;
  if (expected == actual) return ::testing::AssertionSuccess();

  const std::vector<std::string> want = GoldenLines(expected);
  const std::vector<std::string> got = GoldenLines(actual);
  auto failure = ::testing::AssertionFailure();
  failure << "screen differs from golden file " << path
          << " (if the change is intended, rerun with ROTAVIA_UPDATE_GOLDEN=1 and review the "
             "diff)\n";
  int reported = 0;
  for (size_t i = 0; i < want.size() || i < got.size(); ++i) {
    if (At(want, i) == At(got, i)) continue;
    // Tested before counting, so the seventh differing line prints only the closing remark.
    if (reported == kMaxReportedLines) {
      failure << "  ... and more\n";
      break;
    }
    ++reported;
    // Labelled from the actual screen, whose layout is fixed, so a damaged golden file can't
    // misname the rows.
    const std::string label = Label(got, i);
    failure << label;
    // Behind the leading bar, the character index is the screen column.
    if (label.find(" row ") != std::string::npos)
      failure << ", from column " << FirstDifference(At(want, i), At(got, i));
    failure << ":\n  expected " << At(want, i) << "\n  actual   " << At(got, i) << "\n";
  }
  return failure;
}
