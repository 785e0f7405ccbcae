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
#include "rep/ReportFacts.h"
#include "rep/ReportPrinter.h"
#include "state/Program.h"

// The name of a day code's Day Type: "Daytype=Blank" for a day without
// one, the code itself when no Day Type has it. The note flag is ignored.
std::string DayTypeDisplayName(const ManagerSettings& settings, char dayCode);

// The note text (120 characters) of employee record n on day index k, or
// nothing when that day has no note.
using NoteReader = std::function<std::optional<std::string>(int n, int k)>;
// Reads the note index and note files of a department's year as they are
// on disk. A pointer that names no record of the note file is no note.
NoteReader NoteFilesReader(const std::string& deptDir, const std::string& year);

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

// Prints the notes of employee record n from range.start to range.end. False when
// there is none: then nothing has been printed.
bool PrintEmployeeNotes(ReportPrinter& printer, const ReportFacts& facts,
                        const EmployeeRecord& employee, int n, const NoteReader& notes,
                        const NoteRange& range, const PrintingControl& control);

// The window asking for the two dates of the employee report; nothing when
// the user leaves with Esc.
std::optional<NoteRange> AskNoteRange(Program& prog, const EmployeeRecord& employee);

// The window telling that the department has no note on the date.
void ShowNoDateNotes(Program& prog, const std::string& dateText);
// The window telling that the employee has no note between the dates.
void ShowNoEmployeeNotes(Program& prog, const EmployeeRecord& employee, const NoteRange& range);
