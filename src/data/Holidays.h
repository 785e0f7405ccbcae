#pragma once
// The Special Event dates of one department year: HOL<yyyy>.DAT in the
// department's directory, one MM-DD-YYYY date per line, at most 20.

#include <array>
#include <string>

#include "util/FileSystem.h"

inline constexpr int kHolidaySlots = 20;

struct HolidayList {
  // Positions 1..20; after a load the dates fill 1..holidayCount, in the
  // order the user reads dates (DD-MM-YYYY when optAltDate is on).
  std::array<std::string, 21> holidayDates;
  std::array<int, 21> holidayMonth{}, holidayDay{};
  int holidayCount = 0;
};

// Reads deptDir + "HOL" + yearText + ".DAT". A missing or unreadable file
// gives an empty list; lines that are not MM-DD-YYYY dates are skipped.
void LoadHolidays(FileSystem& fs, HolidayList& list, const std::string& deptDir,
                  const std::string& yearText, int optAltDate);

// Writes the positions that hold a 10-character date, month first, in
// position order, then loads the file again. A failed write throws RtvError
// and leaves the list as it was, without reloading.
void SaveHolidays(FileSystem& fs, HolidayList& list, const std::string& deptDir,
                  const std::string& yearText, int optAltDate);

// TRANSITIONAL (they go when the program holds the file system): the same
// on the process's current directory.
void LoadHolidays(HolidayList& list, const std::string& deptDir, const std::string& yearText,
                  int optAltDate);
void SaveHolidays(HolidayList& list, const std::string& deptDir, const std::string& yearText,
                  int optAltDate);
