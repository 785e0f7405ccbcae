#pragma once
// Work on a department year's files as a whole: deleting a past year, and
// copying one employee with its notes into another department's year.

#include <optional>
#include <string>

#include "util/FileSystem.h"

// deptDir + "HOL" + year + ".DAT", the year's Special Event dates.
std::string HolidayFilePath(const std::string& deptDir, const std::string& year);

// Deletes the five files of `year` from deptDir, EIND, RTV, HOL, WIN and
// OVER + year + ".DAT" in that order; a file
// that does not exist is skipped. Nothing else is touched: year must be
// four digits from 1900 to 2099, else error 64 and nothing is deleted. Any
// other failure throws RtvError.
void DeleteYearFiles(FileSystem& fs, const std::string& deptDir, const std::string& year);

// Appends employee n of fromDir's year to toDir's year of the same number:
// the employee's notes are appended to toDir's note file (its free-slot
// file is not used), then the new note index record and the employee
// record are written at record count + 1; each file is flushed before the
// next is written, and nothing in fromDir changes. Returns the new record
// number, or no value, with nothing written, when toDir's year file already
// holds 100 records. The year files of toDir are opened as the current
// department's are, so an interrupted rewrite there is finished or undone
// first. Failures throw RtvError; whatever they leave in toDir is at worst
// unused notes, or a whole copy of the employee.
std::optional<int> AppendEmployeeWithNotes(const std::string& fromDir, const std::string& toDir,
                                           const std::string& year, int n);
