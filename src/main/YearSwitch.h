#pragma once
// The year switch: another year becomes the working year of the department.
// A year without employees can start with a copy of the working year's
// staff (names, addresses, pay and earned vacation; no schedules, notes or
// comments).

#include <string>

#include "data/RecordFile.h"
#include "state/Program.h"

// Main menu item S. On a switch currentYearText names the new year, its
// holidays and month tables are loaded and its employee year file is open;
// after Esc nothing has changed.
void SwitchYear(Program& prog);

// The staff of the working year's file as the first records of toYear:
// every record with blank comments and day codes, no deferred days and an
// empty note index record. Both of toYear's 768-byte files are written
// completely under temporary names and flushed before they take their real
// names, the employee year file last; an interruption leaves toYear
// without employees, never with part of the staff. toYear's employee year
// file must exist and be empty.
void CopyStaffToYear(const std::string& deptDir, const RecordFile& fromYearFile,
                     const std::string& toYear);
