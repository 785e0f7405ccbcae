/*
 * Shows the manager's menu in a loop and hands each choice to the screen or action that carries it
 * out. Every pass rebuilds the menu from prog.dept, since the screens called from here can change
 * the names it displays. The menu lines and the string of keys are built in the same order, and
 * the switch works on the key character rather than the line number. Refusals of the file-changing
 * items travel through a local string into the next pass.
 */
#include "prof/ManagerMenu.h"

#include <string>
#include <utility>
#include <vector>

#include "data/ManagerSettings.h"
#include "pick/PickEmployee.h"
#include "prof/ConfirmDeleteEmployee.h"
#include "prof/DayTypes.h"
#include "prof/DeleteHistory.h"
#include "prof/EditEmployee.h"
#include "prof/Holidays.h"
#include "prof/Profile.h"
#include "prof/Transfer.h"
#include "prof/WorkWeek.h"
#include "state/ReadOnly.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/Screen.h"

namespace {

constexpr int kMenuTopRow = 7;

// Transfers cannot leave a department kept on a floppy disk.
bool OnFloppy(const std::string& deptDir) {
  // The whole path must match, so only the root of drive A or B counts; a directory below it does
  // not.
  return deptDir == "A:\\" || deptDir == "a:\\" || deptDir == "B:\\" || deptDir == "b:\\";
}

}  // namespace

void ManagerMenu(Program& prog) {
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.screenBorder);
  // A refusal stays on line 25 of the menu until its next key.
  std::string refusal;
  // The items that only change files; the others show their screens and
  // refuse the save itself.
  auto refused = [&prog, &refusal] {
    // On a refusal the text is copied out of messageText and the message number is cleared, so the
    // menu can show the text as its own message on the next pass.
    if (!RefusedAsReadOnly(prog)) return false;
    prog.ui.messageNumber = 0;
    refusal = prog.ui.messageText;
    return true;
  };
  for (;;) {
    // Each pass starts clean: keys typed ahead must not choose an item, and windows or messages
    // left by the last screen must not carry over.
    DiscardKeys(prog.ui);
    ResetWindowStack(prog.ui);
    prog.ui.messageNumber = 0;
    SetCursor(prog.ui, 0, 0, 0);

    const std::string& client = ClientType(prog.dept.settings);
    const std::string& year = prog.dept.currentYearText;
    const std::string& dept = prog.dept.deptName;
    const bool withMove = prog.session.departmentCount > 1 && !OnFloppy(prog.dept.deptDir);
    std::vector<std::string> lines = {
        " 1 - Add a new " + client + " to the " + year + " file.",
        " 2 - Review or Change basic data for a " + year + " " + client + ".",
        " 3 - Delete " + Article(client) + client + " from the " + year + " file.",
        " 4 - Set up " + dept + " Profiles.",
        " 5 - Set up " + dept + " Day Types.",
        " 6 - Set up " + dept + " Work Days.",
        " 7 - Set up " + dept + " " + year + " " + SpecialEventName(prog.dept.settings) + "s.",
        " 8 - Delete the " + dept + " history files.",
    };
    if (withMove) lines.push_back(" M - Move a " + year + " " + client + " to another Department.");
    lines.push_back(withMove ? " Esc Return to the Main Menu" : " Esc Return to the Main Menu.");

    MenuDescription menu = StandardMenu(prog.ui);
    menu.lineCount = static_cast<int>(lines.size());
    for (int i = 1; i <= menu.lineCount; ++i)
      menu.lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i - 1)];
    // One key per line, in line order: 10 lines with the move item, 9 without. Adding a line means
    // adding its key at the same position.
    menu.keys = std::string(withMove ? "12345678M" : "12345678") + static_cast<char>(kCharEsc);
    menu.menuTitle = "Manager's Menu";
    menu.topLine = dept;
    menu.footLine = "";
    menu.topRow = kMenuTopRow;
    menu.splitLine = 1;
    menu.width = 0;
    menu.leftCol = 0;
    menu.selection = 1;
    menu.message = std::move(refusal);
    // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise an old
    // refusal could appear again.
    refusal.clear();
    menu.attrMessage = prog.ui.attrError;
    const int chosen = ChooseFromMenu(prog.ui, menu);

    // The choice counts from 1 and the string from 0. Without the move item, choice 9 is Esc; with
    // it, choice 9 is M and 10 is Esc.
    switch (menu.keys[static_cast<size_t>(chosen - 1)]) {
      case '1':
        EditEmployee(prog, EmployeeScreenMode::kAdd, 0);
        break;
      case '2':
        if (const int n = PickEmployee(prog); n > 0)
          EditEmployee(prog, EmployeeScreenMode::kReview, n);
        break;
      case '3':
        if (refused()) break;
        ConfirmDeleteEmployee(prog);
        break;
      case '4':
        EditProfile(prog);
        break;
      case '5':
        EditDayTypes(prog);
        break;
      case '6':
        EditWorkWeek(prog);
        break;
      case '7':
        EditHolidays(prog);
        break;
      case '8':
        if (refused()) break;
        DeleteHistory(prog);
        break;
      case 'M':
        if (refused()) break;
        // The read-only check above comes before the pick, so the user does not choose an employee
        // for a move that would be refused. Zero or less means no employee, and the menu returns.
        if (const int n = PickEmployee(prog); n > 0) TransferEmployee(prog, n);
        break;
      case kCharEsc:
        return;
      default:
        break;
    }
  }
}
