/*
 * Makes the date text for the menu titles and holds the normal way out of the program. Both work
 * on the program's clock: BuildTodayText reads it, and ExitProgram sets it back to the saved date.
 */
#include "state/Leaving.h"

#include "ui/Screen.h"
#include "util/Dates.h"
#include "util/Errors.h"

namespace {

int YearOf(const std::string& date) {
  return std::stoi(date.substr(6, 4));
}

}  // namespace

void FillMonthNames(Calendar& calendar) {
  static const char* const kMonths =
      "January,February,March,April,May,June,July,August,September,October,November,December";
  std::string list = kMonths;
  size_t start = 0;
  // Entry 0 stays unused, so a month number is its own index. December has no comma after it: find
  // gives npos and substr takes the rest.
  for (int m = 1; m <= 12; ++m) {
    size_t comma = list.find(',', start);
    calendar.monthNames[static_cast<size_t>(m)] = list.substr(start, comma - start);
    start = comma + 1;
  }
}

// Takes the clock's "03-15-1994" apart by position. With optAltDate 1 the text is "Tuesday, 15
// March, 1994", otherwise "Tuesday, March 15, 1994"; the number conversion drops a leading zero
// from the day.
void BuildTodayText(Program& prog) {
  FillMonthNames(prog.calendar);
  std::string date = prog.platform.clock.Date();
  int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2)), year = YearOf(date);
  std::string weekday = WeekdayName(WeekdayOf(day, month, year));
  const std::string& monthName = prog.calendar.monthNames[static_cast<size_t>(month)];
  std::string d = " " + std::to_string(day), y = " " + std::to_string(year);
  if (prog.options.optAltDate == 1)
    prog.calendar.todayText = weekday + "," + d + " " + monthName + "," + y;
  else
    prog.calendar.todayText = weekday + ", " + monthName + d + "," + y;
}

// The screen is flushed and the clock set back before the throw, as nothing after it runs. The
// exception unwinds through EnterDepartment, whose local object then releases an open department.
void ExitProgram(Program& prog) {
  SetColours(prog.ui, 7, 0, 0);
  ClearScreen(prog.ui);
  FlushScreen(prog.ui);
  prog.platform.clock.SetDate(prog.calendar.savedSystemDate);
  throw ProgramEnds{0, ""};
}
