#include "data/ManagerSettings.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "util/Errors.h"

namespace {

using Table = std::array<std::string, 213>;

constexpr const char* kTimeDefault = "00:00";

// Lines of a text file; CR LF, LF and a lone CR each end a line. A last line
// without an end counts; the empty rest after the last end does not. Lines
// after `maxLines` are not needed and not split.
std::vector<std::string> SplitLines(const std::string& bytes, size_t maxLines) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size() && lines.size() < maxLines) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(pos));
      break;
    }
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 1;
    if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

// One item of a line: a quoted text up to the next quote, or else the text
// up to the first comma without surrounding blanks.
std::string ReadItem(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  if (line[start] == '"') {
    size_t close = line.find('"', start + 1);
    return line.substr(start + 1,
                       close == std::string::npos ? std::string::npos : close - start - 1);
  }
  size_t comma = line.find(',', start);
  std::string item =
      line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
  size_t last = item.find_last_not_of(' ');
  item.erase(last == std::string::npos ? 0 : last + 1);
  return item;
}

// The bytes of a file, or nothing when it is missing or cannot be read.
std::optional<std::string> TryRead(FileSystem& fs, const std::string& path) {
  try {
    return fs.ReadWhole(path);
  } catch (const RtvError&) {
    return std::nullopt;
  }
}

void ReadCurrentBytes(Table& m, const std::string& bytes) {
  // Lines past the 211th are not ours; they are ignored.
  auto lines = SplitLines(bytes, kSettingsEntries);
  for (size_t i = 0; i < lines.size(); ++i) m[i + 1] = ReadItem(lines[i]);
}

bool ReadCurrentFile(FileSystem& fs, Table& m, const std::string& deptDir) {
  auto bytes = TryRead(fs, deptDir + kSettingsFile);
  if (!bytes) return false;
  ReadCurrentBytes(m, *bytes);
  return true;
}

void MoveEntries(Table& m, int from, int to, int count) {
  for (int i = 0; i < count; ++i) {
    m[static_cast<size_t>(to + i)] = std::move(m[static_cast<size_t>(from + i)]);
    m[static_cast<size_t>(from + i)].clear();
  }
}

// The older file has 12 Day Type rows and the other settings right after
// them; it is only read, and converted to the current positions.
bool ReadLegacyFile(FileSystem& fs, Table& m, const std::string& deptDir) {
  auto bytes = TryRead(fs, deptDir + kLegacySettingsFile);
  if (!bytes) return false;
  auto lines = SplitLines(*bytes, 91);
  for (size_t i = 0; i < lines.size(); ++i) m[i + 1] = lines[i];
  MoveEntries(m, 73, 193, 4);
  MoveEntries(m, 77, 197, 8);
  m[85].clear();
  MoveEntries(m, 86, 206, 6);
  return true;
}

void InstallInitialRows(Table& m) {
  m[7] = "2";
  m[8] = "Second Shift";
  m[13] = "3";
  m[14] = "Third Shift";
  m[19] = "S";
  m[20] = "School";
}

void FillIfEmpty(std::string& entry, const char* value) {
  if (entry.empty()) entry = value;
}

void FillDefaults(Table& m) {
  FillIfEmpty(m[1], "V");
  FillIfEmpty(m[2], "Vacation");
  for (int r = 1; r <= kDayTypeRows; ++r) {
    for (int t = 2; t <= 5; ++t)
      FillIfEmpty(m[static_cast<size_t>(DayTypeEntry(r) + t)], kTimeDefault);
  }
  for (int e = kBlankDayStart1; e < kBlankDayStart1 + 4; ++e) FillIfEmpty(m[e], kTimeDefault);
  for (int e = kWorkStartSunday; e <= kWorkStartSpecialEvent; ++e) FillIfEmpty(m[e], "Y");
  FillIfEmpty(m[kClientType], "Employee");
  FillIfEmpty(m[kSpecialEventName], "Scheduled Holiday");
  FillIfEmpty(m[kReportClassification], "For internal use only");
  FillIfEmpty(m[kDateReference], "Date of hire");
  FillIfEmpty(m[kSpecialEventMark], "*");
  FillIfEmpty(m[kWeekendMark], "\xFE");
}

bool IsReserved(int entry) {
  return (entry >= 145 && entry <= 192) || entry == 205;
}

// The file has no escape for a quote, and a line end would split the entry:
// a quote is written as an apostrophe and a CR or LF as a blank, so every
// entry stays one line that reads back as written. The editing screens
// refuse the quote; this only guards against text from elsewhere.
std::string FileText(const std::string& entry) {
  std::string text = entry;
  for (char& c : text) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

void NormaliseDayTypes(Table& m) {
  using Row = std::array<std::string, 6>;
  std::vector<Row> rows(kDayTypeRows);
  for (int r = 1; r <= kDayTypeRows; ++r) {
    Row& row = rows[static_cast<size_t>(r - 1)];
    for (int f = 0; f < 6; ++f)
      row[static_cast<size_t>(f)] = m[static_cast<size_t>(DayTypeEntry(r) + f)];
    // A half-filled row (a code without a name or a name without a code)
    // is dropped whole.
    if (row[0].empty() || row[1].empty()) row = Row{};
  }
  // Free rows sort as the character 254, after every code in use.
  auto key = [](const Row& row) -> std::string_view {
    return row[0].empty() ? std::string_view("\xFE") : std::string_view(row[0]);
  };
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const Row& a, const Row& b) { return key(a) < key(b); });
  for (int r = 1; r <= kDayTypeRows; ++r) {
    for (int f = 0; f < 6; ++f)
      m[static_cast<size_t>(DayTypeEntry(r) + f)] =
          rows[static_cast<size_t>(r - 1)][static_cast<size_t>(f)];
  }
}

void FinishLoad(ManagerSettings& s);

}  // namespace

void LoadManagerSettings(FileSystem& fs, ManagerSettings& s, const std::string& deptDir) {
  Table& m = s.managerSettings;
  for (auto& e : m) e.clear();
  if (!ReadCurrentFile(fs, m, deptDir)) {
    for (auto& e : m) e.clear();
    if (!ReadLegacyFile(fs, m, deptDir)) {
      for (auto& e : m) e.clear();
      InstallInitialRows(m);
    }
  }
  FinishLoad(s);
}

namespace {

void FinishLoad(ManagerSettings& s) {
  FillDefaults(s.managerSettings);
  s.dayTypeCount = 1;
  for (int r = 2; r <= kDayTypeRows; ++r) {
    if (!DayTypeRow(s, r).code.empty()) ++s.dayTypeCount;
  }
  s.legendRows = (s.dayTypeCount + 3) / 4;
}

}  // namespace

void SaveManagerSettings(FileSystem& fs, ManagerSettings& s, const std::string& deptDir) {
  // Normalise a copy: when the write fails, the table keeps what was edited.
  Table m = s.managerSettings;
  // Rows are sorted in the form they are written, so the file reads back
  // in the order it was saved.
  for (int e = 1; e <= kSettingsEntries; ++e)
    m[static_cast<size_t>(e)] = FileText(m[static_cast<size_t>(e)]);
  NormaliseDayTypes(m);
  std::string bytes;
  for (int e = 1; e <= kSettingsEntries; ++e) {
    bytes += '"';
    if (!IsReserved(e)) bytes += m[static_cast<size_t>(e)];
    bytes += "\"\r\n";
  }
  fs.ReplaceWhole(deptDir + kSettingsFile, bytes);
  // The reload reads what was just written: the file holds exactly these
  // bytes, and a failing read must not install the initial table instead.
  for (auto& e : s.managerSettings) e.clear();
  ReadCurrentBytes(s.managerSettings, bytes);
  FinishLoad(s);
}

void LoadManagerSettings(ManagerSettings& s, const std::string& deptDir) {
  LoadManagerSettings(DiskFileSystem::WorkingDirectory(), s, deptDir);
}

void SaveManagerSettings(ManagerSettings& s, const std::string& deptDir) {
  SaveManagerSettings(DiskFileSystem::WorkingDirectory(), s, deptDir);
}

std::string Article(const std::string& word) {
  if (!word.empty() && std::string_view("aeiouAEIOU").find(word[0]) != std::string_view::npos)
    return "an ";
  return "a ";
}
