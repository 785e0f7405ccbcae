#include "cli/CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CliText.h"
#include "cli/Csv.h"
#include "cli/ICalendar.h"
#include "cli/Output.h"
#include "cli/PrintCommand.h"
#include "cli/ReadOnlyFileSystem.h"
#include "cli/YearSnapshot.h"
#include "rep/PrinterPrompts.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

#ifndef ROTAVIA_VERSION
#define ROTAVIA_VERSION "unknown"
#endif

namespace {

fs::path Absolute(const std::string& path) {
  if (path.empty()) return {};
  return fs::absolute(path);
}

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
  if (chosen.empty())
    throw CliError("no employee \"" + args.employee + "\" in \"" +
                   Cp437ToUtf8(year.department.deptName) + "\" " + year.year);
  return chosen;
}

void CheckNotDataFile(const fs::path& output, const fs::path& dataDir) {
  if (!output.empty() && IsDataFile(output, dataDir))
    throw CliError("will not write " + output.string() + ": it is one of Rotavia's data files");
}

int Run(const CliArguments& args) {
  const fs::path output = Absolute(args.output);
  const fs::path hoursOutput = Absolute(args.hoursOutput);
  const fs::path dataDir = Absolute(args.dataDir.empty() ? "." : args.dataDir);
  std::unique_ptr<DiskFileSystem> disk;
  try {
    disk = std::make_unique<DiskFileSystem>(dataDir);
  } catch (const RtvError& e) {
    const std::string why = e.reason();
    throw CliError("cannot use " + args.dataDir + " as the data directory" +
                   (why.empty() ? "" : ": " + why));
  }
  // Everything below reads through this: no command changes a data file.
  ReadOnlyFileSystem files(*disk);
  CheckNotDataFile(output, dataDir);
  CheckNotDataFile(hoursOutput, dataDir);

  const FoundDepartment department = FindDepartment(files, args.department);
  const YearSnapshot year = ReadYearSnapshot(files, department, args.year);
  switch (args.command) {
    case CliCommand::kExportIcal: {
      const auto employees = ChooseEmployees(year, args);
      WriteOutput(output, BuildCalendar(year, employees, args.employee.empty()));
      break;
    }
    case CliCommand::kExportCsv:
      // The second file first: a failure leaves neither half of a pair.
      if (!hoursOutput.empty()) WriteOutput(hoursOutput, WorkedMinutesCsv(year));
      WriteOutput(output, YearGridCsv(year));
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
      return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    case CliCommand::kVersion:
      std::printf("rotavia %s\n", ROTAVIA_VERSION);
      return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    default:
      break;
  }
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
