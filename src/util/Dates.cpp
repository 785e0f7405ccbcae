/*
 * Converts dates between typed text, the program's ten-character text and day numbers, and formats
 * amounts. The calendar work rests on the standard library; DaysOf turns a year, month and day
 * into a day count and lets out-of-range months and days run on, so functions that must refuse
 * them check first. ValidateDate may return a day-first text, which has to pass through
 * SwapDayMonth before DateToDayNumber, since that one reads the month first.
 */
#include "util/Dates.h"

#include <chrono>
#include <cstdio>

#include "util/Text.h"

namespace {

namespace cal = std::chrono;

// 01-01-1950, day number 1, as days since 1970-01-01.
constexpr long kDayNumberEpoch = cal::sys_days{cal::year{1950} / 1 / 1}.time_since_epoch().count() - 1;

// The date `day - 1` days after the first of the month, the month counted
// on from January of `year` (13 is January of the next year, 0 December of
// the one before), as typed dates out of range are reckoned.
cal::sys_days DaysOf(long long year, long long month, long long day) {
  const cal::year_month first =
      cal::year{static_cast<int>(year)} / cal::January + cal::months{month - 1};
  // The day is added to the day count, not to a calendar field, so April 31 becomes May 1 and day
  // 0 the last day of the month before.
  return cal::sys_days{first / 1} + cal::days{day - 1};
}

// The value of the leading digits of a text, blanks before them skipped, as
// a typed number is read. Saturates instead of overflowing so that a long
// run of digits is simply out of range.
long long LeadingValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long v = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Once v has ten significant digits the rest are read but dropped. A text without leading
    // digits gives 0.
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
      // The blank waits for the next digit, so separators at either end leave nothing: "/3--7/24."
      // becomes "3 7 24".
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
  // With currentYear 2024, first is 1944 and century 1900: 44 gives 1944, while 43 gives 1943, too
  // early, and moves to 2043. The double remainder stays non-negative even if first is negative.
  int century = first - ((first % 100) + 100) % 100;
  int year = century + twoDigits;
  if (year < first) year += 100;
  return year;
}

}  // namespace

long DaysFromCivil(int year, int month, int day) {
  return DaysOf(year, month, day).time_since_epoch().count();
}

void CivilFromDays(long days, int& year, int& month, int& day) {
  const cal::year_month_day date{cal::sys_days{cal::days{days}}};
  year = static_cast<int>(date.year());
  month = static_cast<int>(static_cast<unsigned>(date.month()));
  day = static_cast<int>(static_cast<unsigned>(date.day()));
}

bool IsLeapYear(int year) {
  return cal::year{year}.is_leap();
}

int DaysInMonth(int year, int month) {
  // The library gives no defined last day for a month that does not exist.
  if (month < 1 || month > 12) return 0;
  const cal::year_month_day_last last{cal::year{year},
                                      cal::month_day_last{cal::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

int WeekdayOf(int d, int m, int y) {
  // DaysOf would carry such a month into another year. The day is not checked and does run on.
  if (m < 1 || m > 12) return 0;
  return static_cast<int>(cal::weekday{DaysOf(y, m, d)}.c_encoding()) + 1;
}

const char* WeekdayName(int weekday) {
  static const char* const kNames[8] = {"",          "Sunday",   "Monday", "Tuesday",
                                        "Wednesday", "Thursday", "Friday", "Saturday"};
  return (weekday >= 1 && weekday <= 7) ? kNames[weekday] : "";
}

MonthNames EnglishMonthNames() {
  return {"",     "January", "February",  "March",   "April",    "May",     "June",
          "July", "August",  "September", "October", "November", "December"};
}

void BuildMonthTables(MonthTables& tables, const std::string& yearText) {
  int y = static_cast<int>(LeadingValue(yearText));
  for (int m = 1; m <= 12; ++m) {
    const size_t i = static_cast<size_t>(m);
    tables.daysInMonth[i] = DaysInMonth(y, m);
    int w = WeekdayOf(1, m, y);
    // For a month starting on Wednesday, w is 4: the first Sunday is day 5 and the first Saturday
    // day 4. The positions are twice the day less one, here 9 and 7. Without its own case, a month
    // starting on Sunday would get day 8.
    tables.firstSundayDay[i] = w == 1 ? 1 : 9 - w;
    tables.firstSundayPos[i] = w == 1 ? 1 : 17 - 2 * w;
    tables.firstSaturdayDay[i] = w == 7 ? 1 : 8 - w;
    tables.firstSaturdayPos[i] = w == 7 ? 1 : 15 - 2 * w;
  }
}

std::string SwapDayMonth(int flag, const std::string& dateText) {
  // Also serves the five-character "MM-DD" of the report date fields.
  if (flag != 1 || dateText.size() < 5) return dateText;
  // "03-25-2024" becomes "25-03-2024", and a second swap restores it. For five characters the last
  // substr starts at the end and is empty.
  return dateText.substr(3, 2) + dateText.substr(2, 1) + dateText.substr(0, 2) + dateText.substr(5);
}

bool ValidateDate(std::string& text, int altDate, int currentYear) {
  std::string s = DigitGroups(text);
  // "032524" is split into "03 25 24". The test for a blank matters because "3 7 24" is also six
  // characters long.
  if ((s.size() == 6 || s.size() == 8) && s.find(' ') == std::string::npos) {
    s = s.substr(0, 2) + ' ' + s.substr(2, 2) + ' ' + s.substr(4);
  }
  // Text without a digit, such as separators alone, counts as empty too.
  if (s.empty()) {
    text.clear();
    return true;
  }

  std::string parts[3];
  size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    size_t end = s.find(' ', start);
    // Exactly three groups pass: "3 7" fails at the second for lack of a blank, "3 7 24 5" at the
    // third for having one.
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
    // This is the one failure that still rewrites text, with the year as typed; the others return
    // before text is touched.
    valid = false;
  } else {
    mm = TwoDigits(month);
    // The century is added before the length and range checks, so a year of one or three digits is
    // refused.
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
  // The last day number of a four-digit year, 12-31-9999.
  static const long kLast =
      cal::sys_days{cal::year{9999} / 12 / 31}.time_since_epoch().count() - kDayNumberEpoch;
  // Numbers from 0 down to just above kNoDate are real dates: 0 is 12-31-1949.
  if (dayNumber <= kNoDate || dayNumber > kLast) return kBlank;
  int y = 0, m = 0, d = 0;
  CivilFromDays(kDayNumberEpoch + dayNumber, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", m, d, y);
  return buf;
}

int32_t DateToDayNumber(const std::string& dateText) {
  if (dateText.size() != 10) return kNoDate;
  long long y = LeadingValue(dateText.substr(6, 4));
  // 1861 is the first year that lies wholly above kNoDate; 01-01-1861 is -32505. Month and day are
  // not checked, so "02-30-2023" counts as March 2.
  if (y < 1861 || y > 2099) return kNoDate;
  long long m = LeadingValue(dateText.substr(0, 2));
  long long d = LeadingValue(dateText.substr(3, 2));
  return static_cast<int32_t>(DaysOf(y, m, d).time_since_epoch().count() - kDayNumberEpoch);
}

std::string FormatAmount(const std::string& value, int altCurrency, int decimals) {
  const char separator = altCurrency == 0 ? '.' : ',';
  size_t first = value.find_first_not_of(' ');
  std::string s = first == std::string::npos
                      ? std::string()
                      : value.substr(first, value.find_last_not_of(' ') - first + 1);
  bool negative = !s.empty() && s[0] == '-';
  // The sign comes off so that padding zeros go behind it: "-5" with two decimals becomes "005",
  // then "0.05", then "-0.05".
  if (negative) s.erase(0, 1);
  if (decimals <= 0) return negative ? "-" + s : s;
  const size_t fraction = static_cast<size_t>(decimals);
  // Leaves at least one digit before the separator; a blank value with two decimals gives "0.00".
  if (s.size() < fraction + 1) s.insert(0, fraction + 1 - s.size(), '0');
  s.insert(s.size() - fraction, 1, separator);
  return negative ? "-" + s : s;
}
