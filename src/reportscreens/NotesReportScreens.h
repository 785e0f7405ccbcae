#pragma once
// The notes reports of the reports menu: the date windows, the no-notes
// windows, and the reports through the printer prompt.

#include <optional>
#include <string>

#include "data/EmployeeFile.h"
#include "report/NotesReports.h"
#include "report/ReportOutput.h"
#include "state/Program.h"

// The window asking for the two dates of the employee report; nothing when
// the user leaves with Esc.
std::optional<NoteRange> AskNoteRange(Program& prog, const EmployeeRecord& employee);

// The window telling that the department has no note on the date.
void ShowNoDateNotes(Program& prog, const std::string& dateText);
// The window telling that the employee has no note between the dates.
void ShowNoEmployeeNotes(Program& prog, const EmployeeRecord& employee, const NoteRange& range);

// The reports of the menu, each returning what line 25 shows afterwards
// ("" when nothing was printed). Without a note to print the printer
// prompt is still shown, then the no-notes window, and no report is
// started. Every employee's note on a date asked for in the date window:
std::string DateNotesReport(Program& prog, ReportOutput& output);
// The notes of employee record n (from the picker) between two dates:
std::string EmployeeNotesReport(Program& prog, ReportOutput& output, int n);
