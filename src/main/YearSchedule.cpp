#include "main/YearSchedule.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "main/ConfirmDiscard.h"
#include "main/DayTypeLegend.h"
#include "main/NoteEditor.h"
#include "main/PatternWindow.h"
#include "main/ScheduleCells.h"
#include "main/Statistics.h"
#include "state/ReadOnly.h"
#include "schedule/EditHistory.h"
#include "schedule/PatternFill.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// Layout.
constexpr int kTitleRow = 2;
constexpr int kWeekdayRow = 4;
constexpr int kUpperHeaderRow = 5, kLowerHeaderRow = 18;
constexpr int kHeaderCol = 13;
constexpr int kMonthRowOffset = 5;   // month m on row m + 5
constexpr int kMonthNameWidth = 13;  // " " + the name padded to 12, from column 1
constexpr int kGridLeft = 14, kGridRight = 77;
constexpr int kLegendRow = 19;
constexpr int kNoteHintRow = 19;
constexpr DayMarkRows kDayMarkRows{kWeekdayRow, kUpperHeaderRow, kLowerHeaderRow, kNoteHintRow};
constexpr int kKeysRow = 25;
constexpr int kOptionsHintCol = 2;
constexpr int kWeekendCell1 = 17, kWeekendCell2 = 19, kWeekendTextCol = 20;
constexpr int kSpecialCell = 35, kSpecialTextCol = 36;
constexpr int kPlanningHintCol = 30;  // after "= Weekend"
constexpr Rect kNoteDatesGrid{6, 13, 18, 75};
constexpr int kNoteDatesClearWidth = 65;
constexpr Rect kNoteDatesBox{19, 2, 25, 79};
constexpr int kNoteDatesTextRow = 22, kNoteDatesTextCol = 15;
constexpr Rect kOptionsBox{18, 2, 25, 79};
constexpr int kOptionsCol = 4;
constexpr int kHelpTopic = 3;
constexpr char kFace = 1;

// The column of day d's cell.
int DayCol(int day) {
  // Two columns a day. Day 1 must come out at kGridLeft (2 * 1 + 12 = 14), because DrawMonthCells
  // places its characters relative to that column.
  return 2 * day + 12;
}

int MonthRow(int month) {
  return month + kMonthRowOffset;
}

struct YearScheduleState {
  YearEntry employee;
  std::string noteName;  // for the note editor
  int year = 0;          // the working year, for the weekdays
  int month = 1, day = 1;
  bool changed = false;
  // The planning keys, as in the monthly editor: the history, the codes as
  // on disk since opening or the last write, F7's last answers, and a
  // notice on line 25.
  bool planningKeys = false;
  EditHistory history;
  YearCodes savedCodes;
  PatternForm patternForm;
  int hintCol = 0;
  bool noticeShown = false;

  DayCode& Code() { return CodeOf(month, day); }
  DayCode Code() const { return CodeOf(month, day); }
  DayCode& CodeOf(int m, int d) { return employee.record.dayCodes.Day(m, d); }
  DayCode CodeOf(int m, int d) const { return employee.record.dayCodes.Day(m, d); }
};

// What a key asks to be drawn again once it has changed the state, before
// the cursor is shown; or that the schedule ends.
struct Reaction {
  enum Redraw {
    kNothing,
    kCell,    // the cell of `month` and `day`
    kCodes,   // every month's codes
    kNotice,  // the planning keys' notice about a note on line 25
    kLeave,
  } redraw = kNothing;
  int month = 0, day = 0;
};

int DaysIn(const MonthTables& months, int month) {
  return months.daysInMonth[static_cast<size_t>(month)];
}

std::string MonthNameCell(const MonthNames& names, int month) {
  return FitWidth(" " + names[static_cast<size_t>(month)], kMonthNameWidth);
}

void DrawMonthCells(Ui& ui, const YearScheduleState& st, int month) {
  std::string cells(62, ' ');
  for (int d = 1; d <= 31; ++d)
    cells[static_cast<size_t>(DayCol(d) - kGridLeft)] = st.CodeOf(month, d).Code();
  PrintChars(ui, cells, 0, MonthRow(month), kGridLeft);
}

void DrawKeyLine(Ui& ui, const OpenDepartment& dept, const YearScheduleState& st);

void DrawScreen(Ui& ui, const OpenDepartment& dept, const Calendar& calendar,
                const YearScheduleState& st) {
  ClearScreen(ui);
  const EmployeeRecord& r = st.employee.record;
  const std::string title = dept.deptName + " - " + dept.currentYearText +
                            " Schedule for: " + Trim(r.firstName) + " " + Trim(r.lastName);
  PrintAt(ui, title, 0, kTitleRow, std::max(1, (82 - Len(title)) / 2), ui.attrHeading);
  PrintAt(ui, kDayHeader, 0, kUpperHeaderRow, kHeaderCol, ui.attrDateBar);
  PrintAt(ui, kDayHeader, 0, kLowerHeaderRow, kHeaderCol, ui.attrDateBar);
  for (int m = 1; m <= 12; ++m) {
    const int row = MonthRow(m);
    PrintAt(ui, MonthNameCell(calendar.monthNames, m), 0, row, 1, ui.attrNormal);
    SetAttr(ui, 0, row, kGridLeft, ui.attrDayType, kGridRight - kGridLeft + 1);
    const std::array<uint8_t, 32> attr = DayAttributes(ui, calendar.months, dept.holidays, m);
    for (int d = 1; d <= DaysIn(calendar.months, m); ++d)
      if (attr[static_cast<size_t>(d)] != ui.attrDayType)
        SetAttr(ui, 0, row, DayCol(d), attr[static_cast<size_t>(d)], 2);
    DrawMonthCells(ui, st, m);
  }
  DrawDayTypeLegend(ui, dept.settings, kLegendRow);
  DrawKeyLine(ui, dept, st);
}

// Row 25: the options key, the marks' legend and the planning keys' hint;
// drawn again after a message or a notice took the row.
void DrawKeyLine(Ui& ui, const OpenDepartment& dept, const YearScheduleState& st) {
  PrintAt(ui, Spaces(80), 0, kKeysRow, 1, ui.attrNormal);
  PrintAt(ui, "F6= Options", 0, kKeysRow, kOptionsHintCol, ui.attrHeading);
  SetAttr(ui, 0, kKeysRow, kWeekendCell1, ui.attrWeekend, 1);
  SetAttr(ui, 0, kKeysRow, kWeekendCell2, ui.attrWeekend, 1);
  PrintAt(ui, "= Weekend", 0, kKeysRow, kWeekendTextCol, ui.attrNormal);
  if (dept.holidays.holidayCount > 0) {
    SetAttr(ui, 0, kKeysRow, kSpecialCell, ui.attrSpecialDay, 1);
    PrintAt(ui, "= " + SpecialEventName(dept.settings), 0, kKeysRow, kSpecialTextCol,
            ui.attrNormal);
  }
  if (st.planningKeys) DrawPlanningHint(ui, st.hintCol);
}

// Brings the cursor back onto a date: months wrap round, a day past the
// month's end goes on to the next month's first day, a day before the first
// back to the previous month's last day (from January to December 31).
// Only a step over the end of the year backwards has no beep; gives the
// number of beeps.
int ApplyCursorRules(YearScheduleState& st, const MonthTables& months) {
  int beeps = 0;
  for (;;) {
    if (st.month > 12) {
      st.month = 1;
    } else if (st.month < 1) {
      st.month = 12;
    } else if (st.day > DaysIn(months, st.month)) {
      ++beeps;
      st.day = 1;
      ++st.month;
    } else if (st.day < 1) {
      if (st.month == 1) {
        st.month = 12;
        st.day = 31;
      } else {
        ++beeps;
        --st.month;
        st.day = DaysIn(months, st.month);
      }
    } else {
      return beeps;
    }
  }
}

std::string CellWeekday(const YearScheduleState& st) {
  return WeekdayText(st.day, st.month, st.year);
}

// The day is a date of the year (ApplyCursorRules).
void ShowCursor(Ui& ui, const MonthNames& names, const YearScheduleState& st) {
  const int row = MonthRow(st.month), col = DayCol(st.day);
  PrintAt(ui, MonthNameCell(names, st.month), 0, row, 1, ui.attrNameDay);
  MarkCursorDay(ui, kDayMarkRows, st.day, col, CellWeekday(st), st.Code().HasNote());
  SetCursor(ui, row, col, 1, ui.cursorStartLine, ui.cursorEndLine);
}

// Before the cursor moves and after every edit.
void LeaveCell(Ui& ui, const MonthNames& names, const YearScheduleState& st) {
  PrintAt(ui, MonthNameCell(names, st.month), 0, MonthRow(st.month), 1, ui.attrNormal);
  UnmarkCursorDay(ui, kDayMarkRows, st.day, DayCol(st.day));
}

void DrawCell(Ui& ui, const YearScheduleState& st, int month, int day) {
  PrintChars(ui, std::string(1, st.CodeOf(month, day).Code()), 0, MonthRow(month), DayCol(day));
}

// A code on the current day; its cell is to be drawn again.
Reaction Store(YearScheduleState& st, DayCode stored) {
  DayCode& code = st.Code();
  if (code != stored) {
    st.changed = true;
    st.history.Record({{1, DayIndex(st.month, st.day), code, stored}});
  }
  code = stored;
  return {Reaction::kCell, st.month, st.day};
}

// The record's day codes as edited reach the disk; its other fields, and
// the note flags, stay as they are there.
void WriteDayCodes(DepartmentYear& year, YearScheduleState& st) {
  year.SaveDayCodes({{st.employee.recordNumber, st.employee.record.dayCodes}});
  st.savedCodes = st.employee.record.dayCodes;
}

// F3: a note created or removed changes the day's note flag; the record
// goes to the disk at once with every edit made so far, so the flag and
// the note file never disagree.
void EditNoteOfDay(Program& prog, YearScheduleState& st) {
  DayCode dayCode = st.Code();
  const NoteResult result = EditNote(prog, st.employee.recordNumber, dayCode, CellWeekday(st),
                                     st.noteName, st.day, st.month);
  if (!result.created && !result.removed) return;
  if (st.Code() != dayCode) st.changed = true;
  st.Code() = dayCode;
  // The note's save has put the flag on disk; the rest of the record's
  // codes follow. Undo passes the note by.
  WriteDayCodes(*prog.dept.year, st);
  st.history.MarkNoteWritten();
}

// F9 (undo) and F8 (redo); the cursor goes to the step's first day.
Reaction UndoOrRedo(Ui& ui, YearScheduleState& st, bool redo) {
  const EditHistory::Result r = redo ? st.history.Redo() : st.history.Undo();
  if (r.outcome == EditHistory::Outcome::kNothing) {
    ErrorBeep(ui);
    return {};
  }
  if (r.outcome == EditHistory::Outcome::kNoteMark) {
    st.noticeShown = true;
    return {Reaction::kNotice};
  }
  YearCodes& codes = st.employee.record.dayCodes;
  for (const EditHistory::Change& c : r.changes) {
    DayCode& code = codes.Day(c.dayIndex);
    code = EditHistory::Restored(code, redo ? c.after : c.before);
  }
  st.changed = codes != st.savedCodes;
  const EditHistory::Change& first = redo ? r.changes.front() : r.changes.back();
  st.month = (first.dayIndex - 1) / 31 + 1;
  st.day = (first.dayIndex - 1) % 31 + 1;
  return {Reaction::kCodes};
}

// F7.
void RepeatPattern(Program& prog, YearScheduleState& st) {
  const std::optional<PatternRequest> request =
      AskPattern(prog, st.patternForm, {st.month, st.day, 12, 1, 0});
  if (request) {
    YearCodes& codes = st.employee.record.dayCodes;
    const std::string pattern =
        request->pattern.empty()
            ? CodesOfDays(codes, prog.calendar.months, request->copyFrom, request->copyThrough)
            : request->pattern;
    std::vector<EditHistory::Change> step;
    for (const DayChange& c : FillPattern(codes, pattern, prog.calendar.months, request->first,
                                          request->last, request->keep))
      step.push_back({1, c.dayIndex, c.before, c.after});
    if (!step.empty()) st.changed = true;
    st.history.Record(std::move(step));
  }
}

void ShowNoteDates(Ui& ui, const MonthTables& months, const YearScheduleState& st) {
  PopUp grid(ui, kNoteDatesGrid, 0);
  bool anyNote = false;
  for (int m = 1; m <= 12; ++m) {
    const int row = MonthRow(m);
    PrintChars(ui, Spaces(kNoteDatesClearWidth), 0, row, kGridLeft);
    for (int d = 1; d <= DaysIn(months, m); ++d) {
      if (!st.CodeOf(m, d).HasNote()) continue;
      PrintChars(ui, std::string(1, kFace), 0, row, DayCol(d));
      anyNote = true;
    }
  }
  PopUp box(ui, kNoteDatesBox, 1, ui.attrMessage);
  PrintAt(ui,
          anyNote ? std::string(1, kFace) + " = Notes... press any key to return to the Editor."
                  : "No notes!    Press any key to return to the Editor.",
          0, kNoteDatesTextRow, kNoteDatesTextCol, ui.attrMessage);
  SetCursor(ui, 0, 0, 0);
  WaitKey(ui);
}

void ShowOptions(Ui& ui) {
  const uint8_t a = ui.attrMessage;
  PopUp box(ui, kOptionsBox, 1, a);
  const int top = kOptionsBox.top;
  PrintAt(ui, "Esc= Cancel", 0, top + 1, kOptionsCol, a);
  PrintAt(ui, " F1= Help       F2= Statistics               Home key= First day of month.", 0,
          top + 2, kOptionsCol, a);
  PrintAt(ui, " F3= Notes      F4= Note dates                End key= Last day of month.", 0,
          top + 3, kOptionsCol, a);
  PrintAt(ui, "F10= Save.", 0, top + 4, kOptionsCol, a);
  PrintAt(ui, "Use keyboard arrow keys to move to dates.", 0, top + 5, kOptionsCol, a);
  PrintAt(ui, "The Tab keys move the date one week.", 0, top + 6, kOptionsCol, a);
  SetCursor(ui, 0, 0, 0);
  WaitKey(ui);
}

// Acts on one key: changes the state (the windows it opens draw and read
// keys of their own) and says what is to be drawn again.
Reaction Act(Program& prog, YearScheduleState& st, Key key) {
  const MonthTables& months = prog.calendar.months;
  if (!key.extended) {
    switch (key.code) {
      case kCharEnter:
        st.day = 1;
        ++st.month;
        return {};
      case kCharTab:
        st.day += 7;
        // Into the next month without a beep; past December the cursor
        // rules take over.
        if (st.day > DaysIn(months, st.month) && st.month < 12) {
          st.day -= DaysIn(months, st.month);
          ++st.month;
        }
        return {};
      case kCharBackspace:
        st.day = std::max(1, st.day - 1);
        return Store(st, st.Code().Cleared());
      case kCharEsc:
        if (st.changed && !ConfirmDiscard(prog.ui)) return {};
        return {Reaction::kLeave};
      default: {
        const char code = static_cast<char>(TypedCodeChar(key.code));
        const Reaction r = Store(st, st.Code().WithCode(code));
        ++st.day;
        return r;
      }
    }
  }
  switch (key.code) {
    case kScanRight:
      ++st.day;
      break;
    case kScanLeft:
      --st.day;
      break;
    case kScanDown:
      ++st.month;
      break;
    case kScanUp:
      --st.month;
      break;
    case kScanShiftTab:
      st.day -= 7;
      if (st.day < 1 && st.month > 1) {
        --st.month;
        st.day += DaysIn(months, st.month);
      }
      break;
    case kScanHome:
      st.day = 1;
      break;
    case kScanEnd:
      st.day = DaysIn(months, st.month);
      break;
    case kScanDel:
      // A blank Day Type; the note stays.
      return Store(st, st.Code().WithCode(' '));
    case kScanF1:
      ShowHelp(prog.ui, kHelpTopic);
      break;
    case kScanF2:
      ShowEmployeeStatistics(prog, st.employee);
      break;
    case kScanF3:
      EditNoteOfDay(prog, st);
      break;
    case kScanF4:
      ShowNoteDates(prog.ui, months, st);
      break;
    case kScanF6:
      ShowOptions(prog.ui);
      break;
    case kScanF10:
      if (RefusedAsReadOnly(prog)) {
        st.noticeShown = true;  // the message stands on row 25 until the next key
        break;
      }
      WriteDayCodes(*prog.dept.year, st);
      return {Reaction::kLeave};
    case kScanF7:
    case kScanF8:
    case kScanF9:
      if (!st.planningKeys) {
        ErrorBeep(prog.ui);
      } else if (key.code == kScanF7) {
        RepeatPattern(prog, st);
        return {Reaction::kCodes};
      } else {
        return UndoOrRedo(prog.ui, st, key.code == kScanF8);
      }
      break;
    default:
      ErrorBeep(prog.ui);
      break;
  }
  return {};
}

void Draw(Ui& ui, const YearScheduleState& st, const Reaction& r) {
  switch (r.redraw) {
    case Reaction::kCell:
      DrawCell(ui, st, r.month, r.day);
      break;
    case Reaction::kCodes:
      for (int m = 1; m <= 12; ++m) DrawMonthCells(ui, st, m);
      break;
    case Reaction::kNotice:
      ShowPlanningNotice(ui, st.hintCol, "A note is saved at once: F9 leaves it.");
      break;
    case Reaction::kNothing:
    case Reaction::kLeave:
      break;
  }
}

}  // namespace

void EmployeeYearSchedule(Program& prog, int recordNumber) {
  YearScheduleState st;
  st.employee.recordNumber = recordNumber;
  st.employee.record = prog.dept.year->ReadEmployee(recordNumber);
  const EmployeeRecord& r = st.employee.record;
  st.noteName = (Trim(r.lastName) + " " + r.firstName).substr(0, 31);
  st.employee.displayName = st.noteName;

  st.savedCodes = st.employee.record.dayCodes;
  st.year = YearNumber(prog.dept.currentYearText);
  st.planningKeys = prog.options.optPlanningKeys == 1;
  st.hintCol = prog.dept.holidays.holidayCount > 0
                   ? kSpecialTextCol + 2 + Len(SpecialEventName(prog.dept.settings)) + 1
                   : kPlanningHintCol;
  const std::string today = prog.platform.clock.Date();
  if (today.size() == 10 && today.substr(6) == prog.dept.currentYearText) {
    st.month = std::stoi(today.substr(0, 2));
    st.day = std::stoi(today.substr(3, 2));
  }
  DrawScreen(prog.ui, prog.dept, prog.calendar, st);
  DiscardKeys(prog.ui);
  for (;;) {
    for (int beeps = ApplyCursorRules(st, prog.calendar.months); beeps > 0; --beeps)
      ErrorBeep(prog.ui);
    ShowCursor(prog.ui, prog.calendar.monthNames, st);
    const Key key = ReadEditorKey(prog.ui);
    if (st.noticeShown) {
      DrawKeyLine(prog.ui, prog.dept, st);
      st.noticeShown = false;
    }
    if (LeavesCell(key)) LeaveCell(prog.ui, prog.calendar.monthNames, st);
    const Reaction reaction = Act(prog, st, key);
    if (reaction.redraw == Reaction::kLeave) return;
    Draw(prog.ui, st, reaction);
  }
}
