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
  return 2 * day + 12;
}

int MonthRow(int month) {
  return month + kMonthRowOffset;
}

struct YearScheduleState {
  YearEntry employee;
  std::string noteName;  // for the note editor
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
  DayCode& CodeOf(int m, int d) { return employee.record.dayCodes.Day(m, d); }
};

int DaysIn(const Program& prog, int month) {
  return prog.calendar.months.daysInMonth[static_cast<size_t>(month)];
}

std::string MonthNameCell(const Program& prog, int month) {
  return FitWidth(" " + prog.calendar.monthNames[static_cast<size_t>(month)], kMonthNameWidth);
}

void DrawMonthCells(Program& prog, YearScheduleState& st, int month) {
  std::string cells(62, ' ');
  for (int d = 1; d <= 31; ++d)
    cells[static_cast<size_t>(DayCol(d) - kGridLeft)] = st.CodeOf(month, d).Code();
  PrintChars(prog.ui, cells, 0, MonthRow(month), kGridLeft);
}

void DrawScreen(Program& prog, YearScheduleState& st) {
  ClearScreen(prog.ui);
  const EmployeeRecord& r = st.employee.record;
  const std::string title = prog.dept.deptName + " - " + prog.dept.currentYearText +
                            " Schedule for: " + Trim(r.firstName) + " " + Trim(r.lastName);
  PrintAt(prog.ui, title, 0, kTitleRow, std::max(1, (82 - Len(title)) / 2), prog.ui.attrHeading);
  PrintAt(prog.ui, kDayHeader, 0, kUpperHeaderRow, kHeaderCol, prog.ui.attrDateBar);
  PrintAt(prog.ui, kDayHeader, 0, kLowerHeaderRow, kHeaderCol, prog.ui.attrDateBar);
  for (int m = 1; m <= 12; ++m) {
    const int row = MonthRow(m);
    PrintAt(prog.ui, MonthNameCell(prog, m), 0, row, 1, prog.ui.attrNormal);
    SetAttr(prog.ui, 0, row, kGridLeft, prog.ui.attrDayType, kGridRight - kGridLeft + 1);
    const std::array<uint8_t, 32> attr =
        DayAttributes(prog.ui, prog.calendar.months, prog.dept.holidays, m);
    for (int d = 1; d <= DaysIn(prog, m); ++d)
      if (attr[static_cast<size_t>(d)] != prog.ui.attrDayType)
        SetAttr(prog.ui, 0, row, DayCol(d), attr[static_cast<size_t>(d)], 2);
    DrawMonthCells(prog, st, m);
  }
  DrawDayTypeLegend(prog.ui, prog.dept.settings, kLegendRow);
  PrintAt(prog.ui, "F6= Options", 0, kKeysRow, kOptionsHintCol, prog.ui.attrHeading);
  SetAttr(prog.ui, 0, kKeysRow, kWeekendCell1, prog.ui.attrWeekend, 1);
  SetAttr(prog.ui, 0, kKeysRow, kWeekendCell2, prog.ui.attrWeekend, 1);
  PrintAt(prog.ui, "= Weekend", 0, kKeysRow, kWeekendTextCol, prog.ui.attrNormal);
  if (prog.dept.holidays.holidayCount > 0) {
    SetAttr(prog.ui, 0, kKeysRow, kSpecialCell, prog.ui.attrSpecialDay, 1);
    PrintAt(prog.ui, "= " + SpecialEventName(prog.dept.settings), 0, kKeysRow, kSpecialTextCol,
            prog.ui.attrNormal);
  }
  if (st.planningKeys) DrawPlanningHint(prog.ui, st.hintCol);
}

// Brings the cursor back onto a date: months wrap round, a day past the
// month's end goes on to the next month's first day, a day before the first
// back to the previous month's last day (from January to December 31).
// Only a step over the end of the year backwards has no beep.
void ApplyCursorRules(Program& prog, YearScheduleState& st) {
  for (;;) {
    if (st.month > 12) {
      st.month = 1;
    } else if (st.month < 1) {
      st.month = 12;
    } else if (st.day > DaysIn(prog, st.month)) {
      ErrorBeep(prog.ui);
      st.day = 1;
      ++st.month;
    } else if (st.day < 1) {
      if (st.month == 1) {
        st.month = 12;
        st.day = 31;
      } else {
        ErrorBeep(prog.ui);
        --st.month;
        st.day = DaysIn(prog, st.month);
      }
    } else {
      return;
    }
  }
}

std::string CellWeekday(const Program& prog, const YearScheduleState& st) {
  return WeekdayText(st.day, st.month, YearNumber(prog.dept.currentYearText));
}

void ShowCursor(Program& prog, YearScheduleState& st) {
  ApplyCursorRules(prog, st);
  const int row = MonthRow(st.month), col = DayCol(st.day);
  PrintAt(prog.ui, MonthNameCell(prog, st.month), 0, row, 1, prog.ui.attrNameDay);
  MarkCursorDay(prog.ui, kDayMarkRows, st.day, col, CellWeekday(prog, st),
                st.Code().HasNote());
  SetCursor(prog.ui, row, col, 1, prog.ui.cursorStartLine, prog.ui.cursorEndLine);
}

// Before the cursor moves and after every edit.
void LeaveCell(Program& prog, const YearScheduleState& st) {
  PrintAt(prog.ui, MonthNameCell(prog, st.month), 0, MonthRow(st.month), 1, prog.ui.attrNormal);
  UnmarkCursorDay(prog.ui, kDayMarkRows, st.day, DayCol(st.day));
}

void Store(Program& prog, YearScheduleState& st, DayCode stored) {
  DayCode& code = st.Code();
  if (code != stored) {
    st.changed = true;
    st.history.Record({{1, DayIndex(st.month, st.day), code, stored}});
  }
  code = stored;
  PrintChars(prog.ui, std::string(1, code.Code()), 0, MonthRow(st.month), DayCol(st.day));
}

// The record's day codes as edited reach the disk; its other fields, and
// the note flags, stay as they are there.
void WriteDayCodes(Program& prog, YearScheduleState& st) {
  prog.dept.year->SaveDayCodes({{st.employee.recordNumber, st.employee.record.dayCodes}});
  st.savedCodes = st.employee.record.dayCodes;
}

// F3: a note created or removed changes the day's note flag; the record
// goes to the disk at once with every edit made so far, so the flag and
// the note file never disagree.
void EditNoteOfDay(Program& prog, YearScheduleState& st) {
  DayCode dayCode = st.Code();
  const NoteResult result = EditNote(prog, st.employee.recordNumber, dayCode, CellWeekday(prog, st),
                                     st.noteName, st.day, st.month);
  if (!result.created && !result.removed) return;
  if (st.Code() != dayCode) st.changed = true;
  st.Code() = dayCode;
  // The note's save has put the flag on disk; the rest of the record's
  // codes follow. Undo passes the note by.
  WriteDayCodes(prog, st);
  st.history.MarkNoteWritten();
}

// F9 (undo) and F8 (redo); the cursor goes to the step's first day.
void UndoOrRedo(Program& prog, YearScheduleState& st, bool redo) {
  const EditHistory::Result r = redo ? st.history.Redo() : st.history.Undo();
  if (r.outcome == EditHistory::Outcome::kNothing) {
    ErrorBeep(prog.ui);
    return;
  }
  if (r.outcome == EditHistory::Outcome::kNoteMark) {
    ShowPlanningNotice(prog.ui, st.hintCol, "A note is saved at once: F9 leaves it.");
    st.noticeShown = true;
    return;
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
  for (int m = 1; m <= 12; ++m) DrawMonthCells(prog, st, m);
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
  for (int m = 1; m <= 12; ++m) DrawMonthCells(prog, st, m);
}

void ShowNoteDates(Program& prog, YearScheduleState& st) {
  PopUp grid(prog.ui, kNoteDatesGrid, 0);
  bool anyNote = false;
  for (int m = 1; m <= 12; ++m) {
    const int row = MonthRow(m);
    PrintChars(prog.ui, Spaces(kNoteDatesClearWidth), 0, row, kGridLeft);
    for (int d = 1; d <= DaysIn(prog, m); ++d) {
      if (!st.CodeOf(m, d).HasNote()) continue;
      PrintChars(prog.ui, std::string(1, kFace), 0, row, DayCol(d));
      anyNote = true;
    }
  }
  PopUp box(prog.ui, kNoteDatesBox, 1, prog.ui.attrMessage);
  PrintAt(prog.ui,
          anyNote ? std::string(1, kFace) + " = Notes... press any key to return to the Editor."
                  : "No notes!    Press any key to return to the Editor.",
          0, kNoteDatesTextRow, kNoteDatesTextCol, prog.ui.attrMessage);
  SetCursor(prog.ui, 0, 0, 0);
  WaitKey(prog.ui);
}

void ShowOptions(Program& prog) {
  const uint8_t a = prog.ui.attrMessage;
  PopUp box(prog.ui, kOptionsBox, 1, a);
  const int top = kOptionsBox.top;
  PrintAt(prog.ui, "Esc= Cancel", 0, top + 1, kOptionsCol, a);
  PrintAt(prog.ui, " F1= Help       F2= Statistics               Home key= First day of month.", 0,
          top + 2, kOptionsCol, a);
  PrintAt(prog.ui, " F3= Notes      F4= Note dates                End key= Last day of month.", 0,
          top + 3, kOptionsCol, a);
  PrintAt(prog.ui, "F10= Save.", 0, top + 4, kOptionsCol, a);
  PrintAt(prog.ui, "Use keyboard arrow keys to move to dates.", 0, top + 5, kOptionsCol, a);
  PrintAt(prog.ui, "The Tab keys move the date one week.", 0, top + 6, kOptionsCol, a);
  SetCursor(prog.ui, 0, 0, 0);
  WaitKey(prog.ui);
}

// Acts on one key; false when the schedule ends.
bool Act(Program& prog, YearScheduleState& st, Key key) {
  if (!key.extended) {
    switch (key.code) {
      case kCharEnter:
        st.day = 1;
        ++st.month;
        return true;
      case kCharTab:
        st.day += 7;
        // Into the next month without a beep; past December the cursor
        // rules take over.
        if (st.day > DaysIn(prog, st.month) && st.month < 12) {
          st.day -= DaysIn(prog, st.month);
          ++st.month;
        }
        return true;
      case kCharBackspace: {
        st.day = std::max(1, st.day - 1);
        Store(prog, st, st.Code().Cleared());
        return true;
      }
      case kCharEsc:
        return st.changed && !ConfirmDiscard(prog.ui);
      default:
        Store(prog, st, st.Code().WithCode(static_cast<char>(TypedCodeChar(key.code))));
        ++st.day;
        return true;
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
        st.day += DaysIn(prog, st.month);
      }
      break;
    case kScanHome:
      st.day = 1;
      break;
    case kScanEnd:
      st.day = DaysIn(prog, st.month);
      break;
    case kScanDel:
      // A blank Day Type; the note stays.
      Store(prog, st, st.Code().WithCode(' '));
      break;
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
      ShowNoteDates(prog, st);
      break;
    case kScanF6:
      ShowOptions(prog);
      break;
    case kScanF10:
      if (RefusedAsReadOnly(prog)) break;
      WriteDayCodes(prog, st);
      return false;
    case kScanF7:
    case kScanF8:
    case kScanF9:
      if (!st.planningKeys)
        ErrorBeep(prog.ui);
      else if (key.code == kScanF7)
        RepeatPattern(prog, st);
      else
        UndoOrRedo(prog, st, key.code == kScanF8);
      break;
    default:
      ErrorBeep(prog.ui);
      break;
  }
  return true;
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
  st.planningKeys = prog.options.optPlanningKeys == 1;
  st.hintCol = prog.dept.holidays.holidayCount > 0
                   ? kSpecialTextCol + 2 + Len(SpecialEventName(prog.dept.settings)) + 1
                   : kPlanningHintCol;
  const std::string today = prog.platform.clock.Date();
  if (today.size() == 10 && today.substr(6) == prog.dept.currentYearText) {
    st.month = std::stoi(today.substr(0, 2));
    st.day = std::stoi(today.substr(3, 2));
  }
  DrawScreen(prog, st);
  DiscardKeys(prog.ui);
  for (;;) {
    ShowCursor(prog, st);
    const Key key = ReadEditorKey(prog.ui);
    if (st.noticeShown) {
      DrawPlanningHint(prog.ui, st.hintCol);
      st.noticeShown = false;
    }
    if (LeavesCell(key)) LeaveCell(prog, st);
    if (!Act(prog, st, key)) return;
  }
}
