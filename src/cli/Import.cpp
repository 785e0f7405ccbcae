/*
 * Turns a CSV year grid or a repeated pattern into a plan of changed day codes, and saves that
 * plan when it holds no error. ReadCsv splits the bytes into cells that know their position;
 * PlanImport then matches the header to day indexes and the rows to employees, while PlanFill
 * takes its days from FillPattern. Planning works on copies of the day codes, so the year's store
 * is written only at the end of ApplyToYear. The remaining functions describe a plan and read the
 * days given on a command line.
 */
#include "cli/Import.h"

#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "cli/CliText.h"
#include "cli/PrintOptions.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "schedule/OpenDepartment.h"
#include "schedule/PatternFill.h"

namespace {

struct CsvCell {
  std::string text;
  int line = 0, column = 0;
};
using CsvRow = std::vector<CsvCell>;

// The records of an RFC 4180 file; a problem when it is none.
std::optional<std::vector<CsvRow>> ReadCsv(const std::string& bytes, ImportProblem& problem) {
  std::vector<CsvRow> rows;
  CsvRow row;
  CsvCell cell{"", 1, 1};
  int line = 1, column = 1;
  // `any` says that the record at hand has begun, which tells a last row without a line end from
  // the plain end of the file. `afterQuote` holds from a closing quote to the next comma or line
  // end.
  bool quoted = false, afterQuote = false, any = false;
  int quoteLine = 0, quoteColumn = 0;  // where the open quoted field began
  auto fail = [&](const std::string& text) {
    problem = {line, column, text};
    return std::nullopt;
  };
  // Runs before the caller raises `column`, hence the + 1: at the comma of "a,b" `column` is still
  // 1 and the new cell gets 2.
  auto endCell = [&] {
    row.push_back(cell);
    cell = {"", line, column + 1};
    afterQuote = false;
  };
  // A spreadsheet saving "CSV UTF-8" puts a byte order mark first.
  const size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  for (size_t i = start; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') return fail("this is no CSV file: it holds a zero byte");
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside a quoted field stands for one: "a ""b""" gives a "b". Skipping
        // the second keeps it from closing the field.
        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          cell.text += '"';
          ++i;
        } else {
          quoted = false;
          afterQuote = true;
        }
      } else {
        cell.text += c;
        // A CR LF within quotes stays in the text and counts as one line, by its line feed.
        if (c == '\n') ++line;
      }
      continue;
    }
    any = true;
    if (c == ',') {
      endCell();
      ++column;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
        return fail("this is no CSV file: a carriage return without a line feed");
      if (c == '\r') ++i;
      endCell();
      rows.push_back(std::move(row));
      row.clear();
      ++line;
      column = 1;
      cell = {"", line, 1};
      any = false;
      continue;
    }
    if (afterQuote) return fail("this is no CSV file: text after a closing quote");
    if (c == '"') {
      if (!cell.text.empty()) return fail("this is no CSV file: a quote inside a field");
      quoted = true;
      quoteLine = line;
      quoteColumn = column;
      continue;
    }
    cell.text += c;
  }
  // The end of the file says little about where a quote is missing, so the problem points at the
  // opening one.
  if (quoted) {
    problem = {quoteLine, quoteColumn, "this is no CSV file: a quoted field is not closed"};
    return std::nullopt;
  }
  // The last row may lack its line end: after "a,b" the row holds a, and b is still to be added.
  // After a line end both tests fail, so no extra row appears.
  if (any || !row.empty()) {
    endCell();
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string Quoted(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

// A name as the export writes it: a leading apostrophe guards a text a
// spreadsheet would take for a formula.
std::string ExportedName(const std::string& field) {
  // "'-Smith" becomes "-Smith", while "'Tis" keeps its apostrophe because T starts no formula.
  if (field.size() > 2 && field[0] == '\'' &&
      std::string_view("=+-@\t\r").find(field[1]) != std::string_view::npos)
    return field.substr(1);
  return field;
}

// The day index of "YYYY-MM-DD" in `year`; 0 when it is no day of it.
int DateIndex(const std::string& text, const std::string& year, const MonthTables& months) {
  // The shape is checked first, so std::stoi gets two digits each time and cannot throw.
  // "1994-02-29" has the right shape but fails against daysInMonth, as February 1994 has 28 days.
  if (text.size() != 10 || text.substr(0, 4) != year || text[4] != '-' || text[7] != '-') return 0;
  for (size_t i : {5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return 0;
  const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  if (month < 1 || month > 12 || day < 1 || day > months.daysInMonth[static_cast<size_t>(month)])
    return 0;
  return DayIndex(month, day);
}

std::string DateText(const std::string& year, int dayIndex) {
  // Each month takes 31 indexes, whatever its length: 59 gives month 58 / 31 + 1 = 2 and day 58 %
  // 31 + 1 = 28, and March 1 is 63.
  const int month = (dayIndex - 1) / 31 + 1, day = (dayIndex - 1) % 31 + 1;
  return year + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
         (day < 10 ? "0" : "") + std::to_string(day);
}

// Day codes with `code` on day k: the day stays as it is when its Day Type
// is the one given, else it takes the code and keeps its note.
bool SetCode(YearCodes& codes, int k, char code) {
  DayCode& day = codes.Day(k);
  if (day.Code() == code) return false;
  day = day.WithCode(code);
  return true;
}

}  // namespace

// Problems are gathered over the whole file so that one run shows them together; only a file that
// cannot be split into cells, or does not start with "Name", ends the work at once. Changes are
// held in `changed` and handed over at the end if no error was found.
ImportPlan PlanImport(const std::string& csv, const std::vector<YearEntry>& employees,
                      const ManagerSettings& settings, const MonthTables& months,
                      const std::string& year) {
  ImportPlan plan;
  ImportProblem problem;
  const std::optional<std::vector<CsvRow>> rows = ReadCsv(csv, problem);
  if (!rows) {
    plan.errors.push_back(problem);
    return plan;
  }
  if (rows->empty() || rows->front().empty() || rows->front()[0].text != "Name") {
    plan.errors.push_back({1, 1, "the first row must start with \"Name\", then the dates"});
    return plan;
  }
  const CsvRow& header = rows->front();
  // Runs parallel to the header: the day index of each column, 0 for the name column and for a
  // date that was refused.
  std::vector<int> dayOf(header.size(), 0);
  std::set<int> seen;
  for (size_t c = 1; c < header.size(); ++c) {
    const int k = DateIndex(header[c].text, year, months);
    if (k == 0)
      plan.errors.push_back({header[c].line, header[c].column,
                             Quoted(header[c].text) + " is no date of " + year + " (YYYY-MM-DD)"});
    else if (!seen.insert(k).second)
      plan.errors.push_back(
          {header[c].line, header[c].column, "the date " + header[c].text + " is there twice"});
    dayOf[c] = k;
  }

  std::set<std::string> dayTypes;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const std::string& code = DayTypeRow(settings, r).code;
    if (!code.empty()) dayTypes.insert(code);
  }
  // Employees by name key, in listing order; each row takes the next one.
  std::map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < employees.size(); ++i)
    byName[NameKey(DisplayName(employees[i].record))].push_back(i);
  // Rows met so far per name key. With two employees of one name the first row takes place 0, the
  // second place 1, and a third is an error.
  std::map<std::string, size_t> used;
  // One slot per employee, so the changes come out in listing order whatever the order of the
  // rows.
  std::vector<std::optional<PlannedChange>> changed(employees.size());
  // For each unknown code, its first place in the file and the number of days asking for it, so a
  // code used all year gives one warning.
  std::map<char, std::pair<ImportProblem, int>> unknownCodes;

  for (size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    if (row.size() == 1 && row[0].text.empty()) continue;  // an empty line
    const int line = row[0].line;
    if (row.size() != header.size()) {
      plan.errors.push_back({line, 1,
                             "the row has " + std::to_string(row.size()) + " fields, the header " +
                                 std::to_string(header.size())});
      continue;
    }
    const std::string name = ExportedName(row[0].text);
    // Names are compared in code page 437, as the records hold them. One that cannot be converted
    // gets an empty key, and the test of `cp` refuses it whatever that key finds.
    const std::optional<std::string> cp = Utf8ToCp437(name);
    const std::string key = cp ? NameKey(*cp) : std::string();
    auto found = byName.find(key);
    if (!cp || found == byName.end()) {
      plan.errors.push_back({line, 1, "no employee " + Quoted(name)});
      continue;
    }
    const size_t nth = used[key]++;
    if (nth >= found->second.size()) {
      plan.errors.push_back({line, 1, "a second row for " + Quoted(name)});
      continue;
    }
    const YearEntry& e = employees[found->second[nth]];
    std::optional<PlannedChange>& change = changed[found->second[nth]];
    PlannedChange planned{e.recordNumber, DisplayName(e.record), e.record.dayCodes, {}};
    for (size_t c = 1; c < row.size(); ++c) {
      const std::optional<std::string> text = Utf8ToCp437(row[c].text);
      // Text with no form in code page 437 becomes two characters, which the length test below
      // refuses.
      std::string code = text.value_or("??");
      if (code == " ") code.clear();
      // The length is taken after conversion: "é" is two bytes in UTF-8 but one, 130, in code page
      // 437, so it passes here and is refused by the next test. Without the cast a signed char
      // would make it negative, and so less than 32.
      if (code.size() > 1 || (code.size() == 1 && static_cast<unsigned char>(code[0]) < 32)) {
        plan.errors.push_back(
            {row[c].line, row[c].column, Quoted(row[c].text) + " is no code of one character"});
        continue;
      }
      if (code.size() == 1 && static_cast<unsigned char>(code[0]) >= 128) {
        plan.errors.push_back(
            {row[c].line, row[c].column, Quoted(row[c].text) + " cannot be a day's code"});
        continue;
      }
      if (dayOf[c] == 0) continue;
      const char ch = code.empty() ? ' ' : code[0];
      // An unknown code is counted but still set. try_emplace leaves an existing entry alone, so
      // the position stays that of the first find; the count takes in days that already have the
      // code.
      if (ch != ' ' && !dayTypes.count(std::string(1, ch))) {
        auto [it, fresh] =
            unknownCodes.try_emplace(ch, ImportProblem{row[c].line, row[c].column, ""}, 0);
        ++it->second.second;
      }
      if (SetCode(planned.dayCodes, dayOf[c], ch)) planned.days.push_back(dayOf[c]);
    }
    if (!planned.days.empty()) change = std::move(planned);
  }
  for (const auto& [code, where] : unknownCodes) {
    ImportProblem w = where.first;
    w.text = "the code " + Quoted(Cp437ToUtf8(std::string(1, code))) +
             " is no Day Type of the department (" + std::to_string(where.second) +
             (where.second == 1 ? " day)" : " days)");
    plan.warnings.push_back(w);
  }
  if (plan.errors.empty())
    for (std::optional<PlannedChange>& c : changed)
      if (c) plan.changes.push_back(std::move(*c));
  return plan;
}

ImportPlan PlanFill(const FillCommand& fill, const std::vector<YearEntry>& employees,
                    const MonthTables& months) {
  ImportPlan plan;
  // With no names given, everyone is chosen from the start. Otherwise a key picks each employee it
  // fits, so people of the same name are filled together.
  std::vector<bool> chosen(employees.size(), fill.employeeKeys.empty());
  for (const std::string& key : fill.employeeKeys) {
    bool any = false;
    for (size_t i = 0; i < employees.size(); ++i)
      if (NameKey(DisplayName(employees[i].record)) == key) chosen[i] = any = true;
    if (!any) plan.errors.push_back({0, 0, "no employee " + Quoted(Cp437ToUtf8(key))});
  }
  if (!plan.errors.empty()) return plan;
  for (size_t i = 0; i < employees.size(); ++i) {
    if (!chosen[i]) continue;
    PlannedChange c{employees[i].recordNumber,
                    DisplayName(employees[i].record),
                    employees[i].record.dayCodes,
                    {}};
    for (const DayChange& d :
         FillPattern(c.dayCodes, fill.pattern, months, fill.first, fill.last, fill.keep))
      c.days.push_back(d.dayIndex);
    if (!c.days.empty()) plan.changes.push_back(std::move(c));
  }
  return plan;
}

// The lock is taken before the year is read and then handed to Open, so the plan is made from the
// same state it is saved over.
ImportPlan ApplyToYear(
    FileSystem& fs, const FoundDepartment& department, const std::string& year,
    const std::function<ImportPlan(const std::vector<YearEntry>&, const ManagerSettings&,
                                   const MonthTables&)>& plan) {
  std::unique_ptr<FileLock> lock = TryLockDepartment(fs, department.recordNumber);
  if (!lock)
    throw CliError(Quoted(Cp437ToUtf8(department.deptName)) +
                   " is in use by another copy of Rotavia: nothing was changed");
  OpenDepartment open(fs);
  open.deptDir = department.deptDir;
  open.deptName = department.deptName;
  open.currentDeptRecord = department.recordNumber;
  if (!open.HasYear(year))
    throw CliError("no year " + year + " in " + Quoted(Cp437ToUtf8(department.deptName)));
  // The import does not use the holidays Open reads: their date order does
  // not matter.
  open.Open(std::move(lock), year, 0);
  MonthTables months;
  BuildMonthTables(months, year);
  ImportPlan result = plan(open.year->Employees(), open.settings, months);
  // Comes before the read-only test, so errors or an empty plan are still reported for a
  // department that cannot be written.
  if (!result.errors.empty() || result.changes.empty()) return result;
  if (open.ReadOnly())
    throw CliError(Quoted(Cp437ToUtf8(department.deptName)) +
                   " can only be read here: nothing was changed");
  // The codes go out in a single call, addressed by record number and not by place in the list.
  std::vector<DepartmentYear::DayCodes> codes;
  for (const PlannedChange& c : result.changes) codes.push_back({c.recordNumber, c.dayCodes});
  open.year->SaveDayCodes(codes);
  return result;
}

std::vector<YearEntry> SnapshotEntries(const YearSnapshot& year) {
  std::vector<YearEntry> entries;
  for (size_t i = 0; i < year.records.size(); ++i) {
    if (IsBlankEmployee(year.records[i])) continue;
    YearEntry e;
    // Numbers follow the place in the file, blank records included: with the second of three
    // blank, the entries are 1 and 3.
    e.recordNumber = static_cast<int>(i + 1);
    e.record = year.records[i];
    e.displayName = DisplayName(e.record);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string DescribeChanges(const ImportPlan& plan, const std::string& year) {
  std::string out;
  size_t days = 0;
  for (const PlannedChange& c : plan.changes) {
    out += Cp437ToUtf8(c.displayName) + ":";
    for (int k : c.days) {
      // A day made blank shows nothing after its equals sign, as in "1994-02-01=".
      const char code = c.dayCodes.Day(k).Code();
      out += " " + DateText(year, k) + "=" +
             (code == ' ' ? std::string() : Cp437ToUtf8(std::string(1, code)));
    }
    out += "\n";
    days += c.days.size();
  }
  out += std::to_string(days) + (days == 1 ? " day" : " days") + " of " +
         std::to_string(plan.changes.size()) +
         (plan.changes.size() == 1 ? " employee" : " employees") + "\n";
  return out;
}

// Length and the place of the hyphens tell the forms apart, and each ends in DateIndex.
// "03-15-1994" loses its year once that matches, comes back here as "03-15" and is read as
// "1994-03-15".
int ReadDayOfYear(const std::string& text, const std::string& year, const MonthTables& months) {
  if (text.size() == 10 && text[4] == '-') return DateIndex(text, year, months);
  if (text.size() == 10 && text[2] == '-' && text[5] == '-')
    return text.substr(6) == year ? ReadDayOfYear(text.substr(0, 5), year, months) : 0;
  if (text.size() == 5 && text[2] == '-') return DateIndex(year + "-" + text, year, months);
  return 0;
}

std::optional<ExportDays> ReadExportDays(const std::string& from, const std::string& to,
                                         const std::string& monthList, const std::string& year,
                                         const MonthTables& months, std::string& error) {
  if (from.empty() && to.empty() && monthList.empty()) return ExportDays{};
  int first = 1, last = kDayIndexCount;
  if (!from.empty() && (first = ReadDayOfYear(from, year, months)) == 0) {
    error = "--from wants a day of " + year + " (YYYY-MM-DD or MM-DD), not '" + from + "'";
    return std::nullopt;
  }
  if (!to.empty() && (last = ReadDayOfYear(to, year, months)) == 0) {
    error = "--to wants a day of " + year + " (YYYY-MM-DD or MM-DD), not '" + to + "'";
    return std::nullopt;
  }
  if (last < first) {
    error = "--to is before --from";
    return std::nullopt;
  }
  MonthMarks marks{};
  marks.fill(true);
  if (!monthList.empty()) {
    const std::optional<MonthMarks> read = ReadMonths(monthList);
    if (!read) {
      error = "--months wants months as 3 or 1-3,12, not '" + monthList + "'";
      return std::nullopt;
    }
    marks = *read;
  }
  // One slot more than there are indexes, because they count from 1; slot 0 stays false.
  ExportDays days(static_cast<size_t>(kDayIndexCount) + 1, false);
  // A day must lie in the range and in a marked month: 01-30 to 03-02 with --months 2 walks 30 to
  // 64 and marks 32 to 62.
  for (int k = first; k <= last; ++k)
    days[static_cast<size_t>(k)] = marks[static_cast<size_t>((k - 1) / 31 + 1)];
  return days;
}
