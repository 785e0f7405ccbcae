#pragma once
// The note editor: four lines of 30 characters for one employee and day,
// saved at once through the open year's store, which also sets the day's
// note flag on disk.

#include <cstdint>
#include <string>

#include "state/Program.h"

struct NoteResult {
  bool created = false;  // the day had no note and has one now
  bool removed = false;  // the day had a note and has none now
};

// recordNumber: the employee's record in the year file. dayCode: that day's
// code as the editor holds it; on return it has the note flag now on disk,
// its Day Type unchanged. weekdayText: " " + weekday name + " ".
NoteResult EditNote(Program& prog, int recordNumber, DayCode& dayCode,
                    const std::string& weekdayText, const std::string& displayName, int day,
                    int month);
