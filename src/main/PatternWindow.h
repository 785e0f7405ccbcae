#pragma once
// The schedule editors' F7 window: what to repeat (a typed pattern, or the
// days from ... through ... of the grid), over which days, for whom, and
// whether days that already hold a code stay.

#include <optional>
#include <string>

#include "state/Program.h"

// What the window was last given, offered again at the next F7 of the same
// editor run.
struct PatternForm {
  std::string pattern, copyFrom, copyThrough, who = "T", toRow, keep = "N";
};

struct PatternRequest {
  std::string pattern;                   // codes as stored; empty when days are copied
  int copyFrom = 0, copyThrough = 0;     // day indexes of the days to repeat
  int first = 0, last = 0;               // day indexes of the days to fill
  int fromEmployee = 0, toEmployee = 0;  // the editor's numbers, from <= to
  bool keep = false;
};

struct PatternContext {
  int month = 1, day = 1;  // the cursor's day: the first day offered
  int lastMonth = 12;      // the last day offered is the end of this month
  int currentEmployee = 1;
  // The monthly editor's number of employees; 0 for the year schedule,
  // which asks no "who".
  int employeeCount = 0;
};

// Shows the window over the editor and gives back to its rectangle when it
// closes; nothing for Esc.
std::optional<PatternRequest> AskPattern(Program& prog, PatternForm& form,
                                         const PatternContext& where);
