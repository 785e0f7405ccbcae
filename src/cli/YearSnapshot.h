#pragma once
// A department's year as the command line reads it: whole-file reads of
// the registry and of the year's files, parsed with the record parsers, and
// nothing ever created, recovered or written (the command line passes a
// ReadOnlyFileSystem).

#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Options.h"

// A failure of a command: what() is the one line for standard error.
class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FoundDepartment {
  int recordNumber = 0;
  std::string deptDir;   // "RTV3DIR\"
  std::string deptName;  // code page 437, trimmed
};

// The present department whose name is `typedName` (UTF-8) ignoring case and
// surrounding blanks, as the sign-on menu lists it. Throws CliError when
// there is no registry or no such department.
FoundDepartment FindDepartment(FileSystem& fs, const std::string& typedName);

// Which files hold the year's two 768-byte files, given the .DAT and .BAK
// files present: what opening the year in the program would recover to (an
// interrupted rewrite that had not committed reads as the old .DAT files;
// one that had committed, or an older program's rewrite that had deleted the
// .DAT files, reads from the .BAK files).
struct YearSources {
  bool employeesFromBak = false;
  bool indexFromBak = false;
};
YearSources ChooseYearSources(bool hasYearDat, bool hasYearBak, bool hasIndexBak);

struct SnapshotEmployee {
  EmployeeRecord record;
  std::string displayName;  // code page 437
  NoteIndexRecord notes;
};

struct YearSnapshot {
  FoundDepartment department;
  std::string year;
  ManagerSettings settings;
  HolidayList holidays;  // read with the options' date order
  Options options;       // RTVATR.DAT of the working directory
  MonthTables months;
  std::vector<SnapshotEmployee> employees;  // listing order, blank records skipped
  std::vector<EmployeeRecord> records;      // every record in file order, blank ones too
  std::string noteBytes;                    // the note file WIN<yyyy>.DAT
  // The newest modification time of the year's files, in seconds since 1970
  // (UTC): when the schedules were last changed.
  std::time_t modified = 0;

  // The note text of an employee's day (120 characters), or no value when
  // the day has no note or the pointer names no note in the file.
  std::optional<std::string> Note(const SnapshotEmployee& employee, int dayIndex) const;
};

// The days an export covers: covered[k] for day index k (1..372); empty
// covers every day.
using ExportDays = std::vector<bool>;
inline bool Covers(const ExportDays& days, int dayIndex) {
  return days.empty() || days[static_cast<size_t>(dayIndex)];
}

// Reads the year `year` ("1994") of a department. Throws CliError when the
// department's directory or the year's employee file is missing; any other
// failure of a read is a CliError naming the file.
YearSnapshot ReadYearSnapshot(FileSystem& fs, const FoundDepartment& department,
                              const std::string& year);
