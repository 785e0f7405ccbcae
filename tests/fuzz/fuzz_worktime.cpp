// Working time from any settings file: the first byte chooses the file
// (even RTV2MGR.DAT, odd the older RTVMGR.DAT), the rest is its content.
// The time table, the working minutes of every pair of Day Types, the wages
// at a few pay rates and the sort keys all stay in range: a damaged time
// counts as "00:00" and never overflows.

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzWorkDir.h"
#include "data/ManagerSettings.h"
#include "schedule/TimeTable.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV1DIR\\";
constexpr int32_t kPayRates[] = {0, 1, 1250, 999999, 99999999, INT32_MAX};

// A time of the table is 0, or the minutes of exactly the text it came from,
// on a quarter hour; a start is never the midnight at the end of the day.
bool FromText(int minutes, const std::string& text, bool start) {
  if (minutes < 0 || minutes > (start ? kMinutesPerDay - 15 : kMinutesPerDay)) return false;
  if (minutes % 15 != 0) return false;
  if (minutes == 0) return true;
  char expected[8];
  std::snprintf(expected, sizeof expected, "%02d:%02d", minutes / 60, minutes % 60);
  return text == expected;
}

bool FromTexts(const TimeEntry& e, const std::string& s1, const std::string& e1,
               const std::string& s2, const std::string& e2) {
  return FromText(e.start1, s1, true) && FromText(e.stop1, e1, false) &&
         FromText(e.start2, s2, true) && FromText(e.stop2, e2, false);
}

int CheckPeriods(const std::vector<Period>& periods) {
  int sum = 0;
  for (const Period& p : periods) {
    CHECK(p.from >= 0 && p.from <= p.to && p.to <= kMinutesPerDay);
    sum += p.to - p.from;
  }
  CHECK(periods.size() <= 2);
  CHECK(sum <= kMinutesPerDay);
  return sum;
}

// At most a day of its own and a night carried over: 48 hours.
void CheckWorkingTime(const WorkingTime& w) {
  const int own = CheckPeriods(w.ownPeriods);
  const int carried = CheckPeriods(w.carriedPeriods);
  CHECK(w.minutes == own + carried);
  CHECK(w.minutes >= 0 && w.minutes <= 2 * kMinutesPerDay);
  for (int t : w.own) CHECK(t >= 0 && t <= kMinutesPerDay);
  for (int t : w.carried) CHECK(t >= 0 && t <= kMinutesPerDay);
  const std::string hours = FormatHours(w.minutes);
  CHECK(hours.size() == 5 && hours <= "48:00" && hours.find('-') == std::string::npos);
  for (int32_t rate : kPayRates) {
    const int32_t wage = DayWage(w.minutes, rate);
    CHECK(wage >= 0);
    CHECK(static_cast<int64_t>(wage) <= 49 * static_cast<int64_t>(rate));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  fs::create_directory(fuzzwork::Work() / "RTV1DIR");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzwork::InWorkDir inWorkDir;
  const bool legacy = (data[0] & 1) != 0;
  fs::remove("RTV1DIR/RTV2MGR.DAT");
  fs::remove("RTV1DIR/RTVMGR.DAT");
  std::ofstream(legacy ? "RTV1DIR/RTVMGR.DAT" : "RTV1DIR/RTV2MGR.DAT",
                std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data) + 1, size - 1);

  ManagerSettings s;
  LoadManagerSettings(s, kDept);
  const TimeTable table = BuildTimeTable(s);
  CHECK(table.count >= 0 && table.count <= 25);

  // Every entry of the table comes from the texts of a row with its code or
  // of the blank-day hours.
  std::vector<char> codes;
  for (int i = 0; i < table.count; ++i) {
    const TimeEntry& e = table.entries[static_cast<size_t>(i)];
    CHECK(PeriodFlags(e) != 0);
    codes.push_back(e.code);
    bool found =
        e.code == ' ' &&
        FromTexts(e, SettingsEntry(s, kBlankDayStart1), SettingsEntry(s, kBlankDayStart1 + 1),
                  SettingsEntry(s, kBlankDayStart1 + 2), SettingsEntry(s, kBlankDayStart1 + 3));
    for (int r = 1; r <= kDayTypeRows && !found; ++r) {
      auto row = DayTypeRow(s, r);
      found = !row.code.empty() && row.code[0] == e.code &&
              FromTexts(e, row.start1, row.stop1, row.start2, row.stop2);
    }
    CHECK(found);
  }
  codes.push_back(' ');

  // The weekday and the Special Event flags only matter to a blank day.
  for (char code : codes) {
    for (char previous : codes) {
      const bool blank = code == ' ' || previous == ' ';
      for (int weekday = blank ? 1 : 3; weekday <= (blank ? 7 : 3); ++weekday) {
        for (bool special : {false, true}) {
          CheckWorkingTime(WorkingMinutes(s, weekday, {special, !special}, table, code, previous));
          if (!blank) break;
        }
      }
    }
    for (int weekday = 1; weekday <= 7; ++weekday) {
      const SortKeys keys = DaySortKeys(s, weekday, weekday == 1, table, code);
      CHECK(keys.start >= 0 && keys.start <= kSortKeyMax);
      CHECK(keys.stop >= 0 && keys.stop <= kSortKeyMax);
    }
  }
  return 0;
}
