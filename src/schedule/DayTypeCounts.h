#pragma once
// How many days of an employee's year carry each Day Type: up to and
// including today ("YTD"), after today ("Remain") and in all. The
// statistics windows and the statistics reports count with this one rule.

#include <array>
#include <cstdint>
#include <string>

#include "data/DayCode.h"
#include "data/ManagerSettings.h"

// Counters indexed by Day Type row 1..24 (index 0 unused).
struct DayTypeCounts {
  std::array<int16_t, 25> ytdCount{}, remainCount{}, totalCount{};
};

// Adds one employee's 372 day codes to the counters of Day Type rows
// 1..dayTypeCount. Today is the month and day of systemDate ("MM-DD-YYYY"),
// whatever its year. The caller zeroes the counters.
void CountDayTypes(const ManagerSettings& settings, const YearCodes& dayCodes,
                   const std::string& systemDate, DayTypeCounts& counts);
