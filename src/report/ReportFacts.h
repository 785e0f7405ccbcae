#pragma once
// What the statistics, posting, notes and register reports print from,
// besides the printer: the department's settings, calendar and holidays,
// the heading values of the day, and the two things the screen does while
// a report prints (the spacebar hint and the suspend question). The bodies
// take these rather than the whole program, so a test can print them over
// any fixture and read the byte stream.

#include <functional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "util/Dates.h"

struct ReportFacts {
  const ManagerSettings& settings;
  const HolidayList& holidays;
  const MonthTables& months;  // of the working year
  const MonthNames& monthNames;
  std::string deptName;
  std::string currentYearText;
  std::string systemDate;   // "MM-DD-YYYY": today for the day counts
  std::string reportToday;  // today in the user's date order
  int optAltDate = 0;
  int optAltCurrency = 0;
  int optPrinterType = 1;
};

// The screen's side of a running report.
struct PrintingControl {
  // The spacebar hint; clears the stop flag.
  std::function<void()> showStatus;
  // One look at the keyboard: true when the user chose to stop.
  std::function<bool()> pollSuspend;
};


// The two centring rules of report lines: the column where a text starts.
inline int CentreA(const std::string& text) {
  return (80 - static_cast<int>(text.size())) / 2;
}
inline int CentreB(const std::string& text) {
  return 40 - static_cast<int>(text.size()) / 2;
}
