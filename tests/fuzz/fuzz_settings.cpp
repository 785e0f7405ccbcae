// RTV2MGR.DAT: any bytes load without a crash, and a save followed by a load
// reproduces the table that the save left in memory.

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

void WriteRaw(const std::string& path, const std::string& bytes) {
  std::ofstream(fuzzwork::Path(path), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadRaw(const std::string& path) {
  std::ifstream in(fuzzwork::Path(path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A quote in an entry is written as an apostrophe.
std::string AsWritten(std::string text) {
  for (char& c : text) {
    if (c == '"') c = '\'';
  }
  return text;
}

bool SameTable(const ManagerSettings& a, const ManagerSettings& b) {
  return a.managerSettings == b.managerSettings && a.dayTypeCount == b.dayTypeCount &&
         a.legendRows == b.legendRows;
}

void CheckLoaded(const ManagerSettings& s) {
  CHECK(!s.managerSettings[1].empty() && !s.managerSettings[2].empty());
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(s, r);
    CHECK(!row.start1.empty() && !row.stop1.empty() && !row.start2.empty() && !row.stop2.empty());
  }
  for (int e = kBlankDayStart1; e <= kWeekendMark; ++e)
    CHECK(e == 205 || !s.managerSettings[e].empty());
  CHECK(s.dayTypeCount >= 1 && s.dayTypeCount <= kDayTypeRows);
  CHECK(s.legendRows == (s.dayTypeCount + 3) / 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  std::filesystem::create_directory(fuzzwork::Work() / "RTV1DIR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteRaw("RTV1DIR/RTV2MGR.DAT", std::string(reinterpret_cast<const char*>(data), size));

  ManagerSettings loaded;
  LoadManagerSettings(fuzzwork::Disk(), loaded, kDept);
  CheckLoaded(loaded);

  ManagerSettings saved = loaded;
  SaveManagerSettings(fuzzwork::Disk(), saved, kDept);
  CheckLoaded(saved);
  const std::string file = ReadRaw("RTV1DIR/RTV2MGR.DAT");

  // The file reads back as the table the save left in memory, and saving
  // that again changes nothing.
  ManagerSettings reloaded;
  LoadManagerSettings(fuzzwork::Disk(), reloaded, kDept);
  CHECK(SameTable(reloaded, saved));
  ManagerSettings again = reloaded;
  SaveManagerSettings(fuzzwork::Disk(), again, kDept);
  CHECK(SameTable(again, reloaded));

  // Hours, flags and profile terms survive as written.
  for (int e = kBlankDayStart1; e <= kWeekendMark; ++e) {
    if (e != 205) CHECK(saved.managerSettings[e] == AsWritten(loaded.managerSettings[e]));
  }
  for (int e = 145; e <= 192; ++e) CHECK(saved.managerSettings[e].empty());
  // Every complete Day Type row survives whole.
  int used = 0;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(loaded, r);
    if (row.code.empty() || row.name.empty()) continue;
    ++used;
    bool found = false;
    for (int q = 1; q <= kDayTypeRows && !found; ++q) {
      auto out = DayTypeRow(saved, q);
      found = out.code == AsWritten(row.code) && out.name == AsWritten(row.name) &&
              out.start1 == AsWritten(row.start1) && out.stop1 == AsWritten(row.stop1) &&
              out.start2 == AsWritten(row.start2) && out.stop2 == AsWritten(row.stop2);
    }
    CHECK(found);
  }
  int savedUsed = 0;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    if (!DayTypeRow(saved, r).code.empty()) ++savedUsed;
  }
  // Only the "V" "Vacation" of an emptied row 1 can be added.
  CHECK(savedUsed == used || (savedUsed == used + 1 && saved.managerSettings[1] == "V"));

  size_t lineEnds = 0;
  for (size_t p = file.find("\r\n"); p != std::string::npos; p = file.find("\r\n", p + 2))
    ++lineEnds;
  CHECK(lineEnds == 211);
  return 0;
}
