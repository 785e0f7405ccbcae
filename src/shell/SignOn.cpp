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

std::string Rule(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(196));
}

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

int PickDepartment(Program& prog, const std::string& prompt1, const std::string& prompt2,
                   const std::string& prompt3, bool excludeCurrent) {
  int present = 0;
  std::vector<int> list = ListDepartments(excludeCurrent, prog.deptDir, present);
  prog.departmentCount = present;
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  const int v = n < 4 ? n : 4;
  const int bottom = v + 11;
  ++prog.windowDepth;
  WindowCall(prog, 1, 5, 25, bottom, 60, prog.windowDepth, 1);
  DrawBox(prog, prog.attrWindow2, 1, prog.attrWindow2, 0, 5, 25, bottom, 60);
  PrintAt(prog, prompt1, 0, 6, 27, prog.attrWindow2);
  PrintAt(prog, prompt2, 0, 7, 27, prog.attrWindow2);
  PrintAt(prog, prompt3, 0, 8, 27, prog.attrWindow2);
  const std::string separator =
      std::string(1, static_cast<char>(195)) + Rule(34) + static_cast<char>(180);
  PrintAt(prog, separator, 0, 8, 25, prog.attrWindow2);
  PrintAt(prog, separator, 0, v + 9, 25, prog.attrWindow2);
  PrintAt(prog, "Esc= Menu", 0, v + 10, 27, prog.attrWindow2);
  PrintAt(prog, prog.enterSymbol + "= Select", 0, v + 11, 27, prog.attrWindow2);

  std::vector<std::string> names;
  for (int r : list) names.push_back(FitWidth(ReadDepartment(r).name, 23));

  int first = 1, bar = 1;
  auto drawPage = [&] {
    for (int i = 0; i < v; ++i)
      PrintAt(prog, names[static_cast<size_t>(first - 1 + i)] + " ", 0, 9 + i, 28,
              prog.attrWindow2);
    if (first > 1)
      PrintAt(prog, " Page Up for more ", 0, 8, 33, prog.attrWindow2);
    else
      PrintAt(prog, Rule(22), 0, 8, 31, prog.attrWindow2);
    if (first + v - 1 < n)
      PrintAt(prog, " Page Down for more ", 0, v + 9, 33, prog.attrWindow2);
    else
      PrintAt(prog, Rule(22), 0, v + 9, 31, prog.attrWindow2);
  };
  auto drawEntry = [&](uint8_t attr) {
    PrintAt(prog, " " + names[static_cast<size_t>(first + bar - 2)] + std::string(8, ' '), 0,
            8 + bar, 27, attr);
  };
  drawPage();
  int chosen = 0;
  for (;;) {
    drawEntry(prog.attrWindowBar2);
    DiscardKeys(prog);
    Key k = WaitKey(prog);
    // A stray character only beeps: the bar stays and the next key is read
    // without throwing away what was typed after it.
    while (!k.extended && !IsChar(k, kCharEnter) && !IsChar(k, kCharEsc)) {
      ShortBeep(prog);
      k = WaitKey(prog);
    }
    drawEntry(prog.attrWindow2);
    if (IsChar(k, kCharEnter)) {
      chosen = list[static_cast<size_t>(first + bar - 2)];
      break;
    }
    if (IsChar(k, kCharEsc)) break;
    if (IsExt(k, kScanUp)) {
      if (bar > 1) {
        --bar;
      } else if (first > 1) {
        --first;
        drawPage();
      }
    } else if (IsExt(k, kScanDown)) {
      if (bar < v) {
        ++bar;
      } else if (first + v - 1 < n) {
        ++first;
        drawPage();
      }
    } else if (IsExt(k, kScanPgUp)) {
      first = first - v < 1 ? 1 : first - v;
      drawPage();
    } else if (IsExt(k, kScanPgDn)) {
      first = first + v > n - v + 1 ? n - v + 1 : first + v;
      drawPage();
    } else {
      ShortBeep(prog);
    }
  }
  WindowCall(prog, 2, 5, 25, bottom, 60, prog.windowDepth, 1);
  --prog.windowDepth;
  return chosen;
}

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
