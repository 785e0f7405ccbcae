#pragma once
// rotavia print: a report printed without its screens, through the same
// report body and destinations as the reports menu, so the printer byte
// stream is the one the menu sends for the same choices and date.

#include <filesystem>
#include <memory>
#include <string>

#include "cli/Arguments.h"
#include "cli/YearSnapshot.h"
#include "report/Destination.h"

// The program's clock as the reports menu has it: the machine's local date
// and time, with the year 1994 for the Example Department, whose records
// hold that year (as entering it sets).
struct ReportClock {
  std::string date;  // "MM-DD-YYYY"
  std::string time;  // "HH:MM:SS"
};
ReportClock ProgramClockFor(const std::string& deptName);

// Prints the chosen report of `year` to `destination`, with the printer
// type and date order of the options file, the printer reset first as the
// menu sends it. A failure of the destination is not retried: CliError says
// which failure (and why, when `destination` knows).
ReportResult PrintToDestination(const YearSnapshot& year, const PrintChoices& choices,
                                const ReportClock& clock, ReportDestination& destination);

// The destination of --to and --output: text to standard output or to the
// file, PDF to the file or else to the reports folder of `dataDir` (as the
// menu writes it), a print queue, a device. `printServer` as for
// MakeDestination ("" for the system's).
std::unique_ptr<ReportDestination> CommandLineDestination(const CliArguments& args,
                                                          const std::filesystem::path& output,
                                                          const std::filesystem::path& dataDir,
                                                          const std::string& printServer = "");
