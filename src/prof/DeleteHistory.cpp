/*
 * Asks for a year, then for a typed phrase naming that year, and only then has the department's
 * files of that year deleted. Both windows belong to one pass of a loop: Esc in the first leaves,
 * while Esc or a wrong phrase in the second starts again with an empty year field. A successful
 * deletion ends the call.
 */
#include "prof/DeleteHistory.h"

#include <string>

#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

// Layout: the year window, and the confirmation window over it.
constexpr Rect kYearWindow{10, 18, 20, 72};
constexpr int kTextCol = 20;
constexpr int kTitleRow = 11, kPromptRow = 15, kEscRow = 19;
// Column 20 plus the prompt's 26 characters, its trailing blank included; it changes with the
// prompt.
constexpr int kYearFieldCol = 46;  // right after the prompt
constexpr size_t kYearLength = 4;

constexpr Rect kConfirmWindow{10, 24, 19, 66};
constexpr int kConfirmTextCol = 26;
constexpr int kDeletingRow = 11, kDeptRow = 12, kTypeRow = 14, kConfirmEscRow = 18;
// Seven characters for "DELETE " and four for the year.
constexpr int kConfirmRow = 16, kConfirmCol = 40, kConfirmLength = 11;

// The program's dates run from 1900 to 2099.
bool IsYearToDelete(const std::string& year) {
  // Comparing as text matches comparing as numbers only because the length is checked first and
  // the field takes digits alone; "19999" would otherwise fall between the bounds.
  return year.size() == kYearLength && year >= "1900" && year <= "2099";
}

// The characters of the confirmation text, each once.
std::string CharactersOf(const std::string& text) {
  std::string chars;
  // "DELETE 1999" gives "DELT 19", the set of characters the confirmation field accepts.
  for (char c : text)
    if (chars.find(c) == std::string::npos) chars += c;
  return chars;
}

// The year window's text, over its frame.
void DrawYearWindow(Ui& ui, const std::string& deptName) {
  const uint8_t a1 = ui.attrWindow1;
  PrintAt(ui, "Delete " + deptName + " files.", 0, kTitleRow, kTextCol, a1);
  PrintAt(ui, "Select the year to delete ", 0, kPromptRow, kTextCol, a1);
  PrintAt(ui, "Press Esc for the Manager's Menu", 0, kEscRow, kTextCol, a1);
}

// The confirmation window's text, asking for `expected`.
void DrawConfirmWindow(Ui& ui, const std::string& deptName, const std::string& year,
                       const std::string& expected) {
  const uint8_t a2 = ui.attrWindow2;
  PrintAt(ui, "Deleting all the " + year + " files for the", 0, kDeletingRow, kConfirmTextCol, a2);
  PrintAt(ui, deptName + ".", 0, kDeptRow, kConfirmTextCol, a2);
  PrintAt(ui, "Type " + expected + " to confirm...", 0, kTypeRow, kConfirmTextCol, a2);
  PrintAt(ui, "Press Esc to return to the Menu...", 0, kConfirmEscRow, kConfirmTextCol, a2);
}

}  // namespace

void DeleteHistory(Program& prog) {
  const std::string& workingYear = prog.dept.currentYearText;
  for (;;) {
    const uint8_t a1 = prog.ui.attrWindow1;
    PopUp yearWindow(prog.ui, kYearWindow, 1, a1);
    DrawYearWindow(prog.ui, prog.dept.deptName);
    const FieldResult year = EditField(prog.ui,
                                       {.row = kPromptRow,
                                        .col = kYearFieldCol,
                                        .length = kYearLength,
                                        .frame = FieldFrame::kNone,
                                        .allowed = "1234567890",
                                        .attrInput = prog.ui.attrWindowBar1,
                                        .attrCompleted = a1},
                                       "");
    if (IsChar(year.key, kCharEsc)) return;
    // A short or empty year is asked for again without the beep that a year out of range gets.
    if (year.text.size() < kYearLength) continue;
    if (!IsYearToDelete(year.text)) {
      ErrorBeep(prog.ui);
      continue;
    }

    const uint8_t a2 = prog.ui.attrWindow2;
    PopUp confirmWindow(prog.ui, kConfirmWindow, 1, a2);
    ShortBeep(prog.ui);
    const std::string expected = "DELETE " + year.text;
    DrawConfirmWindow(prog.ui, prog.dept.deptName, year.text, expected);
    const FieldResult typed = EditField(prog.ui,
                                        {.row = kConfirmRow,
                                         .col = kConfirmCol,
                                         .length = kConfirmLength,
                                         .letterCase = FieldCase::kUpper,
                                         .allowed = CharactersOf(expected),
                                         .attrInput = prog.ui.attrWindowBar2,
                                         .attrCompleted = a2},
                                        "");
    if (IsChar(typed.key, kCharEsc)) continue;
    const std::string& t = typed.text;
    // Comes before the comparison with the whole phrase, so a phrase ending in the working year
    // gets its own message even when the word before it is mistyped. A correct phrase ends in the
    // chosen year, so this also stops the working year from reaching the deletion. The length test
    // keeps the unsigned subtraction from wrapping.
    if (t.size() >= kYearLength && t.substr(t.size() - kYearLength) == workingYear) {
      ShowMessage(prog.ui, Message::kCurrentYearHistory);
      continue;
    }
    if (t != expected) {
      ErrorBeep(prog.ui);
      continue;
    }
    prog.dept.year->DeleteOtherYear(year.text);
    return;
  }
}
