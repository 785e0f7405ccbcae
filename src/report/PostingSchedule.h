#pragma once
// The seven-day schedule for posting: for a week from a chosen day, one
// block of rows per employee with the working periods of each day as clock
// times (a night shift of the day before carried into the next), the names
// of Day Types without times, and optionally the week's hours and wages.
// Printer types 1 to 3 print it in compressed pitch on 136 columns with
// rules; type 4 on 80 columns without.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "report/ReportFacts.h"
#include "report/ReportOutput.h"
#include "report/ReportPrinter.h"

struct PostingOptions {
  bool breakTimes = false;  // "N": each day's two periods as one span
  bool workHours = false;
  bool wages = false;
};

// A week starting after December 25 would run into the next year.
bool PostingStartAllowed(int month, int day);

// A time of day as the schedule prints it, six characters: " 8:15a",
// "12:30p", " Noon ", " Midn.".
std::string ClockText(int minutes);

// The week's wages in hundredths: whole hours at the rate plus the minutes
// in hundredths of an hour, truncated, held within 32 bits.
int32_t WeekWages(int minutes, int32_t payRate);

// Prints the week from startDayNumber (a day number of the working year,
// at most December 25) for the employees of the year file. The printer
// reset of the type comes before, from whoever runs the report.
void PrintPostingSchedule(ReportPrinter& printer, const ReportFacts& facts,
                          const std::vector<EmployeeRecord>& records, const PostingOptions& options,
                          int32_t startDayNumber, const PrintingControl& control);
