/*
 * Turns parsed arguments into one command and its exit status. RunCommandLine answers help and
 * version itself and hands the rest to Run, which opens the data directory and then splits: import
 * and fill go to Change, while the exports and print work on a year snapshot read through the
 * read-only view. Failures below that point travel as exceptions up to RunCommandLine, which
 * prints one line and returns the failure status. Checks of names, dates and output paths come
 * before an output is opened, so a wrong argument does not touch an existing file.
 */
#include "cli/CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CliText.h"
#include "cli/Csv.h"
#include "cli/ICalendar.h"
#include "cli/Import.h"
#include "cli/Output.h"
#include "cli/PrintCommand.h"
#include "cli/ReadOnlyFileSystem.h"
#include "cli/YearSnapshot.h"
#include "report/ReportText.h"
#include "schedule/PatternFill.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

#ifndef ROTAVIA_VERSION
// Stands in when the build defines no version, so that the version command still prints a line.
#define ROTAVIA_VERSION "unknown"
#endif

namespace {

fs::path Absolute(const std::string& path) {
  // Empty means "not given" to the callers and has to stay empty; CheckNotDataFile and Run both
  // test for it.
  if (path.empty()) return {};
  return fs::absolute(path);
}

// Without a name, everyone in listing order. With one, every employee whose NameKey matches, so
// two people of the same name are both chosen. The pointers refer into year.employees and are good
// only as long as the snapshot lives.
std::vector<const SnapshotEmployee*> ChooseEmployees(const YearSnapshot& year,
                                                     const CliArguments& args) {
  std::vector<const SnapshotEmployee*> chosen;
  if (args.employee.empty()) {
    for (const SnapshotEmployee& e : year.employees) chosen.push_back(&e);
    return chosen;
  }
  const std::optional<std::string> typed = Utf8ToCp437(args.employee);
  if (typed) {
    const std::string key = NameKey(*typed);
    for (const SnapshotEmployee& e : year.employees)
      if (NameKey(e.displayName) == key) chosen.push_back(&e);
  }
  // A name that has no code page 437 form ends here too, with the same message as one that matches
  // nobody.
  if (chosen.empty())
    throw CliError("no employee \"" + args.employee + "\" in \"" +
                   Cp437ToUtf8(year.department.deptName) + "\" " + year.year);
  return chosen;
}

void CheckNotDataFile(const fs::path& output, const fs::path& dataDir) {
  if (!output.empty() && IsDataFile(output, dataDir))
    throw CliError("will not write " + output.string() + ": it is one of Rotavia's data files");
}

std::string ReadInput(const std::string& path) {
  // Binary mode, so that line ends and all other bytes reach the import as they are in the file.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw CliError("cannot read " + path);
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart, and
  // it must be asked before fclose ends the stream.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw CliError("cannot read " + path);
  return bytes;
}

// Problems as "FILE:LINE:COLUMN: text" lines on standard error.
void ReportProblems(const std::string& file, const std::vector<ImportProblem>& problems,
                    const char* kind) {
  for (const ImportProblem& p : problems) {
    std::string where = file;
    if (p.line > 0) where += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
    std::fprintf(stderr, "rotavia: %s%s%s: %s\n", where.c_str(), where.empty() ? "" : ": ", kind,
                 p.text.c_str());
  }
}

// import csv and fill: a dry run reads through the read-only view; the
// change itself goes through the store under the department's lock.
int Change(const CliArguments& args, DiskFileSystem& disk) {
  ReadOnlyFileSystem files(disk);
  const FoundDepartment department = FindDepartment(files, args.department);
  MonthTables months;
  BuildMonthTables(months, args.year);
  std::function<ImportPlan(const std::vector<YearEntry>&, const ManagerSettings&,
                           const MonthTables&)>
      plan;
  // Declared out here because the import plan holds it by reference and runs after the branch
  // below has ended.
  std::string input;
  const std::string label = args.command == CliCommand::kImportCsv ? args.inputFile : "";
  if (args.command == CliCommand::kImportCsv) {
    input = ReadInput(args.inputFile);
    plan = [&](const std::vector<YearEntry>& employees, const ManagerSettings& settings,
               const MonthTables& m) {
      return PlanImport(input, employees, settings, m, args.year);
    };
  } else {
    FillCommand fill;
    fill.first = ReadDayOfYear(args.fromDate, args.year, months);
    fill.last = ReadDayOfYear(args.toDate, args.year, months);
    // Day 0 is how ReadDayOfYear's result shows a date that cannot be used; valid days count from
    // 1.
    if (fill.first == 0)
      throw CliError("--from wants a day of " + args.year + ", not '" + args.fromDate + "'");
    if (fill.last == 0)
      throw CliError("--to wants a day of " + args.year + ", not '" + args.toDate + "'");
    // Equal dates pass: they fill a single day.
    if (fill.last < fill.first) throw CliError("--to is before --from");
    const std::optional<std::string> typed = Utf8ToCp437(args.pattern);
    // A pattern that cannot be converted and one that does not parse both end up without a value
    // and share one message.
    const std::optional<std::string> pattern = typed ? ParsePattern(*typed) : std::nullopt;
    if (!pattern) throw CliError("--pattern wants 1 to 42 codes, \".\" for a blank day");
    fill.pattern = *pattern;
    fill.keep = args.keep;
    if (!args.employee.empty()) {
      const std::optional<std::string> name = Utf8ToCp437(args.employee);
      // A name without a code page 437 form still adds a key. Leaving the list empty would make it
      // look as if no employee had been named.
      fill.employeeKeys.push_back(name ? NameKey(*name) : std::string("\x01"));
    }
    // The fill is captured by value, since it is local to this branch and the plan is called after
    // it.
    plan = [fill](const std::vector<YearEntry>& employees, const ManagerSettings&,
                  const MonthTables& m) { return PlanFill(fill, employees, m); };
  }
  ImportPlan result;
  // Both ways run the same plan function, so a dry run reports what the real change would do to
  // the same data.
  if (args.dryRun) {
    const YearSnapshot year = ReadYearSnapshot(files, department, args.year);
    result = plan(SnapshotEntries(year), year.settings, year.months);
  } else {
    result = ApplyToYear(disk, department, args.year, plan);
  }
  // Warnings are shown whether or not there are errors; a single error is enough to end with the
  // failure status and no list of changes.
  ReportProblems(label, result.warnings, "warning");
  if (!result.errors.empty()) {
    ReportProblems(label, result.errors, "error");
    std::fprintf(stderr, "rotavia: nothing was changed\n");
    return kExitFailure;
  }
  std::string out = DescribeChanges(result, args.year);
  if (result.changes.empty())
    out += "Nothing to change.\n";
  else
    out += args.dryRun ? "Nothing was changed (--dry-run).\n" : "Saved.\n";
  WriteOutput({}, out);
  return kExitOk;
}

int Run(const CliArguments& args) {
  const fs::path output = Absolute(args.output);
  const fs::path hoursOutput = Absolute(args.hoursOutput);
  const fs::path dataDir = Absolute(args.dataDir.empty() ? "." : args.dataDir);
  std::unique_ptr<DiskFileSystem> disk;
  try {
    disk = std::make_unique<DiskFileSystem>(dataDir);
  } catch (const RtvError& e) {
    // The reason may be empty, in which case the colon is left out as well.
    const std::string why = e.reason();
    throw CliError("cannot use " + args.dataDir + " as the data directory" +
                   (why.empty() ? "" : ": " + why));
  }
  // Change needs the disk itself to save, so it branches off before the read-only view is made.
  if (args.command == CliCommand::kImportCsv || args.command == CliCommand::kFill)
    return Change(args, *disk);
  // Everything below reads through this: no export changes a data file.
  ReadOnlyFileSystem files(*disk);
  // The view guards only what goes through it. Output files are opened by path, so they are
  // compared with the data files separately.
  CheckNotDataFile(output, dataDir);
  CheckNotDataFile(hoursOutput, dataDir);

  const FoundDepartment department = FindDepartment(files, args.department);
  const YearSnapshot year = ReadYearSnapshot(files, department, args.year);
  std::string error;
  // Print gets no months here, and its case below makes no use of the days; for it this call only
  // rejects bad dates.
  const std::optional<ExportDays> days = ReadExportDays(
      args.fromDate, args.toDate, args.command == CliCommand::kPrint ? "" : args.months, args.year,
      year.months, error);
  if (!days) throw CliError(error);
  switch (args.command) {
    case CliCommand::kExportIcal: {
      // Chosen before the stream is opened, so an unknown name fails without touching the output
      // file.
      const auto employees = ChooseEmployees(year, args);
      OutputStream out(output);
      WriteCalendar(year, employees, args.employee.empty(), *days,
                    [&](std::string_view piece) { out.Write(piece); });
      // Reached only when the whole calendar has been written; an exception on the way skips it.
      out.Finish();
      break;
    }
    case CliCommand::kExportCsv:
      // The second file first: a failure leaves neither half of a pair.
      if (!hoursOutput.empty()) WriteOutput(hoursOutput, WorkedMinutesCsv(year, *days));
      WriteOutput(output, YearGridCsv(year, *days));
      break;
    case CliCommand::kPrint: {
      const std::unique_ptr<ReportDestination> destination =
          CommandLineDestination(args, output, dataDir);
      const ReportResult result =
          PrintToDestination(year, args.print, ProgramClockFor(department.deptName), *destination);
      // Where the report went, as line 25 of the reports menu says it; not
      // when the report itself went to standard output.
      if (!(args.to == "text" && output.empty())) WriteOutput({}, ReportResultLine(result) + "\n");
      break;
    }
    // Help and version were answered by RunCommandLine, import and fill by Change.
    default:
      break;
  }
  return kExitOk;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const ParsedArguments parsed = ParseArguments(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "rotavia: %s\n", parsed.error.c_str());
    if (parsed.showUsage) std::fputs(Usage().c_str(), stderr);
    return kExitUsage;
  }
  switch (parsed.args.command) {
    case CliCommand::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      // Standard output is buffered, so a full disk or a closed pipe may show only at the flush;
      // its result decides the exit status.
      return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    case CliCommand::kVersion:
      std::printf("rotavia %s\n", ROTAVIA_VERSION);
      return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    default:
      break;
  }
  // Every handler prints its line and falls through to the failure status below.
  try {
    return Run(parsed.args);
  } catch (const CliError& e) {
    std::fprintf(stderr, "rotavia: %s\n", e.what());
  } catch (const RtvError& e) {
    std::fprintf(stderr, "rotavia: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rotavia: %s\n", e.what());
  }
  return kExitFailure;
}
