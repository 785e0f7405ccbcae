/*
 * Turns the option texts of a print command into typed choices, or into one error line.
 * ReadPrintChoices finds the report, refuses options that belong to another report, and reads the
 * rest with the readers for that report. A reader returns nothing at the first bad part, so no
 * half-read choice gets out. The posting start is only checked for presence there;
 * ReadPostingStart checks the date itself, as it needs the year and today's date.
 */
#include "cli/PrintOptions.h"

#include <vector>

#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Keeps empty parts: 1,,3 gives 1, an empty part and 3, and an empty text gives one empty part.
// The readers here refuse an empty part, so a stray comma is an error.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    parts.push_back(
        Trim(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) return parts;
    at = comma + 1;
  }
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Takes one or two digits, so 7 and 07 are both 7, while 123 and -1 are refused. The length limit
// also keeps stoi within range.
std::optional<int> Number(const std::string& s) {
  if (s.empty() || s.size() > 2) return std::nullopt;
  for (char c : s)
    if (!IsDigit(c)) return std::nullopt;
  return std::stoi(s);
}

// The register's fields by the names the command line takes.
struct FieldName {
  const char* name;
  int mark;
};
// The names are in lower case because ReadFields lowers the text before comparing. Its error
// message lists them again and has to follow a change here.
constexpr FieldName kFieldNames[] = {
    {"name", kMarkName},         {"address", kMarkAddress},   {"id", kMarkId},
    {"job", kMarkJobCode},       {"phones", kMarkPhones},     {"date", kMarkReferenceDate},
    {"pay", kMarkPayRate},       {"deferred", kMarkDeferred}, {"earned", kMarkEarned},
    {"comment1", kMarkComment1}, {"comment2", kMarkComment2}, {"comment3", kMarkComment3},
};

std::optional<RegisterMarks> ReadFields(const std::string& text, std::string& error) {
  RegisterMarks marks{};
  if (text.empty() || Lower(text) == "all") {
    marks.fill(true);
    marks[0] = false;
    return marks;
  }
  for (const std::string& part : Split(Lower(text))) {
    bool known = false;
    for (const FieldName& f : kFieldNames) {
      if (part == f.name) {
        marks[static_cast<size_t>(f.mark)] = true;
        known = true;
      }
    }
    if (!known) {
      error = "--fields: unknown field '" + part +
              "' (name, address, id, job, phones, date, pay, deferred, earned, comment1, "
              "comment2, comment3 or all)";
      return std::nullopt;
    }
  }
  return marks;
}

std::optional<PostingOptions> ReadPostingFields(const std::string& text, std::string& error) {
  PostingOptions o;
  // Without a text the defaults of PostingOptions hold.
  if (text.empty()) return o;
  for (const std::string& part : Split(Lower(text))) {
    if (part == "breaks") {
      o.breakTimes = true;
    } else if (part == "hours") {
      o.workHours = true;
    } else if (part == "wages") {
      o.wages = true;
    } else {
      error = "--fields: unknown posting choice '" + part + "' (breaks, hours or wages)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace

std::optional<MonthMarks> ReadMonths(const std::string& text) {
  MonthMarks marks{};
  if (text.empty() || Lower(text) == "all") {
    marks.fill(true);
    // Months are marked at places 1 to 12, so place 0 stays off.
    marks[0] = false;
    return marks;
  }
  for (const std::string& part : Split(text)) {
    // A part is a month or a range: 1-3,12 marks 1, 2, 3 and 12. Without a dash the whole part is
    // read as the start, and the end equals it.
    const size_t dash = part.find('-');
    const std::optional<int> from = Number(Trim(part.substr(0, dash)));
    const std::optional<int> to =
        dash == std::string::npos ? from : Number(Trim(part.substr(dash + 1)));
    // A start of at least 1, an end of at most 12 and a start not after the end put both in 1..12,
    // which keeps the marks in bounds. A range over the year's end, such as 11-2, is refused; it
    // has to be given as 11-12,1-2.
    if (!from || !to || *from < 1 || *to > 12 || *from > *to) return std::nullopt;
    for (int m = *from; m <= *to; ++m) marks[static_cast<size_t>(m)] = true;
  }
  return marks;
}

std::optional<std::string> ReadPostingStart(const std::string& text, const std::string& year,
                                            const std::string& today, std::string& error) {
  std::string date;
  if (Lower(text) == "today") {
    date = today;
  } else if (text.size() == 5 && text[2] == '-') {
    date = text + "-" + year;
  } else if (text.size() == 10 && text[2] == '-' && text[5] == '-') {
    date = text;
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    // 1994-03-07 is put into the order 03-07-1994, the form the checks below work on.
    date = text.substr(5, 5) + "-" + text.substr(0, 4);
  } else {
    error = "--start wants MM-DD, MM-DD-YYYY, YYYY-MM-DD or today, not '" + text + "'";
    return std::nullopt;
  }
  // Converting to a day number and back must give the same text, which refuses a date that would
  // come back as another one. The substr and stoi calls below rely on this check.
  if (DateToDayNumber(date) == kNoDate || DayNumberToDate(DateToDayNumber(date)) != date) {
    error = "--start: " + text + " is not a date";
    return std::nullopt;
  }
  // Matters for a full date and for today; the MM-DD form took the year itself.
  if (date.substr(6) != year) {
    error = "--start: " + date + " is not in " + year;
    return std::nullopt;
  }
  if (!PostingStartAllowed(std::stoi(date.substr(0, 2)), std::stoi(date.substr(3, 2)))) {
    error = "--start: the week from " + date + " would run into the next year";
    return std::nullopt;
  }
  return date;
}

std::optional<PrintChoices> ReadPrintChoices(const std::string& report, const std::string& months,
                                             const std::string& start, const std::string& fields,
                                             std::string& error) {
  PrintChoices c;
  const std::string name = Lower(report);
  if (name == "schedule") {
    c.report = CliReport::kSchedule;
  } else if (name == "posting") {
    c.report = CliReport::kPosting;
  } else if (name == "statistics") {
    c.report = CliReport::kStatistics;
  } else if (name == "register") {
    c.report = CliReport::kRegister;
  } else {
    error = "unknown report '" + report + "' (schedule, posting, statistics or register)";
    return std::nullopt;
  }
  // An empty value counts as an option not given. True means that the error text has been set and
  // the caller must stop.
  auto refuse = [&](const char* option, const std::string& value) {
    if (value.empty()) return false;
    error = std::string(option) + " does not belong to the " + name + " report";
    return true;
  };
  if (c.report != CliReport::kSchedule && refuse("--months", months)) return std::nullopt;
  if (c.report != CliReport::kPosting && refuse("--start", start)) return std::nullopt;
  if ((c.report == CliReport::kSchedule || c.report == CliReport::kStatistics) &&
      refuse("--fields", fields))
    return std::nullopt;

  switch (c.report) {
    case CliReport::kSchedule: {
      const std::optional<MonthMarks> marks = ReadMonths(months);
      if (!marks) {
        error = "--months wants months 1 to 12 such as 3, 1-3,12 or all, not '" + months + "'";
        return std::nullopt;
      }
      c.months = *marks;
      break;
    }
    case CliReport::kPosting: {
      if (start.empty()) {
        error = "--start MM-DD is needed for the posting schedule";
        return std::nullopt;
      }
      // Carried as typed; PrintToDestination reads it with ReadPostingStart.
      c.start = start;
      const std::optional<PostingOptions> o = ReadPostingFields(fields, error);
      if (!o) return std::nullopt;
      c.posting = *o;
      break;
    }
    case CliReport::kRegister: {
      const std::optional<RegisterMarks> marks = ReadFields(fields, error);
      if (!marks) return std::nullopt;
      c.fields = *marks;
      break;
    }
    case CliReport::kStatistics:
      break;
  }
  return c;
}
