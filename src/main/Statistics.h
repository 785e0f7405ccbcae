#pragma once
// Day Type statistics: how many days of the working year carry each Day
// Type, up to and including today ("YTD"), after today ("Remain") and in
// all, with the vacation balances; the department window of the monthly
// editor and the one-employee window of the year schedule.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "state/Program.h"

// Counters indexed by Day Type row 1..24 (index 0 unused).
struct DayTypeCounts {
  std::array<int16_t, 25> ytdCount{}, remainCount{}, totalCount{};
};

// Adds one employee's 372 day codes to the counters of Day Type rows
// 1..dayTypeCount. Today is the month and day of systemDate ("MM-DD-YYYY"),
// whatever its year. The caller zeroes the counters.
void CountDayTypes(const ManagerSettings& settings, const std::string& dayCodes,
                   const std::string& systemDate, DayTypeCounts& counts);

// The editor's F2 window over all employees as held in memory (unsaved
// edits count). Returns after a key, with the screen restored.
void ShowDepartmentStatistics(Program& prog, const std::vector<YearEntry>& employees);

// The same window for one employee, with that employee's day codes as
// currently edited.
void ShowEmployeeStatistics(Program& prog, const YearEntry& employee);
