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
  ++prog.windowDepth;
  WindowCall(prog, 1, kTop, kLeft, kBottom, kRight, prog.windowDepth, 1);
  const uint8_t a = prog.attrWindow3;
  DrawBox(prog, a, 1, a, 0, kTop, kLeft, kBottom, kRight);
  PrintAt(prog, "Are you sure you want to delete:", 0, 11, 22, a);
  PrintAt(prog, TrimRight(record.firstName) + " " + TrimRight(record.lastName), 0, 14, 33, a);
  PrintAt(prog, "from the " + prog.currentYearText + " " + ClientType(prog) + " file...", 0, 16, 22,
          a);
  ShortBeep(prog);
  PrintAt(prog, "Sure? (Y/N):", 0, 18, 51, a);
  ShortBeep(prog);
  PrintAt(prog, "Esc= Manager's Menu", 0, 18, 22, a);

  SetUpField(prog, {.row = 18, .col = 64, .length = 1, .align = 0, .caseMode = 1, .allowed = "YN"},
             "N");
  EditFieldInColours(prog, prog.attrWindowBar3, a);

  WindowCall(prog, 2, kTop, kLeft, kBottom, kRight, prog.windowDepth, 1);
  --prog.windowDepth;
  return prog.fieldKey != kCharEsc && prog.fieldText == "Y";
}

}  // namespace

void ConfirmDeleteEmployee(Program& prog) {
  for (;;) {
    const int n = PickEmployee(prog);
    if (n == 0) return;
    if (!AskSure(prog, ParseEmployeeRecord(prog.yearFile.Read(n)))) continue;
    OpenWorkingWindow(prog);
    DeleteEmployee(prog.deptDir, prog.currentYearText, n, prog.yearFile);
    CloseWorkingWindow(prog);
    return;
  }
}
