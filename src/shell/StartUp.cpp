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
  prog.ui.monochrome = !DetectVideo(prog.ui);
  if (prog.ui.monochrome) {
    prog.ui.cursorStartLine = 10;
    prog.ui.cursorEndLine = 13;
    prog.ui.cursorInsertStartLine = 2;
    LoadDefaultColours(prog.ui, 4);
  } else {
    prog.ui.cursorStartLine = 5;
    prog.ui.cursorEndLine = 7;
    prog.ui.cursorInsertStartLine = 3;
    LoadDefaultColours(prog.ui, 1);
    try {
      ReadColourFile(prog.ui);
    } catch (const RtvError& e) {
      // A missing colour file keeps set 1; anything else is fatal.
      if (e.statement() != FailedStatement::kOpenColourFile) throw;
      LoadDefaultColours(prog.ui, 1);
    }
  }
  ComputeAttributes(prog.ui);
}

// One pass after another of the sign-on loop, until a department's main
// menu returns.
void SignOnLoop(Program& prog, ReportOutput& output) {
  for (;;) {
    try {
      if (!prog.session.dateConfirmed) {
        ConfirmSystemDate(prog);
        prog.session.dateConfirmed = true;
      }
      DiscardKeys(prog.ui);
      SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
      prog.dept.departmentCount = DepartmentsExist() ? 1 : 0;
      if (ShowSignOnMenu(prog, output) == SignOnResult::kEnterDepartment) {
        EnterDepartment(prog, output);
        // No department is open any more: a later error names none.
        prog.dept.currentDeptRecord = 0;
        return;
      }
    } catch (const RtvError& e) {
      HandleError(prog, e);
    }
  }
}

}  // namespace

void Reinitialise(Program& prog) {
  prog.dept.yearFile.Close();
  prog.ui.f1AsCaret = false;
  LoadHelpIndex(prog.ui, prog.installDir);
  LoadOptions(prog.options);
  LoadColours(prog);
}

void DrawTitleScreen(Program& prog) {
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
  ClearScreen(prog.ui);
  SetCursor(prog.ui, 0, 0, 0);
  for (int r = 4; r <= 23; ++r)
    PrintAt(prog.ui, Repeat(static_cast<char>(178), 80), 0, r, 1, prog.ui.attrShade);
  DrawBox(prog.ui, prog.ui.attrNormal, 1, prog.ui.attrNormal, 0, 1, 1, 3, 80);
  PrintAt(prog.ui, kTitle, 0, 2, 40 - static_cast<int>(std::string(kTitle).size()) / 2,
          prog.ui.attrNormal);
  for (int r = 9; r <= 19; ++r) PrintAt(prog.ui, " ", 0, r, 57, 0);
  PrintAt(prog.ui, Repeat(' ', 32), 0, 19, 25, 0);
  DrawBox(prog.ui, prog.ui.attrWindow1, 1, prog.ui.attrWindow1, 0, 8, 24, 18, 56);
  PrintAt(prog.ui, prog.calendar.todayText + ".", 0, 9, 26, prog.ui.attrWindow1);
  PrintAt(prog.ui, "Verify todays date, change or", 0, 11, 26, prog.ui.attrWindow1);
  PrintAt(prog.ui, "press Enter (" + prog.ui.enterSymbol + ") if correct.", 0, 12, 26,
          prog.ui.attrWindow1);
  PrintAt(prog.ui, "Current DOS Date:", 0, 14, 26, prog.ui.attrWindow1);
  PrintAt(prog.ui, "Press Esc to return to DOS...", 0, 17, 26, prog.ui.attrWindow1);
}

void ConfirmSystemDate(Program& prog) {
  BuildTodayText(prog);
  DrawTitleScreen(prog);
  for (;;) {
    // The field is offered with the system date.
    SetUpField(prog.ui, {.row = 14, .col = 44, .length = 10, .allowed = "1234567890-/"},
               SwapDayMonth(prog.options.optAltDate, prog.platform.clock.Date()));
    bool offerAgain = false;
    while (!offerAgain) {
      EditFieldInColours(prog.ui, prog.ui.attrWindowBar1, prog.ui.attrWindow1);
      if (prog.ui.fieldText.empty()) {
        offerAgain = true;
      } else if (prog.ui.fieldKey == kCharEsc) {
        ExitProgram(prog);
      } else if (prog.ui.fieldKey == kCharEnter) {
        std::string text = prog.ui.fieldText;
        int currentYear = YearOf(prog.platform.clock.Date());
        if (ValidateDate(text, prog.options.optAltDate, currentYear) == 13) {
          prog.ui.messageNumber = 13;
          ShowMessage(prog.ui, 13, "");
          offerAgain = true;
        } else {
          prog.platform.clock.SetDate(SwapDayMonth(prog.options.optAltDate, text));
          return;
        }
      } else {
        ErrorBeep(prog.ui);
      }
    }
  }
}

void EnterDepartment(Program& prog, ReportOutput& output) {
  DrawBox(prog.ui, prog.ui.attrMessage, 1, prog.ui.attrMessage, 0, 10, 20, 18, 63);
  PrintAt(prog.ui, "Working...", 0, 14, 30, prog.ui.attrMessage);
  SetCursor(prog.ui, 1, 1, 0);
  FlushScreen(prog.ui);
  if (prog.dept.deptName == "Example Department") {
    // The example department's records hold the year 1994.
    prog.calendar.savedSystemDate = prog.platform.clock.Date();
    prog.platform.clock.SetDate(prog.calendar.savedSystemDate.substr(0, 6) + "1994");
  }
  prog.session.signOnSelection = 1;
  std::string date = prog.platform.clock.Date();
  prog.dept.currentYearText = date.substr(date.size() - 4);
  prog.dept.deptDir = TrimRight(prog.dept.deptDir) + "\\";
  prog.dept.yearFile = OpenYearFile(prog.dept.deptDir, prog.dept.currentYearText);
  LoadManagerSettings(prog.settings, prog.dept.deptDir);
  LoadHolidays(prog.holidays, prog.dept.deptDir, prog.dept.currentYearText,
               prog.options.optAltDate);
  MainMenu(prog, output);
}

void StartUp(Program& prog, ReportOutput& output) {
  prog.calendar.savedSystemDate = prog.platform.clock.Date();
  prog.ui.attrError = 0x70;
  prog.ui.enterSymbol =
      std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  prog.ui.editorKeyLine = std::string(1, static_cast<char>(24)) + "=Up   " + static_cast<char>(25) +
                          " or " + prog.ui.enterSymbol +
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
      SignOnLoop(prog, output);
    } catch (const std::bad_alloc&) {
      SystemErrorExit(prog, kErrOutOfMemory);
    }
  }
}
