/*
 * Shows the sign-on menu and carries out the chosen action on the department registry.
 * ShowSignOnMenu redraws its menu until an action hands control back: kContinueLoop asks the
 * caller for a fresh pass, kEnterDepartment means prog.dept already names the department.
 * Entering, removing and renaming first pick a record, where 0 means none was chosen; renaming and
 * adding share one name window. Refusals that must outlive a redraw travel in
 * prog.session.signOnMessage, which the next menu takes over and empties.
 */
#include "shell/SignOn.h"

#include <cctype>
#include <utility>

#include "data/Registry.h"
#include "settings/SetupChoices.h"
#include "state/Leaving.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The department name and removal windows (drawn over the menu, which is
// drawn again after them).
constexpr Rect kDeptWindow{7, 30, 18, 75};
constexpr int kCaptionRow = 8, kCaptionCol = 32;
constexpr int kRemoveTypeRow = 10;
constexpr int kRemoveNameRow = 12, kRemoveNameCol = 33;
constexpr int kHelpKeyRow = 16, kHelpKeyCol = 33;
constexpr int kMenuKeyRow = 17, kMenuKeyCol = 32;
// "Delete " takes 7 places and a name from the entry window up to 23, hence the length of 30.
const FieldDescription kConfirmField{.row = 13, .col = 33, .length = 30};
constexpr int kNameRow = 12, kNameCol = 42, kNameLength = 23;
constexpr int kMenuTopRow = 8;

constexpr int kNameHelp = 2, kRemoveHelp = 11, kMenuHelp = 1;

// The removal confirmation; returns after the removal or on Esc.
void RemoveWithConfirmation(Program& prog, int record) {
  Ui& ui = prog.ui;
  const uint8_t a = ui.attrWindow2;
  const std::string storedName = ReadDepartment(prog.fs, record).name;
  for (;;) {
    DrawBox(ui, a, 1, a, kDeptWindow);
    PrintAt(ui, "All information will be lost!", 0, kCaptionRow, kCaptionCol, a);
    PrintAt(ui, "To remove the Department, type:", 0, kRemoveTypeRow, kCaptionCol, a);
    PrintAt(ui, "Delete " + FitWidth(storedName, 23), 0, kRemoveNameRow, kRemoveNameCol, a);
    PrintAt(ui, "F1= Help", 0, kHelpKeyRow, kHelpKeyCol, a);
    PrintAt(ui, "Esc= Menu", 0, kMenuKeyRow, kMenuKeyCol, a);
    FieldDescription field = kConfirmField;
    field.attrInput = ui.attrWindowBar2;
    FieldResult typed;
    for (;;) {
      // After help the confirmation is typed again from an empty field.
      typed = EditField(ui, field, "");
      if (IsChar(typed.key, kCharEsc)) return;
      if (IsExt(typed.key, kScanF1)) {
        ShowHelp(ui, kRemoveHelp);
        continue;
      }
      break;
    }
    // Case and trailing blanks do not count: "delete sales" removes "Sales". Any other text goes
    // round the outer loop, which redraws the window and asks again, so a mistyped name removes
    // nothing.
    if (Upper(TrimRight(typed.text)) == "DELETE " + Upper(TrimRight(storedName))) {
      if (!RemoveDepartment(prog.fs, record)) {
        ShowMessage(ui, Message::kDepartmentInUse, TrimRight(storedName));
        prog.ui.messageNumber = 0;
        // The next menu clears the screen, so the text ShowMessage left in messageText is kept for
        // it here.
        prog.session.signOnMessage = ui.messageText;
        return;
      }
      --prog.session.departmentCount;
      return;
    }
  }
}

}  // namespace

// Keeps offering the field until Esc or until a name passes four tests in turn: changed, not
// empty, ended with Enter, not in use. `name` is written only on acceptance, so after Esc the
// caller's string is as it was.
bool EnterDepartmentName(Program& prog, const std::string& caption, const std::string& currentName,
                         std::string& name) {
  Ui& ui = prog.ui;
  const uint8_t a = ui.attrWindow1;
  DrawBox(ui, a, 1, a, kDeptWindow);
  PrintAt(ui, caption + " Department name....", 0, kCaptionRow, kCaptionCol, a);
  PrintAt(ui, "F1= Help", 0, kHelpKeyRow, kHelpKeyCol, a);
  PrintAt(ui, "Esc= Menu   " + ui.enterSymbol + "= Enter", 0, kMenuKeyRow, kMenuKeyCol, a);
  const std::string start = TrimRight(currentName);
  const std::string startUpper = Upper(start);
  FieldDescription field{
      .row = kNameRow, .col = kNameCol, .length = kNameLength, .attrInput = ui.attrWindowBar1};
  // A refused name is offered again as typed, the cursor where it was.
  FieldResult typed{start, Key::Char(kCharEnter), 1};
  for (;;) {
    field.cursor = typed.cursor;
    typed = EditField(ui, field, typed.text);
    if (IsChar(typed.key, kCharEsc)) return false;
    if (IsExt(typed.key, kScanF1)) {
      ShowHelp(ui, kNameHelp);
      continue;
    }
    // Compared without case, so typing "SALES" over "Sales" counts as unchanged and only beeps.
    // For a new department the start is empty and an empty entry stops here; when renaming, a
    // cleared field goes on to the next test.
    if (Upper(typed.text) == startUpper) {
      ErrorBeep(ui);
      continue;
    }
    if (typed.text.empty()) {
      ShowMessage(ui, Message::kDepartmentNameMissing);
      continue;
    }
    if (!IsChar(typed.key, kCharEnter)) {
      ErrorBeep(ui);
      continue;
    }
    if (IsNameInUse(prog.fs, typed.text)) {
      ShowMessage(ui, Message::kNameInUse, typed.text);
      continue;
    }
    name = typed.text;
    return true;
  }
}

SignOnResult ShowSignOnMenu(Program& prog, ReportOutput& output) {
  for (;;) {
    BuildTodayText(prog);
    ResetWindowStack(prog.ui);
    const bool withDepartments = prog.session.departmentCount >= 1;
    MenuDescription menu = StandardMenu(prog.ui);
    const std::vector<std::string> lines =
        withDepartments
            ? std::vector<std::string>{"   M - Main Menu.",
                                       "   R - Remove a Department.",
                                       "   C - Change a Department name.",
                                       "   N - Set up a new Department.",
                                       "   S - Set-up choices.",
                                       "  F1 - Help",
                                       " Esc - Return to DOS."}
            : std::vector<std::string>{"   N - Set up a new Department.", "   S - Set-up choices.",
                                       "  F1 - Help", " Esc - Return to DOS."};
    // Key k belongs to line k, so this string must follow the order of `lines`. The caret stands
    // for F1 through f1AsCaret; Esc is last in both menus.
    menu.keys = std::string(withDepartments ? "MRCNS^" : "NS^") + static_cast<char>(kCharEsc);
    const int count = static_cast<int>(lines.size());
    for (int i = 1; i <= count; ++i)
      menu.lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i - 1)];
    menu.lineCount = count;
    menu.splitLine = count - 2;
    menu.topRow = kMenuTopRow;
    menu.width = 0;
    menu.leftCol = 0;
    menu.menuTitle = "Sign-on Menu  -  " + prog.calendar.todayText;
    menu.topLine = "Rotavia, Version 2.00";
    menu.footLine = "";
    menu.selection = prog.session.signOnSelection;
    menu.f1AsCaret = true;
    menu.message = std::move(prog.session.signOnMessage);
    // Moving leaves the source string unspecified; clearing it makes sure the message appears on
    // one menu only.
    prog.session.signOnMessage.clear();
    menu.attrMessage = prog.ui.attrError;
    ChooseFromMenu(prog.ui, menu);
    prog.session.signOnSelection = menu.selection;
    // The short menu holds only the last four actions of the long one.
    const int action = withDepartments ? menu.selection : menu.selection + 3;
    // Removing, renaming and adding change the registry: refused on a
    // working directory that cannot be written (a mounted backup), with
    // the menu back and the reason on its line 25.
    if (action >= 2 && action <= 4 &&
        (!prog.fs.CanWrite("") ||
         (prog.fs.IsFile("RTVORG.DAT") && !prog.fs.CanWrite("RTVORG.DAT")))) {
      ShowMessage(prog.ui, Message::kReadOnly, "data directory");
      prog.ui.messageNumber = 0;
      prog.session.signOnMessage = prog.ui.messageText;
      continue;
    }
    switch (action) {
      case 1: {
        int record = PickDepartment(prog, "Select the Main Menu", "for Department...", "", false);
        if (record == 0) continue;
        OrgRecord r = ReadDepartment(prog.fs, record);
        prog.dept.deptDir = DepartmentDirOf(r, record);
        // currentDeptRecord is set only after this test, so an empty directory brings the menu
        // back with the old record number.
        if (prog.dept.deptDir.empty()) continue;
        prog.dept.deptName = Trim(r.name);
        prog.dept.currentDeptRecord = record;
        return SignOnResult::kEnterDepartment;
      }
      case 2: {
        int record = PickDepartment(prog, "Select the Department", "to be removed...", "", false);
        if (record == 0) continue;
        RemoveWithConfirmation(prog, record);
        return SignOnResult::kContinueLoop;
      }
      case 3: {
        int record =
            PickDepartment(prog, "Select the Department name", "to be changed...", "", false);
        if (record == 0) return SignOnResult::kContinueLoop;
        std::string name;
        if (EnterDepartmentName(prog, "Change", ReadDepartment(prog.fs, record).name, name))
          RenameDepartment(prog.fs, record, name);
        return SignOnResult::kContinueLoop;
      }
      case 4: {
        std::string name;
        if (!EnterDepartmentName(prog, "Enter new", "", name)) return SignOnResult::kContinueLoop;
        NewDepartment added = AddDepartment(prog.fs, name);
        ++prog.session.departmentCount;
        prog.dept.deptDir = added.deptDir;
        prog.dept.deptName = added.deptName;
        prog.dept.currentDeptRecord = added.recordNumber;
        return SignOnResult::kEnterDepartment;
      }
      case 5:
        SetupChoices(prog, output);
        return SignOnResult::kContinueLoop;
      case 6:
        ShowHelp(prog.ui, kMenuHelp);
        continue;
      default:
        // Reached by Esc, action 7. ExitProgram does not return, so no result is needed.
        ExitProgram(prog);
    }
  }
}
