/*
 * Writes a department's year as calendar events. Each day code is first resolved once into a name
 * and a list of joined working periods; then every chosen employee's days are walked, and each
 * covered day gives one event per period, one all-day event, or nothing. Lines are escaped, folded
 * and collected in a buffer that is passed to the sink whenever it is full enough. UIDs are made
 * only from the department, the name, its occurrence, the date and the event's number, so changes
 * to how these are combined would make calendars see old events as new ones.
 */
#include "cli/ICalendar.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

#include "cli/CliText.h"
#include "platform/Utf8.h"
#include "schedule/TimeTable.h"
#include "util/Text.h"

namespace {

// Counted in bytes, without the CR LF.
constexpr size_t kMaxLineOctets = 75;

// Carries minutes past midnight into the following days, months and years; the minutes must not be
// negative. From 31 December 1994, 1800 minutes leave 360 after one day is taken off, day 32
// becomes the 1st and month 13 becomes January: 1 January 1995, 06:00.
EventTime AddMinutes(int year, int month, int day, int minutes) {
  EventTime t{year, month, day, minutes};
  while (t.minutes >= kMinutesPerDay) {
    t.minutes -= kMinutesPerDay;
    if (++t.day > DaysInMonth(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

// Pads with zeros on the left, 7 at width 2 giving "07"; a longer number is not cut.
std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

// The closing Z marks UTC. Event times carry no such mark and are read as local time.
std::string UtcStamp(std::time_t when) {
  std::tm tm{};
  gmtime_r(&when, &tm);
  return Digits(tm.tm_year + 1900, 4) + Digits(tm.tm_mon + 1, 2) + Digits(tm.tm_mday, 2) + "T" +
         Digits(tm.tm_hour, 2) + Digits(tm.tm_min, 2) + Digits(tm.tm_sec, 2) + "Z";
}

uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : bytes) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // give other hashes, and so other UIDs, on such platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// The first row with the code wins. A blank name, or no row at all, gives the code itself, so a
// summary is not left empty. The result is still code page 437.
std::string DayTypeName(const ManagerSettings& settings, char code) {
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const auto row = DayTypeRow(settings, r);
    if (row.code.size() == 1 && row.code[0] == code)
      return Trim(row.name).empty() ? std::string(1, code) : Trim(row.name);
  }
  return std::string(1, code);
}

DayEvent AllDay(int year, int month, int day) {
  DayEvent e;
  e.allDay = true;
  e.start = {year, month, day, 0};
  // The end of an all-day event is exclusive, hence the next day: a full day of minutes carries 31
  // December over to 1 January.
  e.end = AddMinutes(year, month, day, kMinutesPerDay);
  return e;
}

// A summary is one line.
std::string ReplaceLineEnds(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// Employees before this one with the same name, plus one.
int OccurrenceOf(const YearSnapshot& year, const SnapshotEmployee& employee) {
  const std::string key = NameKey(employee.displayName);
  int n = 0;
  for (const SnapshotEmployee& e : year.employees) {
    if (NameKey(e.displayName) == key) ++n;
    // Stops by address, not by name, so the employee has to be an element of year.employees for
    // the count to be its own.
    if (&e == &employee) break;
  }
  return n;
}

// Appends one content line as IcalContentLine writes it.
void AppendContentLine(std::string& out, std::string_view line) {
  size_t at = 0;
  size_t room = kMaxLineOctets;
  while (line.size() - at > room) {
    size_t cut = at + room;
    // Back up to the start of a UTF-8 character.
    while (cut > at && IsUtf8Continuation(line[cut])) --cut;
    out.append(line, at, cut - at);
    out += "\r\n ";
    at = cut;
    room = kMaxLineOctets - 1;  // the blank that starts the continuation
  }
  out.append(line, at, std::string::npos);
  out += "\r\n";
}

// "rotavia-<hash of the department, the name and the occurrence>-": how
// every UID of one employee starts.
std::string UidStart(const std::string& deptName, const std::string& employeeName,
                     int occurrence) {
  // NameKey makes the UID indifferent to case and extra blanks. The line ends keep the parts
  // separate, so that "AB" and "C" do not hash like "A" and "BC".
  const std::string who =
      NameKey(deptName) + "\n" + NameKey(employeeName) + "\n" + std::to_string(occurrence);
  // Sixteen hexadecimal digits, padded with zeros, and the terminating null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(who)));
  return std::string("rotavia-") + hash + "-";
}

}  // namespace

// Joins the lines by looking back at the one before: "Call" and "Ann" give "Call Ann", the same
// two with an empty line between them give two lines, and a first line of 30 characters is
// followed by the second directly.
std::string NoteAsText(const std::string& noteText) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < noteText.size(); at += kNoteLineLength)
    lines.push_back(noteText.substr(at, kNoteLineLength));
  std::string out;
  bool emptyBetween = false;  // an empty line since the last text
  bool lastWasFull = false;
  for (const std::string& raw : lines) {
    const std::string line = TrimRight(raw);
    if (line.empty()) {
      // Remembered only once there is text, which drops empty lines at the start. Those at the end
      // vanish because a separator is written only before further text, and several in a row still
      // give one line end.
      emptyBetween = !out.empty();
      continue;
    }
    if (!out.empty()) {
      // An empty line counts for more than a full line before it, so this is tested first.
      if (emptyBetween)
        out += '\n';
      else if (!lastWasFull)
        out += ' ';
    }
    out += Cp437ToUtf8(line);
    // A line typed to its last place went on to the next line by itself, in
    // the middle of a word as often as not: the next line continues it.
    lastWasFull = line.size() == static_cast<size_t>(kNoteLineLength);
    emptyBetween = false;
  }
  return out;
}

std::string IcalEscapeText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ';':
        out += "\\;";
        break;
      case ',':
        out += "\\,";
        break;
      case '\r':
        // A CR LF pair is one line end, so its LF is skipped.
        if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string IcalContentLine(const std::string& line) {
  std::string out;
  AppendContentLine(out, line);
  return out;
}

// WriteCalendar puts the same text together itself for speed of appending; both must keep one
// format, ending for example in "-19940105-1@rotavia".
std::string IcalUid(const std::string& deptName, const std::string& employeeName, int occurrence,
                    int year, int month, int day, int eventNumber) {
  return UidStart(deptName, employeeName, occurrence) + Digits(year, 4) + Digits(month, 2) +
         Digits(day, 2) + "-" + std::to_string(eventNumber) + "@rotavia";
}

namespace {

// The periods of a day coded `code` (a Day Type with times), in minutes from
// its midnight, those that touch joined: the day's own periods and what the
// Day Type carries into the next day, which depend on nothing but the Day
// Type itself (a coded day is worked whatever its weekday).
std::vector<Period> JoinedPeriods(const ManagerSettings& settings, const TimeTable& table,
                                  char code) {
  std::vector<Period> spans;
  // A code without times leaves the list empty, which the callers turn into an all-day event.
  if (FindTimeEntry(table, code)) {
    // Asked twice: once as the day itself after a blank day, once as the day before a blank one. A
    // shift from 22:00 to 06:00 gives 1320-1440 here and 0-360 below, which shifted by a day is
    // 1440-1800; the two touch and become 1320-1800.
    const WorkingTime own = WorkingMinutes(settings, 1, {}, table, code, ' ');
    spans = own.ownPeriods;
    const WorkingTime next = WorkingMinutes(settings, 2, {}, table, ' ', code);
    for (const Period& p : next.carriedPeriods)
      spans.push_back({p.from + kMinutesPerDay, p.to + kMinutesPerDay});
  }
  // Joining compares a period only with the last one kept, so they must be in order of their
  // start.
  std::sort(spans.begin(), spans.end(),
            [](const Period& a, const Period& b) { return a.from < b.from; });
  std::vector<Period> joined;
  for (const Period& p : spans) {
    if (p.to <= p.from) continue;
    // Equal counts as touching, which is what joins the halves of a night shift at midnight. The
    // larger end is kept because a period can lie wholly inside the one before.
    if (!joined.empty() && p.from <= joined.back().to) {
      joined.back().to = std::max(joined.back().to, p.to);
    } else {
      joined.push_back(p);
    }
  }
  return joined;
}

// What a calendar needs to know of each day code, worked out once: whether
// it is a Day Type, its name and its periods.
struct CodeInfo {
  bool dayType = false;
  std::string name;              // UTF-8
  std::vector<Period> periods;  // none: an all-day event
};

std::array<CodeInfo, 256> CodeInfos(const ManagerSettings& settings) {
  std::array<CodeInfo, 256> infos;
  const TimeTable table = BuildTimeTable(settings);
  // Indexed by the unsigned value of the code. Entry 0 keeps its defaults and so is no Day Type.
  for (int c = 1; c < 256; ++c) {
    const char code = static_cast<char>(c);
    CodeInfo& info = infos[static_cast<size_t>(c)];
    // A code is a Day Type when EffectiveCode gives it back unchanged; blank is ruled out
    // separately.
    info.dayType = code != ' ' && EffectiveCode(settings, DayCode::Of(code)) == code;
    if (!info.dayType) continue;
    info.name = Cp437ToUtf8(DayTypeName(settings, code));
    info.periods = JoinedPeriods(settings, table, code);
  }
  return infos;
}

// Appends in place what Digits returns as a new string. Digits are collected from the last to the
// first and written in reverse, and 0 still gives one digit. The value must not be negative.
void AppendDigits(std::string& out, int value, int width) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 12);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

void AppendDate(std::string& out, const EventTime& t) {
  AppendDigits(out, t.year, 4);
  AppendDigits(out, t.month, 2);
  AppendDigits(out, t.day, 2);
}

void AppendDateTime(std::string& out, const EventTime& t) {
  AppendDate(out, t);
  out += 'T';
  AppendDigits(out, t.minutes / 60, 2);
  AppendDigits(out, t.minutes % 60, 2);
  out += "00";
}

// Pieces of this size go to the sink: the calendar is never held whole.
constexpr size_t kPieceSize = 64 * 1024;

}  // namespace

// Works out the time table anew on each call, which suits a single day; WriteCalendar takes the
// periods from CodeInfos instead.
std::vector<DayEvent> EventsOfDay(const YearSnapshot& year, const SnapshotEmployee& employee,
                                  int month, int day) {
  const ManagerSettings& settings = year.settings;
  const int y = std::stoi(year.year);
  const char code = EffectiveCode(settings, employee.record.dayCodes.Day(month, day));
  if (code == ' ') return {};
  const std::vector<Period> joined = JoinedPeriods(settings, BuildTimeTable(settings), code);
  if (joined.empty()) return {AllDay(y, month, day)};
  std::vector<DayEvent> events;
  for (const Period& p : joined) {
    DayEvent e;
    e.start = AddMinutes(y, month, day, p.from);
    // An end beyond 1440 lands on the next day: 1800 becomes 06:00 the next morning.
    e.end = AddMinutes(y, month, day, p.to);
    events.push_back(e);
  }
  return events;
}

void WriteCalendar(const YearSnapshot& year, const std::vector<const SnapshotEmployee*>& employees,
                   bool namesInSummary, const ExportDays& days, const CalendarSink& sink) {
  const std::string dept = Cp437ToUtf8(year.department.deptName);
  const std::string deptText = IcalEscapeText(dept);
  std::string calendarName = dept + " " + year.year;
  // A single chosen employee is named in the calendar's title, as the summaries then leave the
  // name out.
  if (employees.size() == 1 && !namesInSummary)
    calendarName += ": " + Cp437ToUtf8(employees.front()->displayName);

  std::string out;
  out.reserve(kPieceSize + 4096);
  out += IcalContentLine("BEGIN:VCALENDAR");
  out += IcalContentLine("VERSION:2.0");
  out += IcalContentLine("PRODID:-//Rotavia//Rotavia schedules//EN");
  out += IcalContentLine("CALSCALE:GREGORIAN");
  out += IcalContentLine("X-WR-CALNAME:" + IcalEscapeText(calendarName));

  // The lines every event shares, and what each code stands for.
  const std::string stampLine = IcalContentLine("DTSTAMP:" + UtcStamp(year.modified));
  const std::string placeLines =
      IcalContentLine("LOCATION:" + deptText) + IcalContentLine("CATEGORIES:" + deptText);
  const std::array<CodeInfo, 256> codes = CodeInfos(year.settings);
  const int y = std::stoi(year.year);

  // Occurrences of each name in listing order, counted in one pass.
  std::vector<int> occurrences(year.employees.size());
  {
    std::map<std::string, int> seen;
    for (size_t i = 0; i < year.employees.size(); ++i)
      occurrences[i] = ++seen[NameKey(year.employees[i].displayName)];
  }

  std::string line;  // one content line before folding
  for (const SnapshotEmployee* employee : employees) {
    const size_t index = static_cast<size_t>(employee - year.employees.data());
    const int occurrence = employee >= year.employees.data() && index < year.employees.size()
                               ? occurrences[index]
                               : OccurrenceOf(year, *employee);
    const std::string name = Cp437ToUtf8(employee->displayName);
    const std::string uidStart =
        "UID:" + UidStart(year.department.deptName, employee->displayName, occurrence);
    // The summary line of each code, made when first needed.
    std::array<std::string, 256> summaries;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= year.months.daysInMonth[static_cast<size_t>(month)]; ++day) {
        const int k = DayIndex(month, day);
        if (!Covers(days, k)) continue;
        const std::optional<std::string> note = year.Note(*employee, k);
        const std::string description = note ? NoteAsText(*note) : std::string();
        const char code = employee->record.dayCodes.Day(k).Code();
        const CodeInfo& info = codes[static_cast<unsigned char>(code)];
        const std::string* summaryLine = nullptr;
        std::string noteSummary;
        if (info.dayType) {
          std::string& made = summaries[static_cast<unsigned char>(code)];
          if (made.empty()) {
            line = "SUMMARY:" + IcalEscapeText(namesInSummary ? name + ": " + info.name : info.name);
            AppendContentLine(made, line);
          }
          summaryLine = &made;
        } else if (!description.empty()) {
          // A note on a day without a Day Type is still something to see in
          // the calendar: the whole day, named by the note itself.
          std::string summary = "Note: " + ReplaceLineEnds(description);
          if (namesInSummary) summary = name + ": " + summary;
          AppendContentLine(noteSummary, "SUMMARY:" + IcalEscapeText(summary));
          summaryLine = &noteSummary;
        } else {
          continue;
        }
        std::string descriptionLine;
        if (!description.empty())
          AppendContentLine(descriptionLine, "DESCRIPTION:" + IcalEscapeText(description));

        const bool allDay = !info.dayType || info.periods.empty();
        const size_t count = allDay ? 1 : info.periods.size();
        // Periods are sorted, so the number in the UID follows the order of the day's events and
        // starts at 1.
        for (size_t i = 0; i < count; ++i) {
          out += "BEGIN:VEVENT\r\n";
          line = uidStart;
          AppendDigits(line, y, 4);
          AppendDigits(line, month, 2);
          AppendDigits(line, day, 2);
          line += '-';
          AppendDigits(line, static_cast<int>(i + 1), 1);
          line += "@rotavia";
          AppendContentLine(out, line);
          out += stampLine;
          if (allDay) {
            const DayEvent e = AllDay(y, month, day);
            out += "DTSTART;VALUE=DATE:";
            AppendDate(out, e.start);
            out += "\r\nDTEND;VALUE=DATE:";
            AppendDate(out, e.end);
            out += "\r\nTRANSP:TRANSPARENT\r\n";
          } else {
            const Period& p = info.periods[i];
            out += "DTSTART:";
            AppendDateTime(out, AddMinutes(y, month, day, p.from));
            out += "\r\nDTEND:";
            AppendDateTime(out, AddMinutes(y, month, day, p.to));
            out += "\r\n";
          }
          out += *summaryLine;
          out += placeLines;
          out += descriptionLine;
          out += "END:VEVENT\r\n";
        }
        // Tested between days, when all events in the buffer are complete; a piece can therefore
        // run somewhat over the size.
        if (out.size() >= kPieceSize) {
          sink(out);
          out.clear();
        }
      }
    }
  }
  // The closing line is added after the last test, so the final piece is never empty.
  out += IcalContentLine("END:VCALENDAR");
  sink(out);
}

std::string BuildCalendar(const YearSnapshot& year,
                          const std::vector<const SnapshotEmployee*>& employees,
                          bool namesInSummary, const ExportDays& days) {
  std::string calendar;
  WriteCalendar(year, employees, namesInSummary, days,
                [&](std::string_view piece) { calendar.append(piece); });
  return calendar;
}
