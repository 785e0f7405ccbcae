/*
 * Prints the marked months as tables with one line per employee. The records are first reduced to
 * names and day codes; one MonthlyPrint object then carries the line count and the new page flag
 * through the run. Run breaks pages between months and PrintMonth breaks them inside a long month,
 * both going by the shared line count. A stop at the suspend question ends the run without the
 * closing legend.
 */
#include "report/MonthlyReport.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/EmployeeFile.h"
#include "report/DayMask.h"
#include "util/Text.h"

namespace {

// The printed page.
constexpr int kNameLength = 16;
constexpr int kDaysTab = 18;    // the employee line's first day
// Header cells are a blank and a digit, employee cells a code and a blank. Starting the header one
// column earlier puts both the digit and the code of day 1 in column 18.
constexpr int kHeaderTab = 17;  // the header rows' blank before day 1
constexpr int kLinesPerPage = 60;
constexpr int kMostForSharedPages = 50;  // more employees: a page per month
constexpr int kLegendColumns[] = {4, 23, 42, 61};

// Read downwards at index d - 1, the two strings give the day number: index 30 holds 3 over 1 for
// day 31.
const char* const kTens = "         1111111111222222222233";
const char* const kUnits = "1234567890123456789012345678901";
const char* const kWorkDays = "MTWTF";

struct Listed {
  std::string name;
  YearCodes dayCodes;
};

// The steps follow the line count, 3 for the page heading and 5 for each month header: 14
// employees on three months make 3 + 3 * (5 + 14) = 60 lines, and 4 employees on six months make
// 57.
int MonthsPerPage(int listed) {
  if (listed <= 4) return 6;
  if (listed <= 6) return 5;
  if (listed <= 9) return 4;
  if (listed <= 14) return 3;
  if (listed <= 24) return 2;
  return 1;
}

// The listed employees of the year file's records: blank ones skipped.
std::vector<Listed> ListEmployees(const std::vector<EmployeeRecord>& records) {
  std::vector<Listed> listed;
  for (const EmployeeRecord& r : records) {
    if (IsBlankEmployee(r)) continue;
    std::string name = TrimRight(r.lastName) + " " + TrimRight(r.firstName);
    // The cut to 16 characters keeps column 17 blank between the name and day 1.
    if (name.size() > kNameLength) name.resize(kNameLength);
    listed.push_back({name, r.dayCodes});
  }
  return listed;
}

// Prints the marked months; the report's own state of one run.
class MonthlyPrint {
 public:
  MonthlyPrint(const ReportFacts& facts, ReportPrinter& printer, const std::vector<Listed>& listed,
               const PrintingControl& control)
      : facts_(facts), p_(printer), listed_(listed), control_(control) {}

  void Run(const MonthMarks& marks) {
    const int perPage = MonthsPerPage(static_cast<int>(listed_.size()));
    // From 25 to 50 employees a page also holds one month, but its break takes the branch below
    // that can print the legend. Above 50 the page ends straight after the month.
    const bool pagePerMonth = static_cast<int>(listed_.size()) > kMostForSharedPages;
    lines_ = 0;
    newPage_ = true;
    int monthsOnPage = 0;
    for (int m = 1; m <= 12; ++m) {
      if (!marks[static_cast<size_t>(m)]) continue;
      if (!pagePerMonth && monthsOnPage == perPage) {
        // A page that has reached 60 lines goes without the legend: 24 employees on two months
        // make 3 + 2 * 29 = 61.
        if (lines_ < kLinesPerPage) PrintDayTypeLegend(p_, facts_.settings);
        p_.SendControl("\f");
        lines_ = 0;
        newPage_ = true;
        monthsOnPage = 0;
      }
      if (newPage_) PrintHeading();
      control_.showStatus();
      if (!PrintMonth(m)) return;
      ++monthsOnPage;
      if (pagePerMonth) {
        p_.SendControl("\f");
        lines_ = 0;
        newPage_ = true;
      }
    }
    // With a page per month the last form feed has been sent and lines_ is 0, so the legend gets a
    // page of its own. With no month marked, the legend is all that is printed.
    if (lines_ < kLinesPerPage) {
      PrintDayTypeLegend(p_, facts_.settings);
      p_.SendControl("\f");
    } else {
      // The last page is full, so it is ended first and the legend follows on a fresh one.
      p_.SendControl("\f");
      PrintDayTypeLegend(p_, facts_.settings);
      p_.SendControl("\f");
    }
  }

 private:
  void Centred(const std::string& text) {
    p_.TabTo(CentreA(text));
    p_.WriteText(text);
    p_.EndLine();
  }

  void PrintHeading() {
    p_.EndLine();
    Centred(ReportClassification(facts_.settings) + " ---------- Schedule report as of " +
            facts_.reportToday + ".");
    lines_ += 3;
  }

  int Days(int m) const { return facts_.months.daysInMonth[static_cast<size_t>(m)]; }

  std::vector<int> SpecialDays(int m) const {
    std::vector<int> days;
    const HolidayList& h = facts_.holidays;
    for (int i = 1; i <= h.holidayCount; ++i)
      if (h.holidayMonth[static_cast<size_t>(i)] == m)
        days.push_back(h.holidayDay[static_cast<size_t>(i)]);
    return days;
  }

  // Puts `mark` on every seventh day from `first` within the month.
  static void MarkWeekly(std::string& row, int first, int days, char mark) {
    for (int d = first; d >= 1 && d <= days; d += 7) row[static_cast<size_t>(d - 1)] = mark;
  }

  void MarkSpecialDays(std::string& row, int m, int days) const {
    const char mark = MarkChar(SpecialEventMark(facts_.settings));
    for (int d : SpecialDays(m))
      if (d >= 1 && d <= days && d <= static_cast<int>(row.size()))
        row[static_cast<size_t>(d - 1)] = mark;
  }

  // The weekday row: the weekend mark on Saturdays and Sundays, the letters
  // of the working days between them.
  std::string WeekdayRow(int m) const {
    const int days = Days(m);
    const char weekend = MarkChar(WeekendMark(facts_.settings));
    // The row is always 31 long, with underscores where nothing else is set. PrintMonthHeader
    // takes only the days of the month from it, so what stands beyond them is not printed.
    std::string row(31, '_');
    for (int d = facts_.months.firstSundayDay[static_cast<size_t>(m)]; d >= 1 && d <= days;
         d += 7) {
      row[static_cast<size_t>(d - 1)] = weekend;
      // Index d is the day after Sunday d: a Sunday on 3 puts MTWTF on days 4 to 8. The bound of
      // 31 keeps the last week inside the row.
      if (d < days)
        for (int i = 0; i < 5 && d + i < 31; ++i) row[static_cast<size_t>(d + i)] = kWorkDays[i];
    }
    MarkWeekly(row, facts_.months.firstSaturdayDay[static_cast<size_t>(m)], days, weekend);
    const size_t p = row.find(weekend);  // 0-based: days 1..p come before it
    // Fills the working days before the first weekend from the end of the week's letters. In a
    // month that starts on a Tuesday the first Saturday is day 5, so p is 4 and days 1 to 4 get
    // "TWTF".
    if (p != std::string::npos && p > 0 && p <= 5)
      row.replace(0, p, std::string(kWorkDays).substr(5 - p));
    // The special marks must come last: set earlier, they could cover the weekend mark that the
    // search above looks for, or be covered by a letter themselves.
    MarkSpecialDays(row, m, 31);
    return row;
  }

  void PrintMonthHeader(int m) {
    const int days = Days(m);
    p_.EndLine();
    Centred(facts_.deptName + " --- Schedule for the month of " +
            facts_.monthNames[static_cast<size_t>(m)] + ", " + facts_.currentYearText +
            ".");
    const std::string weekdays = WeekdayRow(m);
    std::string tens, units, rule(kNameLength, '_');
    for (int d = 1; d <= days; ++d) {
      tens += std::string(" ") + kTens[d - 1];
      units += std::string(" ") + kUnits[d - 1];
      rule += std::string("_") + weekdays[static_cast<size_t>(d - 1)];
    }
    p_.TabTo(kHeaderTab);
    p_.WriteText(tens);
    p_.EndLine();
    p_.TabTo(kHeaderTab);
    p_.WriteText(units);
    p_.EndLine();
    p_.WriteText(rule);
    p_.EndLine();
    // Cleared here so that the next month on this page starts without the report heading. A page
    // break inside a month does not set it, so only the month header is repeated there.
    newPage_ = false;
    lines_ += 5;
  }

  // False when the user stopped the report at the suspend question.
  bool PrintMonth(int m) {
    PrintMonthHeader(m);
    const int days = Days(m);
    const std::string mask = DayMask(facts_.settings, facts_.holidays, facts_.months, m);
    for (const Listed& e : listed_) {
      // The month header is repeated only above an employee line, never at
      // the foot of a month that has just ended.
      if (lines_ > kLinesPerPage) {
        p_.SendControl("\f");
        lines_ = 0;
        PrintMonthHeader(m);
      }
      p_.WriteText(e.name);
      p_.TabTo(kDaysTab);
      // The question comes once per employee, after the name, so a stop leaves a name without its
      // days before the page is ejected.
      if (control_.pollSuspend()) {
        p_.SendControl("\f");
        return false;
      }
      std::string line;
      for (int d = 1; d <= days; ++d) {
        const char code = e.dayCodes.Day(m, d).Code();
        char shown = code;
        // The cast keeps codes above 127 from counting as negative where char is signed. A blank
        // or control code gives way to the day's mark, or to a dot on a plain day.
        if (static_cast<unsigned char>(code) <= ' ') {
          shown = mask[static_cast<size_t>(d - 1)];
          if (shown == ' ') shown = '.';
        }
        line += shown;
        line += ' ';
      }
      p_.WriteText(line);
      p_.EndLine();
      ++lines_;
    }
    return true;
  }

  const ReportFacts& facts_;
  ReportPrinter& p_;
  const std::vector<Listed>& listed_;
  const PrintingControl& control_;
  int lines_ = 0;
  bool newPage_ = true;
};

}  // namespace

void PrintDayTypeLegend(ReportPrinter& printer, const ManagerSettings& settings) {
  printer.EndLine();
  int slotInLine = 0;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const auto row = DayTypeRow(settings, r);
    if (!row.code.empty()) {
      printer.TabTo(kLegendColumns[slotInLine]);
      printer.WriteText(row.code + "=" + row.name);
    }
    // The slot advances for an empty code too, so row 5 stands at column 4 of the second line
    // whatever rows 1 to 4 hold.
    if (++slotInLine == 4) {
      printer.EndLine();
      slotInLine = 0;
    }
  }
  printer.EndLine();
}

void PrintMonthlySchedule(ReportPrinter& printer, const ReportFacts& facts,
                          const std::vector<EmployeeRecord>& records, const MonthMarks& marks,
                          const PrintingControl& control) {
  const std::vector<Listed> listed = ListEmployees(records);
  MonthlyPrint(facts, printer, listed, control).Run(marks);
}
