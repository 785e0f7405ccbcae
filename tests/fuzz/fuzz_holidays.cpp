// HOL<yyyy>.DAT: any bytes load without a crash into a compact list of real
// dates, in either date order, and a save loads back the same list.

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
#include "data/Holidays.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV1DIR\\";
const char* const kFile = "RTV1DIR/HOL1994.DAT";

// Reads two characters as a number, "07" giving 7. The caller must know that both positions exist;
// CheckList tests the length first.
int Number(const std::string& text, size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Entries count from 1. Besides their format, the check ties each text to the separately kept
// month and day numbers.
void CheckList(const HolidayList& list, int altDate) {
  CHECK(list.holidayCount >= 0 && list.holidayCount <= kHolidaySlots);
  for (int k = 1; k <= list.holidayCount; ++k) {
    const std::string& d = list.holidayDates[k];
    CHECK(d.size() == 10 && d[2] == '-' && d[5] == '-');
    int month = list.holidayMonth[k], day = list.holidayDay[k];
    CHECK(month >= 1 && month <= 12 && day >= 1 && day <= 31);
    // Date order 0 puts the month first and 1 the day first: July 4 is "07-04-1994" or
    // "04-07-1994", so the month is read at 0 or at 3.
    CHECK(Number(d, altDate ? 3 : 0) == month && Number(d, altDate ? 0 : 3) == day);
  }
  // Slots behind the count must be empty, or stale dates would remain in the list.
  for (int k = list.holidayCount + 1; k <= kHolidaySlots; ++k) CHECK(list.holidayDates[k].empty());
}

bool SameList(const HolidayList& a, const HolidayList& b) {
  return a.holidayDates == b.holidayDates && a.holidayMonth == b.holidayMonth &&
         a.holidayDay == b.holidayDay && a.holidayCount == b.holidayCount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  // The directory is made once, before the first input; the output stream below would not create
  // it and would fail without a word.
  std::filesystem::create_directory(fuzzwork::Work() / "RTV1DIR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  HolidayList byAlt[2];
  for (int altDate : {0, 1}) {
    // Written again for each date order, because the save in the first pass has replaced the
    // fuzzed bytes.
    std::ofstream(fuzzwork::Path(kFile), std::ios::binary | std::ios::trunc) << bytes;
    HolidayList& list = byAlt[altDate];
    LoadHolidays(fuzzwork::Disk(), list, kDept, "1994", altDate);
    CheckList(list, altDate);

    // Saving works on a copy, so that the comparison shows whether the save altered the list in
    // memory.
    HolidayList saved = list;
    SaveHolidays(fuzzwork::Disk(), saved, kDept, "1994", altDate);
    CHECK(SameList(saved, list));
    // Each holiday takes 12 bytes in the file, so 3 holidays make 36 and an empty list leaves an
    // empty file.
    CHECK(fs::file_size(fuzzwork::Path(kFile)) == static_cast<uintmax_t>(12 * list.holidayCount));
  }
  // The date order changes only the texts in memory.
  CHECK(byAlt[0].holidayCount == byAlt[1].holidayCount);
  CHECK(byAlt[0].holidayMonth == byAlt[1].holidayMonth &&
        byAlt[0].holidayDay == byAlt[1].holidayDay);
  for (int k = 1; k <= byAlt[0].holidayCount; ++k) {
    const std::string& md = byAlt[0].holidayDates[k];
    // Swaps the first two fields and keeps the rest: "07-04-1994" becomes "04" + "-" + "07" +
    // "-1994".
    CHECK(byAlt[1].holidayDates[k] == md.substr(3, 2) + "-" + md.substr(0, 2) + md.substr(5));
  }
  return 0;
}
