#pragma once
// The notes reports: every employee's note on one date, or one employee's
// notes between two dates, printed as blocks side by side (four across a
// compressed line of 130 columns for printer types 1 to 3, two across 80
// columns for type 4), each with the Day Type of its day.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "report/ReportFacts.h"
#include "report/ReportOutput.h"
#include "report/ReportPrinter.h"
#include "schedule/DepartmentYear.h"

// The employee's first and last name, as the notes reports show it.
std::string FirstAndLast(const EmployeeRecord& employee);

// The name of a day code's Day Type: "Daytype=Blank" for a day without
// one, the code itself when no Day Type has it. The note flag is ignored.
std::string DayTypeDisplayName(const ManagerSettings& settings, DayCode dayCode);

// The note text (120 characters) of employee record n on day index k, or
// nothing when that day has no note.
using NoteReader = std::function<std::optional<std::string>(int n, int k)>;
// The notes of the store's year: a day whose note is blank, or whose
// pointer names no note, has none.
NoteReader YearNotesReader(const DepartmentYear& store);

// Whether some employee has a note on month/day: the report prints only
// then.
bool HasDateNotes(const std::vector<EmployeeRecord>& records, const NoteReader& notes, int month,
                  int day);

// Prints the notes of month/day of every employee (records[i] is record
// i + 1); dateText is the date as the user reads it. False when nobody has a note that day: then
// nothing has been printed. The printer reset of the type comes before, from whoever runs the
// report.
bool PrintDateNotes(ReportPrinter& printer, const ReportFacts& facts,
                    const std::vector<EmployeeRecord>& records, const NoteReader& notes, int month,
                    int day, const std::string& dateText, const PrintingControl& control);

// The dates of the employee report, month first ("MM-DD-YYYY").
struct NoteRange {
  std::string start;
  std::string end;
};

// Whether employee record n has a note in the range.
bool HasEmployeeNotes(int n, const NoteReader& notes, const NoteRange& range);

// Prints the notes of employee record n from range.start to range.end. False when
// there is none: then nothing has been printed.
bool PrintEmployeeNotes(ReportPrinter& printer, const ReportFacts& facts,
                        const EmployeeRecord& employee, int n, const NoteReader& notes,
                        const NoteRange& range, const PrintingControl& control);
