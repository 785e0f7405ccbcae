/*
 * Strips the note flags from a year's codes, then searches the resulting string for the codes of
 * the Day Type rows and sorts the hits into those up to today and those after it.
 */
#include "schedule/DayTypeCounts.h"

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"

namespace {

// "03-15-1994" gives month 3 and day 15. Text too short to hold both gives 0, which puts the whole
// year after today.
int TodayIndex(const std::string& systemDate) {
  if (systemDate.size() < 5) return 0;
  const int month = (systemDate[0] - '0') * 10 + (systemDate[1] - '0');
  const int day = (systemDate[3] - '0') * 10 + (systemDate[4] - '0');
  return DayIndex(month, day);
}

}  // namespace

void CountDayTypes(const ManagerSettings& settings, const YearCodes& dayCodes,
                   const std::string& systemDate, DayTypeCounts& counts) {
  // The year's codes without their note flags, searched for each Day Type.
  std::string copy(kDayIndexCount, ' ');
  for (int k = 1; k <= kDayIndexCount; ++k)
    copy[static_cast<size_t>(k - 1)] = dayCodes.Day(k).WithNote(false).Stored();
  const int today = TodayIndex(systemDate);
  for (int i = 1; i <= settings.dayTypeCount && i <= kDayTypeRows; ++i) {
    const std::string& code = DayTypeRow(settings, i).code;
    // An empty code would be found at every position and count all days.
    if (code.empty()) continue;
    const size_t k = static_cast<size_t>(i);
    for (size_t at = copy.find(code); at != std::string::npos; at = copy.find(code, at + 1)) {
      // String offsets start at 0 and day indexes at 1.
      const int j = static_cast<int>(at) + 1;
      ++counts.totalCount[k];
      if (j <= today) {
        ++counts.ytdCount[k];
      } else {
        ++counts.remainCount[k];
      }
    }
  }
}
