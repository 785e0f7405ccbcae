/*
 * Runs the main menu of the open department in a loop. Each pass clears leftover keys, windows and
 * messages, builds the menu texts again from prog.dept and calls the chosen screen, which comes
 * back here when it returns. Building them each time lets a changed year or name show at once. The
 * loop is left by returning to the sign-on menu or, after a confirmed Esc, through ExitProgram.
 */
#include "shell/MainMenu.h"

#include <string>

#include "main/ListingOrder.h"
#include "main/MonthlyEditor.h"
#include "main/YearSchedule.h"
#include "main/YearSwitch.h"
#include "pick/PickEmployee.h"
#include "prof/ManagerMenu.h"
#include "reportscreens/ReportsMenu.h"
#include "state/Leaving.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"

namespace {

constexpr int kMenuTopRow = 8;
// The question stands on the menu box's instruction row, 3 columns in; the
// answer 22 columns after it.
constexpr int kQuestionRowBelowLines = 4, kQuestionIndent = 3, kAnswerOffset = 22;

// Counted from 1 in the order of the lines and of menu.keys in BuildMenu, which makes kSignOnMenu
// 7 and kLeaveProgram 8. A new item must go in at the same place in all three.
enum MainMenuItem {
  kMonthlySchedule = 1,
  kEmployeeSchedule,
  kSwitchYear,
  kListingOrder,
  kReports,
  kManagersMenu,
  kSignOnMenu,
  kLeaveProgram,
};

void BuildMenu(const OpenDepartment& dept, MenuDescription& menu) {
  const std::string& year = dept.currentYearText;
  const std::string& client = ClientType(dept.settings);
  const std::string lines[] = {
      " 1 - " + dept.deptName + " " + year + " Schedule update or review.     ",
      " 2 - " + client + " " + year + " Schedule update or review.",
      " S - Switch to another year.",
      " A - Alter the " + client + " listing order.",
      " P - Report Menu.",
      " M - Manager's Menu.",
      " R - Return to the Sign-on Menu.",
      " Esc Return to DOS.",
  };
  menu.lineCount = 8;
  // menu.lines is filled from index 1, to match the item numbers, while the local array starts at
  // 0.
  for (int i = 1; i <= menu.lineCount; ++i) menu.lines[static_cast<size_t>(i)] = lines[i - 1];
  menu.keys = std::string("12SAPMR") + static_cast<char>(kCharEsc);
  menu.menuTitle = year + "    Main Menu    " + year;
  menu.topLine = dept.deptName;
  menu.footLine.clear();
  if (dept.ReadOnly())
    menu.footLine = "Read-only Department: it can be viewed and printed, not changed.";
  menu.topRow = kMenuTopRow;
  menu.splitLine = kSignOnMenu;
  // ConfirmLeaving calculates with width and leftCol, so it relies on ChooseFromMenu having
  // replaced these zeros in the same menu object.
  menu.width = 0;
  menu.leftCol = 0;
  menu.selection = 1;
}

// "Are you sure? (Y/N):" on the menu box's instruction row; true for "Y".
bool ConfirmLeaving(Ui& ui, const MenuDescription& menu) {
  // With the top row 8 and 8 lines, the question stands on row 8 + 8 + 4 = 20.
  const int row = menu.topRow + menu.lineCount + kQuestionRowBelowLines;
  const int col = menu.leftCol + kQuestionIndent;
  std::string text = "Are you sure? (Y/N):";
  // Padding to the inside of the box covers the instruction text. The width must be at least 2,
  // because a negative length would turn into a huge size_t.
  text.resize(static_cast<size_t>(menu.width - 2), ' ');
  PrintAt(ui, text, 0, row, col, ui.attrHeading);
  ShortBeep(ui);
  const FieldResult answer = EditField(ui,
                                       {.row = row,
                                        .col = col + kAnswerOffset,
                                        .length = 1,
                                        .letterCase = FieldCase::kUpper,
                                        .allowed = "YN"},
                                       "");
  // Esc means no even when "Y" is already in the field, and so does an empty answer.
  return answer.text == "Y" && !IsChar(answer.key, kCharEsc);
}

}  // namespace

void MainMenu(Program& prog, ReportOutput& output) {
  for (;;) {
    DiscardKeys(prog.ui);
    ResetWindowStack(prog.ui);
    prog.ui.messageNumber = 0;
    MenuDescription menu = StandardMenu(prog.ui);
    BuildMenu(prog.dept, menu);
    switch (ChooseFromMenu(prog.ui, menu)) {
      case kMonthlySchedule:
        // The year may have been switched since the last pass, so the month tables are built for
        // the department's year before either schedule opens.
        BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
        MonthlyEditor(prog);
        break;
      case kEmployeeSchedule:
        // Without a positive record number no employee was picked, and the menu is simply shown
        // again.
        if (const int record = PickEmployee(prog); record > 0) {
          BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
          EmployeeYearSchedule(prog, record);
        }
        break;
      case kSwitchYear:
        SwitchYear(prog);
        break;
      case kListingOrder:
        ChangeListingOrder(prog);
        break;
      case kReports:
        ShowReportsMenu(prog, output);
        break;
      case kManagersMenu:
        ManagerMenu(prog);
        break;
      case kSignOnMenu:
        // Puts the saved date back into the clock before the sign-on menu takes over.
        prog.platform.clock.SetDate(prog.calendar.savedSystemDate);
        return;
      case kLeaveProgram:
        // Any answer other than a confirmed "Y" goes round the loop, which draws the menu afresh.
        if (ConfirmLeaving(prog.ui, menu)) ExitProgram(prog);
        break;
      default:
        break;
    }
  }
}
