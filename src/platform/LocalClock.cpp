/*
 * Formats the clock's date and time as text from now_, adding offsetDays_ to the date alone, so a
 * date once set still advances at midnight.
 */
#include "platform/LocalClock.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "util/Dates.h"

LocalTime SystemLocalTime() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string LocalClock::Date() const {
  const LocalTime now = now_();
  int y, m, d;
  // Adding the offset to a day count carries it across month and year ends.
  CivilFromDays(DaysFromCivil(now.year, now.month, now.day) + offsetDays_, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
  return buf;
}

std::string LocalClock::Time() const {
  const LocalTime now = now_();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return buf;
}

void LocalClock::SetDate(const std::string& t) {
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return;
  // With only digits let through, std::stoi below cannot throw.
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return;
  }
  const int m = std::stoi(t.substr(0, 2)), d = std::stoi(t.substr(3, 2)),
            y = std::stoi(t.substr(6, 4));
  if (m < 1 || m > 12 || d < 1 || d > 31) return;
  const LocalTime now = now_();
  // Measured from the unshifted date, so a second call replaces the earlier offset instead of
  // adding to it.
  offsetDays_ = DaysFromCivil(y, m, d) - DaysFromCivil(now.year, now.month, now.day);
}
