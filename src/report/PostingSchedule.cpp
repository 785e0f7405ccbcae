/*
 * Prints seven days of employees' working times as a ruled grid through a ReportPrinter. The
 * dates, weekdays and special events of the seven days are worked out once; then each employee
 * gets a rule and up to four rows of clock times, while hours and wages add up for the closing
 * totals. Page breaks are decided between employees, so a block of rows stays together. An
 * employee's wages go on the rule below the block, so they are held until the next rule is drawn
 * and dropped by a new heading.
 */
#include "report/PostingSchedule.h"

#include <algorithm>
#include <array>
#include <climits>

#include "data/NoteFiles.h"
#include "report/PrinterTypes.h"
#include "schedule/TimeTable.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// The printed week: 24 columns of name, then seven days of 14 columns,
// day c from column 26 + 14 (c - 1), its rule in column 39 + 14 (c - 1).
constexpr int kDays = 7;
constexpr int kNameLength = 24;
constexpr int kGridTab = 25;
constexpr int kDayWidth = 14;
constexpr int kGridEndTab = 123;
constexpr int kLabelWidth = 13;
constexpr int kTotalsRightTab = 134;  // week hours and wages end before it
constexpr int kSummaryRightTab = 26;  // the department totals end before it
constexpr int kAsOfTab = 32;
constexpr int kCompressedWidth = 136, kNormalWidth = 80;
constexpr int kHeadingLines = 7;
constexpr int kLinesPerPage = 56;
constexpr int kLastStartDay = 25;  // of December
constexpr int kNoon = 720;

const char* const kFormFeed = "\f";
const char* const kSixSpaces = "      ";

// Holds wages at the 32-bit limits, where a plain cast could turn a large sum into a negative one.
int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The times of one day: carried-over first and second period, own first
// and second period, as pairs of six-character texts, and the label of a
// Day Type without times.
struct DayTexts {
  std::array<std::array<std::string, 2>, 4> pairs;
  std::string label;
};

// One pair of periods (start 1, stop 1, start 2, stop 2) as one span when
// break times are not wanted.
void JoinPeriods(std::array<int, 4>& t) {
  // A second stop of 0 means there is no second period, and the first stays as it is. Otherwise
  // 480, 720, 780, 1020 becomes 480, 1020, 0, 0: the row shows 8:00a to 5:00p, and PrintEmployee
  // blanks the emptied pair.
  if (t[3] > 0) {
    t[1] = t[3];
    t[2] = 0;
    t[3] = 0;
  }
}

class PostingPrint {
 public:
  PostingPrint(ReportPrinter& printer, const ReportFacts& facts, const PostingOptions& options,
               int32_t startDayNumber)
      : p_(printer),
        f_(facts),
        o_(options),
        type_(PrinterTypeFor(facts.optPrinterType)),
        table_(BuildTimeTable(facts.settings)) {
    for (int c = 0; c < kDays; ++c) {
      const std::string date = DayNumberToDate(startDayNumber + c);
      Day& d = days_[static_cast<size_t>(c)];
      d.month = std::stoi(date.substr(0, 2));
      d.day = std::stoi(date.substr(3, 2));
      d.weekday = WeekdayOf(d.day, d.month, std::stoi(date.substr(6, 4)));
      d.date = SwapDayMonth(facts.optAltDate, date);
      d.special = SpecialEvents(facts.holidays, facts.months, d.month, d.day);
    }
  }

  void Run(const std::vector<EmployeeRecord>& records, const PrintingControl& control) {
    PrintHeading();
    control.showStatus();
    for (const EmployeeRecord& r : records) {
      if (IsBlankEmployee(r)) continue;
      // Suspending ends the loop but not the report: the closing rule, the totals of the employees
      // printed so far and the form feed still follow.
      if (control.pollSuspend()) break;
      NewPageIfFull();
      RuleLine();
      PrintEmployee(r);
    }
    // The totals may open the next page; the closing rule alone does not.
    if (o_.workHours || o_.wages) NewPageIfFull();
    End();
  }

 private:
  struct Day {
    int month = 0, day = 0, weekday = 0;
    std::string date;  // in the user's order
    SpecialEventFlags special;
  };

  bool Compressed() const { return type_.changesLineWidth; }

  // A full page is closed only when something goes on the next one, so no
  // page holds the heading alone.
  void NewPageIfFull() {
    // The count is looked at before a block, not inside it, so a page can run past 56. At 56 one
    // more employee still goes on: a rule and up to four rows make 61, the closing rule 62.
    if (lines_ <= kLinesPerPage) return;
    lines_ = 0;
    // This rule carries the last employee's wages, so it has to come before PrintHeading, which
    // clears them.
    RuleLine();
    p_.SendControl(kFormFeed);
    PrintHeading();
  }

  void PrintHeading() {
    if (Compressed()) {
      p_.SendControl(type_.normalPitch);
      p_.SetLineWidth(kNormalWidth);
    }
    const std::string title = f_.deptName + " Seven day " + ClientType(f_.settings) + " Schedule";
    p_.TabTo(CentreB(title));
    p_.WriteText(title);
    p_.EndLine();
    p_.TabTo(kAsOfTab);
    p_.WriteText("As of " + f_.reportToday);
    p_.EndLine();
    const std::string& classification = ReportClassification(f_.settings);
    p_.TabTo(CentreB(classification));
    p_.WriteText(classification);
    p_.EndLine();
    lines_ = kHeadingLines;
    if (Compressed()) {
      p_.SetLineWidth(kCompressedWidth);
      p_.SendControl(type_.compressedPitch);
    }
    p_.EndLine();
    for (int c = 0; c < kDays; ++c) {
      p_.TabTo(kGridTab + kDayWidth * c);
      p_.WriteText(type_.ruleVertical + " " + days_[static_cast<size_t>(c)].date);
    }
    p_.TabTo(kGridEndTab);
    p_.WriteText(type_.ruleVertical);
    for (int c = 0; c < kDays; ++c) {
      p_.TabTo(kGridTab + kDayWidth * c);
      p_.WriteText(type_.ruleVertical + " " + WeekdayName(days_[static_cast<size_t>(c)].weekday));
    }
    p_.TabTo(kGridEndTab);
    p_.WriteText(type_.ruleVertical);
    heldWages_.clear();
  }

  void RuleLine() {
    // 24 + 1 + 7 x 14 gives 123 characters, ending under the last vertical. For printer type 4 the
    // pieces are empty, and so is the rule.
    std::string rule;
    for (int i = 0; i < kNameLength; ++i) rule += type_.ruleHorizontal;
    rule += type_.ruleCross;
    for (int c = 0; c < kDays; ++c) {
      for (int i = 0; i < kLabelWidth; ++i) rule += type_.ruleHorizontal;
      rule += type_.ruleCross;
    }
    p_.WriteText(rule);
    // These are the wages of the employee just above; the first rule under a heading finds them
    // empty. They replace the ten-character tail that hours alone would get.
    if (o_.wages) {
      p_.TabTo(kTotalsRightTab - Len(heldWages_));
      p_.WriteText(heldWages_);
    } else if (o_.workHours) {
      std::string tail;
      for (int i = 0; i < 10; ++i) tail += type_.ruleHorizontal;
      p_.WriteText(tail);
    }
    p_.EndLine();
    ++lines_;
  }

  // Adds the day's time to minutes, one counter for the whole week. WorkingMinutes counts before
  // any periods are joined, so leaving out break times changes the printed span but not hours or
  // wages.
  DayTexts TextsOf(const EmployeeRecord& r, const Day& d, int& minutes) const {
    DayTexts t;
    const EffectiveCodes codes =
        EffectiveCodesOf(f_.settings, f_.months, r.dayCodes, d.month, d.day);
    if (codes.day != ' ' && FindTimeEntry(table_, codes.day) == nullptr) {
      const std::string name = DayTypeNameOf(codes.day);
      // Roughly centres the name in 13 columns: a name of 8 letters gets 6 - 4 = 2 spaces before
      // it and 3 after.
      t.label = PadRight(Spaces(std::max(0, 6 - Len(name) / 2)) + name, kLabelWidth);
    }
    const WorkingTime w =
        WorkingMinutes(f_.settings, d.weekday, d.special, table_, codes.day, codes.previous);
    minutes += w.minutes;
    std::array<int, 4> carried = w.carried, own = w.own;
    if (!o_.breakTimes) {
      JoinPeriods(carried);
      JoinPeriods(own);
    }
    const std::array<int, 8> values = {carried[0], carried[1], carried[2], carried[3],
                                       own[0],     own[1],     own[2],     own[3]};
    for (size_t i = 0; i < 4; ++i)
      t.pairs[i] = {ClockText(values[2 * i]), ClockText(values[2 * i + 1])};
    return t;
  }

  std::string DayTypeNameOf(char code) const {
    for (int i = 1; i <= kDayTypeRows; ++i) {
      const auto row = DayTypeRow(f_.settings, i);
      if (row.code.size() == 1 && row.code[0] == code) return row.name;
    }
    return "";
  }

  void PrintEmployee(const EmployeeRecord& r) {
    std::string name = TrimRight(r.lastName) + " " + TrimRight(r.firstName);
    if (Len(name) > kNameLength) name.resize(kNameLength);
    int minutes = 0;
    std::array<DayTexts, kDays> week;
    for (int c = 0; c < kDays; ++c)
      week[static_cast<size_t>(c)] = TextsOf(r, days_[static_cast<size_t>(c)], minutes);

    p_.WriteText(name);
    bool anyPair = false;
    // Pairs 0 and 1 are carried over from the day before, 2 and 3 are the day's own. A pair gets a
    // row only when some day of the week fills it.
    for (size_t pair = 0; pair < 4; ++pair) {
      const bool ownPair = pair >= 2;
      bool print = false;
      for (DayTexts& d : week) {
        auto& texts = d.pairs[pair];
        if (texts[0] == " Midn." && texts[1] == " Midn.") texts = {kSixSpaces, kSixSpaces};
        if (texts[0] != kSixSpaces && texts[1] != kSixSpaces) print = true;
        if (ownPair && !d.label.empty()) print = true;
      }
      if (!print) continue;
      anyPair = true;
      p_.TabTo(kGridTab);
      p_.WriteText(type_.ruleVertical);
      ++lines_;
      for (DayTexts& d : week) {
        // A label forces the row of pair 2, is printed there in place of the times, and is cleared
        // so that pair 3 does not repeat it. A cell of times is also 13 characters, 6 + 1 + 6.
        if (ownPair && !d.label.empty()) {
          p_.WriteText(d.label + type_.ruleVertical);
          d.label.clear();
        } else {
          p_.WriteText(d.pairs[pair][0] + "-" + d.pairs[pair][1] + type_.ruleVertical);
        }
      }
    }
    if (!anyPair) {
      p_.TabTo(kGridTab);
      p_.WriteText(type_.ruleVertical);
      ++lines_;
      for (int c = 1; c <= kDays; ++c) {
        p_.TabTo(kGridTab + kDayWidth * c);
        p_.WriteText(type_.ruleVertical);
      }
    }

    if (o_.workHours) {
      const std::string hours = FormatHours(minutes);
      p_.TabTo(kTotalsRightTab - Len(hours));
      p_.WriteText(hours);
    }
    p_.EndLine();

    const int32_t wages = WeekWages(minutes, r.payRate);
    heldWages_ = FormatAmount(std::to_string(wages), f_.optAltCurrency, 2);
    totalWages_ = Clamp32(int64_t{totalWages_} + wages);
    totalMinutes_ += minutes;
  }

  void End() {
    RuleLine();
    if (Compressed()) {
      p_.SendControl(type_.normalPitch);
      p_.SetLineWidth(kNormalWidth);
    }
    if (o_.workHours) {
      const std::string hours = FormatHours(totalMinutes_);
      p_.WriteText(" Total Time:");
      p_.TabTo(kSummaryRightTab - Len(hours));
      p_.WriteText(hours);
      p_.EndLine();
    }
    if (o_.wages) {
      std::string text = FormatAmount(std::to_string(totalWages_), f_.optAltCurrency, 2);
      // A text such as 1234.56 has 7 characters, so the separator goes in at position 1 and gives
      // 1,234.56; with optAltCurrency 1 the separator is a point.
      if (Len(text) > 6) text.insert(text.size() - 6, f_.optAltCurrency == 1 ? "." : ",");
      p_.WriteText("Total Wages:");
      p_.TabTo(kSummaryRightTab - Len(text));
      p_.WriteText(text);
      p_.EndLine();
    }
    p_.SendControl(kFormFeed);
  }

  ReportPrinter& p_;
  const ReportFacts& f_;
  const PostingOptions& o_;
  const PrinterType& type_;
  const TimeTable table_;
  std::array<Day, kDays> days_;
  int lines_ = 0;
  std::string heldWages_;
  int32_t totalMinutes_ = 0;
  int32_t totalWages_ = 0;
};

}  // namespace

bool PostingStartAllowed(int month, int day) {
  // December 25 plus six days is December 31, the last day that fits.
  return month < 12 || day <= kLastStartDay;
}

std::string ClockText(int v) {
  if (v == 0 || v == kMinutesPerDay) return " Midn.";
  if (v == kNoon) return " Noon ";
  const int hours = v < kNoon ? v / 60 : (v - kNoon) / 60;
  std::string minutes = ":" + std::to_string(v % 60);
  if (Len(minutes) == 2) minutes += "0";
  std::string text = std::to_string(hours) + minutes + (v < kNoon ? "a" : "p");
  if (Len(text) < 6) text = Spaces(6 - Len(text)) + text;
  // The hour after noon or midnight comes out as 0 above and is turned into 12 here: 750 arrives
  // as " 0:30p" and leaves as "12:30p", while 495 stays " 8:15a".
  if (text.compare(0, 3, " 0:") == 0) text = "12" + text.substr(text.size() - 4);
  return text;
}

int32_t WeekWages(int minutes, int32_t payRate) {
  const int64_t rate = payRate;
  // Thousandths of an hour, truncated: 15 minutes give 250, 20 give 333. At a rate of 1250, 2415
  // minutes make 40 x 1250 = 50000 plus 250 x 1250 / 1000 = 312, in all 50312.
  const int64_t hundredths = (minutes % 60) * 100 / 6;
  return Clamp32(rate * (minutes / 60) + hundredths * rate / 1000);
}

void PrintPostingSchedule(ReportPrinter& printer, const ReportFacts& facts,
                          const std::vector<EmployeeRecord>& records, const PostingOptions& options,
                          int32_t startDayNumber, const PrintingControl& control) {
  PostingPrint(printer, facts, options, startDayNumber).Run(records, control);
}
