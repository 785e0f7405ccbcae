/*
 * Divides run-time errors into one the program recovers from and those that end it. HandleError
 * returns only for a missing path; its other branches show a message or the error number, wait for
 * a key and throw ProgramEnds with status 1. Ending is thus an exception, which callers must let
 * pass.
 */
#include "shell/ErrorHandler.h"

#include <string>
#include <utility>

#include "data/Registry.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr int kMessageRow = 25, kSystemErrorCol = 12;

// Typed-ahead keys are dropped first, or one of them would answer the message before it was read.
// The cleared screen is flushed before the throw, since nothing here draws after it.
[[noreturn]] void EndAfterKey(Program& prog, int status, std::string farewell = "") {
  DiscardKeys(prog.ui);
  WaitKey(prog.ui);
  SetColours(prog.ui, 7, 0, 0);
  ClearScreen(prog.ui);
  FlushScreen(prog.ui);
  throw ProgramEnds{status, std::move(farewell)};
}

}  // namespace

namespace {

[[noreturn]] void ShowSystemError(Program& prog, int number, std::string farewell) {
  PrintAt(prog.ui, Spaces(80), 0, kMessageRow, 1, prog.ui.attrError);
  ErrorBeep(prog.ui);
  PrintAt(prog.ui,
          " System error: " + std::to_string(number) + ", press any key to return to DOS. ", 0,
          kMessageRow, kSystemErrorCol, prog.ui.attrError);
  // Error 53 at start-up leaves the user without a clue: the help files
  // are missing. Once the terminal is back, the end says which and where.
  EndAfterKey(
      prog, 1,
      number == kErrFileNotFound ? MissingHelpFiles(prog.ui, prog.fs, prog.installDir)
                                 : std::move(farewell));
}

}  // namespace

void SystemErrorExit(Program& prog, int number) {
  ShowSystemError(prog, number, "");
}

void SystemErrorExit(Program& prog, const RtvError& error) {
  ShowSystemError(prog, error.number(), SystemErrorLine(error));
}

void HandleError(Program& prog, const RtvError& error) {
  switch (error.number()) {
    case kErrPathNotFound: {
      ShowMessage(prog.ui, Message::kPathMissing, prog.dept.deptDir);
      // The key below answers the message; no field is to clear it.
      prog.ui.messageNumber = 0;
      // Only a record number above 0 names a department to blank. Setting it to 0 afterwards keeps
      // a second error of this kind from blanking the same record again.
      if (prog.dept.currentDeptRecord > 0) BlankDepartment(prog.fs, prog.dept.currentDeptRecord);
      prog.dept.currentDeptRecord = 0;
      DiscardKeys(prog.ui);
      WaitKey(prog.ui);
      return;
    }
    // EndAfterKey does not return, so neither this case nor the next falls through.
    case kErrFeatureUnavailable:
      ShowMessage(prog.ui, Message::kBadDayMonth);
      EndAfterKey(prog, 1);
    case kErrOutOfStringSpace:
      ShowMessage(prog.ui, Message::kOutOfMemory);
      EndAfterKey(prog, 1);
    default:
      SystemErrorExit(prog, error);
  }
}
