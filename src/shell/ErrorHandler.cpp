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
  DiscardKeys(prog);
  WaitKey(prog);
  SetColours(prog, 7, 0, 0);
  ClearScreen(prog);
  FlushScreen(prog);
  throw ProgramEnds{status, std::move(farewell)};
}

}  // namespace

void SystemErrorExit(Program& prog, int number) {
  PrintAt(prog, std::string(80, ' '), 0, 25, 1, prog.attrError);
  ErrorBeep(prog);
  PrintAt(prog, " System error: " + std::to_string(number) + ", press any key to return to DOS. ",
          0, 25, 12, prog.attrError);
  // Error 53 at start-up leaves the user without a clue: the help files
  // are missing. Once the terminal is back, the end says which and where.
  EndAfterKey(prog, 1, number == kErrFileNotFound ? MissingHelpFiles(prog, prog.installDir) : "");
}

void HandleError(Program& prog, const RtvError& error) {
  switch (error.number()) {
    case kErrPathNotFound: {
      prog.messageNumber = 17;
      ShowMessage(prog, 17, prog.deptDir);
      prog.messageNumber = 0;
      if (prog.currentDeptRecord > 0) BlankDepartment(prog.currentDeptRecord);
      prog.currentDeptRecord = 0;
      DiscardKeys(prog);
      WaitKey(prog);
      return;
    }
    case kErrFeatureUnavailable:
      prog.messageNumber = 1;
      ShowMessage(prog, 1, "");
      EndAfterKey(prog, 1);
    case kErrOutOfStringSpace:
      prog.messageNumber = 23;
      ShowMessage(prog, 23, "");
      EndAfterKey(prog, 1);
    default:
      SystemErrorExit(prog, error.number());
  }
}
