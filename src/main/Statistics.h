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
#include "schedule/DayTypeCounts.h"
#include "state/Program.h"

// The editor's F2 window over all employees as held in memory (unsaved
// edits count). Returns after a key, with the screen restored.
void ShowDepartmentStatistics(Program& prog, const std::vector<YearEntry>& employees);

// The same window for one employee, with that employee's day codes as
// currently edited.
void ShowEmployeeStatistics(Program& prog, const YearEntry& employee);
