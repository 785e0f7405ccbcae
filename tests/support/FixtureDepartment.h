#pragma once
// A small department built through the data layer, for the golden screens:
// "Sales" (RTV1DIR) in 1994 with six Day Types, a Special Event day on
// December 26, and four employees with codes around December 21, 1994 (a
// Wednesday): a night shift on the 20th that runs into the 21st, a noted
// day on the 21st, vacation days early in the year.
//
// Day Types (sorted by code as the settings file keeps them):
//   2 Second Shift 15:00-23:00      D Day Shift   07:00-11:00, 11:30-15:30
//   3 Third Shift  23:00-07:00      E Early       06:15-14:45
//   S School       (no times)       V Vacation    (no times)
// A blank day (on a weekday, all of which start work) is worked 09:00-17:00.
// Adams Ann, the first employee, has every field of her record filled in.

#include <string>

inline constexpr const char* kFixtureDeptDir = "RTV1DIR\\";
inline constexpr const char* kFixtureYear = "1994";

// Writes the registry, the settings, the holiday file, the year file and the
// note files in the current working directory.
void BuildFixtureDepartment();
