// The yardstick for the terminal figures of bench/measure.py: the plainest
// ncursesw program that shows what the monthly editor shows on a key. A
// month of 31 days for 19 employees, a day header above and below the grid,
// the weekday over the current day, and the current cell and its day
// number and the employee's name highlighted; the terminal's cursor stands
// on the current cell, as in the editor. Arrows move, a letter is written
// into the cell and moves on, q quits.
//
// It is written the way a curses program usually is (colour pairs, attron,
// mvaddstr, refresh) and uses nothing of Rotavia, so it builds on its own:
//     c++ -O2 -o plaingrid bench/plaingrid.cpp -lncursesw

#include <curses.h>

#include <clocale>
#include <cstring>

namespace {

constexpr int kRows = 19;
constexpr int kDays = 31;
constexpr int kTopRow = 4;  // the first grid row, counted from 0
constexpr int kLeft = 18;   // the column of day 1
constexpr int kHeaderRow = kTopRow - 1;
constexpr int kFooterRow = kTopRow + kRows;
constexpr int kWeekdayRow = kTopRow - 2;

enum Pair : short { kGrid = 1, kHighlight = 2, kTitle = 3 };

const char* const kWeekdays[] = {"Wednesday", "Thursday", "Friday", "Saturday",
                                 "Sunday",    "Monday",   "Tuesday"};

char codes[kRows][kDays];
int row = 0, day = 14;

int DayCol(int d) {
  return kLeft + 2 * d;
}

// Days 1 to 9 and the odd days carry their number; the even days from 10 on
// show it only when they are the current day.
void DayNumber(int y, int d, bool current) {
  const int n = d + 1;
  char text[3] = {' ', ' ', '\0'};
  if (current || n < 10 || n % 2 == 1) {
    text[0] = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
    text[1] = static_cast<char>('0' + n % 10);
  }
  attrset(COLOR_PAIR(current ? kHighlight : kTitle));
  mvaddstr(y, DayCol(d) - 1, text);
}

void Cell(int r, int d) {
  attrset(COLOR_PAIR(kGrid));
  mvaddch(kTopRow + r, DayCol(d), static_cast<chtype>(codes[r][d]));
}

void Weekday() {
  attrset(COLOR_PAIR(kTitle));
  move(kWeekdayRow, 0);
  clrtoeol();
  const char* name = kWeekdays[day % 7];
  attrset(COLOR_PAIR(kHighlight));
  mvaddstr(kWeekdayRow, DayCol(day) - static_cast<int>(std::strlen(name)) + 1, name);
}

void Current(bool on) {
  DayNumber(kHeaderRow, day, on);
  DayNumber(kFooterRow, day, on);
  attrset(COLOR_PAIR(on ? kHighlight : kTitle));
  mvprintw(kTopRow + row, 1, "Employee %02d", row + 1);
}

void DrawAll() {
  attrset(COLOR_PAIR(kTitle));
  mvaddstr(1, 20, "-- Plain Grid -- July, 1994");
  for (int d = 0; d < kDays; ++d) {
    DayNumber(kHeaderRow, d, false);
    DayNumber(kFooterRow, d, false);
  }
  for (int r = 0; r < kRows; ++r) {
    attrset(COLOR_PAIR(kTitle));
    mvprintw(kTopRow + r, 1, "Employee %02d", r + 1);
    for (int d = 0; d < kDays; ++d) Cell(r, d);
  }
  attrset(COLOR_PAIR(kTitle));
  mvaddstr(kFooterRow + 1, 2, "Arrows move, a letter sets the day, q quits.");
  Weekday();
  Current(true);
  move(kTopRow + row, DayCol(day));
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  static const char kRota[] = "DDEENNV";
  for (int r = 0; r < kRows; ++r)
    for (int d = 0; d < kDays; ++d) codes[r][d] = kRota[(r + d) % 7];

  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(kGrid, COLOR_YELLOW, COLOR_BLUE);
  init_pair(kHighlight, COLOR_BLACK, COLOR_CYAN);
  init_pair(kTitle, COLOR_WHITE, COLOR_BLUE);
  bkgd(COLOR_PAIR(kTitle));
  DrawAll();
  refresh();

  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    Current(false);
    switch (key) {
      case KEY_RIGHT:
        if (day < kDays - 1) ++day;
        break;
      case KEY_LEFT:
        if (day > 0) --day;
        break;
      case KEY_DOWN:
        if (row < kRows - 1) ++row;
        break;
      case KEY_UP:
        if (row > 0) --row;
        break;
      default:
        if (key >= 'a' && key <= 'z') {
          codes[row][day] = static_cast<char>(key - 'a' + 'A');
          Cell(row, day);
          if (day < kDays - 1) ++day;
        } else {
          beep();
        }
        break;
    }
    Weekday();
    Current(true);
    move(kTopRow + row, DayCol(day));
    refresh();
  }
  endwin();
  return 0;
}
