// RTVMGR.DAT, the older settings file: any bytes load without a crash, land
// at their converted positions, never create RTV2MGR.DAT, and the converted
// table saves and loads back unchanged.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzWorkDir.h"
#include "data/ManagerSettings.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV1DIR\\";

// The file's lines, split another way: every CR LF, CR and LF ends a line.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  // The text after the last line end is no line when it is empty: "a" CR LF gives one line, and an
  // empty file gives none. Just one entry is dropped, so blank lines before it still count.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  std::filesystem::create_directory(fuzzwork::Work() / "RTV1DIR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The save at the end of the previous input left this file behind. It has to go, or the check
  // that loading does not create it would fail.
  fs::remove(fuzzwork::Path("RTV1DIR/RTV2MGR.DAT"));
  std::ofstream(fuzzwork::Path("RTV1DIR/RTVMGR.DAT"), std::ios::binary | std::ios::trunc) << bytes;

  ManagerSettings s;
  LoadManagerSettings(fuzzwork::Disk(), s, kDept);
  CHECK(!fs::exists(fuzzwork::Path("RTV1DIR/RTV2MGR.DAT")));

  const std::vector<std::string> lines = Lines(bytes);
  // Lines count from 1 like the table entries, and a line past the end of the file reads as empty,
  // just like a blank one.
  auto line = [&](int n) {
    return n <= static_cast<int>(lines.size()) ? lines[n - 1] : std::string();
  };
  auto orDefault = [](const std::string& v, const char* d) {
    return v.empty() ? std::string(d) : v;
  };
  const auto& m = s.managerSettings;
  for (int r = 1; r <= 12; ++r) {
    int e = DayTypeEntry(r);
    // The first twelve rows keep their places, entry number equal to line number. An empty code or
    // name is replaced in row 1 alone; the other rows may stay blank, though their times still
    // become "00:00".
    CHECK(m[e] == (r == 1 ? orDefault(line(e), "V") : line(e)));
    CHECK(m[e + 1] == (r == 1 ? orDefault(line(e + 1), "Vacation") : line(e + 1)));
    for (int t = 2; t <= 5; ++t) CHECK(m[e + t] == orDefault(line(e + t), "00:00"));
  }
  // The older file has no lines for these rows, so they must be blank with zero times even when
  // the file is longer than expected.
  for (int r = 13; r <= kDayTypeRows; ++r) {
    CHECK(DayTypeRow(s, r).code.empty() && DayTypeRow(s, r).name.empty());
    CHECK(DayTypeRow(s, r).start1 == "00:00" && DayTypeRow(s, r).stop2 == "00:00");
  }
  for (int e = 145; e <= 192; ++e) CHECK(m[e].empty());
  for (int i = 0; i < 4; ++i) CHECK(m[193 + i] == orDefault(line(73 + i), "00:00"));
  for (int i = 0; i < 8; ++i) CHECK(m[197 + i] == orDefault(line(77 + i), "Y"));
  CHECK(m[205].empty());
  const char* const terms[] = {
      "Employee", "Scheduled Holiday", "For internal use only", "Date of hire", "*", "\xFE"};
  for (int i = 0; i < 6; ++i) CHECK(m[206 + i] == orDefault(line(86 + i), terms[i]));
  // Four Day Types to a legend row, rounded up: 4 give 1 row and 5 give 2.
  CHECK(s.legendRows == (s.dayTypeCount + 3) / 4);

  // Once saved, the current file reads back as the table the save left.
  ManagerSettings saved = s;
  SaveManagerSettings(fuzzwork::Disk(), saved, kDept);
  ManagerSettings reloaded;
  LoadManagerSettings(fuzzwork::Disk(), reloaded, kDept);
  CHECK(reloaded.managerSettings == saved.managerSettings);
  CHECK(reloaded.dayTypeCount == saved.dayTypeCount && reloaded.legendRows == saved.legendRows);
  return 0;
}
