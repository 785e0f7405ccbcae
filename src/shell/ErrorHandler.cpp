#include "shell/ErrorHandler.h"

#include "data/Registry.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

[[noreturn]] void EndAfterKey(Program& prog, int status) {
  DiscardKeys(prog.ui);
  WaitKey(prog.ui);
  SetColours(prog.ui, 7, 0, 0);
  ClearScreen(prog.ui);
  FlushScreen(prog.ui);
  throw ProgramEnds{status, ""};
}

}  // namespace

void SystemErrorExit(Program& prog, int number) {
  PrintAt(prog.ui, std::string(80, ' '), 0, 25, 1, prog.ui.attrError);
  ErrorBeep(prog.ui);
  PrintAt(prog.ui,
          " System error: " + std::to_string(number) + ", press any key to return to DOS. ", 0, 25,
          12, prog.ui.attrError);
  EndAfterKey(prog, 1);
}

void HandleError(Program& prog, const RtvError& error) {
  switch (error.number()) {
    case kErrPathNotFound: {
      prog.ui.messageNumber = 17;
      ShowMessage(prog.ui, 17, prog.dept.deptDir);
      prog.ui.messageNumber = 0;
      if (prog.dept.currentDeptRecord > 0) BlankDepartment(prog.dept.currentDeptRecord);
      prog.dept.currentDeptRecord = 0;
      DiscardKeys(prog.ui);
      WaitKey(prog.ui);
      return;
    }
    case kErrFeatureUnavailable:
      prog.ui.messageNumber = 1;
      ShowMessage(prog.ui, 1, "");
      EndAfterKey(prog, 1);
    case kErrOutOfStringSpace:
      prog.ui.messageNumber = 23;
      ShowMessage(prog.ui, 23, "");
      EndAfterKey(prog, 1);
    default:
      SystemErrorExit(prog, error.number());
  }
}
