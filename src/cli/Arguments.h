#pragma once
// The command line of rotavia: what was asked for, read with getopt_long.
// Reading only checks the form of the arguments; whether the department or
// the year exists is found out when the command runs.

#include <string>
#include <vector>

#include "cli/PrintOptions.h"

enum class CliCommand {
  kHelp,
  kVersion,
  kExportIcal,
  kExportCsv,
  kPrint,
  kImportCsv,
  kFill,
};

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the data or the output failed
inline constexpr int kExitUsage = 2;    // the arguments are wrong

struct CliArguments {
  CliCommand command = CliCommand::kHelp;
  std::string department;  // as typed (UTF-8)
  std::string year;        // four digits
  std::string employee;    // "LAST FIRST" as typed; empty with --all
  bool all = false;
  std::string output;       // --output; empty for standard output
  std::string hoursOutput;  // export csv --hours FILE
  std::string dataDir;      // --data; empty for the current directory
  // print
  std::string report;
  std::string to = "text";  // text, pdf, queue or device
  std::string toName;       // the queue's name or the device's path
  std::string months;
  std::string start;
  std::string fields;
  int copies = 1;      // --copies, for a queue
  std::string paper;   // --paper, lower case; "" for the queue's or the locale's
  bool raw = false;    // --raw, for a queue
  PrintChoices print;  // the above, read
  // export: the days covered (--from, --to, --months), as typed
  std::string fromDate, toDate;
  // import csv
  std::string inputFile;
  bool dryRun = false;
  // fill (with --employee or --all, --from and --to)
  std::string pattern;
  bool keep = false;
};

struct ParsedArguments {
  bool ok = false;
  CliArguments args;
  // One line that says what is wrong, without the program's name.
  std::string error;
  // The error is an unknown argument: the usage follows it.
  bool showUsage = false;
};

// args[0] is the program's name.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The lines of `rotavia --help`; Usage() is its synopsis alone.
std::string HelpText();
std::string Usage();
