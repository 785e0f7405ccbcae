#pragma once
// The monthly schedule editor: one month of the working year as a grid of
// Day Type codes, one row per employee and one column per day. Edits stay in
// memory until F10 writes the day codes back to the employee year file.

#include <vector>

#include "data/EmployeeFile.h"
#include "main/PatternWindow.h"
#include "platform/Platform.h"
#include "schedule/EditHistory.h"
#include "state/Program.h"

// What the editor works on; the statistics, note and day view windows get
// their employee, day and visible page from it.
struct MonthlyEditorState {
  std::vector<YearEntry> employees;  // listing order; employee i is employees[i - 1]
  int year = 0;                      // the working year, for the weekdays
  int month = 1;                     // 1..12
  int day = 1;                       // 1..days of the month
  int top = 1;                       // T: the employee shown on the first grid row (row 5)
  int cursorRow = 1;                 // c: 1..visibleRows; the current employee is T + c - 1
  int lastRow = 0;                   // L: the last grid row
  int visibleRows = 0;               // V = L - 4
  bool changed = false;              // a stored byte differs since the editor opened
  // The planning keys: F9 and F8 walk the history; undoing back to the
  // codes held on entry (entryCodes, note flags as written since) clears
  // the changed flag; F7's window offers its last answers again.
  bool planningKeys = false;
  EditHistory history;
  std::vector<YearCodes> entryCodes;
  PatternForm patternForm;
  bool noticeShown = false;  // line 25 holds a notice or a message instead of the key line

  int EmployeeCount() const { return static_cast<int>(employees.size()); }
  int Current() const { return top + cursorRow - 1; }
  int LastTop() const { return EmployeeCount() - visibleRows + 1; }
  YearEntry& CurrentEntry() { return employees[static_cast<size_t>(Current() - 1)]; }
};

// Main menu item 1: month choice, loading, editing; returns after Esc or F10.
// The caller has built the month tables of the working year.
void MonthlyEditor(Program& prog);

// The steps of the editor over a loaded state, for the windows it opens and
// for measuring. StartMonthlyEditing sets the working year, the grid geometry
// from the number of employees and legendRows, draws the whole screen and
// shows the cursor.
void StartMonthlyEditing(Program& prog, MonthlyEditorState& state);
// Acts on one key, draws again what the key changed and shows the cursor
// for the next one; false when the editor ends (saved with F10 or left
// with Esc).
bool MonthlyEditorKey(Program& prog, MonthlyEditorState& state, Key key);
// The drawing reads the state and changes nothing. The frame: title, day
// headers, the colours of the days, the legend and the keys of line 25; the
// grid: the visible rows' names and codes.
void DrawMonthlyFrame(Ui& ui, const OpenDepartment& dept, const Calendar& calendar,
                      const MonthlyEditorState& state);
void DrawMonthlyGrid(Ui& ui, const MonthlyEditorState& state);
// Marks the current cell: name, weekday, note hint, day labels, cursor.
// The day is one of the month's.
void ShowMonthlyCursor(Ui& ui, const MonthlyEditorState& state);
