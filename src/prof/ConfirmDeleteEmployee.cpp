#include "prof/ConfirmDeleteEmployee.h"

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "pick/PickEmployee.h"
#include "ui/FieldEditor.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr int kTop = 10, kLeft = 20, kBottom = 19, kRight = 66;

// True when the answer was Y.
bool AskSure(Program& prog, const EmployeeRecord& record) {
  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, kTop, kLeft, kBottom, kRight, prog.ui.windowDepth, 1);
  const uint8_t a = prog.ui.attrWindow3;
  DrawBox(prog.ui, a, 1, a, 0, kTop, kLeft, kBottom, kRight);
  PrintAt(prog.ui, "Are you sure you want to delete:", 0, 11, 22, a);
  PrintAt(prog.ui, TrimRight(record.firstName) + " " + TrimRight(record.lastName), 0, 14, 33, a);
  PrintAt(prog.ui,
          "from the " + prog.dept.currentYearText + " " + ClientType(prog.settings) + " file...", 0,
          16, 22, a);
  ShortBeep(prog.ui);
  PrintAt(prog.ui, "Sure? (Y/N):", 0, 18, 51, a);
  ShortBeep(prog.ui);
  PrintAt(prog.ui, "Esc= Manager's Menu", 0, 18, 22, a);

  SetUpField(prog.ui,
             {.row = 18, .col = 64, .length = 1, .align = 0, .caseMode = 1, .allowed = "YN"}, "N");
  EditFieldInColours(prog.ui, prog.ui.attrWindowBar3, a);

  WindowCall(prog.ui, 2, kTop, kLeft, kBottom, kRight, prog.ui.windowDepth, 1);
  --prog.ui.windowDepth;
  return prog.ui.fieldKey != kCharEsc && prog.ui.fieldText == "Y";
}

}  // namespace

void ConfirmDeleteEmployee(Program& prog) {
  for (;;) {
    const int n = PickEmployee(prog);
    if (n == 0) return;
    if (!AskSure(prog, ParseEmployeeRecord(prog.dept.yearFile.Read(n)))) continue;
    OpenWorkingWindow(prog.ui);
    DeleteEmployee(prog.dept.deptDir, prog.dept.currentYearText, n, prog.dept.yearFile);
    CloseWorkingWindow(prog.ui);
    return;
  }
}
