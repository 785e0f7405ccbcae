#include "cli/ICalendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "cli/CliText.h"
#include "platform/Utf8.h"
#include "schedule/TimeTable.h"
#include "util/Text.h"

namespace {

constexpr size_t kMaxLineOctets = 75;

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

EventTime AddMinutes(int year, int month, int day, int minutes) {
  EventTime t{year, month, day, minutes};
  while (t.minutes >= kMinutesPerDay) {
    t.minutes -= kMinutesPerDay;
    if (++t.day > DaysIn(t.year, t.month)) {
      t.day = 1;
      if (++t.month > 12) {
        t.month = 1;
        ++t.year;
      }
    }
  }
  return t;
}

std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}

std::string DateValue(const EventTime& t) {
  return Digits(t.year, 4) + Digits(t.month, 2) + Digits(t.day, 2);
}

// A local ("floating") date-time: the shift starts at 07:00 wherever the
// phone is, as on the printed schedule.
std::string DateTimeValue(const EventTime& t) {
  return DateValue(t) + "T" + Digits(t.minutes / 60, 2) + Digits(t.minutes % 60, 2) + "00";
}

std::string UtcStamp(std::time_t when) {
  std::tm tm{};
  gmtime_r(&when, &tm);
  return Digits(tm.tm_year + 1900, 4) + Digits(tm.tm_mon + 1, 2) + Digits(tm.tm_mday, 2) + "T" +
         Digits(tm.tm_hour, 2) + Digits(tm.tm_min, 2) + Digits(tm.tm_sec, 2) + "Z";
}

uint64_t Fnv1a64(const std::string& bytes) {
  uint64_t h = 1469598103934665603ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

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
    if (&e == &employee) break;
  }
  return n;
}

}  // namespace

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
      emptyBetween = !out.empty();
      continue;
    }
    if (!out.empty()) {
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
  return out;
}

std::string IcalUid(const std::string& deptName, const std::string& employeeName, int occurrence,
                    int year, int month, int day, int eventNumber) {
  const std::string who =
      NameKey(deptName) + "\n" + NameKey(employeeName) + "\n" + std::to_string(occurrence);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a64(who)));
  return std::string("rotavia-") + hash + "-" + Digits(year, 4) + Digits(month, 2) +
         Digits(day, 2) + "-" + std::to_string(eventNumber) + "@rotavia";
}

std::vector<DayEvent> EventsOfDay(const YearSnapshot& year, const SnapshotEmployee& employee,
                                  int month, int day) {
  const ManagerSettings& settings = year.settings;
  const int y = std::stoi(year.year);
  const char code = EffectiveCode(settings, employee.record.dayCodes.Day(month, day));
  if (code == ' ') return {};

  const TimeTable table = BuildTimeTable(settings);
  std::vector<Period> spans;  // minutes from the day's midnight
  if (FindTimeEntry(table, code)) {
    const int weekday = WeekdayOf(day, month, y);
    const WorkingTime own = WorkingMinutes(
        settings, weekday, SpecialEvents(year.holidays, year.months, month, day), table, code, ' ');
    spans = own.ownPeriods;
    // What the Day Type carries into the next day depends on nothing but
    // the Day Type itself.
    const WorkingTime next = WorkingMinutes(settings, weekday % 7 + 1, {}, table, ' ', code);
    for (const Period& p : next.carriedPeriods)
      spans.push_back({p.from + kMinutesPerDay, p.to + kMinutesPerDay});
  }
  std::sort(spans.begin(), spans.end(),
            [](const Period& a, const Period& b) { return a.from < b.from; });
  std::vector<Period> joined;
  for (const Period& p : spans) {
    if (p.to <= p.from) continue;
    if (!joined.empty() && p.from <= joined.back().to) {
      joined.back().to = std::max(joined.back().to, p.to);
    } else {
      joined.push_back(p);
    }
  }

  std::vector<DayEvent> events;
  if (joined.empty()) return {AllDay(y, month, day)};
  for (const Period& p : joined) {
    DayEvent e;
    e.start = AddMinutes(y, month, day, p.from);
    e.end = AddMinutes(y, month, day, p.to);
    events.push_back(e);
  }
  return events;
}

std::string BuildCalendar(const YearSnapshot& year,
                          const std::vector<const SnapshotEmployee*>& employees,
                          bool namesInSummary, const ExportDays& days) {
  const std::string dept = Cp437ToUtf8(year.department.deptName);
  const std::string deptText = IcalEscapeText(dept);
  const std::string stamp = UtcStamp(year.modified);
  std::string calendarName = dept + " " + year.year;
  if (employees.size() == 1 && !namesInSummary)
    calendarName += ": " + Cp437ToUtf8(employees.front()->displayName);

  std::string out;
  out += IcalContentLine("BEGIN:VCALENDAR");
  out += IcalContentLine("VERSION:2.0");
  out += IcalContentLine("PRODID:-//Rotavia//Rotavia schedules//EN");
  out += IcalContentLine("CALSCALE:GREGORIAN");
  out += IcalContentLine("X-WR-CALNAME:" + IcalEscapeText(calendarName));
  const int y = std::stoi(year.year);
  for (const SnapshotEmployee* employee : employees) {
    const int occurrence = OccurrenceOf(year, *employee);
    const std::string name = Cp437ToUtf8(employee->displayName);
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= year.months.daysInMonth[static_cast<size_t>(month)]; ++day) {
        if (!Covers(days, DayIndex(month, day))) continue;
        const int k = DayIndex(month, day);
        const std::optional<std::string> note = year.Note(*employee, k);
        const std::string description = note ? NoteAsText(*note) : std::string();
        std::vector<DayEvent> events = EventsOfDay(year, *employee, month, day);
        std::string summary;
        if (!events.empty()) {
          summary =
              Cp437ToUtf8(DayTypeName(year.settings, employee->record.dayCodes.Day(k).Code()));
        } else if (!description.empty()) {
          // A note on a day without a Day Type is still something to see in
          // the calendar: the whole day, named by the note itself.
          events.push_back(AllDay(y, month, day));
          summary = "Note: " + ReplaceLineEnds(description);
        } else {
          continue;
        }
        if (namesInSummary) summary = name + ": " + summary;
        for (size_t i = 0; i < events.size(); ++i) {
          const DayEvent& e = events[i];
          out += IcalContentLine("BEGIN:VEVENT");
          out +=
              IcalContentLine("UID:" + IcalUid(year.department.deptName, employee->displayName,
                                               occurrence, y, month, day, static_cast<int>(i + 1)));
          out += IcalContentLine("DTSTAMP:" + stamp);
          if (e.allDay) {
            out += IcalContentLine("DTSTART;VALUE=DATE:" + DateValue(e.start));
            out += IcalContentLine("DTEND;VALUE=DATE:" + DateValue(e.end));
            out += IcalContentLine("TRANSP:TRANSPARENT");
          } else {
            out += IcalContentLine("DTSTART:" + DateTimeValue(e.start));
            out += IcalContentLine("DTEND:" + DateTimeValue(e.end));
          }
          out += IcalContentLine("SUMMARY:" + IcalEscapeText(summary));
          out += IcalContentLine("LOCATION:" + deptText);
          out += IcalContentLine("CATEGORIES:" + deptText);
          if (!description.empty())
            out += IcalContentLine("DESCRIPTION:" + IcalEscapeText(description));
          out += IcalContentLine("END:VEVENT");
        }
      }
    }
  }
  out += IcalContentLine("END:VCALENDAR");
  return out;
}
