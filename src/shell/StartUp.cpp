#include "shell/StartUp.h"

#include <new>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "shell/ErrorHandler.h"
#include "shell/MainMenu.h"
#include "shell/SignOn.h"
#include "ui/Colours.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Errors.h"
#include "util/Text.h"

namespace {

const char* const kTitle = "Rotavia, Version 2.00";

std::string Repeat(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

int YearOf(const std::string& date) {
  return std::stoi(date.substr(6, 4));
}

void LoadColours(Program& prog) {
  prog.monochrome = !DetectVideo(prog);
  if (prog.monochrome) {
    prog.cursorStartLine = 10;
    prog.cursorEndLine = 13;
    prog.cursorInsertStartLine = 2;
    LoadDefaultColours(prog, 4);
  } else {
    prog.cursorStartLine = 5;
    prog.cursorEndLine = 7;
    prog.cursorInsertStartLine = 3;
    LoadDefaultColours(prog, 1);
    try {
      ReadColourFile(prog);
    } catch (const RtvError& e) {
      // A missing colour file keeps set 1; anything else is fatal.
      if (e.statement() != FailedStatement::kOpenColourFile) throw;
      LoadDefaultColours(prog, 1);
    }
  }
  ComputeAttributes(prog);
}

// One pass after another of the sign-on loop, until a department's main
// menu returns.
void SignOnLoop(Program& prog) {
  for (;;) {
    try {
      if (!prog.dateConfirmed) {
        ConfirmSystemDate(prog);
        prog.dateConfirmed = true;
      }
      DiscardKeys(prog);
      SetColours(prog, prog.colourTable[1], prog.colourTable[2], prog.colourTable[2]);
      prog.departmentCount = DepartmentsExist() ? 1 : 0;
      if (ShowSignOnMenu(prog) == SignOnResult::kEnterDepartment) {
        EnterDepartment(prog);
        // No department is open any more: a later error names none.
        prog.currentDeptRecord = 0;
        return;
      }
    } catch (const RtvError& e) {
      HandleError(prog, e);
    }
  }
}

}  // namespace

void Reinitialise(Program& prog) {
  prog.yearFile.Close();
  prog.f1AsCaret = false;
  LoadHelpIndex(prog, prog.installDir);
  LoadOptions(prog);
  LoadColours(prog);
}

void DrawTitleScreen(Program& prog) {
  SetColours(prog, prog.colourTable[1], prog.colourTable[2], prog.colourTable[2]);
  ClearScreen(prog);
  SetCursor(prog, 0, 0, 0);
  for (int r = 4; r <= 23; ++r)
    PrintAt(prog, Repeat(static_cast<char>(178), 80), 0, r, 1, prog.attrShade);
  DrawBox(prog, prog.attrNormal, 1, prog.attrNormal, 0, 1, 1, 3, 80);
  PrintAt(prog, kTitle, 0, 2, 40 - static_cast<int>(std::string(kTitle).size()) / 2,
          prog.attrNormal);
  for (int r = 9; r <= 19; ++r) PrintAt(prog, " ", 0, r, 57, 0);
  PrintAt(prog, Repeat(' ', 32), 0, 19, 25, 0);
  DrawBox(prog, prog.attrWindow1, 1, prog.attrWindow1, 0, 8, 24, 18, 56);
  PrintAt(prog, prog.todayText + ".", 0, 9, 26, prog.attrWindow1);
  PrintAt(prog, "Verify todays date, change or", 0, 11, 26, prog.attrWindow1);
  PrintAt(prog, "press Enter (" + prog.enterSymbol + ") if correct.", 0, 12, 26, prog.attrWindow1);
  PrintAt(prog, "Current DOS Date:", 0, 14, 26, prog.attrWindow1);
  PrintAt(prog, "Press Esc to return to DOS...", 0, 17, 26, prog.attrWindow1);
}

void ConfirmSystemDate(Program& prog) {
  BuildTodayText(prog);
  DrawTitleScreen(prog);
  for (;;) {
    // The field is offered with the system date.
    SetUpField(prog, {.row = 14, .col = 44, .length = 10, .allowed = "1234567890-/"},
               SwapDayMonth(prog.optAltDate, prog.platform.clock.Date()));
    bool offerAgain = false;
    while (!offerAgain) {
      EditFieldInColours(prog, prog.attrWindowBar1, prog.attrWindow1);
      if (prog.fieldText.empty()) {
        offerAgain = true;
      } else if (prog.fieldKey == kCharEsc) {
        ExitProgram(prog);
      } else if (prog.fieldKey == kCharEnter) {
        std::string text = prog.fieldText;
        int currentYear = YearOf(prog.platform.clock.Date());
        if (ValidateDate(text, prog.optAltDate, currentYear) == 13) {
          prog.messageNumber = 13;
          ShowMessage(prog, 13, "");
          offerAgain = true;
        } else {
          prog.platform.clock.SetDate(SwapDayMonth(prog.optAltDate, text));
          return;
        }
      } else {
        ErrorBeep(prog);
      }
    }
  }
}

void EnterDepartment(Program& prog) {
  DrawBox(prog, prog.attrMessage, 1, prog.attrMessage, 0, 10, 20, 18, 63);
  PrintAt(prog, "Working...", 0, 14, 30, prog.attrMessage);
  SetCursor(prog, 1, 1, 0);
  FlushScreen(prog);
  if (prog.deptName == "Example Department") {
    // The example department's records hold the year 1994.
    prog.savedSystemDate = prog.platform.clock.Date();
    prog.platform.clock.SetDate(prog.savedSystemDate.substr(0, 6) + "1994");
  }
  prog.signOnSelection = 1;
  std::string date = prog.platform.clock.Date();
  prog.currentYearText = date.substr(date.size() - 4);
  prog.deptDir = TrimRight(prog.deptDir) + "\\";
  prog.yearFile = OpenYearFile(prog.deptDir, prog.currentYearText);
  LoadManagerSettings(prog, prog.deptDir);
  LoadHolidays(prog, prog.deptDir, prog.currentYearText, prog.optAltDate);
  MainMenu(prog);
}

void StartUp(Program& prog) {
  prog.savedSystemDate = prog.platform.clock.Date();
  prog.attrError = 0x70;
  prog.enterSymbol =
      std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  prog.editorKeyLine = std::string(1, static_cast<char>(24)) + "=Up   " + static_cast<char>(25) +
                       " or " + prog.enterSymbol +
                       "=Down   F1=Help   F10=Save changes  Esc=Cancel changes";
  for (;;) {
    try {
      Reinitialise(prog);
    } catch (const RtvError& e) {
      SystemErrorExit(prog, e.number());
    } catch (const std::bad_alloc&) {
      SystemErrorExit(prog, kErrOutOfMemory);
    }
    try {
      SignOnLoop(prog);
    } catch (const std::bad_alloc&) {
      SystemErrorExit(prog, kErrOutOfMemory);
    }
  }
}
