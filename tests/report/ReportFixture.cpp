/*
 * Builds a department on a temporary disk, loads it through the program's own readers and hands
 * its data to the report tests. The constructor writes the files before it reads them back, and
 * Facts gathers the program's current state on each call.
 */
#include "ReportFixture.h"

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "state/Leaving.h"
#include "support/FixtureDepartment.h"
#include "util/Dates.h"
#include "util/Text.h"

ReportFixture::ReportFixture(int printerType) {
  BuildFixtureDepartment(work.disk);
  Program& p = t.prog;
  p.dept.deptDir = kFixtureDeptDir;
  p.dept.deptName = "Sales";
  p.dept.currentYearText = kFixtureYear;
  LoadManagerSettings(p.fs, p.dept.settings, kFixtureDeptDir);
  LoadHolidays(p.fs, p.dept.holidays, kFixtureDeptDir, kFixtureYear, 0);
  BuildMonthTables(p.calendar.months, kFixtureYear);
  BuildTodayText(p);
  p.options.optPrinterType = printerType;
  records = DepartmentYear::Open(p.fs, kFixtureDeptDir, kFixtureYear).Records();
}

ReportFacts ReportFixture::Facts() const {
  const Program& p = t.prog;
  return ReportFacts{p.dept.settings,
                     p.dept.holidays,
                     p.calendar.months,
                     p.calendar.monthNames,
                     p.dept.deptName,
                     p.dept.currentYearText,
                     p.platform.clock.Date(),
                     SwapDayMonth(p.options.optAltDate, p.platform.clock.Date()),
                     p.options.optAltDate,
                     p.options.optAltCurrency,
                     p.options.optPrinterType};
}

// Stored names are trimmed on the right before comparing. The reference points into records, so
// edits reach the next report, but growing that vector would invalidate it.
EmployeeRecord& ReportFixture::Employee(const std::string& lastName) {
  for (EmployeeRecord& r : records)
    if (TrimRight(r.lastName) == lastName) return r;
  throw std::runtime_error("no employee " + lastName);
}

void ReportFixture::SetCode(const std::string& lastName, int month, int day, char code) {
  Employee(lastName).dayCodes.Day(month, day) = DayCode::FromStored(code);
}

// Both callbacks hold this object's address, so it must outlive the control. Polls count from 1,
// so a stopAt of 0 never matches.
PrintingControl ScriptedControl::Control() {
  return PrintingControl{[this] { ++statusShown; },
                         [this] {
                           if (channel) bytesAtPoll.push_back(channel->bytes.size());
                           return ++polls == stopAt;
                         }};
}
