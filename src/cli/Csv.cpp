/*
 * Builds both CSV files from one grid routine: a header of dates, then a row per employee, with a
 * small function supplying the text of each cell. The header and the rows walk the months and days
 * in the same way and apply the same day filter, which is what keeps cells under their dates.
 * Quoting happens in one place, as records are put together, so cell functions return plain UTF-8.
 */
#include "cli/Csv.h"

#include <string_view>

#include "cli/CliText.h"
#include "schedule/TimeTable.h"

namespace {

std::vector<std::string> HeaderRow(const YearSnapshot& year, const ExportDays& days) {
  std::vector<std::string> row{"Name"};
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= year.months.daysInMonth[static_cast<size_t>(month)]; ++day) {
      if (!Covers(days, DayIndex(month, day))) continue;
      row.push_back(year.year + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                    (day < 10 ? "0" : "") + std::to_string(day));
    }
  }
  return row;
}

// CellOf is called with the employee, month and day, and returns the cell's text. Change this loop
// and the one in HeaderRow together, or the columns shift against their dates.
template <class CellOf>
std::string Grid(const YearSnapshot& year, const ExportDays& days, CellOf cellOf) {
  std::string out = CsvRecord(HeaderRow(year, days));
  for (const SnapshotEmployee& e : year.employees) {
    std::vector<std::string> row{Cp437ToUtf8(e.displayName)};
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= year.months.daysInMonth[static_cast<size_t>(month)]; ++day)
        if (Covers(days, DayIndex(month, day))) row.push_back(cellOf(e, month, day));
    out += CsvRecord(row);
  }
  return out;
}

}  // namespace

std::string CsvField(const std::string& utf8) {
  // A text a spreadsheet would take for a formula ("=HYPERLINK(...)", typed
  // as a name) is written with a leading apostrophe, which spreadsheets read
  // as "this is text". A one-character Day Type code stays as it is.
  std::string text = utf8;
  // The apostrophe goes in before the test for quotes, so it ends up inside them: =A,B is written
  // as "'=A,B".
  if (text.size() > 1 && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    text.insert(0, "'");
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string CsvRecord(const std::vector<std::string>& fieldsUtf8) {
  std::string out;
  for (size_t i = 0; i < fieldsUtf8.size(); ++i) {
    if (i) out += ',';
    out += CsvField(fieldsUtf8[i]);
  }
  out += "\r\n";
  return out;
}

std::string YearGridCsv(const YearSnapshot& year, const ExportDays& days) {
  return Grid(year, days, [](const SnapshotEmployee& e, int month, int day) {
    const char code = e.record.dayCodes.Day(month, day).Code();
    // Blank days still give an empty cell; leaving it out would move the rest of the row to the
    // left.
    return code == ' ' ? std::string() : Cp437ToUtf8(std::string(1, code));
  });
}

std::string WorkedMinutesCsv(const YearSnapshot& year, const ExportDays& days) {
  // The time table and the year number are the same for every cell, so they are made once and
  // shared by the function below.
  const TimeTable table = BuildTimeTable(year.settings);
  const int y = std::stoi(year.year);
  return Grid(year, days, [&](const SnapshotEmployee& e, int month, int day) {
    // The code of the day before is needed as well, because a shift begun then can add minutes
    // after midnight to this day.
    const EffectiveCodes codes =
        EffectiveCodesOf(year.settings, year.months, e.record.dayCodes, month, day);
    const WorkingTime w = WorkingMinutes(year.settings, WeekdayOf(day, month, y),
                                         SpecialEvents(year.holidays, year.months, month, day),
                                         table, codes.day, codes.previous);
    return std::to_string(w.minutes);
  });
}
