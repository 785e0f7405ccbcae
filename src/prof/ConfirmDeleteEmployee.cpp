/*
 * Lets the user pick an employee, shows the name in a question window and deletes the record on a
 * Y. The picker and the question alternate until one record is deleted or the picker gives 0, so
 * one call deletes at most one employee.
 */
#include "prof/ConfirmDeleteEmployee.h"

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "pick/PickEmployee.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr Rect kWindow{10, 20, 19, 66};
constexpr int kTextCol = 22;
constexpr int kQuestionRow = 11, kNameRow = 14, kNameCol = 33, kFileRow = 16;
constexpr int kAnswerRow = 18, kSureCol = 51, kAnswerCol = 64;

// True when the answer was Y.
bool AskSure(Ui& ui, const OpenDepartment& dept, const EmployeeRecord& record) {
  const uint8_t a = ui.attrWindow3;
  PopUp window(ui, kWindow, 1, a);
  PrintAt(ui, "Are you sure you want to delete:", 0, kQuestionRow, kTextCol, a);
  PrintAt(ui, TrimRight(record.firstName) + " " + TrimRight(record.lastName), 0, kNameRow, kNameCol,
          a);
  PrintAt(ui, "from the " + dept.currentYearText + " " + ClientType(dept.settings) + " file...", 0,
          kFileRow, kTextCol, a);
  ShortBeep(ui);
  PrintAt(ui, "Sure? (Y/N):", 0, kAnswerRow, kSureCol, a);
  ShortBeep(ui);
  PrintAt(ui, "Esc= Manager's Menu", 0, kAnswerRow, kTextCol, a);

  const FieldResult answer = EditField(ui,
                                       {.row = kAnswerRow,
                                        .col = kAnswerCol,
                                        .length = 1,
                                        .align = FieldAlign::kAsTyped,
                                        .letterCase = FieldCase::kUpper,
                                        .allowed = "YN",
                                        .attrInput = ui.attrWindowBar3,
                                        .attrCompleted = a},
                                       "N");
  // The key is tested as well as the text, because Esc can end the field while it holds a Y. The
  // field starts as N, so confirming it unchanged deletes nothing.
  return !IsChar(answer.key, kCharEsc) && answer.text == "Y";
}

}  // namespace

void ConfirmDeleteEmployee(Program& prog) {
  for (;;) {
    const int n = PickEmployee(prog);
    if (n == 0) return;
    // The record is read only to show its names; the deletion goes by the number n.
    if (!AskSure(prog.ui, prog.dept, prog.dept.year->ReadEmployee(n))) continue;
    // A named object, so that it lives until the return and spans the deletion.
    WorkingWindow working(prog.ui);
    prog.dept.year->Delete(n);
    return;
  }
}
