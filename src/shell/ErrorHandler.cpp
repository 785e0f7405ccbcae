#include "shell/ErrorHandler.h"

#include "data/Registry.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr int kMessageRow = 25, kSystemErrorCol = 12;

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
  PrintAt(prog.ui, Spaces(80), 0, kMessageRow, 1, prog.ui.attrError);
  ErrorBeep(prog.ui);
  PrintAt(prog.ui,
          " System error: " + std::to_string(number) + ", press any key to return to DOS. ", 0,
          kMessageRow, kSystemErrorCol, prog.ui.attrError);
  EndAfterKey(prog, 1);
}

void HandleError(Program& prog, const RtvError& error) {
  switch (error.number()) {
    case kErrPathNotFound: {
      ShowMessage(prog.ui, Message::kPathMissing, prog.dept.deptDir);
      // The key below answers the message; no field is to clear it.
      prog.ui.messageNumber = 0;
      if (prog.dept.currentDeptRecord > 0) BlankDepartment(prog.dept.currentDeptRecord);
      prog.dept.currentDeptRecord = 0;
      DiscardKeys(prog.ui);
      WaitKey(prog.ui);
      return;
    }
    case kErrFeatureUnavailable:
      ShowMessage(prog.ui, Message::kBadDayMonth);
      EndAfterKey(prog, 1);
    case kErrOutOfStringSpace:
      ShowMessage(prog.ui, Message::kOutOfMemory);
      EndAfterKey(prog, 1);
    default:
      SystemErrorExit(prog, error.number());
  }
}
