#pragma once
// The 24-hour view of one day (F5 in the monthly editor): a bar over the
// hours for every employee, with the employee's hours, the department's total
// hours and wages, stepping from day to day and sorting by start or stop
// time. It only shows; nothing is changed.

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "schedule/TimeTable.h"
#include "state/Program.h"

// The view never uses rows below this one for employees, so that the totals
// (row 22) and the legend (rows 23 and 24) stay clear of them.
inline constexpr int kDayViewLastRow = 20;

// One period as drawn: the text of its bar and the column it starts in.
struct PeriodBar {
  int column = 0;
  std::string text;
};
PeriodBar BarOfPeriod(const Period& period);

// employees: the editor's employees in file order (day codes as edited).
// month and day: the day to show; on return the last day shown.
// firstVisible: the editor's top employee (1-based); visibleRows and
// lastGridRow: the editor's V and L.
void DayView(Program& prog, const std::vector<YearEntry>& employees, int& month, int& day,
             int firstVisible, int visibleRows, int lastGridRow);
