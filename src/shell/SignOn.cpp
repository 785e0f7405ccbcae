#include "shell/SignOn.h"

#include <cctype>

#include "data/Registry.h"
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
    DrawBox(prog, prog.attrWindow2, 1, prog.attrWindow2, 0, 7, 30, 18, 75);
    PrintAt(prog, "All information will be lost!", 0, 8, 32, prog.attrWindow2);
    PrintAt(prog, "To remove the Department, type:", 0, 10, 32, prog.attrWindow2);
    PrintAt(prog, "Delete " + FitWidth(storedName, 23), 0, 12, 33, prog.attrWindow2);
    PrintAt(prog, "F1= Help", 0, 16, 33, prog.attrWindow2);
    PrintAt(prog, "Esc= Menu", 0, 17, 32, prog.attrWindow2);
    for (;;) {
      // After help the confirmation is typed again from an empty field.
      SetUpField(prog, {.row = 13, .col = 33, .length = 30}, "");
      EditFieldInColours(prog, prog.attrWindowBar2, prog.attrCompleted);
      if (prog.fieldKey == kCharEsc) return;
      if (prog.fieldKey == kScanF1) {
        ShowHelp(prog, 11);
        continue;
      }
      break;
    }
    if (Upper(TrimRight(prog.fieldText)) == "DELETE " + Upper(TrimRight(storedName))) {
      RemoveDepartment(record);
      --prog.departmentCount;
      return;
    }
  }
}

}  // namespace

bool EnterDepartmentName(Program& prog, const std::string& caption, const std::string& currentName,
                         std::string& name) {
  DrawBox(prog, prog.attrWindow1, 1, prog.attrWindow1, 0, 7, 30, 18, 75);
  PrintAt(prog, caption + " Department name....", 0, 8, 32, prog.attrWindow1);
  PrintAt(prog, "F1= Help", 0, 16, 33, prog.attrWindow1);
  PrintAt(prog, "Esc= Menu   " + prog.enterSymbol + "= Enter", 0, 17, 32, prog.attrWindow1);
  const std::string start = TrimRight(currentName);
  const std::string startUpper = Upper(start);
  SetUpField(prog, {.row = 12, .col = 42, .length = 23}, start);
  for (;;) {
    EditFieldInColours(prog, prog.attrWindowBar1, prog.attrCompleted);
    if (prog.fieldKey == kCharEsc) return false;
    if (prog.fieldKey == kScanF1) {
      ShowHelp(prog, 2);
      continue;
    }
    if (Upper(prog.fieldText) == startUpper) {
      ErrorBeep(prog);
      continue;
    }
    if (prog.fieldText.empty()) {
      prog.messageNumber = 20;
      ShowMessage(prog, 20, "");
      continue;
    }
    if (prog.fieldKey != kCharEnter) {
      ErrorBeep(prog);
      continue;
    }
    if (IsNameInUse(prog.fieldText)) {
      prog.messageNumber = 16;
      ShowMessage(prog, 16, prog.fieldText);
      continue;
    }
    name = prog.fieldText;
    return true;
  }
}

SignOnResult ShowSignOnMenu(Program& prog) {
  for (;;) {
    BuildTodayText(prog);
    WindowCall(prog, 0, 0, 0, 0, 0, 6, 12888);
    prog.windowDepth = 0;
    prog.fieldCursor = 1;
    const bool withDepartments = prog.departmentCount >= 1;
    MenuDescription menu = StandardMenu(prog);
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
    menu.menuTitle = "Sign-on Menu  -  " + prog.todayText;
    menu.topLine = "Rotavia, Version 2.00";
    menu.footLine = "";
    menu.selection = prog.signOnSelection;
    prog.f1AsCaret = true;
    ChooseFromMenu(prog, menu);
    prog.f1AsCaret = false;
    prog.signOnSelection = menu.selection;
    // The short menu holds only the last four actions of the long one.
    const int action = withDepartments ? menu.selection : menu.selection + 3;
    switch (action) {
      case 1: {
        int record = PickDepartment(prog, "Select the Main Menu", "for Department...", "", false);
        if (record == 0) continue;
        OrgRecord r = ReadDepartment(record);
        prog.deptDir = DepartmentDirOf(r, record);
        if (prog.deptDir.empty()) continue;
        prog.deptName = Trim(r.name);
        prog.currentDeptRecord = record;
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
        ++prog.departmentCount;
        prog.deptDir = added.deptDir;
        prog.deptName = added.deptName;
        prog.currentDeptRecord = added.recordNumber;
        return SignOnResult::kEnterDepartment;
      }
      case 5:
        // The set-up choices screens are not built yet.
        return SignOnResult::kContinueLoop;
      case 6:
        ShowHelp(prog, 1);
        continue;
      default:
        ExitProgram(prog);
    }
  }
}
