/*
 * Prints two reports on the year's Day Types: the totals of the whole department, and one
 * employee's calendar with the statistics below it. Both pass day codes to CountAll and print the
 * result through WriteCounts, which shows so-far and rest-of-year counts when the working year is
 * the year of today. The suspend question is asked between steps, and a stopped report ends with a
 * form feed just as a finished one does.
 */
#include "report/StatisticsReports.h"

#include <string>

#include "data/NoteFiles.h"
#include "report/DayMask.h"
#include "schedule/DayTypeCounts.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Where a table's three count columns (so far, rest of the year, total)
// start, and the width of each count.
struct CountColumns {
  int ytdTab, restTab, totalTab, width;
};

// Department statistics: the three count columns end under "YTD", the
// year and "Days" of the heading.
constexpr CountColumns kDeptCounts{16, 30, 42, 5};

// One employee's schedule: day d of a month in column 12 + 2d.
constexpr int kDaysTab = 14;
// The weekend legend starts two columns further left because it shows its mark twice: with
// one-character marks all three texts begin at column 9.
constexpr int kSpecialLegendTab = 7, kBlankLegendTab = 7, kWeekendLegendTab = 5;
// More Day Types than this push the statistics onto a second page.
constexpr int kTypesOnFirstPage = 19;
constexpr int kStatisticsTitleTab = 54, kTableTab = 5;
constexpr int kTimesTab = 19;
constexpr CountColumns kEmployeeCounts{46, 60, 72, 3};

const char* const kDayTens = "                  1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3";
const char* const kDayUnits = "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1";
// Nine pairs of dashes make 26 characters, as do four five-character times with their closing
// dashes, so either one fills columns 19 to 44 and the counts can begin at 46.
const char* const kNoTimes = "-- -- -- -- -- -- -- -- --";
const char* const kNotAvailable = "  N/A";
const char* const kFormFeed = "\f";

// A count right-aligned in its field, as "#####" or "###" print it.
std::string CountField(int value, int width) {
  // A number wider than the field is printed whole rather than cut; 42 in a field of 5 gets three
  // blanks in front.
  const std::string digits = std::to_string(value);
  return Len(digits) >= width ? digits : Spaces(width - Len(digits)) + digits;
}

// Day Type k's three counts; another year than today's has no so-far and
// rest-of-year counts, only its total.
void WriteCounts(ReportPrinter& p, const CountColumns& columns, const DayTypeCounts& counts,
                 size_t k, bool otherYear) {
  // The columns go from left to right because TabTo to a column already passed would start a new
  // line.
  p.TabTo(columns.ytdTab);
  p.WriteText(otherYear ? kNotAvailable : CountField(counts.ytdCount[k], columns.width));
  p.TabTo(columns.restTab);
  p.WriteText(otherYear ? kNotAvailable : CountField(counts.remainCount[k], columns.width));
  p.TabTo(columns.totalTab);
  p.WriteText(CountField(counts.totalCount[k], columns.width));
}

std::string Tenths(int value, int optAltCurrency) {
  return FormatAmount(std::to_string(value), optAltCurrency, 1);
}

// So-far and rest-of-year counts mean something only in the year of today.
bool OtherYear(const ReportFacts& facts) {
  // The length test comes first: a date shorter than ten characters counts as another year, and
  // substr is not reached with a string too short for it.
  return facts.systemDate.size() < 10 || facts.systemDate.substr(6, 4) != facts.currentYearText;
}

void LineAt(ReportPrinter& p, int column, const std::string& text) {
  p.TabTo(column);
  p.WriteText(text);
  p.EndLine();
}

DayTypeCounts CountAll(const ReportFacts& facts, const std::vector<const YearCodes*>& codes) {
  // All the codes are counted into this one object, which gives the department's totals; the
  // employee's report passes a list of one.
  DayTypeCounts counts;
  for (const YearCodes* c : codes) CountDayTypes(facts.settings, *c, facts.systemDate, counts);
  return counts;
}

bool AnyTimeAbove(std::initializer_list<const std::string*> times) {
  // Times are compared as text, which works for the fixed "HH:MM" form: "07:30" is above "00:00",
  // while an empty or blank time is not.
  for (const std::string* t : times)
    if (*t > "00:00") return true;
  return false;
}

}  // namespace

void PrintDepartmentStatistics(ReportPrinter& p, const ReportFacts& facts,
                               const std::vector<EmployeeRecord>& records,
                               const PrintingControl& control) {
  control.showStatus();
  const std::string& year = facts.currentYearText;
  p.EndLine();
  const std::string title =
      facts.deptName + " Totals for " + year + " as of " + facts.reportToday + ".";
  // The two centring rules differ by one column for odd lengths: a text of 21 characters starts at
  // 29 under CentreA and at 30 under CentreB.
  LineAt(p, CentreA(title), title);
  LineAt(p, CentreB(ReportClassification(facts.settings)), ReportClassification(facts.settings));
  p.EndLine();

  int earned = 0, deferred = 0;
  std::vector<const YearCodes*> codes;
  for (const EmployeeRecord& r : records) {
    earned += r.earnedVacation;
    deferred += r.deferredDays;
    // A pointer into records, which must stay unchanged until CountAll has run.
    codes.push_back(&r.dayCodes);
  }
  const DayTypeCounts counts = CountAll(facts, codes);

  p.WriteText("Day Name         YTD  Rest of " + year + "  Total Days");
  p.EndLine();
  p.WriteText("--------         ---  ------------  ----------");
  p.EndLine();
  const bool otherYear = OtherYear(facts);
  // Rows count from 1, and the smaller of the two limits ends the loop, so no row past the table
  // is asked for.
  for (int i = 1; i <= facts.settings.dayTypeCount && i <= kDayTypeRows; ++i) {
    const size_t k = static_cast<size_t>(i);
    p.WriteText(DayTypeRow(facts.settings, i).name);
    WriteCounts(p, kDeptCounts, counts, k, otherYear);
    p.EndLine();
    if (control.pollSuspend()) {
      p.SendControl(kFormFeed);
      return;
    }
  }

  p.EndLine();
  p.WriteText("Earned vacation " + year + ":" + Tenths(earned, facts.optAltCurrency));
  p.EndLine();
  p.WriteText("   Deferred vacation:" + Tenths(deferred, facts.optAltCurrency));
  p.EndLine();
  p.SendControl(kFormFeed);
}

void PrintEmployeeSchedule(ReportPrinter& p, const ReportFacts& facts,
                           const EmployeeRecord& employee, const PrintingControl& control) {
  const ManagerSettings& s = facts.settings;
  const std::string& year = facts.currentYearText;
  // A stop at any suspend question ends the report with a form feed.
  auto stopped = [&] {
    // The form feed is sent here, so a caller that gets true just returns; another one would eject
    // an empty page.
    if (!control.pollSuspend()) return false;
    p.SendControl(kFormFeed);
    return true;
  };

  p.EndLine();
  control.showStatus();
  const std::string title = year + " Schedule for: " + TrimRight(employee.firstName) + " " +
                            TrimRight(employee.lastName) + " as of " + facts.reportToday + ".";
  LineAt(p, CentreB(title), title);
  LineAt(p, CentreB(ReportClassification(s)), ReportClassification(s));
  p.EndLine();

  LineAt(p, kDaysTab, kDayTens);
  LineAt(p, kDaysTab, kDayUnits);
  p.EndLine();
  if (stopped()) return;

  for (int m = 1; m <= 12; ++m) {
    const std::string mask = DayMask(facts.settings, facts.holidays, facts.months, m);
    if (stopped()) return;
    p.WriteText(facts.monthNames[static_cast<size_t>(m)]);
    p.TabTo(kDaysTab);
    std::string days;
    // The mask has one character per day of the month, so its length ends the loop.
    for (int d = 1; d <= Len(mask); ++d) {
      const char code = employee.dayCodes.Day(m, d).Code();
      char shown = code;
      // A code up to the blank means nothing is assigned, and the mask's character is shown
      // instead, or a dot if that is blank. The cast matters: where char is signed, codes of 128
      // and above would be negative and pass for unassigned days.
      if (static_cast<unsigned char>(code) <= ' ') {
        shown = mask[static_cast<size_t>(d - 1)];
        if (shown == ' ') shown = '.';
      }
      days += shown;
      days += ' ';
    }
    // Days of a 31-day month make 62 characters, columns 14 to 75, so on an 80-column line
    // WriteText keeps them beside the month's name.
    p.WriteText(days);
    p.EndLine();
    if (stopped()) return;
    p.EndLine();
  }

  p.WriteText("Legend:");
  p.EndLine();
  LineAt(p, kSpecialLegendTab, SpecialEventMark(s) + " " + SpecialEventName(s) + " not assigned");
  LineAt(p, kBlankLegendTab, ". Day not assigned  ");
  LineAt(p, kWeekendLegendTab, WeekendMark(s) + " " + WeekendMark(s) + " Weekend not assigned");

  if (s.dayTypeCount > kTypesOnFirstPage) {
    p.SendControl(kFormFeed);
    p.EndLine();
    LineAt(p, CentreB(title), title);
  }

  const DayTypeCounts counts = CountAll(facts, {&employee.dayCodes});
  const bool otherYear = OtherYear(facts);
  p.EndLine();
  LineAt(p, kStatisticsTitleTab, year + " Statistics.");
  LineAt(p, kTableTab,
         "Day Name      Start  Stop Start  Stop    YTD  Rest of " + year + "  Total Days");
  LineAt(p, kTableTab, "--------      ----- ----- ----- -----    ---  ------------  ----------");
  for (int i = 1; i <= kDayTypeRows; ++i) {
    const auto row = DayTypeRow(s, i);
    // Rows without a code are passed over, while i stays the index of both the row and its counts.
    if (row.code.empty()) continue;
    const size_t k = static_cast<size_t>(i);
    p.WriteText(row.code + " = " + row.name);
    p.TabTo(kTimesTab);
    if (AnyTimeAbove({&row.start1, &row.stop1, &row.start2, &row.stop2}))
      p.WriteText(row.start1 + " " + row.stop1 + " " + row.start2 + " " + row.stop2 + " --");
    else
      p.WriteText(kNoTimes);
    WriteCounts(p, kEmployeeCounts, counts, k, otherYear);
    p.EndLine();
  }

  const std::string* blank[4];
  // The four entries must follow one another from kBlankDayStart1 in the order in which they are
  // printed under Start, Stop, Start, Stop.
  for (int t = 0; t < 4; ++t) blank[t] = &SettingsEntry(s, kBlankDayStart1 + t);
  if (AnyTimeAbove({blank[0], blank[1], blank[2], blank[3]})) {
    p.WriteText("Blank Day Type");
    p.TabTo(kTimesTab);
    p.WriteText(*blank[0] + " " + *blank[1] + " " + *blank[2] + " " + *blank[3]);
    p.EndLine();
  }

  p.EndLine();
  p.WriteText("Earned Vacation for " + year + "= " +
              (employee.earnedVacation > 0
                   ? Tenths(employee.earnedVacation, facts.optAltCurrency) + "   "
                   : std::string("None   ")));
  p.EndLine();
  p.WriteText("Deferred days from previous year(s)= " +
              (employee.deferredDays > 0 ? Tenths(employee.deferredDays, facts.optAltCurrency)
                                         : std::string("None")));
  p.EndLine();
  // A stop sends its own form feed and returns, so the last page is ejected once either way.
  if (stopped()) return;
  p.SendControl(kFormFeed);
}
