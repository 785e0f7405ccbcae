/*
 * Asks in a pop-up what to repeat over the schedule and turns the answers into day indexes and
 * employee numbers. AskPattern holds all answers as strings in Texts and edits one field at a
 * time, with Describe giving each field's place and limits. F10 passes the strings to Check, which
 * gives either a request, ending the window, or a notice and the field to go back to. No day is
 * filled here; the request is only handed back. PatternForm carries the answers to the next
 * opening, except the first and last day, which are worked out anew from the context.
 */
#include "main/PatternWindow.h"

#include <algorithm>

#include "data/NoteFiles.h"
#include "schedule/PatternFill.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr Rect kWindow{6, 6, 19, 75};
constexpr int kTextCol = 8;
constexpr int kTitleRow = 7;
constexpr int kPatternRow = 9, kPatternCol = 18;
constexpr int kPatternHintRow = 10;
constexpr int kCopyRow = 11, kCopyFromCol = 33, kCopyThroughCol = 50;
constexpr int kDaysRow = 12, kFirstCol = 20, kLastCol = 41;
constexpr int kWhoRow = 13, kWhoCol = 13, kToRowRow = 14, kToRowCol = 48;
constexpr int kKeepRow = 15, kKeepCol = 48;
constexpr int kNoticeRow = 17;
constexpr int kKeysRow = 18;
constexpr int kDateLength = 5;

// The order is the order of the fields on the way through the window, and the code counts on it:
// Describe compares with kCopyThrough, and AskPattern needs kWho and kToRow to stand directly
// before kKeep.
enum Field { kPattern = 1, kCopyFrom, kCopyThrough, kFirst, kLast, kWho, kToRow, kKeep };

// "MM-DD", or "DD-MM" with the alternate date form.
std::string DayText(int altDate, int month, int day) {
  auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return altDate == 1 ? two(day) + "-" + two(month) : two(month) + "-" + two(day);
}

// The day index of a typed day of the working year; 0 when it is none.
int ParseDay(const std::string& text, int altDate, const MonthTables& months) {
  // Exactly two digits, a dash and two digits pass, so a single-digit day needs its zero: "03-05",
  // not "3-5".
  if (text.size() != 5 || text[2] != '-' || !IsDigit(text[0]) || !IsDigit(text[1]) ||
      !IsDigit(text[3]) || !IsDigit(text[4]))
    return 0;
  int a = (text[0] - '0') * 10 + (text[1] - '0'), b = (text[3] - '0') * 10 + (text[4] - '0');
  // "05-03" is day 5 of month 3 with the alternate form, otherwise month 5, day 3. The month is
  // tested before it indexes the table of month lengths.
  const int month = altDate == 1 ? b : a, day = altDate == 1 ? a : b;
  if (month < 1 || month > 12 || day < 1 || day > months.daysInMonth[static_cast<size_t>(month)])
    return 0;
  return DayIndex(month, day);
}

struct Texts {
  std::string pattern, copyFrom, copyThrough, first, last, who, toRow, keep;
  // Gives a reference, so the edit loop stores a typed text straight into its member. Every number
  // without a case of its own means keep.
  std::string& Of(int field) {
    switch (field) {
      case kPattern:
        return pattern;
      case kCopyFrom:
        return copyFrom;
      case kCopyThrough:
        return copyThrough;
      case kFirst:
        return first;
      case kLast:
        return last;
      case kWho:
        return who;
      case kToRow:
        return toRow;
      default:
        return keep;
    }
  }
};

// The positions must match the gaps in the prompts that AskPattern prints; the copy-from day, for
// example, takes columns 33 to 37 of its prompt's row.
FieldDescription Describe(const Ui& ui, int field) {
  FieldDescription f{.attrInput = ui.attrWindowBar1, .attrCompleted = ui.attrWindow1};
  switch (field) {
    case kPattern:
      f.row = kPatternRow, f.col = kPatternCol, f.length = kMaxPatternLength;
      f.align = FieldAlign::kTrimRight;
      f.letterCase = FieldCase::kUpper;
      break;
    case kCopyFrom:
    case kCopyThrough:
    case kFirst:
    case kLast:
      f.row = field <= kCopyThrough ? kCopyRow : kDaysRow;
      f.col = field == kCopyFrom      ? kCopyFromCol
              : field == kCopyThrough ? kCopyThroughCol
              : field == kFirst       ? kFirstCol
                                      : kLastCol;
      f.length = kDateLength;
      f.allowed = "0123456789-";
      break;
    case kWho:
      f.row = kWhoRow, f.col = kWhoCol, f.length = 1;
      f.letterCase = FieldCase::kUpper;
      f.allowed = "TRA";
      break;
    case kToRow:
      f.row = kToRowRow, f.col = kToRowCol, f.length = 3;
      f.allowed = "0123456789";
      break;
    default:
      f.row = kKeepRow, f.col = kKeepCol, f.length = 1;
      f.letterCase = FieldCase::kUpper;
      f.allowed = "YN";
      break;
  }
  return f;
}

// The text is fitted to 75 - 8 - 1 = 66 columns, 8 to 73, which keeps it off the border at column
// 75.
void Notice(Ui& ui, const std::string& text) {
  ErrorBeep(ui);
  PrintAt(ui, FitWidth(text, kWindow.right - kTextCol - 1), 0, kNoticeRow, kTextCol,
          ui.attrWindow1);
}

// The request the texts make, or the notice that says what is wrong and
// the field to go back to.
struct Checked {
  std::optional<PatternRequest> request;
  std::string notice;
  int field = kPattern;
};

// Tests the answers from top to bottom and stops at the first bad one, so the user gets one notice
// at a time.
Checked Check(const Program& prog, Texts& t, const PatternContext& where) {
  const MonthTables& months = prog.calendar.months;
  const int alt = prog.options.optAltDate;
  const std::string& year = prog.dept.currentYearText;
  PatternRequest r;
  const std::string form = alt == 1 ? "DD-MM" : "MM-DD";
  // An empty result means the day was good and its index is in `into`; otherwise the result is the
  // finished complaint, which the callers below return at once.
  auto day = [&](const std::string& text, int field, int& into) -> std::optional<Checked> {
    into = ParseDay(text, alt, months);
    if (into == 0) return Checked{{}, "Type a day of " + year + " as " + form + ".", field};
    return std::nullopt;
  };
  // A typed pattern wins over the days to copy. With all three blank the complaint is about the
  // pattern, while one copy day alone leads to the other branch, which asks for the missing one.
  if (!Trim(t.pattern).empty() || (Trim(t.copyFrom).empty() && Trim(t.copyThrough).empty())) {
    const std::optional<std::string> codes = ParsePattern(t.pattern);
    if (!codes)
      return {{}, "Type a pattern: a code for each day, \".\" for a blank day.", kPattern};
    r.pattern = *codes;
  } else {
    if (auto bad = day(t.copyFrom, kCopyFrom, r.copyFrom)) return *bad;
    if (auto bad = day(t.copyThrough, kCopyThrough, r.copyThrough)) return *bad;
    if (r.copyThrough < r.copyFrom)
      return {{}, "The days to repeat end before they start.", kCopyThrough};
    // The limit counts the days ExistingDays gives, not the difference between the two indexes.
    if (ExistingDays(months, r.copyFrom, r.copyThrough).size() >
        static_cast<size_t>(kMaxPatternLength))
      return {{}, "At most 42 days can be repeated.", kCopyThrough};
  }
  if (auto bad = day(t.first, kFirst, r.first)) return *bad;
  if (auto bad = day(t.last, kLast, r.last)) return *bad;
  if (r.last < r.first) return {{}, "The last day is before the first.", kLast};
  // The current employee is the answer for "T" and for the year schedule, where the count is 0 and
  // who is not looked at.
  r.fromEmployee = r.toEmployee = where.currentEmployee;
  if (where.employeeCount > 0) {
    if (t.who == "A") {
      r.fromEmployee = 1;
      r.toEmployee = where.employeeCount;
    } else if (t.who == "R") {
      const std::string row = Trim(t.toRow);
      // A blank row becomes 0 and so gets the notice below, as stoi throws on an empty text. The
      // field's three digits keep the number at 999 or less.
      const int to = row.empty() ? 0 : std::stoi(row);
      if (to < 1 || to > where.employeeCount)
        return {{}, "Type a row from 1 to " + std::to_string(where.employeeCount) + ".", kToRow};
      // The typed row may lie above the current one: from employee 7, row 3 gives 3 to 7, which
      // keeps from <= to.
      r.fromEmployee = std::min(to, where.currentEmployee);
      r.toEmployee = std::max(to, where.currentEmployee);
    } else if (t.who != "T") {
      return {{}, "Type T, R or A.", kWho};
    }
  }
  r.keep = t.keep == "Y";
  return {r, "", 0};
}

}  // namespace

// The form is both input and output: F10 writes it back, Esc leaves it as it was.
std::optional<PatternRequest> AskPattern(Program& prog, PatternForm& form,
                                         const PatternContext& where) {
  Ui& ui = prog.ui;
  const uint8_t a = ui.attrWindow1;
  const int alt = prog.options.optAltDate;
  const MonthTables& months = prog.calendar.months;
  // The values go in by position, so they must follow the order of the members of Texts.
  Texts t{form.pattern,
          form.copyFrom,
          form.copyThrough,
          DayText(alt, where.month, where.day),
          DayText(alt, where.lastMonth, months.daysInMonth[static_cast<size_t>(where.lastMonth)]),
          form.who,
          form.toRow,
          form.keep};
  const bool asksWho = where.employeeCount > 0;
  // Eight fields with the who question, six without; in the second case fieldAt turns position 6
  // into kKeep and leaves 1 to 5 alone.
  const int fields = asksWho ? kKeep : kKeep - 2;
  // The year schedule has no who fields: its Keep is the sixth.
  auto fieldAt = [&](int n) { return !asksWho && n >= kWho ? kKeep : n; };

  PopUp window(ui, kWindow, 1, a);
  const std::string form5 = alt == 1 ? "DD-MM" : "MM-DD";
  PrintAt(ui, "Repeat a pattern", 0, kTitleRow, kTextCol, a);
  PrintAt(ui, "Pattern:", 0, kPatternRow, kTextCol, a);
  PrintAt(ui, "a code for each day, \".\" for a blank day", 0, kPatternHintRow, kPatternCol, a);
  PrintAt(ui, "or repeat the days from         through", 0, kCopyRow, kTextCol, a);
  PrintAt(ui, "(" + form5 + ")", 0, kCopyRow, kCopyThroughCol + 8, a);
  PrintAt(ui, "First day:          Last day:", 0, kDaysRow, kTextCol, a);
  if (asksWho) {
    PrintAt(ui, "Who:     T = this employee, A = everyone listed,", 0, kWhoRow, kTextCol, a);
    PrintAt(ui, "R = the rows from this one to row", 0, kToRowRow, kTextCol + 6, a);
  } else {
    PrintAt(ui, "Who:  this employee", 0, kWhoRow, kTextCol, a);
  }
  PrintAt(ui, "Keep days that already hold a code: Y/N", 0, kKeepRow, kTextCol, a);
  PrintAt(ui, "F10= Fill    Esc= Cancel", 0, kKeysRow, kTextCol, a);
  // Shows all the answers at once, since the loop below edits one field at a time. Each starts a
  // column early with a blank before it.
  for (int n = 1; n <= fields; ++n) {
    const FieldDescription f = Describe(ui, fieldAt(n));
    PrintAt(ui, FitWidth(" " + t.Of(fieldAt(n)), static_cast<size_t>(f.length) + 1), 0, f.row,
            f.col - 1, a);
  }
  // n is a position in the window, not a Field; fieldAt translates it on each round.
  int n = 1;
  for (;;) {
    const int field = fieldAt(n);
    const FieldResult r = EditField(ui, Describe(ui, field), t.Of(field));
    t.Of(field) = r.text;
    // Wipes an earlier notice, which therefore stays readable until the next key that ends a
    // field.
    PrintAt(ui, Spaces(kWindow.right - kTextCol), 0, kNoticeRow, kTextCol, a);
    if (IsChar(r.key, kCharEsc)) return std::nullopt;
    if (IsExt(r.key, kScanF10)) {
      Checked c = Check(prog, t, where);
      // Remembered even when Check found a fault, so the answers are offered again if the user
      // then gives up with Esc.
      form = {t.pattern, t.copyFrom, t.copyThrough, t.who, t.toRow, t.keep};
      if (c.request) return c.request;
      Notice(ui, c.notice);
      // Turns the field of the notice back into a position; in the year schedule kKeep is found at
      // 6.
      for (int k = 1; k <= fields; ++k)
        if (fieldAt(k) == c.field) n = k;
      continue;
    }
    if (!StepThroughFields(r.key, n, fields)) ErrorBeep(ui);
  }
}
