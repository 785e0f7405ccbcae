#include "main/MonthlyEditor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "data/NoteFiles.h"
#include "main/ConfirmDiscard.h"
#include "main/DayTypeLegend.h"
#include "main/DayView.h"
#include "main/NoteEditor.h"
#include "main/PatternWindow.h"
#include "main/ScheduleCells.h"
#include "main/Statistics.h"
#include "state/ReadOnly.h"
#include "schedule/PatternFill.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The screen: the title, the weekday line over the cursor, the day header
// above the grid and again under its last row L, the names in columns 1 to
// 17, the grid, then the note hint and the legend under the lower header.
constexpr int kTitleRow = 2;
constexpr int kWeekdayRow = 3;
constexpr int kHeaderRow = 4;
constexpr int kFirstGridRow = 5;
constexpr int kNameCol = 1;
constexpr int kGridLeft = 18;
constexpr int kGridRight = 79;
constexpr int kGridWidth = kGridRight - kGridLeft + 1;
constexpr int kMoreWidth = 15;  // " PgUp for more " at column 1
constexpr int kOptionsKeyRow = 25, kOptionsKeyCol = 2;
constexpr int kPlanningHintCol = 13;  // the blank part of row 25 after "F6=Options"
// The lowest row the grid and its legend may reach.
constexpr int kLastLegendRow = 23;

// The note dates window: the grid rows, and a message box from the lower
// header to the bottom with its text in rows 22 to 25.
constexpr int kNoteBoxLeft = 2, kNoteBoxRight = 79, kNoteBoxTop = 22, kNoteBoxBottom = 25;
constexpr int kNoteTextRow = 23, kNoteTextCol = 15;
constexpr int kNoteBlankBottom = 21;

// The options window.
constexpr Rect kOptionsWindow{16, 2, 25, 79};
constexpr int kOptionsCol = 4;
constexpr int kOptionsRow1 = 17, kOptionsRow2 = 18, kOptionsRow3 = 19, kOptionsRow4 = 20;
constexpr int kOptionsRow5 = 23, kOptionsRow6 = 24;
constexpr int kPreviousMonthRow = 17, kPreviousMonthCol = 46;
constexpr int kNextMonthRow = 18, kNextMonthCol = 45;

// The month window.
constexpr Rect kMonthWindow{8, 33, 21, 53};
constexpr int kMonthRow0 = 8;  // month m on row kMonthRow0 + m
constexpr int kMonthNameCol = 36, kMonthBarCol = 35, kMonthBarWidth = 16;

constexpr int kHelpTopic = 4;
constexpr char kFace = 1;

// The column of day d's cell.
int DayCol(int day) {
  // The code stands in the right-hand column of the day's pair: day 1 covers columns 18 and 19
  // with its code in 19, and day 31 has its code in 79.
  return 2 * day + 17;
}

std::string EditorName(const EmployeeRecord& r) {
  std::string name = Trim(r.lastName) + " " + Trim(r.firstName);
  if (name.size() > 31) name.resize(31);
  return name;
}

// Columns 1 to 17 of an employee's row.
std::string NameCell(const YearEntry& e) {
  return FitWidth(" " + e.displayName.substr(0, 16), 17);
}

DayCode& CodeOf(MonthlyEditorState& st, int employee, int month, int day) {
  return st.employees[static_cast<size_t>(employee - 1)].record.dayCodes.Day(month, day);
}
DayCode& CodeOf(MonthlyEditorState& st, int employee, int day) {
  return CodeOf(st, employee, st.month, day);
}
DayCode CodeOf(const MonthlyEditorState& st, int employee, int day) {
  return st.employees[static_cast<size_t>(employee - 1)].record.dayCodes.Day(st.month, day);
}

int DaysIn(const MonthTables& months, int month) {
  return months.daysInMonth[static_cast<size_t>(month)];
}

void DrawDayHeader(Ui& ui, int row, int days) {
  PrintAt(ui, kDayHeader, 0, row, kGridLeft, ui.attrDateBar);
  const int hidden = 31 - days;
  if (hidden > 0) PrintAt(ui, Spaces(2 * hidden), 0, row, 80 - 2 * hidden, ui.attrNormal);
}

// The lower header, and the note hint under it, follow the grid's last row.
DayMarkRows DayMarks(const MonthlyEditorState& st) {
  return {kWeekdayRow, kHeaderRow, st.lastRow + 1, st.lastRow + 2};
}

// What a key asks to be drawn again once it has changed the state, before
// the cursor is shown; or that the editor ends.
struct Reaction {
  enum Redraw {
    kNothing,
    kCell,    // the current employee's cell of `day`
    kGrid,    // the names and codes of the visible rows
    kScreen,  // the frame of the month, then the grid
    kNotice,  // the planning keys' notice about a note on line 25
    kLeave,
  } redraw = kNothing;
  int day = 0;
};

// Before the cursor moves and after every edit.
void LeaveCell(Ui& ui, const MonthlyEditorState& st) {
  PrintAt(ui, NameCell(st.employees[static_cast<size_t>(st.Current() - 1)]), 0,
          kFirstGridRow - 1 + st.cursorRow, kNameCol, ui.attrNormal);
  UnmarkCursorDay(ui, DayMarks(st), st.day, DayCol(st.day));
}

void DrawCell(Ui& ui, const MonthlyEditorState& st, int day) {
  PrintChars(ui, std::string(1, CodeOf(st, st.Current(), day).Code()), 0,
             kFirstGridRow - 1 + st.cursorRow, DayCol(day));
}

void Store(MonthlyEditorState& st, DayCode stored) {
  DayCode& code = CodeOf(st, st.Current(), st.day);
  if (stored != code) {
    st.changed = true;
    st.history.Record({{st.Current(), DayIndex(st.month, st.day), code, stored}});
  }
  code = stored;
}

// A typed key's code on the current day; the cursor goes on to the next.
Reaction StoreCode(MonthlyEditorState& st, uint8_t k) {
  const int day = st.day;
  Store(st, CodeOf(st, st.Current(), day).WithCode(static_cast<char>(TypedCodeChar(k))));
  ++st.day;
  return {Reaction::kCell, day};
}

Reaction ClearDay(MonthlyEditorState& st) {
  Store(st, CodeOf(st, st.Current(), st.day).Cleared());
  return {Reaction::kCell, st.day};
}

// The grid scrolls when the cursor is on its last (first) row.
Reaction MoveDown(MonthlyEditorState& st) {
  if (st.cursorRow < st.visibleRows) {
    ++st.cursorRow;
  } else if (st.Current() < st.EmployeeCount()) {
    ++st.top;
    return {Reaction::kGrid};
  }
  return {};
}

Reaction MoveUp(MonthlyEditorState& st) {
  if (st.cursorRow > 1) {
    --st.cursorRow;
  } else if (st.top > 1) {
    --st.top;
    return {Reaction::kGrid};
  }
  return {};
}

void ShowNoteDates(Ui& ui, const MonthTables& months, const MonthlyEditorState& st) {
  const int last = st.lastRow;
  PopUp grid(ui, {kFirstGridRow, kGridLeft, last, kGridRight}, 0);
  bool anyNote = false;
  const int days = DaysIn(months, st.month);
  for (int i = 0; i < st.visibleRows; ++i) {
    const int row = kFirstGridRow + i;
    PrintChars(ui, Spaces(kGridWidth), 0, row, kGridLeft);
    for (int d = 1; d <= days; ++d) {
      if (!CodeOf(st, st.top + i, d).HasNote()) continue;
      PrintChars(ui, std::string(1, kFace), 0, row, DayCol(d));
      anyNote = true;
    }
  }
  PopUp box(ui, {last, kNoteBoxLeft, kNoteBoxBottom, kNoteBoxRight}, 0);
  DrawBox(ui, ui.attrMessage, 1, ui.attrMessage,
          {kNoteBoxTop, kNoteBoxLeft, kNoteBoxBottom, kNoteBoxRight});
  for (int r = last + 2; r <= kNoteBlankBottom; ++r)
    PrintAt(ui, Spaces(80), 0, r, 1, ui.attrNormal);
  PrintAt(ui,
          anyNote ? std::string(1, kFace) + " = Notes... press any key to return to the Editor."
                  : "No notes!  Press any key to return to the Editor.",
          0, kNoteTextRow, kNoteTextCol, ui.attrMessage);
  SetCursor(ui, 0, 0, 0);
  DiscardKeys(ui);
  WaitKey(ui);
}

// The window gives the grid's rows back as they were before it opened;
// the grid is drawn again over them.
void ShowOptions(Ui& ui, const MonthlyEditorState& st) {
  {
    PopUp window(ui, kOptionsWindow, 0, ui.attrMessage);
    const uint8_t a = ui.attrMessage;
    PrintAt(ui, "Esc= Cancel", 0, kOptionsRow1, kOptionsCol, a);
    PrintAt(ui, " F1= Help       F2= Statistics", 0, kOptionsRow2, kOptionsCol, a);
    PrintAt(ui, " F3= Notes      F4= Note dates            Home key= First day of month.", 0,
            kOptionsRow3, kOptionsCol, a);
    PrintAt(ui, " F5= 24 Hours  F10= Save                   End key= Last day of month.", 0,
            kOptionsRow4, kOptionsCol, a);
    PrintAt(ui, "Use keyboard arrow keys to move to dates.", 0, kOptionsRow5, kOptionsCol, a);
    PrintAt(ui, "The Tab keys move the date one week.", 0, kOptionsRow6, kOptionsCol, a);
    if (st.month > 1)
      PrintAt(ui, "Ctrl+Left arrow= Previous Month.", 0, kPreviousMonthRow, kPreviousMonthCol, a);
    if (st.month < 12)
      PrintAt(ui, "Ctrl+Right arrow= Next Month.", 0, kNextMonthRow, kNextMonthCol, a);
    SetCursor(ui, 0, 0, 0);
    DiscardKeys(ui);
    WaitKey(ui);
  }
}

// F10: every employee's day codes in one whole-file save; what other
// screens wrote meanwhile, and the note flags, stay as on disk.
void SaveDayCodes(DepartmentYear& year, const MonthlyEditorState& st) {
  std::vector<DepartmentYear::DayCodes> codes;
  codes.reserve(st.employees.size());
  for (const YearEntry& e : st.employees) codes.push_back({e.recordNumber, e.record.dayCodes});
  year.SaveDayCodes(codes);
}

// The month window; 0 for Esc.
int ChooseMonth(Program& prog) {
  // This box is drawn straight on the screen and is not taken down here; once a month is chosen,
  // DrawMonthlyFrame clears the screen.
  DrawBox(prog.ui, prog.ui.attrWindow1, 1, prog.ui.attrWindow1, kMonthWindow);
  for (int m = 1; m <= 12; ++m)
    PrintAt(prog.ui, prog.calendar.monthNames[static_cast<size_t>(m)], 0, kMonthRow0 + m,
            kMonthNameCol, prog.ui.attrWindow1);
  SetCursor(prog.ui, 1, 1, 0);
  const std::string date = prog.platform.clock.Date();
  int month = std::clamp(std::stoi(date.substr(0, 2)), 1, 12);
  auto line = [&](uint8_t attr) {
    // The bar starts one column left of the names and begins with a blank, so the name does not
    // shift when it is highlighted.
    PrintAt(prog.ui,
            " " + FitWidth(prog.calendar.monthNames[static_cast<size_t>(month)], kMonthBarWidth), 0,
            kMonthRow0 + month, kMonthBarCol, attr);
  };
  for (;;) {
    line(prog.ui.attrWindowBar1);
    Key k = WaitKey(prog.ui);
    if (IsChar(k, kCharEnter)) return month;
    if (IsChar(k, kCharEsc)) return 0;
    if (IsExt(k, kScanDown)) {
      line(prog.ui.attrWindow1);
      // Both directions wrap round: December gives 12 % 12 + 1 = 1. The old line is repainted in
      // the window colour before month changes, or two bars would show.
      month = month % 12 + 1;
    } else if (IsExt(k, kScanUp)) {
      line(prog.ui.attrWindow1);
      month = month == 1 ? 12 : month - 1;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}

// " Monday ": the weekday of the current day, as the cursor shows it.
std::string CellWeekday(const MonthlyEditorState& st) {
  return ::WeekdayText(st.day, st.month, st.year);
}

// Brings a day past the month's end (or before its first day) back onto
// it; true when it had to, which the editor answers with a beep.
bool KeepDayInMonth(MonthlyEditorState& st, const MonthTables& months) {
  const int days = DaysIn(months, st.month);
  if (st.day > days) {
    st.day = days;
    return true;
  }
  if (st.day < 1) {
    st.day = 1;
    return true;
  }
  return false;
}

// F3: a note created or removed changes the day's note flag, which the
// note's save puts on disk at once; the cell takes the flag, and the other
// unsaved edits stay in memory.
void EditNoteOfCell(Program& prog, MonthlyEditorState& st) {
  YearEntry& e = st.CurrentEntry();
  DayCode& code = CodeOf(st, st.Current(), st.day);
  const NoteResult result =
      EditNote(prog, e.recordNumber, code, CellWeekday(st), e.displayName, st.day, st.month);
  if (!result.created && !result.removed) return;
  // Written at once: undo passes it by, and its flag is part of the codes
  // as on entry from now on.
  st.history.MarkNoteWritten();
  DayCode& entry = st.entryCodes[static_cast<size_t>(st.Current() - 1)].Day(st.month, st.day);
  entry = EditHistory::Restored(code, entry);
}

// Whether any day code differs from the codes held on entry.
bool DiffersFromEntry(const MonthlyEditorState& st) {
  for (size_t i = 0; i < st.employees.size(); ++i)
    if (st.employees[i].record.dayCodes != st.entryCodes[i]) return true;
  return false;
}

// Puts the cursor on an employee's day, scrolling the grid and changing
// the month as needed; the grid is drawn again, and the frame too for
// another month.
Reaction GoTo(MonthlyEditorState& st, int employee, int dayIndex) {
  const int month = (dayIndex - 1) / 31 + 1;
  st.day = (dayIndex - 1) % 31 + 1;
  const bool otherMonth = month != st.month;
  st.month = month;
  if (employee < st.top || employee > st.top + st.visibleRows - 1)
    st.top = std::clamp(employee - st.cursorRow + 1, 1, std::max(1, st.LastTop()));
  st.cursorRow = employee - st.top + 1;
  return {otherMonth ? Reaction::kScreen : Reaction::kGrid};
}

// F9 (undo) and F8 (redo).
Reaction UndoOrRedo(Ui& ui, MonthlyEditorState& st, bool redo) {
  const EditHistory::Result r = redo ? st.history.Redo() : st.history.Undo();
  if (r.outcome == EditHistory::Outcome::kNothing) {
    ErrorBeep(ui);
    return {};
  }
  if (r.outcome == EditHistory::Outcome::kNoteMark) {
    st.noticeShown = true;
    return {Reaction::kNotice};
  }
  for (const EditHistory::Change& c : r.changes) {
    DayCode& code = st.employees[static_cast<size_t>(c.employee - 1)].record.dayCodes.Day(c.dayIndex);
    code = EditHistory::Restored(code, redo ? c.after : c.before);
  }
  st.changed = DiffersFromEntry(st);
  // The step's first day: undo hands the changes over last first.
  const EditHistory::Change& first = redo ? r.changes.front() : r.changes.back();
  return GoTo(st, first.employee, first.dayIndex);
}

// F7.
void RepeatPattern(Program& prog, MonthlyEditorState& st) {
  const std::optional<PatternRequest> request = AskPattern(
      prog, st.patternForm, {st.month, st.day, st.month, st.Current(), st.EmployeeCount()});
  if (request) {
    std::vector<EditHistory::Change> step;
    for (int e = request->fromEmployee; e <= request->toEmployee; ++e) {
      YearCodes& codes = st.employees[static_cast<size_t>(e - 1)].record.dayCodes;
      const std::string pattern =
          request->pattern.empty()
              ? CodesOfDays(codes, prog.calendar.months, request->copyFrom, request->copyThrough)
              : request->pattern;
      for (const DayChange& c : FillPattern(codes, pattern, prog.calendar.months, request->first,
                                            request->last, request->keep))
        step.push_back({e, c.dayIndex, c.before, c.after});
    }
    if (!step.empty()) st.changed = true;
    st.history.Record(std::move(step));
  }
}

// Acts on one key: changes the state (the windows it opens draw and read
// keys of their own) and says what is to be drawn again.
Reaction Act(Program& prog, MonthlyEditorState& st, Key key) {
  if (!key.extended) {
    switch (key.code) {
      case kCharEnter:
        st.day = 1;
        return MoveDown(st);
      case kCharTab:
        st.day += 7;
        return {};
      case kCharBackspace:
        st.day = std::max(1, st.day - 1);
        return ClearDay(st);
      case kCharEsc:
        if (st.changed && !ConfirmDiscard(prog.ui)) return {};
        return {Reaction::kLeave};
      default:
        if (key.code <= 127) return StoreCode(st, key.code);
        return {};
    }
  }
  const MonthTables& months = prog.calendar.months;
  switch (key.code) {
    case kScanRight:
      ++st.day;
      break;
    case kScanLeft:
      --st.day;
      break;
    case kScanShiftTab:
      st.day -= 7;
      break;
    case kScanHome:
      st.day = 1;
      break;
    case kScanEnd:
      st.day = DaysIn(months, st.month);
      break;
    case kScanUp:
      return MoveUp(st);
    case kScanDown:
      return MoveDown(st);
    case kScanPgUp:
      st.top = std::max(1, st.top - st.visibleRows);
      return {Reaction::kGrid};
    case kScanPgDn:
      st.top = std::min(st.LastTop(), st.top + st.visibleRows);
      return {Reaction::kGrid};
    case kScanCtrlLeft:
      if (st.month == 1) {
        ErrorBeep(prog.ui);
        break;
      }
      --st.month;
      st.day = DaysIn(months, st.month);
      return {Reaction::kScreen};
    case kScanCtrlRight:
      if (st.month == 12) {
        ErrorBeep(prog.ui);
        break;
      }
      ++st.month;
      st.day = 1;
      return {Reaction::kScreen};
    case kScanDel:
      return ClearDay(st);
    case kScanF1:
      ShowHelp(prog.ui, kHelpTopic);
      break;
    case kScanF2:
      ShowDepartmentStatistics(prog, st.employees);
      break;
    case kScanF3:
      EditNoteOfCell(prog, st);
      break;
    case kScanF4:
      ShowNoteDates(prog.ui, months, st);
      break;
    case kScanF5:
      DayView(prog, st.employees, st.month, st.day, st.top, st.visibleRows, st.lastRow);
      return {Reaction::kScreen};
    case kScanF6:
      ShowOptions(prog.ui, st);
      return {Reaction::kGrid};
    case kScanF10:
      if (RefusedAsReadOnly(prog)) {
        st.noticeShown = true;  // the message stands on row 25 until the next key
        break;
      }
      SaveDayCodes(*prog.dept.year, st);
      return {Reaction::kLeave};
    case kScanF7:
    case kScanF8:
    case kScanF9:
      if (!st.planningKeys) {
        ErrorBeep(prog.ui);
      } else if (key.code == kScanF7) {
        RepeatPattern(prog, st);
        return {Reaction::kGrid};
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

void Draw(Ui& ui, const OpenDepartment& dept, const Calendar& calendar,
          const MonthlyEditorState& st, const Reaction& r) {
  switch (r.redraw) {
    case Reaction::kCell:
      DrawCell(ui, st, r.day);
      break;
    case Reaction::kScreen:
      DrawMonthlyFrame(ui, dept, calendar, st);
      [[fallthrough]];
    case Reaction::kGrid:
      DrawMonthlyGrid(ui, st);
      break;
    case Reaction::kNotice:
      ShowPlanningNotice(ui, kPlanningHintCol,
                         "A note is saved at once: F9 does not take it back.");
      break;
    case Reaction::kNothing:
    case Reaction::kLeave:
      break;
  }
}

}  // namespace

// Row 25: the options key and the planning keys' hint; drawn again after
// a message or a notice took the row.
static void DrawKeyLine(Ui& ui, const MonthlyEditorState& st) {
  PrintAt(ui, Spaces(80), 0, kOptionsKeyRow, 1, ui.attrNormal);
  PrintAt(ui, "F6=Options", 0, kOptionsKeyRow, kOptionsKeyCol, ui.attrHeading);
  if (st.planningKeys) DrawPlanningHint(ui, kPlanningHintCol);
}

void DrawMonthlyFrame(Ui& ui, const OpenDepartment& dept, const Calendar& calendar,
                      const MonthlyEditorState& st) {
  ClearScreen(ui);
  const std::string title = "      -- " + dept.deptName + " -- " +
                            calendar.monthNames[static_cast<size_t>(st.month)] + ", " +
                            dept.currentYearText + "         ";
  PrintAt(ui, title, 0, kTitleRow, std::max(1, (80 - Len(title)) / 2), ui.attrHeading);
  const int days = DaysIn(calendar.months, st.month);
  DrawDayHeader(ui, kHeaderRow, days);
  DrawDayHeader(ui, st.lastRow + 1, days);
  const std::array<uint8_t, 32> attr = DayAttributes(ui, calendar.months, dept.holidays, st.month);
  for (int row = kFirstGridRow; row <= st.lastRow; ++row) {
    SetAttr(ui, 0, row, kGridLeft, ui.attrDayType, kGridWidth);
    for (int d = 1; d <= days; ++d)
      if (attr[static_cast<size_t>(d)] != ui.attrDayType)
        SetAttr(ui, 0, row, DayCol(d) - 1, attr[static_cast<size_t>(d)], 2);
  }
  DrawDayTypeLegend(ui, dept.settings, st.lastRow + 2);
  DrawKeyLine(ui, st);
}

void DrawMonthlyGrid(Ui& ui, const MonthlyEditorState& st) {
  if (st.top > 1)
    PrintAt(ui, " PgUp for more ", 0, kHeaderRow, kNameCol, ui.attrHeading);
  else
    PrintAt(ui, Spaces(kMoreWidth), 0, kHeaderRow, kNameCol, ui.attrNormal);
  if (st.top + st.visibleRows - 1 < st.EmployeeCount())
    PrintAt(ui, " PgDn for more ", 0, st.lastRow + 1, kNameCol, ui.attrHeading);
  else
    PrintAt(ui, Spaces(kMoreWidth), 0, st.lastRow + 1, kNameCol, ui.attrNormal);
  std::string cells(static_cast<size_t>(kGridWidth), ' ');
  for (int i = 0; i < st.visibleRows; ++i) {
    const int employee = st.top + i;
    const int row = kFirstGridRow + i;
    PrintAt(ui, NameCell(st.employees[static_cast<size_t>(employee - 1)]), 0, row, kNameCol,
            ui.attrNormal);
    for (int d = 1; d <= 31; ++d)
      cells[static_cast<size_t>(DayCol(d) - kGridLeft)] = CodeOf(st, employee, d).Code();
    PrintChars(ui, cells, 0, row, kGridLeft);
  }
}

void ShowMonthlyCursor(Ui& ui, const MonthlyEditorState& st) {
  const int row = kFirstGridRow - 1 + st.cursorRow, col = DayCol(st.day);
  PrintAt(ui, NameCell(st.employees[static_cast<size_t>(st.Current() - 1)]), 0, row, kNameCol,
          ui.attrNameDay);
  MarkCursorDay(ui, DayMarks(st), st.day, col, CellWeekday(st),
                CodeOf(st, st.Current(), st.day).HasNote());
  SetCursor(ui, row, col, 1, ui.cursorStartLine, ui.cursorEndLine);
}

// The cursor after a key, or on entry: a day outside the month comes back
// onto it with a beep.
void PlaceMonthlyCursor(Ui& ui, const MonthTables& months, MonthlyEditorState& st) {
  if (KeepDayInMonth(st, months)) ErrorBeep(ui);
  ShowMonthlyCursor(ui, st);
}

void StartMonthlyEditing(Program& prog, MonthlyEditorState& st) {
  for (YearEntry& e : st.employees) e.displayName = EditorName(e.record);
  st.year = YearNumber(prog.dept.currentYearText);
  st.planningKeys = prog.options.optPlanningKeys == 1;
  st.entryCodes.clear();
  for (const YearEntry& e : st.employees) st.entryCodes.push_back(e.record.dayCodes);
  const int n = st.EmployeeCount();
  st.lastRow = std::min(kLastLegendRow - prog.dept.settings.legendRows, n + kFirstGridRow - 1);
  st.visibleRows = st.lastRow - (kFirstGridRow - 1);
  st.top = std::clamp(st.top, 1, std::max(1, st.LastTop()));
  st.cursorRow = std::clamp(st.cursorRow, 1, st.visibleRows);
  DrawMonthlyFrame(prog.ui, prog.dept, prog.calendar, st);
  DrawMonthlyGrid(prog.ui, st);
  PlaceMonthlyCursor(prog.ui, prog.calendar.months, st);
}

bool MonthlyEditorKey(Program& prog, MonthlyEditorState& st, Key key) {
  if (st.noticeShown) {
    DrawKeyLine(prog.ui, st);
    st.noticeShown = false;
  }
  if (LeavesCell(key)) LeaveCell(prog.ui, st);
  const Reaction r = Act(prog, st, key);
  if (r.redraw == Reaction::kLeave) return false;
  Draw(prog.ui, prog.dept, prog.calendar, st, r);
  PlaceMonthlyCursor(prog.ui, prog.calendar.months, st);
  return true;
}

void MonthlyEditor(Program& prog) {
  if (prog.dept.year->YearFileSize() < 500) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return;
  }
  const int month = ChooseMonth(prog);
  if (month == 0) return;
  MonthlyEditorState st;
  {
    WorkingWindow working(prog.ui);
    st.employees = prog.dept.year->Employees();
  }
  if (st.employees.empty()) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return;
  }
  st.month = month;
  st.day = std::stoi(prog.platform.clock.Date().substr(3, 2));
  StartMonthlyEditing(prog, st);
  DiscardKeys(prog.ui);
  while (MonthlyEditorKey(prog, st, ReadEditorKey(prog.ui))) {
  }
}
