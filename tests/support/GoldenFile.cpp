/*
 * Holds the file handling behind the golden checks: the switch between comparing and updating,
 * whole-file writing and reading, the failure for a missing file, and the splitting into lines for
 * mismatch messages.
 */
#include "support/GoldenFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

bool GoldenUpdateRequested() {
  const char* v = std::getenv("ROTAVIA_UPDATE_GOLDEN");
  // Only the exact value 1 switches to writing; "0", "yes" or an empty value still compares.
  return v != nullptr && std::string(v) == "1";
}

::testing::AssertionResult RewriteGoldenFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test below, because buffered text may reach the disk only now and a failure
  // then sets the stream state.
  out.close();
  if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
  std::fprintf(stderr, "[ golden   ] rewrote %s\n", path.c_str());
  return ::testing::AssertionSuccess() << "rewrote " << path;
}

std::optional<std::string> ReadGoldenFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that exists but cannot be opened is also reported as absent.
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

::testing::AssertionResult MissingGoldenFile(const std::string& path, const std::string& what) {
  return ::testing::AssertionFailure()
         << "golden file " << path
         << " is missing; create it by running the test with ROTAVIA_UPDATE_GOLDEN=1, "
            "then check the "
         << what << " it holds before committing it";
}

std::vector<std::string> GoldenLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line end, and a last line reads the same with or without one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
