/*
 * Turns printer bytes into readable text and compares it with a stored golden file, or rewrites
 * that file when ROTAVIA_UPDATE_GOLDEN is exactly "1". Both ways use ReadableBytes, so the stored
 * and the compared text have the same form. Only when they differ are they cut into lines, to name
 * the place.
 */
#include "GoldenBytes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string ReadableBytes(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    // Plain char may be signed. Byte 84 would then be negative, and %02X would print it as
    // FFFFFF84.
    const auto b = static_cast<unsigned char>(ch);
    // Doubling keeps a printed backslash followed by "x0C" distinct from an escaped form feed.
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 32 && b < 127) {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      if (b == '\n' || b == '\f') out += '\n';
    }
  }
  return out;
}

::testing::AssertionResult MatchesReportGolden(const std::string& bytes, const std::string& name) {
  const std::string path = std::string(ROTAVIA_SOURCE_DIR) + "/tests/rep/golden/" + name;
  const std::string actual = ReadableBytes(bytes);
  const char* update = std::getenv("ROTAVIA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    // Closing writes out the buffer, so the check that follows also notices a disk that filled up
    // at the end.
    out.close();
    if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
    std::fprintf(stderr, "[ golden   ] rewrote %s\n", path.c_str());
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "golden file " << path
           << " is missing; create it by running the test with ROTAVIA_UPDATE_GOLDEN=1, then "
              "check the bytes it holds before committing it";
  std::stringstream ss;
  ss << in.rdbuf();
  if (ss.str() == actual) return ::testing::AssertionSuccess();
  const std::vector<std::string> want = Lines(ss.str()), got = Lines(actual);
  for (size_t i = 0;; ++i) {
    // If one text is shorter, "(no line)" stands for its missing line, so a report that stops
    // early is reported at the line after its last.
    const std::string w = i < want.size() ? want[i] : "(no line)";
    const std::string g = i < got.size() ? got[i] : "(no line)";
    if (w == g) continue;
    // `col` counts the equal characters at the start: "abX" against "abY" gives 2, reported as
    // character 3.
    size_t col = 0;
    while (col < w.size() && col < g.size() && w[col] == g[col]) ++col;
    return ::testing::AssertionFailure()
           << "printer bytes differ from golden file " << path << " at line " << i + 1
           << ", character " << col + 1
           << " (if the change is intended, rerun with ROTAVIA_UPDATE_GOLDEN=1 and review the "
              "diff):\n  expected "
           << w << "\n  actual   " << g;
  }
}
