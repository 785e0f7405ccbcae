/*
 * Builds one character per day of a month by laying down the weekend mark first and the special
 * event mark over it.
 */
#include "report/DayMask.h"

char MarkChar(const std::string& mark) {
  return mark.empty() ? ' ' : mark[0];
}

std::string DayMask(const ManagerSettings& settings, const HolidayList& holidays,
                    const MonthTables& months, int month) {
  const size_t m = static_cast<size_t>(month);
  const int days = months.daysInMonth[m];
  std::string mask(static_cast<size_t>(days), ' ');
  const char weekend = MarkChar(WeekendMark(settings));
  // Steps of seven from the first Sunday and Saturday: a first Sunday on 3 marks 3, 10, 17, 24
  // and, in a month of 31 days, 31.
  for (int first : {months.firstSundayDay[m], months.firstSaturdayDay[m]})
    for (int d = first; d >= 1 && d <= days; d += 7) mask[static_cast<size_t>(d - 1)] = weekend;
  const char special = MarkChar(SpecialEventMark(settings));
  for (int i = 1; i <= holidays.holidayCount && i <= kHolidaySlots; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int d = holidays.holidayDay[k];
    if (holidays.holidayMonth[k] == month && d >= 1 && d <= days)
      mask[static_cast<size_t>(d - 1)] = special;
  }
  return mask;
}
