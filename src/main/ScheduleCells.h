#pragma once
// What the two schedule editors (a month of the department, a year of one
// employee) share about their cells: the day header and its labels, how a
// day code shows, what a typed key stores, the colours of the days of a
// month and the keys they read.

#include <array>
#include <cstdint>
#include <string>

#include "data/DayCode.h"
#include "data/Holidays.h"
#include "ui/Ui.h"
#include "util/Dates.h"

// The day header: days 1 to 9, then the odd days, each label ending in its
// day's column (two columns to a day).
inline constexpr const char* kDayHeader =
    " 1 2 3 4 5 6 7 8 9  11  13  15  17  19  21  23  25  27  29  31";

// The day's number as the cursor shows it in the header (" 5", "12").
std::string DayNumberText(int day);
// The day's label when the cursor is elsewhere: the even days from 10 on
// have none.
std::string DayLabel(int day);

// The Day Type character a typed key stands for: control characters and
// "." are a blank day, letters are capitals. Stored on a day, it keeps the
// day's note (DayCode::WithCode).
uint8_t TypedCodeChar(uint8_t key);

// The attribute of each day 1..days of a month (index 0 unused): the day
// type background, weekends, and Special Event days over them.
std::array<uint8_t, 32> DayAttributes(const Ui& ui, const MonthTables& months,
                                      const HolidayList& holidays, int month);

// " Monday ": the weekday of a date, as the editors show it over the cursor.
std::string WeekdayText(int day, int month, int year);
// The leading digits of a year text as a number.
int YearNumber(const std::string& yearText);

// Where an editor marks the cursor's day outside the grid: the weekday line
// above, the two day headers and the note hint's row. The weekday line and
// the note hint start in column 2 in both editors.
struct DayMarkRows {
  int weekday = 0;
  int upperHeader = 0;
  int lowerHeader = 0;
  int noteHint = 0;
};

// Marks the day at column col: its weekday over it (the rest of the line
// cleared), its number in both headers, and " F3=Note " when it has a note.
void MarkCursorDay(Ui& ui, const DayMarkRows& rows, int day, int col, const std::string& weekday,
                   bool hasNote);
// Gives the day's headers back their usual labels when the cursor leaves.
void UnmarkCursorDay(Ui& ui, const DayMarkRows& rows, int day, int col);

// The keys that open a window over an editor and come back to the same
// cell leave the cell marked, so the window's owner stays in sight; every
// other key unmarks it first.
bool LeavesCell(const Key& key);

// The next key for an editor: characters above 127 come from keys the
// editors have no use for and are passed over.
Key ReadEditorKey(Ui& ui);

// Row 25's hint of the planning keys (F7, F9, F8), in the blank part of the
// row from column `from` to 79: the longest form that fits, else nothing.
void DrawPlanningHint(Ui& ui, int from);
// A notice of the planning keys over the hint's place, until the editor
// draws the hint again.
void ShowPlanningNotice(Ui& ui, int from, const std::string& text);
