#pragma once
// The Day Type screen: the department's 24 Day Types (code, name, two
// working periods) on two pages, and the hours of a blank day. The screen
// edits the settings table in place; F10 saves it, Esc reloads it.

#include <string>

#include "state/Program.h"

// A typed time brought to "HH:MM" (8 -> 08:00, 8:3 -> 08:30, :15 -> 00:15,
// 12: -> 12:00). message is 0 when the time is good, 8 for a malformed time
// and 10 for one later than 24:00; text is the time as far as it was
// brought, whatever the outcome.
struct NormalisedTime {
  std::string text;
  int message = 0;
};
NormalisedTime NormaliseTime(const std::string& typed);

// The F10 check of one row's two periods. A lone stop 2 moves to stop 1 and
// a lone second period becomes the first; those exchanges are made in place
// whatever the result. Returns 0 when the row is consistent, 9 for a start
// without its stop (or the like) and 11 when the periods exceed 24 hours.
int CheckPeriods(std::string& start1, std::string& stop1, std::string& start2, std::string& stop2);

void EditDayTypes(Program& prog);
