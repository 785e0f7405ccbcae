#include "util/Dates.h"

#include <cstdio>

#include "util/Text.h"

namespace {

bool IsLeapYear(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The value of the leading digits of a text, blanks before them skipped, as
// a typed number is read. Saturates instead of overflowing so that a long
// run of digits is simply out of range.
long long LeadingValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long v = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (v < 1'000'000'000LL) v = v * 10 + (text[i] - '0');
  }
  return v;
}

std::string TwoDigits(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

// Digits only, trimmed, single blanks between the groups.
std::string DigitGroups(const std::string& text) {
  std::string out;
  bool pendingBlank = false;
  for (char c : text) {
    if (IsDigit(c)) {
      if (pendingBlank && !out.empty()) out += ' ';
      pendingBlank = false;
      out += c;
    } else {
      pendingBlank = true;
    }
  }
  return out;
}

// The year of a two-digit year: the one lying in [currentYear - 80,
// currentYear + 19].
int WindowedYear(int twoDigits, int currentYear) {
  int first = currentYear - 80;
  int century = first - ((first % 100) + 100) % 100;
  int year = century + twoDigits;
  if (year < first) year += 100;
  return year;
}

}  // namespace

int WeekdayOf(int d, int m, int y) {
  static const int kMonthGroup[12] = {0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
  if (m < 1 || m > 12) return 0;
  int leap = (m > 2 && IsLeapYear(y)) ? 1 : 0;
  // The four-year count alone is right from 1901 to 2099, where this term is
  // 0; it keeps 1900, which is no leap year, and the years before right too.
  long centuries = (y - 1) / 100 - (y - 1) / 400 - 15;
  long n = (m - 1) * 28L + d + leap + kMonthGroup[m - 1] + 365L * y + (y - 1) / 4 - centuries;
  long w = n - 7 * (n / 7) + 6;
  if (w > 7) w -= 7;
  return static_cast<int>(w);
}

const char* WeekdayName(int weekday) {
  static const char* const kNames[8] = {"",          "Sunday",   "Monday", "Tuesday",
                                        "Wednesday", "Thursday", "Friday", "Saturday"};
  return (weekday >= 1 && weekday <= 7) ? kNames[weekday] : "";
}

void BuildMonthTables(MonthTables& tables, const std::string& yearText) {
  static const char kDays[] = "312831303130313130313031";
  int y = static_cast<int>(LeadingValue(yearText));
  for (int m = 1; m <= 12; ++m) {
    const size_t i = static_cast<size_t>(m);
    tables.daysInMonth[i] = (kDays[2 * (m - 1)] - '0') * 10 + (kDays[2 * (m - 1) + 1] - '0');
    if (m == 2 && IsLeapYear(y)) tables.daysInMonth[i] = 29;
    int w = WeekdayOf(1, m, y);
    tables.firstSundayDay[i] = w == 1 ? 1 : 9 - w;
    tables.firstSundayPos[i] = w == 1 ? 1 : 17 - 2 * w;
    tables.firstSaturdayDay[i] = w == 7 ? 1 : 8 - w;
    tables.firstSaturdayPos[i] = w == 7 ? 1 : 15 - 2 * w;
  }
}

std::string SwapDayMonth(int flag, const std::string& dateText) {
  // Also serves the five-character "MM-DD" of the report date fields.
  if (flag != 1 || dateText.size() < 5) return dateText;
  return dateText.substr(3, 2) + dateText.substr(2, 1) + dateText.substr(0, 2) + dateText.substr(5);
}

bool ValidateDate(std::string& text, int altDate, int currentYear) {
  std::string s = DigitGroups(text);
  if ((s.size() == 6 || s.size() == 8) && s.find(' ') == std::string::npos) {
    s = s.substr(0, 2) + ' ' + s.substr(2, 2) + ' ' + s.substr(4);
  }
  if (s.empty()) {
    text.clear();
    return true;
  }

  std::string parts[3];
  size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    size_t end = s.find(' ', start);
    if ((k < 2) == (end == std::string::npos)) return false;
    parts[k] = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end + 1;
  }
  const std::string& dayPart = altDate != 0 ? parts[0] : parts[1];
  const std::string& monthPart = altDate != 0 ? parts[1] : parts[0];
  std::string year = parts[2].substr(0, 4);

  long long day = LeadingValue(dayPart);
  if (day < 1 || day > 31) return false;
  long long month = LeadingValue(monthPart);

  std::string dd = TwoDigits(day);
  std::string mm;
  bool valid = true;
  if (month < 1 || month > 12) {
    // Shown back to the user as typed, so that the wrong month is visible.
    mm = monthPart.size() == 1 ? "0" + monthPart : monthPart;
    valid = false;
  } else {
    mm = TwoDigits(month);
    if (year.size() == 2) {
      year = std::to_string(WindowedYear(static_cast<int>(LeadingValue(year)), currentYear));
    }
    if (year.size() != 4) return false;
    long long y = LeadingValue(year);
    if (y < 1900 || y > 2099) return false;
    if (month == 2 && (day > 29 || (day == 29 && !IsLeapYear(static_cast<int>(y))))) {
      return false;
    }
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return false;
  }
  text = altDate == 1 ? dd + "-" + mm + "-" + year : mm + "-" + dd + "-" + year;
  return valid;
}

std::string DayNumberToDate(int32_t dayNumber) {
  const std::string kBlank(10, ' ');
  if (dayNumber <= kNoDate) return kBlank;
  // Every intermediate is positive above kNoDate, so truncating division is
  // exact; 64 bits keep the far end of the int32 range from overflowing.
  long long l = static_cast<long long>(dayNumber) + 2433282 - 1721119;
  long long j = 4 * l - 1;
  long long y = j / 146097;
  j -= 146097 * y;
  long long d = j / 4;
  j = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * j;
  d = (d + 4) / 4;
  long long m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  y = 100 * y + j;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  if (y > 9999) return kBlank;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld-%02lld-%04lld", m, d, y);
  return buf;
}

int32_t DateToDayNumber(const std::string& dateText) {
  if (dateText.size() != 10) return kNoDate;
  long long y = LeadingValue(dateText.substr(6, 4));
  if (y < 1861 || y > 2099) return kNoDate;
  long long m = LeadingValue(dateText.substr(0, 2));
  long long d = LeadingValue(dateText.substr(3, 2));
  long long mm = m > 2 ? m - 3 : m + 9;
  long long yy = m > 2 ? y : y - 1;
  long long c = yy / 100;
  long long ya = yy - 100 * c;
  long long julian = (146097 * c) / 4 + (1461 * ya) / 4 + (153 * mm + 2) / 5 + d + 1721119;
  return static_cast<int32_t>(julian - 2433282);
}

std::string FormatAmount(const std::string& value, int altCurrency, int decimals) {
  const char separator = altCurrency == 0 ? '.' : ',';
  size_t first = value.find_first_not_of(' ');
  std::string s = first == std::string::npos
                      ? std::string()
                      : value.substr(first, value.find_last_not_of(' ') - first + 1);
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  if (decimals <= 0) return negative ? "-" + s : s;
  const size_t fraction = static_cast<size_t>(decimals);
  if (s.size() < fraction + 1) s.insert(0, fraction + 1 - s.size(), '0');
  s.insert(s.size() - fraction, 1, separator);
  return negative ? "-" + s : s;
}
