// The yardstick for the terminal figures of bench/measure.py: the plainest
// ncursesw program that draws a grid like the monthly editor's and does the
// least a grid can do on a key. A month of 31 days for 19 employees with a
// day header above and below; the current cell is highlighted and the
// terminal's cursor stands on it. An arrow moves the highlight (the cell
// left and the cell reached change their attribute, nothing else is
// drawn); a letter is written into the cell and the highlight moves on; q
// quits.
//
// It is written the way a curses program usually is (colour pairs, attrset,
// mvaddch, refresh) and uses nothing of Rotavia, so it builds on its own:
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

enum Pair : short { kGrid = 1, kHighlight = 2, kTitle = 3 };

char codes[kRows][kDays];
int row = 0, day = 14;

int DayCol(int d) {
  return kLeft + 2 * d;
}

// Days 1 to 9 and the odd days carry their number, as in the editor.
void DayNumber(int y, int d) {
  const int n = d + 1;
  char text[3] = {' ', ' ', '\0'};
  if (n < 10 || n % 2 == 1) {
    text[0] = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
    text[1] = static_cast<char>('0' + n % 10);
  }
  mvaddstr(y, DayCol(d) - 1, text);
}

void Cell(int r, int d, bool current) {
  attrset(COLOR_PAIR(current ? kHighlight : kGrid));
  mvaddch(kTopRow + r, DayCol(d), static_cast<chtype>(codes[r][d]));
}

void DrawAll() {
  attrset(COLOR_PAIR(kTitle));
  mvaddstr(1, 20, "-- Plain Grid -- July, 1994");
  for (int d = 0; d < kDays; ++d) {
    DayNumber(kHeaderRow, d);
    DayNumber(kFooterRow, d);
  }
  for (int r = 0; r < kRows; ++r) {
    attrset(COLOR_PAIR(kTitle));
    mvprintw(kTopRow + r, 1, "Employee %02d", r + 1);
    for (int d = 0; d < kDays; ++d) Cell(r, d, r == row && d == day);
  }
  attrset(COLOR_PAIR(kTitle));
  mvaddstr(kFooterRow + 1, 2, "Arrows move, a letter sets the day, q quits.");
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
    const int oldRow = row, oldDay = day;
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
          if (day < kDays - 1) ++day;
        } else {
          beep();
        }
        break;
    }
    Cell(oldRow, oldDay, false);
    Cell(row, day, true);
    move(kTopRow + row, DayCol(day));
    refresh();
  }
  endwin();
  return 0;
}
