#pragma once
// The command line's changes of a year: `import csv` (the year grid as
// `export csv` writes it, brought back) and `fill` (a pattern repeated over
// days, as the schedule editors' F7). Both go through the department-year
// store under the department's lock, all or nothing: either every day code
// asked for is saved in one whole-file replacement, or none.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/YearSnapshot.h"
#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "schedule/DepartmentYear.h"
#include "util/Dates.h"
#include "util/FileSystem.h"

// A problem of an imported file, at its line and column (both from 1; the
// column is the field's place in its row, as a spreadsheet numbers them).
struct ImportProblem {
  int line = 0, column = 0;
  std::string text;  // UTF-8
};

// What an import or a fill changes: the new day codes of each employee it
// changes, and for each of them the days (day indexes) that change.
struct PlannedChange {
  int recordNumber = 0;
  std::string displayName;  // code page 437
  YearCodes dayCodes;
  std::vector<int> days;
};

struct ImportPlan {
  std::vector<ImportProblem> errors;
  // Codes that are no Day Type of the department: accepted, as the editors
  // accept them, but said.
  std::vector<ImportProblem> warnings;
  std::vector<PlannedChange> changes;
};

// Reads a CSV file (RFC 4180: UTF-8, CR LF or LF line ends) of the year
// grid against the employees of the year `year` ("1994"): a header row
// "Name" and dates YYYY-MM-DD of that year (any of them, each once), then
// one row per employee, named as the export names them (last name, blank,
// first name), with a code of one character or nothing (a blank day) per
// date. Rows of employees of the same name are theirs in listing order. A
// day whose Day Type is already the one given keeps its byte; every day
// keeps its note flag.
ImportPlan PlanImport(const std::string& csv, const std::vector<YearEntry>& employees,
                      const ManagerSettings& settings, const MonthTables& months,
                      const std::string& year);

// The fill's request; employees empty means every employee.
struct FillCommand {
  std::vector<std::string> employeeKeys;  // NameKey of the names typed
  int first = 0, last = 0;                // day indexes
  std::string pattern;                    // codes as stored
  bool keep = false;
};
// No change for an employee of the request who is not in the year: such
// a name is an error in `errors`.
ImportPlan PlanFill(const FillCommand& fill, const std::vector<YearEntry>& employees,
                    const MonthTables& months);

// Takes the department's lock (refused with a CliError while another copy
// of Rotavia has it open), opens the year's store, plans with `plan` over
// its employees and, when the plan has no error, saves every change in one
// replacement of the year file. The plan is returned; nothing was written
// when it has errors.
ImportPlan ApplyToYear(
    FileSystem& fs, const FoundDepartment& department, const std::string& year,
    const std::function<ImportPlan(const std::vector<YearEntry>&, const ManagerSettings&,
                                   const MonthTables&)>& plan);

// The employees of a snapshot as the store lists them (record numbers in
// file order), for a dry run that opens no store.
std::vector<YearEntry> SnapshotEntries(const YearSnapshot& year);

// The lines a dry run prints: each employee with the days that would
// change, and how many.
std::string DescribeChanges(const ImportPlan& plan, const std::string& year);

// A day of `year` as typed on the command line: "YYYY-MM-DD", "MM-DD" or
// "MM-DD-YYYY"; its day index, or 0 when it is no day of that year.
int ReadDayOfYear(const std::string& text, const std::string& year, const MonthTables& months);

// The days an export covers from --from, --to (either may be missing) and
// --months; every day when none is given. No value, with the reason in
// `error`, when one is not understood.
std::optional<ExportDays> ReadExportDays(const std::string& from, const std::string& to,
                                         const std::string& monthList, const std::string& year,
                                         const MonthTables& months, std::string& error);
