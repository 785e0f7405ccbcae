#include "prof/Transfer.h"

#include <memory>
#include <optional>
#include <string>

#include "data/EmployeeFile.h"
#include "data/Registry.h"
#include "pick/PickDepartment.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// Layout of the confirmation window.
constexpr Rect kSureWindow{9, 7, 16, 72};
constexpr int kTextCol = 9;
constexpr int kWhoRow = 10, kFromRow = 12, kToRow = 13, kAnswerRow = 15;
constexpr int kSureCol = 57, kAnswerCol = 70;
constexpr size_t kDeptNameWidth = 23, kIdWidth = 15;
constexpr int kTooManyPauseMs = 3000;

// True when the answer was Y; Esc is false. Any other answer asks again.
bool AskSure(Ui& ui, const EmployeeRecord& record, const std::string& name,
             const std::string& fromName, const std::string& targetName) {
  const uint8_t a = ui.attrWindow3;
  PopUp window(ui, kSureWindow, 1, a);
  PrintAt(ui, "Transfer: " + name + "   Id: " + FitWidth(record.idText, kIdWidth), 0, kWhoRow,
          kTextCol, a);
  PrintAt(ui, "From: " + fromName, 0, kFromRow, kTextCol, a);
  PrintAt(ui, "  To: " + FitWidth(targetName, kDeptNameWidth), 0, kToRow, kTextCol, a);
  PrintAt(ui, "Esc= Manager's Menu", 0, kAnswerRow, kTextCol, a);
  PrintAt(ui, "Sure? (Y/N):", 0, kAnswerRow, kSureCol, a);
  ShortBeep(ui);
  for (;;) {
    const FieldResult answer = EditField(ui,
                                         {.row = kAnswerRow,
                                          .col = kAnswerCol,
                                          .length = 1,
                                          .letterCase = FieldCase::kUpper,
                                          .allowed = "YN",
                                          .attrInput = ui.attrWindowBar3,
                                          .attrCompleted = a},
                                         "N");
    if (IsChar(answer.key, kCharEsc)) return false;
    if (answer.text == "Y") return true;
  }
}

}  // namespace

void TransferEmployee(Program& prog, int recordNumber) {
  const EmployeeRecord record = prog.dept.year->ReadEmployee(recordNumber);
  const std::string name = TrimRight(record.firstName) + " " + TrimRight(record.lastName);
  const int target =
      PickDepartment(prog, "Transfer:", name, "from: " + prog.dept.deptName + " to:", true);
  if (target == 0) return;
  const OrgRecord org = ReadDepartment(prog.fs, target);
  const std::string targetDir = DepartmentPathOf(org, target);
  if (targetDir.empty()) return;
  if (!AskSure(prog.ui, record, name, prog.dept.deptName, org.name)) return;

  // A missing directory is a fault of the other department: the error
  // handling for a missing path would drop this one from the registry.
  if (!prog.fs.IsDirectory(targetDir)) {
    ShowMessage(prog.ui, Message::kPathMissing, targetDir);
    DiscardKeys(prog.ui);
    WaitKey(prog.ui);
    return;
  }
  // Another copy of the program working in the target would rewrite its
  // files beside this one.
  const std::unique_ptr<FileLock> targetLock = TryLockDepartment(prog.fs, target);
  if (!targetLock) {
    ShowMessage(prog.ui, Message::kDepartmentInUse, TrimRight(org.name));
    DiscardKeys(prog.ui);
    WaitKey(prog.ui);
    return;
  }

  std::optional<int> moved;
  {
    WorkingWindow working(prog.ui);
    // All or nothing across the two departments: a failure part way is
    // finished or undone when either is opened next.
    DepartmentYear there = DepartmentYear::Open(prog.fs, targetDir, prog.dept.currentYearText);
    moved = prog.dept.year->TransferTo(there, recordNumber);
  }
  if (!moved) {
    ShowMessage(prog.ui, Message::kTooManyRecords);
    WaitKeyFor(prog.ui, kTooManyPauseMs);
  }
}
