/*
 * Turns the program clock's date into the menus' date text, and ends the program by an exception
 * after clearing the screen and setting the saved date.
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

void BuildTodayText(Program& prog) {
  prog.calendar.monthNames = EnglishMonthNames();
  std::string date = prog.platform.clock.Date();
  int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2)), year = YearOf(date);
  std::string weekday = WeekdayName(WeekdayOf(day, month, year));
  const std::string& monthName = prog.calendar.monthNames[static_cast<size_t>(month)];
  std::string d = " " + std::to_string(day), y = " " + std::to_string(year);
  // With optAltDate 1 the day comes first, "Tuesday, 15 March, 1994"; otherwise the text is
  // "Tuesday, March 15, 1994".
  if (prog.options.optAltDate == 1)
    prog.calendar.todayText = weekday + "," + d + " " + monthName + "," + y;
  else
    prog.calendar.todayText = weekday + ", " + monthName + d + "," + y;
}

void ExitProgram(Program& prog) {
  SetColours(prog.ui, 7, 0, 0);
  ClearScreen(prog.ui);
  FlushScreen(prog.ui);
  // Must stand before the throw, as nothing after it runs.
  prog.platform.clock.SetDate(prog.calendar.savedSystemDate);
  throw ProgramEnds{0, ""};
}
