/*
 * Shows one day of the schedule as a chart, a row per employee with bars over the hours, and
 * handles the keys that page, sort and change the day. ComputeDay fills the View with lines, title
 * and totals; DrawDay and DrawRows paint from it, and BarOfPeriod turns a period in minutes into a
 * column and characters. Sorting reorders the lines in the View, and a change of day rebuilds them
 * in the employees' order, so a sort lasts until then. The month and day belong to the caller, who
 * finds the last day shown in them on return.
 */
#include "main/DayView.h"

#include <algorithm>

#include "data/NoteFiles.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

constexpr char kMarkerStart = static_cast<char>(213);
constexpr char kMarkerEnd = static_cast<char>(184);
constexpr char kBarChar = static_cast<char>(205);
// The hour header above the rows and again under the last one, the rows
// from row 5 (name, job code, bar over the hours, the day's hours), the
// totals on row 22 and the keys on rows 24 and 25.
constexpr int kHeaderRow = 4;
constexpr int kFirstRow = 5;
// The left part fills columns 2 to 25: 18 for the name, a blank, and "(   )" from column 21, which
// puts the job code at column 22.
constexpr int kNameCol = 2, kNameWidth = 18, kRowLeftWidth = 24;
constexpr int kJobCol = 22, kJobWidth = 3;
// An hour takes two columns, so 24 hours fill columns 26 to 73. The width of 54 runs on to column
// 79, under the day's hours that DrawRows prints from column 74.
constexpr int kFirstHourCol = 26, kHoursWidth = 54;
constexpr int kSecondHourCol = 28, kLastShadedCol = 72;  // every other hour shaded
constexpr int kHoursCol = 74;
constexpr int kJobHeaderCol = 21, kHoursHeaderCol = 75;
constexpr int kTitleRow = 2;
constexpr int kTotalsRow = 22, kClearedRow = 23;
constexpr int kLegendRow = 24, kKeysRow = 25;
constexpr int kMoreWidth = 15;
constexpr int kCarriedLegendCol = 28, kCarriedBarCol = 30, kCarriedTextCol = 34;
constexpr int kCarriedClearCol = 27, kCarriedClearWidth = 26;

// Times are quarter hours; anything else is drawn as the quarter it falls in.
int Quarter(int minutes) {
  // Minutes round up to the next quarter, 7 to 15 and 16 to 30, except that 46 to 59 drop to 45 so
  // the result stays within its hour.
  if (minutes == 0) return 0;
  if (minutes <= 15) return 15;
  if (minutes <= 30) return 30;
  return 45;
}

// The employee pointer refers into the caller's vector, which must stay unchanged while the view
// is open.
struct EmployeeLine {
  const YearEntry* employee = nullptr;
  WorkingTime time;
  int32_t wage = 0;
  SortKeys keys;
};

// first and lastFirst count lines from 1; lastFirst is the highest first line that paging may
// reach.
struct View {
  const std::vector<YearEntry>& employees;
  int lastRow = 0;  // last employee row
  int rows = 0;     // employee rows shown
  int lastFirst = 1;
  int first = 1;
  std::vector<EmployeeLine> lines;  // in the order shown
  // The day's title and the department's totals, as shown.
  std::string title;
  std::string hours;
  std::string wages;
};

void DrawFrame(Ui& ui, int lastRow) {
  ClearScreen(ui);
  SetCursor(ui, 0, 0, 0);
  const std::string header = " 1 2 3 4 5 6 7 8 9101112131415161718192021222324";
  PrintAt(ui, header, 0, kHeaderRow, kFirstHourCol, ui.attrDateBar);
  PrintAt(ui, header, 0, lastRow + 1, kFirstHourCol, ui.attrDateBar);
  PrintAt(ui, "(J/T)", 0, kHeaderRow, kJobHeaderCol, ui.attrNormal);
  PrintAt(ui, "HH:MM", 0, kHeaderRow, kHoursHeaderCol, ui.attrNormal);
  for (int r = kFirstRow; r <= lastRow; ++r)
    PrintAt(ui, Spaces(kHoursWidth), 0, r, kFirstHourCol, ui.attrDayType);
  // The shading comes after the header and the blank rows are printed, since those prints set the
  // colours of the same cells.
  for (int r = kHeaderRow; r <= lastRow + 1; ++r) {
    for (int c = kSecondHourCol; c <= kLastShadedCol; c += 4)
      SetAttr(ui, 0, r, c, ui.attrWeekend, 2);
  }
  // The markers land in columns 2 and 8, and "and" goes over the blanks between them.
  PrintAt(ui, std::string(1, kMarkerStart) + "     " + kMarkerEnd, 0, kLegendRow, 2,
          ui.attrDayType);
  PrintAt(ui, "and", 0, kLegendRow, 4, ui.attrNormal);
  PrintAt(ui, "=15 Minute markers", 0, kLegendRow, 9, ui.attrNormal);
  PrintAt(ui, "Cntrl+right arrow=Next day", 0, kLegendRow, 54, ui.attrHeading);
  PrintAt(ui, "Esc=Editor  F6=Sort Start time   F7=Sort Stop time   Cntrl+left arrow=Prev day", 0,
          kKeysRow, 2, ui.attrHeading);
}

// Title, per-employee results in file order, and the department totals.
void ComputeDay(View& v, const OpenDepartment& dept, const Calendar& calendar,
                const Options& options, int month, int day) {
  const TimeTable table = BuildTimeTable(dept.settings);
  const SpecialEventFlags special = SpecialEvents(dept.holidays, calendar.months, month, day);
  const int year = std::atoi(dept.currentYearText.c_str());
  const int weekday = WeekdayOf(day, month, year);

  const std::string& monthName = calendar.monthNames[static_cast<size_t>(month)];
  const std::string dayText = std::to_string(day);
  const std::string dateText =
      options.optAltDate == 1
          ? " " + std::string(WeekdayName(weekday)) + ", " + dayText + " " + monthName + ","
          : " " + std::string(WeekdayName(weekday)) + ", " + monthName + " " + dayText + ",";
  v.title = dept.deptName + " --" + dateText + " " + dept.currentYearText;

  v.lines.clear();
  int32_t totalMinutes = 0;
  int64_t totalWages = 0;
  for (const YearEntry& e : v.employees) {
    EmployeeLine line;
    line.employee = &e;
    // The previous day's code is needed too: a period that began the day before can reach into
    // this one and comes back among the carried periods.
    const EffectiveCodes codes =
        EffectiveCodesOf(dept.settings, calendar.months, e.record.dayCodes, month, day);
    line.keys = DaySortKeys(dept.settings, weekday, special.today, table, codes.day);
    line.time = WorkingMinutes(dept.settings, weekday, special, table, codes.day, codes.previous);
    line.wage = DayWage(line.time.minutes, e.record.payRate);
    // The totals cover all employees passed in, including those outside the rows shown.
    totalMinutes += line.time.minutes;
    totalWages += line.wage;
    v.lines.push_back(std::move(line));
  }
  v.hours = " " + dept.deptName + " Hours " + FormatHours(totalMinutes) + " ";
  v.wages = " " + dept.deptName + " Wages " +
            FormatAmount(std::to_string(totalWages), options.optAltCurrency, 2) + " ";
}

void DrawDay(Ui& ui, const View& v) {
  PrintAt(ui, Spaces(80), 0, kTitleRow, 1, ui.attrNormal);
  // Centred on column 40: a title of 30 characters starts at column 25, and one of 80 or more at
  // column 1.
  PrintAt(ui, v.title, 0, kTitleRow, std::max(1, 40 - static_cast<int>(v.title.size()) / 2),
          ui.attrHeading);
  PrintAt(ui, Spaces(80), 0, kClearedRow, 1, ui.attrNormal);
  // Row 22 is cleared too: the totals of the day shown before may be longer.
  PrintAt(ui, Spaces(80), 0, kTotalsRow, 1, ui.attrNormal);
  PrintAt(ui, v.hours, 0, kTotalsRow, 1, ui.attrCompleted);
  // Right aligned to end in column 80: a text of 20 characters starts at column 61.
  PrintAt(ui, v.wages, 0, kTotalsRow, std::max(1, 81 - static_cast<int>(v.wages.size())),
          ui.attrCompleted);
}

void DrawBar(Ui& ui, int row, const Period& period, bool carried) {
  const PeriodBar bar = BarOfPeriod(period);
  if (bar.text.empty()) return;
  const int end = bar.column + static_cast<int>(bar.text.size()) - 1;
  if (!carried) {
    for (int c = kFirstHourCol; c <= end; c += 4) SetAttr(ui, 0, row, c, ui.attrDayType, 2);
    PrintChars(ui, bar.text, 0, row, bar.column);
    return;
  }
  // This print gives the whole bar the normal colour, the shaded hours included, so the loop after
  // it shades every other hour again up to the bar's end.
  PrintAt(ui, bar.text, 0, row, bar.column, ui.attrNormal);
  for (int c = kSecondHourCol; c <= end; c += 4) SetAttr(ui, 0, row, c, ui.attrWeekend, 2);
  const std::string two(2, kBarChar);
  // The legend for carried bars appears only once such a bar is drawn. Six bar characters from
  // column 28 show both colours, the middle two being printed over the blanks.
  PrintAt(ui, two + "  " + two, 0, kLegendRow, kCarriedLegendCol, ui.attrWeekend);
  PrintAt(ui, two, 0, kLegendRow, kCarriedBarCol, ui.attrNormal);
  PrintAt(ui, kMarkerEnd + std::string("=From previous day"), 0, kLegendRow, kCarriedTextCol,
          ui.attrNormal);
}

void DrawRows(Ui& ui, const View& v) {
  const int count = static_cast<int>(v.lines.size());
  for (int k = 0; k < v.rows; ++k) {
    const int row = kFirstRow + k;
    // first counts from 1 and lines from 0: with first at 14, the top row shows lines[13].
    const int index = v.first - 1 + k;
    // The whole row is blanked and shaded first, because the bars drawn here before may have been
    // longer or elsewhere.
    PrintAt(ui, Spaces(kHoursWidth), 0, row, kFirstHourCol, ui.attrDayType);
    for (int c = kSecondHourCol; c <= kLastShadedCol; c += 4)
      SetAttr(ui, 0, row, c, ui.attrWeekend, 2);
    if (index >= count) {
      PrintAt(ui, Spaces(kRowLeftWidth), 0, row, kNameCol, ui.attrNormal);
      continue;
    }
    const EmployeeLine& line = v.lines[static_cast<size_t>(index)];
    std::string name = Trim(line.employee->displayName);
    if (Len(name) > kNameWidth) name.resize(kNameWidth);
    // Dashes fill the name to 18 places, so a name of 5 characters gets 13 and the bracket stays
    // in column 21.
    PrintAt(ui,
            name + " " + std::string(static_cast<size_t>(kNameWidth - Len(name)), '-') + "(   )", 0,
            row, kNameCol, ui.attrNormal);
    std::string job = line.employee->record.jobCode;
    job.resize(kJobWidth, ' ');
    PrintAt(ui, job, 0, row, kJobCol, ui.attrNormal);
    for (const Period& p : line.time.ownPeriods) DrawBar(ui, row, p, false);
    // Carried bars come second, so where both kinds meet in a cell the carried one shows.
    for (const Period& p : line.time.carriedPeriods) DrawBar(ui, row, p, true);
    const std::string hours = FormatHours(line.time.minutes);
    // This compares text, not numbers, so it depends on FormatHours giving the hours in two
    // characters.
    PrintAt(ui, " " + hours + " ", 0, row, kHoursCol,
            hours > "24:00" ? ui.attrError : ui.attrNormal);
  }
  if (v.first > 1) {
    PrintAt(ui, " PgUp for more ", 0, kHeaderRow, 1, ui.attrHeading);
  } else {
    PrintAt(ui, Spaces(kMoreWidth), 0, kHeaderRow, 1, ui.attrNormal);
  }
  if (v.first + v.rows - 1 < count) {
    PrintAt(ui, " PgDn for more ", 0, v.lastRow + 1, 1, ui.attrHeading);
  } else {
    PrintAt(ui, Spaces(kMoreWidth), 0, v.lastRow + 1, 1, ui.attrNormal);
  }
}

// Exchange sort: each later line with a key before the line at i changes
// places with it.
template <class Before>
void ExchangeSort(std::vector<EmployeeLine>& lines, Before before) {
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      // Lines with equal keys may still change order, as a swap can carry one past another: keys
      // 2a, 2b, 1 become 1, 2b, 2a.
      if (before(lines[j], lines[i])) std::swap(lines[i], lines[j]);
    }
  }
}

}  // namespace

// Each hour has two columns, and a marker stands for a quarter past or a quarter to. 8:15 to 16:45
// starts at column 26 + 16 = 42 with the start marker, then 2 * 8 - 1 + 1 = 16 bar characters,
// then the end marker in column 59.
PeriodBar BarOfPeriod(const Period& period) {
  PeriodBar bar;
  const int t1 = period.from, t2 = period.to;
  // The empty text tells DrawBar that there is nothing to draw.
  if (t2 <= t1 || t1 < 0) return bar;
  bar.column = kFirstHourCol + 2 * (t1 / 60);
  // Counts the half-hour columns of the first hour already used up, by a marker or by starting in
  // the second half. A start at 8:45 does both, hence 2.
  int lead = 0;
  switch (Quarter(t1 % 60)) {
    case 15:
      bar.text += kMarkerStart;
      lead = 1;
      break;
    case 30:
      bar.column += 1;
      lead = 1;
      break;
    case 45:
      bar.column += 1;
      bar.text += kMarkerStart;
      lead = 2;
      break;
    default:
      break;
  }
  const int endQuarter = Quarter(t2 % 60);
  const int n = 2 * (t2 / 60 - t1 / 60) - lead + (endQuarter == 45 ? 1 : 0);
  // Within a single hour n can be zero or less, and the bar is then made of its ends alone: 8:15
  // to 8:30 gives the start marker and one bar character.
  if (n > 0) bar.text += std::string(static_cast<size_t>(n), kBarChar);
  if (endQuarter == 15 || endQuarter == 45) bar.text += kMarkerEnd;
  if (endQuarter == 30) bar.text += kBarChar;
  return bar;
}

void DayView(Program& prog, const std::vector<YearEntry>& employees, int& month, int& day,
             int firstVisible, int visibleRows, int lastGridRow) {
  // The values follow the field order of View, so a field added or moved there must be matched
  // here.
  View v{employees, 0, 0, 1, 1, {}, {}, {}, {}};
  v.lastRow = std::min(lastGridRow, kDayViewLastRow);
  v.rows = std::max(0, std::min(visibleRows, v.lastRow - kHeaderRow));
  // Rows may have been cut by visibleRows, so the last row is worked out again: 10 rows end on row
  // 14, and the lower header follows on row 15.
  v.lastRow = kHeaderRow + v.rows;
  const int count = static_cast<int>(employees.size());
  // 30 employees in 16 rows give 15, so the last page is full; fewer employees than rows give 1.
  v.lastFirst = std::max(1, count - v.rows + 1);
  v.first = std::clamp(firstVisible, 1, v.lastFirst);

  // The day as it is to be shown, then drawn.
  auto showDay = [&] {
    ComputeDay(v, prog.dept, prog.calendar, prog.options, month, day);
    DrawDay(prog.ui, v);
  };
  DrawFrame(prog.ui, v.lastRow);
  showDay();
  DrawRows(prog.ui, v);
  // Keys pressed before the chart was on the screen are dropped, so they do not act on it.
  DiscardKeys(prog.ui);
  for (;;) {
    const Key key = WaitKey(prog.ui);
    // Clears columns 27 to 52, the legend of the carried bars. DrawBar prints it again when a row
    // drawn next has such a bar.
    PrintAt(prog.ui, Spaces(kCarriedClearWidth), 0, kLegendRow, kCarriedClearCol,
            prog.ui.attrNormal);
    if (IsChar(key, kCharEsc) || IsExt(key, kScanF5)) return;
    if (IsExt(key, kScanPgUp)) {
      v.first = std::max(1, v.first - v.rows);
    } else if (IsExt(key, kScanPgDn)) {
      v.first = std::min(v.lastFirst, v.first + v.rows);
    } else if (IsExt(key, kScanF6)) {
      // Sorts all lines, not just the page shown, and keeps first, so the same positions are shown
      // with other employees in them.
      ExchangeSort(v.lines, [](const EmployeeLine& a, const EmployeeLine& b) {
        return a.keys.start < b.keys.start;
      });
    } else if (IsExt(key, kScanF7)) {
      ExchangeSort(v.lines, [](const EmployeeLine& a, const EmployeeLine& b) {
        // Latest stop first, the reverse of the direction used for start times.
        return a.keys.stop > b.keys.stop;
      });
    } else if (IsExt(key, kScanCtrlLeft)) {
      // The view stays within the open year: 1 January here and 31 December below are the ends,
      // and the key only beeps.
      if (month == 1 && day == 1) {
        ErrorBeep(prog.ui);
        continue;
      }
      if (day > 1) {
        --day;
      } else {
        --month;
        // The month must be stepped back first, since its length gives the new day: 1 May becomes
        // 30 April.
        day = prog.calendar.months.daysInMonth[static_cast<size_t>(month)];
      }
      showDay();
    } else if (IsExt(key, kScanCtrlRight)) {
      if (month == 12 && day == 31) {
        ErrorBeep(prog.ui);
        continue;
      }
      if (day < prog.calendar.months.daysInMonth[static_cast<size_t>(month)]) {
        ++day;
      } else {
        ++month;
        day = 1;
      }
      showDay();
    } else {
      ErrorBeep(prog.ui);
    }
    // showDay paints just the title and totals, so the rows of a new day, page or sort order reach
    // the screen here.
    DrawRows(prog.ui, v);
  }
}
