#include "util/Dates.h"

int WeekdayOf(int d, int m, int y) {
  static const int kMonthGroup[12] = {0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
  int leap = (m > 2 && y % 4 == 0) ? 1 : 0;
  long n = (m - 1) * 28L + d + leap + kMonthGroup[m - 1] + 365L * y + (y - 1) / 4;
  long w = n - 7 * (n / 7) + 6;
  if (w > 7) w -= 7;
  return static_cast<int>(w);
}

const char* WeekdayName(int weekday) {
  static const char* const kNames[8] = {"",         "Sunday",   "Monday", "Tuesday",
                                        "Wednesday", "Thursday", "Friday", "Saturday"};
  return (weekday >= 1 && weekday <= 7) ? kNames[weekday] : "";
}
