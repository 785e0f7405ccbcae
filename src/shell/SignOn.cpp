#include "shell/SignOn.h"

#include <cctype>

#include "data/Registry.h"
#include "settings/SetupChoices.h"
#include "shell/StartUp.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The removal confirmation; returns after the removal or on Esc.
void RemoveWithConfirmation(Program& prog, int record) {
  const std::string storedName = ReadDepartment(record).name;
  for (;;) {
    DrawBox(prog.ui, prog.ui.attrWindow2, 1, prog.ui.attrWindow2, 0, 7, 30, 18, 75);
    PrintAt(prog.ui, "All information will be lost!", 0, 8, 32, prog.ui.attrWindow2);
    PrintAt(prog.ui, "To remove the Department, type:", 0, 10, 32, prog.ui.attrWindow2);
    PrintAt(prog.ui, "Delete " + FitWidth(storedName, 23), 0, 12, 33, prog.ui.attrWindow2);
    PrintAt(prog.ui, "F1= Help", 0, 16, 33, prog.ui.attrWindow2);
    PrintAt(prog.ui, "Esc= Menu", 0, 17, 32, prog.ui.attrWindow2);
    for (;;) {
      // After help the confirmation is typed again from an empty field.
      SetUpField(prog.ui, {.row = 13, .col = 33, .length = 30}, "");
      EditFieldInColours(prog.ui, prog.ui.attrWindowBar2, prog.ui.attrCompleted);
      if (prog.ui.fieldKey == kCharEsc) return;
      if (prog.ui.fieldKey == kScanF1) {
        ShowHelp(prog.ui, 11);
        continue;
      }
      break;
    }
    if (Upper(TrimRight(prog.ui.fieldText)) == "DELETE " + Upper(TrimRight(storedName))) {
      RemoveDepartment(record);
      --prog.dept.departmentCount;
      return;
    }
  }
}

}  // namespace

bool EnterDepartmentName(Program& prog, const std::string& caption, const std::string& currentName,
                         std::string& name) {
  DrawBox(prog.ui, prog.ui.attrWindow1, 1, prog.ui.attrWindow1, 0, 7, 30, 18, 75);
  PrintAt(prog.ui, caption + " Department name....", 0, 8, 32, prog.ui.attrWindow1);
  PrintAt(prog.ui, "F1= Help", 0, 16, 33, prog.ui.attrWindow1);
  PrintAt(prog.ui, "Esc= Menu   " + prog.ui.enterSymbol + "= Enter", 0, 17, 32,
          prog.ui.attrWindow1);
  const std::string start = TrimRight(currentName);
  const std::string startUpper = Upper(start);
  SetUpField(prog.ui, {.row = 12, .col = 42, .length = 23}, start);
  for (;;) {
    EditFieldInColours(prog.ui, prog.ui.attrWindowBar1, prog.ui.attrCompleted);
    if (prog.ui.fieldKey == kCharEsc) return false;
    if (prog.ui.fieldKey == kScanF1) {
      ShowHelp(prog.ui, 2);
      continue;
    }
    if (Upper(prog.ui.fieldText) == startUpper) {
      ErrorBeep(prog.ui);
      continue;
    }
    if (prog.ui.fieldText.empty()) {
      prog.ui.messageNumber = 20;
      ShowMessage(prog.ui, 20, "");
      continue;
    }
    if (prog.ui.fieldKey != kCharEnter) {
      ErrorBeep(prog.ui);
      continue;
    }
    if (IsNameInUse(prog.ui.fieldText)) {
      prog.ui.messageNumber = 16;
      ShowMessage(prog.ui, 16, prog.ui.fieldText);
      continue;
    }
    name = prog.ui.fieldText;
    return true;
  }
}

SignOnResult ShowSignOnMenu(Program& prog, ReportOutput& output) {
  for (;;) {
    BuildTodayText(prog);
    WindowCall(prog.ui, 0, 0, 0, 0, 0, 6, 12888);
    prog.ui.windowDepth = 0;
    prog.ui.fieldCursor = 1;
    const bool withDepartments = prog.dept.departmentCount >= 1;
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
    menu.keys = std::string(withDepartments ? "MRCNS^" : "NS^") + static_cast<char>(kCharEsc);
    const int count = static_cast<int>(lines.size());
    for (int i = 1; i <= count; ++i)
      menu.lines[static_cast<size_t>(i)] = lines[static_cast<size_t>(i - 1)];
    menu.lineCount = count;
    menu.splitLine = count - 2;
    menu.topRow = 8;
    menu.width = 0;
    menu.leftCol = 0;
    menu.menuTitle = "Sign-on Menu  -  " + prog.calendar.todayText;
    menu.topLine = "Rotavia, Version 2.00";
    menu.footLine = "";
    menu.selection = prog.session.signOnSelection;
    prog.ui.f1AsCaret = true;
    ChooseFromMenu(prog.ui, menu);
    prog.ui.f1AsCaret = false;
    prog.session.signOnSelection = menu.selection;
    // The short menu holds only the last four actions of the long one.
    const int action = withDepartments ? menu.selection : menu.selection + 3;
    switch (action) {
      case 1: {
        int record = PickDepartment(prog, "Select the Main Menu", "for Department...", "", false);
        if (record == 0) continue;
        OrgRecord r = ReadDepartment(record);
        prog.dept.deptDir = DepartmentDirOf(r, record);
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
        if (EnterDepartmentName(prog, "Change", ReadDepartment(record).name, name))
          RenameDepartment(record, name);
        return SignOnResult::kContinueLoop;
      }
      case 4: {
        std::string name;
        if (!EnterDepartmentName(prog, "Enter new", "", name)) return SignOnResult::kContinueLoop;
        NewDepartment added = AddDepartment(name);
        ++prog.dept.departmentCount;
        prog.dept.deptDir = added.deptDir;
        prog.dept.deptName = added.deptName;
        prog.dept.currentDeptRecord = added.recordNumber;
        return SignOnResult::kEnterDepartment;
      }
      case 5:
        SetupChoices(prog, output);
        return SignOnResult::kContinueLoop;
      case 6:
        ShowHelp(prog.ui, 1);
        continue;
      default:
        ExitProgram(prog);
    }
  }
}
