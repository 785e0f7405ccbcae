/*
 * Asks for the starting letters of a last name and turns them into one employee record number.
 * PickEmployee loops over the prompt: Collect gathers the matching entries of the working year,
 * and ShowList lets the user choose among them with a bar that MoveInList moves. Esc at the prompt
 * ends with 0, while Esc in the list leads back to the prompt. An entry carries its record number
 * beside the drawn text, so the choice never has to be looked up again by name.
 */
#include "pick/PickEmployee.h"

#include <cctype>
#include <vector>

#include "data/EmployeeFile.h"
#include "pick/PickList.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The prompt window and its field.
constexpr Rect kPromptBox{11, 25, 20, 67};
constexpr int kPromptCol = 27, kPromptRow1 = 13, kPromptRow2 = 15, kEscRow = 19;
constexpr int kSearchRow = 17, kSearchCol = 42, kSearchLength = 11;
// The list window: rows 15 to last (at most 23), one line per name.
constexpr int kListTop = 14, kListLeft = 30, kListRight = 65, kListLastRow = 23;
constexpr int kFirstNameRow = 15, kNameCol = 31, kNameWidth = 34, kMoreCol = 39;

struct PickEntry {
  int record;
  std::string text;
};

bool StartsWithIgnoringCase(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // toupper is undefined for negative values, so characters above 127 go through unsigned char
    // first.
    if (std::toupper(static_cast<unsigned char>(name[i])) !=
        std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

std::vector<PickEntry> Collect(const DepartmentYear& year, const std::string& search) {
  std::vector<PickEntry> entries;
  for (const YearEntry& e : year.Employees()) {
    const EmployeeRecord& r = e.record;
    // An empty search skips the comparison and so keeps every employee.
    if (!search.empty() && !StartsWithIgnoringCase(r.lastName, search)) continue;
    entries.push_back({e.recordNumber, " " + Trim(r.lastName) + " " + Trim(r.firstName) + " "});
  }
  return entries;
}

void DrawPrompt(Ui& ui) {
  DrawBox(ui, ui.attrWindow1, 1, ui.attrWindow1, kPromptBox);
  PrintAt(ui, "Enter the starting characters of the", 0, kPromptRow1, kPromptCol, ui.attrWindow1);
  PrintAt(ui, "last name or Press " + ui.enterSymbol + " for all names", 0, kPromptRow2, kPromptCol,
          ui.attrWindow1);
  PrintAt(ui, "Press Esc to return to the Menu...", 0, kEscRow, kPromptCol, ui.attrWindow1);
}

// The names shown from `place` in the list window, whose lower edge is on
// row `bottom`, and the bar.
void DrawList(Ui& ui, const std::vector<PickEntry>& entries, const ListPlace& place, int bottom) {
  const std::string rule18(18, static_cast<char>(196)), rule20(20, static_cast<char>(196));
  for (int i = 0; i < place.visible; ++i)
    PrintAt(ui, FitWidth(entries[static_cast<size_t>(place.first - 1 + i)].text, kNameWidth), 0,
            kFirstNameRow + i, kNameCol, ui.attrWindow2);
  // Each rule is exactly as long as the hint it replaces (18 and 20 characters), so an outdated
  // hint is fully overwritten.
  PrintAt(ui, place.MoreAbove() ? " Page Up for more " : rule18, 0, kListTop, kMoreCol,
          ui.attrWindow2);
  PrintAt(ui, place.MoreBelow() ? " Page Down for more " : rule20, 0, bottom, kMoreCol,
          ui.attrWindow2);
  // The bar is only an attribute laid over the finished row; writing the names again in
  // attrWindow2 above has already removed the old one.
  SetAttr(ui, 0, kListTop + place.bar, kNameCol, ui.attrWindowBar2, kNameWidth);
}

// The list window; the chosen record, or 0 for Esc.
int ShowList(Ui& ui, const std::vector<PickEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  // Three entries give last = 17, three visible rows and the border on row 18; twenty give last =
  // 23 and nine visible rows. The list must not be empty, which PickEmployee ensures.
  const int last = std::min(kListLastRow, n + kListTop);  // last visible row
  PopUp window(ui, {kListTop, kListLeft, last + 1, kListRight}, 1, ui.attrWindow2);
  SetCursor(ui, 0, 0, 0);
  ListPlace place{.count = n, .visible = last - kListTop};
  bool redraw = true;
  for (;;) {
    if (redraw) DrawList(ui, entries, place, last + 1);
    const Key k = WaitKey(ui);
    if (IsChar(k, kCharEnter)) return entries[static_cast<size_t>(place.Current() - 1)].record;
    if (IsChar(k, kCharEsc)) return 0;
    const ListMove move = MoveInList(place, k, true);
    if (move == ListMove::kNotAMove) ErrorBeep(ui);
    // A key that changed nothing leaves the screen as it is.
    redraw = move == ListMove::kBar || move == ListMove::kList;
  }
}

}  // namespace

int PickEmployee(Program& prog) {
  if (prog.dept.year->RecordCount() == 0) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
    return 0;
  }
  for (;;) {
    DrawPrompt(prog.ui);
    const FieldResult typed =
        EditField(prog.ui, {.row = kSearchRow, .col = kSearchCol, .length = kSearchLength}, "");
    if (IsChar(typed.key, kCharEsc)) return 0;
    if (!IsChar(typed.key, kCharEnter)) {
      ErrorBeep(prog.ui);
      continue;
    }
    const std::string search = typed.text;
    // Declared outside the block so that the entries outlive the working window, which ends before
    // a message or the list is drawn.
    std::vector<PickEntry> entries;
    {
      WorkingWindow working(prog.ui);
      entries = Collect(*prog.dept.year, search);
    }
    if (entries.empty()) {
      // Only a failed search in a file whose records exceed 500 bytes in total gets another try;
      // otherwise the empty-file notice ends the picking.
      if (!search.empty() &&
          static_cast<long>(prog.dept.year->RecordCount()) * kEmployeeRecordLength > 500) {
        ShowMessage(prog.ui, Message::kLastNameNotFound, search);
        continue;
      }
      ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.dept.settings));
      return 0;
    }
    // A single match for typed letters is taken at once, but with an empty search even a lone
    // employee is shown for confirmation.
    if (entries.size() == 1 && !search.empty()) return entries.front().record;
    int chosen = ShowList(prog.ui, entries);
    if (chosen > 0) return chosen;
  }
}
