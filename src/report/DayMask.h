#pragma once
// The marks the schedule reports print on days without a Day Type code:
// the weekend mark on Saturdays and Sundays, the special event mark on the
// Special Event days of the month.

#include <string>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "util/Dates.h"

// The first character of a profile mark, or a blank for an empty one.
char MarkChar(const std::string& mark);

// One character per day of the month (1..12) of the working year: a blank,
// the weekend mark, or the special event mark, which wins over the weekend.
std::string DayMask(const ManagerSettings& settings, const HolidayList& holidays,
                    const MonthTables& months, int month);
