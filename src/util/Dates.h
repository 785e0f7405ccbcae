#pragma once
// Dates, day numbers and amounts: one notion of dates for the whole program.
// Dates are "MM-DD-YYYY" texts inside the program and in every file; the
// user types and sees them day first when optAltDate is 1.

#include <array>
#include <cstdint>
#include <string>

// Day number: days counted from 01-01-1950 = 1. Held in 32 bits; the value
// kNoDate means no date (the only day number stored in a file is that one).
constexpr int32_t kNoDate = -32766;

// The one calendar of the program, the proleptic Gregorian one of the
// standard library: days since 1970-01-01 of a date and back (the clocks
// keep the program's date as such a count), leap years and month lengths.
long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long days, int& year, int& month, int& day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Weekday number 1 Sunday .. 7 Saturday.
int WeekdayOf(int day, int month, int year);
// "Sunday" .. "Saturday" for 1..7.
const char* WeekdayName(int weekday);
// The month names, "January" .. "December" at entries 1..12 (0 empty).
using MonthNames = std::array<std::string, 13>;
MonthNames EnglishMonthNames();

// The month tables of a working year, entries 1..12.
struct MonthTables {
  std::array<int, 13> daysInMonth{};
  std::array<int, 13> firstSundayPos{};
  std::array<int, 13> firstSaturdayPos{};
  std::array<int, 13> firstSundayDay{};
  std::array<int, 13> firstSaturdayDay{};
};
void BuildMonthTables(MonthTables& tables, const std::string& yearText);

// Exchanges the first two fields of a 10-character date when flag is 1.
std::string SwapDayMonth(int flag, const std::string& dateText);

// True for a valid or empty date, false for an invalid one (message 13
// tells the user the forms to use). A valid text is rewritten to the
// 10-character form, day first when altDate is 1. A two-digit year takes the
// century that puts it between 80 years before and 19 years after
// currentYear (the year of the program's date).
bool ValidateDate(std::string& text, int altDate, int currentYear);

// "MM-DD-YYYY", or 10 blanks for kNoDate and below.
std::string DayNumberToDate(int32_t dayNumber);
// The day number of a month-first date, or kNoDate when the text is not 10
// characters long or its year is outside 1861..2099.
int32_t DateToDayNumber(const std::string& dateText);

// An amount text (digits with an implied decimal point, optional "-") for
// display: "." or, with altCurrency 1, "," before the last `decimals` digits.
std::string FormatAmount(const std::string& value, int altCurrency, int decimals);
