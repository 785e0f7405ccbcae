#include "shell/ErrorHandler.h"

#include <string>
#include <utility>

#include "data/Registry.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

[[noreturn]] void EndAfterKey(Program& prog, int status, std::string farewell = "") {
  DiscardKeys(prog.ui);
  WaitKey(prog.ui);
  SetColours(prog.ui, 7, 0, 0);
  ClearScreen(prog.ui);
  FlushScreen(prog.ui);
  throw ProgramEnds{status, std::move(farewell)};
}

}  // namespace

void SystemErrorExit(Program& prog, int number) {
  PrintAt(prog.ui, std::string(80, ' '), 0, 25, 1, prog.ui.attrError);
  ErrorBeep(prog.ui);
  PrintAt(prog.ui,
          " System error: " + std::to_string(number) + ", press any key to return to DOS. ", 0, 25,
          12, prog.ui.attrError);
  // Error 53 at start-up leaves the user without a clue: the help files
  // are missing. Once the terminal is back, the end says which and where.
  EndAfterKey(prog, 1,
              number == kErrFileNotFound ? MissingHelpFiles(prog.ui, prog.installDir) : "");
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
