#pragma once
// The schedules of a department's year as an iCalendar file (RFC 5545):
// one event per worked period, with local start and end times, and one
// all-day event for a day whose Day Type has no times.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/YearSnapshot.h"

// A note's four 30-character lines as one text in UTF-8, as it was meant
// to read: a line typed to its last place runs on into the next with
// nothing between (the field editor moved on by itself, often in the middle
// of a word), a shorter line is followed by a blank, and an empty line
// between two lines of text stands for a line end. Blanks at the ends and
// empty lines at the start and the end go.
std::string NoteAsText(const std::string& noteText);

// TEXT value escaping: backslash, semicolon, comma and line ends.
std::string IcalEscapeText(const std::string& utf8);

// One content line as written: folded so that no line is longer than 75
// octets (a continuation starts with a blank, and no UTF-8 character is
// split), each line ending in CR LF.
std::string IcalContentLine(const std::string& line);

// The UID of an event: stable for the department, the employee, the day
// and the event's place among that day's events, so importing an updated
// export replaces events instead of adding them again. `deptName` and
// `employeeName` are code page 437; `occurrence` tells apart employees of
// the same name (1 for the first).
std::string IcalUid(const std::string& deptName, const std::string& employeeName, int occurrence,
                    int year, int month, int day, int eventNumber);

// A time of the working year: a day and minutes after its midnight.
struct EventTime {
  int year = 0, month = 0, day = 0;
  int minutes = 0;  // 0..1439
  bool operator==(const EventTime&) const = default;
};

struct DayEvent {
  bool allDay = false;
  EventTime start, end;  // for an all-day event, the day and the day after
};

// The events of one employee's day: none for a blank day or a code that is
// no Day Type, an all-day event for a Day Type without working periods, else
// one event per period of the day's own Day Type, a period that runs to
// midnight joined to what the Day Type carries into the next day (a night
// shift is one event that ends the next morning). The periods are those of
// the working time (WorkingMinutes), so the events and the hours of the
// 24-hour view agree.
std::vector<DayEvent> EventsOfDay(const YearSnapshot& year, const SnapshotEmployee& employee,
                                  int month, int day);

// Where a calendar goes as it is written: called with each piece in turn
// (some 64 KB each), so the whole file is never held at once.
using CalendarSink = std::function<void(std::string_view)>;

// The whole calendar for the chosen employees. An employee's day with a
// note but no event of a Day Type (a blank day, a code that is no Day Type)
// gives an all-day event whose summary is "Note: " and the note. With
// `namesInSummary` (more than one employee) every summary starts with the
// employee's name.
void WriteCalendar(const YearSnapshot& year, const std::vector<const SnapshotEmployee*>& employees,
                   bool namesInSummary, const ExportDays& days, const CalendarSink& sink);
// The same calendar as one text.
std::string BuildCalendar(const YearSnapshot& year,
                          const std::vector<const SnapshotEmployee*>& employees,
                          bool namesInSummary, const ExportDays& days = {});
