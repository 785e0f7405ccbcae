#pragma once
// The note editor: four lines of 30 characters for one employee and day,
// written at once to the note file, the note index file and the free-slot
// file of the working year.

#include <cstdint>
#include <string>

#include "state/Program.h"

struct NoteResult {
  bool created = false;  // the day had no note and has one now
  bool removed = false;  // the day had a note and has none now
};

// recordNumber: the employee's record in the year file. dayCode: that day's
// byte; on return its note flag (bit 7) follows the result. weekdayText: " "
// + weekday name + " ". The caller writes a changed day code into the
// employee's record (WriteDayCodeToDisk).
NoteResult EditNote(Program& prog, int recordNumber, uint8_t& dayCode,
                    const std::string& weekdayText, const std::string& displayName, int day,
                    int month);

// Replaces only day index dayIndex (1..372) of the employee record on disk
// with code, then closes and reopens the year file so the byte reaches the
// disk. A record number outside the file is error 63.
void WriteDayCodeToDisk(Program& prog, int recordNumber, int dayIndex, uint8_t code);
