#pragma once
// What `rotavia print` is asked to print, read from the words of the command
// line: the report, and the choices its screens would ask for (the months,
// the posting week and options, the register's fields).

#include <optional>
#include <string>

#include "report/MonthlyReport.h"
#include "report/PostingSchedule.h"
#include "report/RegisterReport.h"

enum class CliReport { kSchedule, kPosting, kStatistics, kRegister };

struct PrintChoices {
  CliReport report = CliReport::kSchedule;
  MonthMarks months{};     // schedule
  std::string start;       // posting: "MM-DD", or "today"
  PostingOptions posting;  // posting
  RegisterMarks fields{};  // register
};

// Reads the report's name and its options (empty texts take the defaults:
// every month, every register field, the posting schedule without break
// times, hours or wages). No value, and `error` set to one line, when a
// text is not understood; an option that the report does not take is an
// error too.
std::optional<PrintChoices> ReadPrintChoices(const std::string& report, const std::string& months,
                                             const std::string& start, const std::string& fields,
                                             std::string& error);

// "1-3,12" or "all" as marks of months 1..12.
std::optional<MonthMarks> ReadMonths(const std::string& text);

// The posting start of --start within `year`: "MM-DD", "MM-DD-YYYY" (month
// first, as in every Rotavia file) or "YYYY-MM-DD"; "today" is the
// program's date `today` ("MM-DD-YYYY"). The month first date, or no value
// with the reason in `error`.
std::optional<std::string> ReadPostingStart(const std::string& text, const std::string& year,
                                            const std::string& today, std::string& error);
