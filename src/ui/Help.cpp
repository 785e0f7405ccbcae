/*
 * Finds, loads and shows the help texts. LoadHelpIndex fills the topic table in Ui and remembers
 * the path of the text file beside the index; ShowHelp looks a topic up in that table, reads its
 * lines and holds them in a pop-up until a key comes. MissingHelpFiles repeats the search without
 * loading, and takes an empty helpDocPath to mean that no index was loaded.
 */
#include "ui/Help.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

// The window's top, sides and text column; its bottom follows the topic's
// number of lines.
constexpr int kHelpTop = 5, kHelpLeft = 24, kHelpRight = 79;
// A 52-byte line with one blank on each side takes 54 columns, 25 to 78, just inside the window's
// sides at 24 and 79.
constexpr int kHelpTextCol = 25;
constexpr int kHelpBlankWidth = 34;
const char* const kNoHelp = "No help available.......        ";
const char* const kPressAnyKey = " Press any key to return.         ";

// A missing file gives nullopt, so the search can go on to the next place; one that exists but
// cannot be opened throws and ends the search.
std::optional<std::string> ReadNativeFile(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) throw RtvError(kErrPathFileAccess, p.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ParseHelpIndex(Ui& ui, const std::string& text) {
  std::vector<int> numbers;
  size_t i = 0;
  auto separator = [](char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a';
  };
  while (i < text.size()) {
    if (separator(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !separator(text[end])) ++end;
    const char* first = text.data() + i;
    const char* last = text.data() + end;
    if (*first == '+') ++first;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole token must be one number that fits an int: "12x", a lone "+" and an overflowing
    // value all end here.
    if (ec != std::errc() || ptr != last) throw RtvError(kErrTypeMismatch, kHelpIndexFile);
    numbers.push_back(value);
    i = end;
  }
  if (numbers.size() % 3 != 0) throw RtvError(kErrInputPastEnd, kHelpIndexFile);
  ui.helpTopic.fill(0);
  ui.helpFirstLine.fill(0);
  ui.helpLastLine.fill(0);
  // Entries past kHelpMaxEntries are dropped without an error. Slots count from 1, so slot 0 stays
  // zero.
  const int entries = std::min(static_cast<int>(numbers.size() / 3), kHelpMaxEntries);
  for (int e = 1; e <= entries; ++e) {
    const size_t at = static_cast<size_t>(e - 1) * 3;
    ui.helpTopic[static_cast<size_t>(e)] = numbers[at];
    ui.helpFirstLine[static_cast<size_t>(e)] = numbers[at + 1];
    ui.helpLastLine[static_cast<size_t>(e)] = numbers[at + 2];
  }
  ui.helpEntryCount = entries;
}

// Lines first..last of the help text file, read through a handle of the
// viewer's own that is closed again before the window opens.
std::vector<std::string> ReadHelpLines(const Ui& ui, int first, int last) {
  std::ifstream in(ui.helpDocPath, std::ios::binary);
  if (ui.helpDocPath.empty() || !in) throw RtvError(kErrFileNotFound, kHelpTextFile);
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) {
    if (n < 1) throw RtvError(kErrBadRecordNumber, kHelpTextFile);
    std::string line(kHelpLineBytes, ' ');
    in.seekg(static_cast<std::streamoff>(n - 1) * kHelpLineBytes);
    in.read(line.data(), kHelpLineBytes);
    if (in.gcount() != kHelpLineBytes) throw RtvError(kErrInputPastEnd, kHelpTextFile);
    lines.push_back(line);
  }
  return lines;
}

// The places after the working directory where the help files may be.
std::vector<fs::path> InstallPlaces(const std::string& installDir) {
  const fs::path base = installDir.empty() ? fs::path(".") : fs::path(installDir);
  return {base, base / ".." / "share" / "rotavia"};
}

// Folds ".." by text alone, so a directory that does not exist can be shown too:
// /opt/bin/../share/rotavia becomes /opt/share/rotavia.
std::string Shown(const fs::path& dir) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(dir, ec);
  return (ec ? dir : absolute).lexically_normal().string();
}

}  // namespace

void LoadHelpIndex(Ui& ui, const std::string& installDir) {
  // Cleared first so that a failed load leaves it empty, which MissingHelpFiles relies on.
  ui.helpDocPath.clear();
  if (auto text = ReadWholeFile(kHelpIndexFile)) {
    ParseHelpIndex(ui, *text);
    ui.helpDocPath = fs::absolute(NativePath(kHelpTextFile)).lexically_normal().string();
    return;
  }
  // The text file is taken from the place the index came from: an index
  // and a text file from different places would not match.
  for (const fs::path& dir : InstallPlaces(installDir)) {
    if (auto text = ReadNativeFile(dir / kHelpIndexFile)) {
      ParseHelpIndex(ui, *text);
      ui.helpDocPath = (dir / kHelpTextFile).lexically_normal().string();
      return;
    }
  }
  throw RtvError(kErrFileNotFound, kHelpIndexFile);
}

std::string MissingHelpFiles(const Ui& ui, const std::string& installDir) {
  std::error_code ec;
  if (!ui.helpDocPath.empty()) {
    if (fs::is_regular_file(ui.helpDocPath, ec)) return "";
    return std::string("rotavia: help file ") + kHelpTextFile + " not found in " +
           Shown(fs::path(ui.helpDocPath).parent_path());
  }
  // An index that exists but was not loaded is not missing, so nothing is reported.
  if (FileExists(kHelpIndexFile)) return "";
  std::vector<std::string> places = {Shown(fs::current_path(ec))};
  for (const fs::path& dir : InstallPlaces(installDir)) {
    if (fs::is_regular_file(dir / kHelpIndexFile, ec)) return "";
    if (std::find(places.begin(), places.end(), Shown(dir)) == places.end())
      places.push_back(Shown(dir));
  }
  std::string line = std::string("rotavia: help files ") + kHelpIndexFile + " and " +
                     kHelpTextFile + " not found in ";
  for (size_t i = 0; i < places.size(); ++i) line += (i > 0 ? ", " : "") + places[i];
  return line;
}

void ShowHelp(Ui& ui, int topic) {
  SetCursor(ui, 0, 0, 0);
  std::vector<std::string> lines;
  if (topic != 0) {
    for (int e = 1; e <= ui.helpEntryCount; ++e) {
      if (ui.helpTopic[static_cast<size_t>(e)] != topic) continue;
      const int first = ui.helpFirstLine[static_cast<size_t>(e)];
      // The window holds at most 17 lines; a longer range is cut.
      const int last = std::min(ui.helpLastLine[static_cast<size_t>(e)], first + kHelpMaxLines - 1);
      // A range that ends before it starts leaves lines empty and so shows the no-help text.
      if (last >= first) lines = ReadHelpLines(ui, first, last);
      break;
    }
  }
  if (lines.empty()) lines.push_back(kNoHelp);

  const int count = static_cast<int>(lines.size());
  // Two rows follow the text, a blank one and the prompt, and then the border: 17 lines give
  // bottom 25, the last screen row.
  const int bottom = kHelpTop + 3 + count;
  {
    PopUp window(ui, {kHelpTop, kHelpLeft, bottom, kHelpRight}, 1, ui.attrHelp);
    for (int k = 1; k <= count; ++k)
      PrintAt(ui, " " + lines[static_cast<size_t>(k - 1)] + " ", 0, kHelpTop + k, kHelpTextCol,
              ui.attrHelp);
    PrintAt(ui, Spaces(kHelpBlankWidth), 0, kHelpTop + count + 1, kHelpTextCol, ui.attrHelp);
    PrintAt(ui, kPressAnyKey, 0, kHelpTop + count + 2, kHelpTextCol, ui.attrHelp);
    WaitKey(ui);
  }
  SetCursor(ui, 0, 0, 1);
}
