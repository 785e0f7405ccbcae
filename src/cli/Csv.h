#pragma once
// The year grid of a department as CSV (RFC 4180): UTF-8, CR LF line ends,
// a header row, one row per employee in listing order.

#include <string>
#include <vector>

#include "cli/YearSnapshot.h"

// A field as written: in double quotes, with quotes doubled, when it holds
// a comma, a quote or a line end; as it is otherwise.
std::string CsvField(const std::string& utf8);
// Fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fieldsUtf8);

// "Name", then one column per day of the year ("1994-01-01" ...): each
// employee's Day Type code of the day without its note flag, empty for a
// blank day.
// Only the days `days` covers have a column.
std::string YearGridCsv(const YearSnapshot& year, const ExportDays& days = {});

// The same columns holding the minutes worked each day, as the 24-hour
// view counts them (a night shift's hours after midnight count on the next
// day; blank days by the work week).
std::string WorkedMinutesCsv(const YearSnapshot& year, const ExportDays& days = {});
