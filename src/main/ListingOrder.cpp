/*
 * Lets the user rearrange the employees on a full-screen list and writes the records back in that
 * order. The employees are read once into a ListScreen, and moves and sorts change only that copy.
 * The loop in ChangeListingOrder reads one field, turns the key that ended it into an Action,
 * applies it and draws the list again. F10 has NewOrder turn the entries into a complete list of
 * record numbers for RewriteInOrder; Esc just drops the copy.
 */
#include "main/ListingOrder.h"

#include <algorithm>

#include "data/EmployeeFile.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Layout.
constexpr int kTitleRow = 2;
constexpr int kRuleRow = 3;
constexpr int kHeadRow1 = 5, kHeadRow2 = 6;
constexpr int kCurrentCol = 15, kCurrentOrderCol = 17;
constexpr int kNewCol = 59, kNewOrderCol = 59;
constexpr int kFirstListRow = 7;
constexpr int kLastListRowAtMost = 21;
constexpr int kPositionCol = 19;
constexpr int kNameCol = 26;
constexpr int kMoreCol = 25;
constexpr int kFieldCol = 60;
constexpr int kSortKeysRow = 24, kSortKeysCol = 9;
constexpr int kKeysRow = 25, kKeysCol = 6;
constexpr int kHelpTopic = 10;

std::string Dashes(int n) {
  return Repeat('-', n);
}

// A reference date counts only when it is a real date written month first:
// its day number gives the same text back.
int DateKey(const std::string& referenceDate) {
  const int32_t n = DateToDayNumber(referenceDate);
  // The kNoDate test comes first, so DayNumberToDate gets only a number that DateToDayNumber
  // accepted.
  if (n == kNoDate || DayNumberToDate(n) != referenceDate) return kUndatedKey;
  return n;
}

ListingEntry EntryOf(const YearEntry& e) {
  ListingEntry l;
  l.recordNumber = e.recordNumber;
  l.displayName = Trim(e.record.lastName) + " " + Trim(e.record.firstName);
  // With no blank between the names, the first name can decide between last names of different
  // length: Leeds Ann (LEEDSANN) sorts before Lee Zoe (LEEZOE).
  l.sortKey = Upper(Trim(e.record.lastName)) + Upper(Trim(e.record.firstName));
  l.dateKey = DateKey(e.record.referenceDate);
  return l;
}

// A window onto the list. With at least one entry, row stays within 1..visible and top within
// 1..LastTop(), so Current() names an existing entry.
struct ListScreen {
  std::vector<ListingEntry> entries;
  int top = 1;                  // T: the entry on the first list row
  int row = 1;                  // c: the cursor row, 1..visible
  int visible = 1;              // V
  int lastRow = kFirstListRow;  // W

  int Count() const { return static_cast<int>(entries.size()); }
  // With 40 entries and 15 visible rows this is 26, which puts entry 40 on the last row; when all
  // entries fit it is 1.
  int LastTop() const { return Count() - visible + 1; }
  int Current() const { return top + row - 1; }
};

// Row 25's keys; drawn again after a message took the row.
void DrawKeys(Ui& ui) {
  PrintAt(ui,
          "F1=Help    " + std::string(1, static_cast<char>(24)) + "=Up    " +
              std::string(1, static_cast<char>(25)) +
              "=Down     F10=Save changes     Esc=Cancel changes.",
          0, kKeysRow, kKeysCol, ui.attrHeading);
}

void DrawFrame(Ui& ui, const OpenDepartment& dept) {
  const uint8_t a = ui.attrHeading;
  ClearScreen(ui);
  const std::string title = "Change the " + dept.currentYearText + " " +
                            ClientType(dept.settings) + " listing order.";
  PrintAt(ui, title, 0, kTitleRow, std::max(1, (80 - Len(title)) / 2), a);
  PrintAt(ui, Dashes(80), 0, kRuleRow, 1, a);
  PrintAt(ui, "Current", 0, kHeadRow1, kCurrentCol, a);
  PrintAt(ui, "Order", 0, kHeadRow2, kCurrentOrderCol, a);
  PrintAt(ui, "New", 0, kHeadRow1, kNewCol, a);
  PrintAt(ui, "Order", 0, kHeadRow2, kNewOrderCol, a);
  PrintAt(ui,
          "F2=List in alphabetical order     F3=List in " + DateReference(dept.settings) + " order",
          0, kSortKeysRow, kSortKeysCol, a);
  DrawKeys(ui);
}

void DrawList(Ui& ui, const ListScreen& s) {
  for (int i = 1; i <= s.visible; ++i) {
    const int position = s.top + i - 1;
    const ListingEntry& e = s.entries[static_cast<size_t>(position - 1)];
    const std::string number = " " + std::to_string(position);
    const int row = kFirstListRow + i - 1;
    // The dashes bring each number to six columns (" 7 ---", " 12 --"), so a redraw covers what
    // the row showed before.
    PrintAt(ui, number + " " + Dashes(5 - Len(number)), 0, row, kPositionCol,
            ui.attrNormal);
    PrintAt(ui, e.displayName + " " + Dashes(32 - Len(e.displayName)), 0, row, kNameCol,
            ui.attrNormal);
  }
  const std::string blank = Spaces(15);
  PrintAt(ui, s.top > 1 ? " PgUp for more " : blank, 0, kHeadRow2, kMoreCol,
          ui.attrHeading);
  PrintAt(ui, s.top + s.visible - 1 < s.Count() ? " PgDn for more " : blank, 0, s.lastRow + 1,
          kMoreCol, ui.attrHeading);
}

enum class Action {
  kMove,  // Enter, and every key without a meaning of its own
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kSortByName,
  kSortByDate,
  kSave,
  kHelp,
  kLeave,
};

Action ActionOf(const Key& k) {
  if (IsChar(k, kCharEsc)) return Action::kLeave;
  if (IsChar(k, kCharTab)) return Action::kDown;
  // Characters and extended keys both use k.code, so plain characters must be out of the way
  // before the switch reads it as a scan code.
  if (!k.extended) return Action::kMove;
  switch (k.code) {
    case kScanUp:
    case kScanShiftTab:
      return Action::kUp;
    case kScanDown:
      return Action::kDown;
    case kScanPgUp:
      return Action::kPageUp;
    case kScanPgDn:
      return Action::kPageDown;
    case kScanF1:
      return Action::kHelp;
    case kScanF2:
      return Action::kSortByName;
    case kScanF3:
      return Action::kSortByDate;
    case kScanF10:
      return Action::kSave;
    default:
      return Action::kMove;
  }
}

// Takes a typed value off the screen, brackets included.
void ClearField(Ui& ui, const ListScreen& s, int length) {
  PrintAt(ui, Spaces(length + 2), 0, kFirstListRow + s.row - 1, kFieldCol - 1,
          ui.attrNormal);
}

void MoveUp(ListScreen& s) {
  if (s.row > 1)
    --s.row;
  else if (s.top > 1)
    --s.top;
}

void MoveDown(ListScreen& s) {
  // Past this test there is an entry below the cursor, so scrolling from the last row cannot take
  // top beyond LastTop().
  if (s.Current() >= s.Count()) return;
  if (s.row < s.visible)
    ++s.row;
  else
    ++s.top;
}

// The record numbers in their new order. Records without a name are no
// employees and have no line on the screen; they go to the end, so the
// rewrite loses nothing of the file.
std::vector<int> NewOrder(const ListScreen& s, int recordCount) {
  std::vector<int> order;
  // Indexed by record number, which starts at 1, so slot 0 stays unused; every entry's number must
  // lie in 1..recordCount. With 4 records and entries 3, 1 the result is 3, 1, 2, 4.
  std::vector<bool> listed(static_cast<size_t>(recordCount) + 1, false);
  for (const ListingEntry& e : s.entries) {
    order.push_back(e.recordNumber);
    listed[static_cast<size_t>(e.recordNumber)] = true;
  }
  for (int n = 1; n <= recordCount; ++n)
    if (!listed[static_cast<size_t>(n)]) order.push_back(n);
  return order;
}

}  // namespace

void MoveListingEntry(std::vector<ListingEntry>& entries, int from, int to) {
  const auto k = static_cast<size_t>(from - 1), v = static_cast<size_t>(to - 1);
  // Moving 2 to 5 turns A B C D E into A C D E B; moving 5 to 2 gives A E B C D. Equal positions
  // change nothing.
  if (k < v)
    std::rotate(entries.begin() + static_cast<long>(k), entries.begin() + static_cast<long>(k) + 1,
                entries.begin() + static_cast<long>(v) + 1);
  else if (v < k)
    std::rotate(entries.begin() + static_cast<long>(v), entries.begin() + static_cast<long>(k),
                entries.begin() + static_cast<long>(k) + 1);
}

void SortListing(std::vector<ListingEntry>& entries, bool byName) {
  const int n = static_cast<int>(entries.size());
  auto greater = [byName](const ListingEntry& a, const ListingEntry& b) {
    return byName ? a.sortKey > b.sortKey : a.dateKey > b.dateKey;
  };
  // Starts from the first power of two above n, so 10 entries give 16 and then the gaps 7, 3 and
  // 1.
  int gap = 1;
  while (gap <= n) gap *= 2;
  while (gap > 1) {
    gap = (gap - 1) / 2;
    // Reached with a single entry, where the gap goes from 2 to 0.
    if (gap < 1) break;
    // Passes at one gap repeat until none swaps; the final gap of 1 therefore leaves all
    // neighbours in order.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int j = 1; j <= n - gap; ++j) {
        ListingEntry& a = entries[static_cast<size_t>(j - 1)];
        ListingEntry& b = entries[static_cast<size_t>(j - 1 + gap)];
        if (greater(a, b)) {
          std::swap(a, b);
          swapped = true;
        }
      }
    }
  }
}

void ChangeListingOrder(Program& prog) {
  DepartmentYear& store = *prog.dept.year;
  ListScreen s;
  int recordCount = 0;
  {
    // The block ends this object's life before the notice or the list is drawn.
    WorkingWindow working(prog.ui);
    recordCount = store.RecordCount();
    for (const YearEntry& e : store.Employees()) s.entries.push_back(EntryOf(e));
  }
  if (s.entries.empty()) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return;
  }
  const int n = s.Count();
  // At most 15 rows are used: 40 entries end on row 21, 4 entries on row 10.
  s.lastRow = std::min(kLastListRowAtMost, n + kFirstListRow - 1);
  s.visible = s.lastRow - kFirstListRow + 1;
  // The field is only as wide as the largest position, which also keeps the number small enough
  // for stoi.
  const int length = Len(std::to_string(n));

  DrawFrame(prog.ui, prog.dept);
  DrawList(prog.ui, s);
  std::string typed;
  bool keysCovered = false;  // a message took row 25
  for (;;) {
    const FieldResult r = EditField(prog.ui,
                                    {.row = kFirstListRow + s.row - 1,
                                     .col = kFieldCol,
                                     .length = length,
                                     .allowed = "0123456789"},
                                    typed);
    // Emptied for the next round; the help and too-large cases below put the text back so the
    // field opens with it again.
    typed.clear();
    if (keysCovered) {
      // The key that cleared the message: the keys go back on their row.
      DrawKeys(prog.ui);
      keysCovered = false;
    }
    const int value = r.text.empty() ? 0 : std::stoi(r.text);
    const Action action = ActionOf(r.key);
    if (action == Action::kLeave) return;
    if (action == Action::kHelp) {
      ShowHelp(prog.ui, kHelpTopic);
      typed = r.text;
      continue;
    }
    // Only a move uses the number, so the other keys work whatever was typed.
    if (action == Action::kMove && value > n) {
      ErrorBeep(prog.ui);
      typed = r.text;
      continue;
    }
    // Must come before the action, while s.row is still the row the field was drawn on.
    ClearField(prog.ui, s, length);
    switch (action) {
      case Action::kUp:
        MoveUp(s);
        break;
      case Action::kDown:
        MoveDown(s);
        break;
      case Action::kPageUp:
        s.top = std::max(1, s.top - s.visible);
        break;
      case Action::kPageDown:
        // With 40 entries and 15 rows the tops run 1, 16, 26, so the last page is always full.
        s.top = std::min(s.LastTop(), s.top + s.visible);
        break;
      case Action::kSortByName:
      case Action::kSortByDate:
        SortListing(s.entries, action == Action::kSortByName);
        break;
      case Action::kSave:
        // A refusal keeps the new order on the screen and the loop running.
        if (RefusedAsReadOnly(prog)) {
          keysCovered = true;
          break;
        }
        store.RewriteInOrder(NewOrder(s, recordCount));
        return;
      default:
        // Values above n were turned back earlier, so this one is a valid position; an empty field
        // or 0 only beeps. The cursor keeps its place and does not follow the moved entry.
        if (value >= 1)
          MoveListingEntry(s.entries, s.Current(), value);
        else
          ErrorBeep(prog.ui);
        break;
    }
    DrawList(prog.ui, s);
  }
}
