/*
 * Runs the program from start to exit as two nested loops. StartUp loads the help index, options
 * and colours and then calls SignOnLoop, which returns when a department's main menu does, so that
 * everything is loaded again. SignOnLoop has the date confirmed once, then each pass shows the
 * sign-on menu and, if asked, opens the department named in prog.dept. An RtvError is handled
 * inside that loop and the pass repeated, while running out of memory goes up to StartUp. Leaving
 * the program is an exception too, thrown by ExitProgram.
 */
#include "shell/StartUp.h"

#include <memory>
#include <new>

#include "data/EmployeeFile.h"
#include "data/OptionsFile.h"
#include "data/PlanningKeys.h"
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

// The title screen and its date window.
constexpr Rect kTitleBox{1, 1, 3, 80};
constexpr int kTitleRow = 2;
constexpr int kShadeTop = 4, kShadeBottom = 23;
constexpr Rect kDateWindow{8, 24, 18, 56};
// The shadow lies one column right of kDateWindow and one row below it: column 57, and row 19 from
// column 25 for 32 places, to column 56.
constexpr int kDateShadowCol = 57, kDateShadowTop = 9, kDateShadowBottom = 19;
constexpr int kDateShadowLeft = 25, kDateShadowWidth = 32;
constexpr int kDateTextCol = 26;
constexpr int kTodayRow = 9, kVerifyRow = 11, kPressEnterRow = 12, kDosDateRow = 14;
constexpr int kEscRow = 17;
// The label before the field starts in column 26 and is 17 long, so it ends in 42 and the field
// takes columns 44 to 53.
constexpr int kDateFieldRow = 14, kDateFieldCol = 44, kDateFieldLength = 10;

// The Working window shown while a department is opened (the main menu
// draws over it).
constexpr Rect kOpeningBox{10, 20, 18, 63};
constexpr int kOpeningRow = 14, kOpeningCol = 30;

// Expects the year at offset 6, as in "03-15-1994", which gives 1994.
int YearOf(const std::string& date) {
  return std::stoi(date.substr(6, 4));
}

// The table is filled from a built-in set first, since the colour file may be absent; the
// attributes come last because they are computed from the final table. A monochrome display does
// not read the file.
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
    // A missing colour file keeps set 1; a damaged one is fatal.
    LoadDefaultColours(prog.ui, 1);
    ReadColourFile(prog.fs, prog.ui);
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
        // Set only after the confirmation returns, so an error in it brings the question up again
        // on the next pass.
        prog.session.dateConfirmed = true;
      }
      DiscardKeys(prog.ui);
      SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
      prog.session.departmentCount = DepartmentsExist(prog.fs) ? 1 : 0;
      if (ShowSignOnMenu(prog, output) == SignOnResult::kEnterDepartment) {
        const bool entered = EnterDepartment(prog, output);
        // No department is open any more: a later error names none.
        prog.dept.currentDeptRecord = 0;
        if (entered) return;
      }
    } catch (const RtvError& e) {
      // An error from an open department arrives here with its files already closed by
      // EnterDepartment but currentDeptRecord still set.
      HandleError(prog, e);
    }
  }
}

}  // namespace

void Reinitialise(Program& prog) {
  prog.dept.Close();
  LoadHelpIndex(prog.ui, prog.fs, prog.installDir);
  LoadOptions(prog.fs, prog.options);
  prog.options.optPlanningKeys = LoadPlanningKeys(prog.fs) ? 1 : 0;
  LoadColours(prog);
}

// Needs todayText and the colour attributes ready. The shade goes down first, then the shadow,
// then the window over the shade.
void DrawTitleScreen(Program& prog) {
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
  ClearScreen(prog.ui);
  SetCursor(prog.ui, 0, 0, 0);
  Ui& ui = prog.ui;
  for (int r = kShadeTop; r <= kShadeBottom; ++r)
    PrintAt(ui, Repeat(178, 80), 0, r, 1, ui.attrShade);
  DrawBox(ui, ui.attrNormal, 1, ui.attrNormal, kTitleBox);
  PrintAt(ui, kTitle, 0, kTitleRow, 40 - Len(kTitle) / 2, ui.attrNormal);
  for (int r = kDateShadowTop; r <= kDateShadowBottom; ++r)
    PrintAt(ui, " ", 0, r, kDateShadowCol, 0);
  PrintAt(ui, Spaces(kDateShadowWidth), 0, kDateShadowBottom, kDateShadowLeft, 0);
  const uint8_t a = ui.attrWindow1;
  DrawBox(ui, a, 1, a, kDateWindow);
  PrintAt(ui, prog.calendar.todayText + ".", 0, kTodayRow, kDateTextCol, a);
  PrintAt(ui, "Verify todays date, change or", 0, kVerifyRow, kDateTextCol, a);
  PrintAt(ui, "press Enter (" + ui.enterSymbol + ") if correct.", 0, kPressEnterRow, kDateTextCol,
          a);
  PrintAt(ui, "Current DOS Date:", 0, kDosDateRow, kDateTextCol, a);
  PrintAt(ui, "Press Esc to return to DOS...", 0, kEscRow, kDateTextCol, a);
}

void ConfirmSystemDate(Program& prog) {
  Ui& ui = prog.ui;
  BuildTodayText(prog);
  DrawTitleScreen(prog);
  const FieldDescription field{.row = kDateFieldRow,
                               .col = kDateFieldCol,
                               .length = kDateFieldLength,
                               .allowed = "1234567890-/",
                               .attrInput = ui.attrWindowBar1,
                               .attrCompleted = ui.attrWindow1};
  // The inner loop keeps the typed text and cursor; this outer one starts over from the clock's
  // date after an empty or invalid entry.
  for (;;) {
    // The field is offered with the system date; a key that does not
    // answer offers it again as it stands.
    FieldResult typed{SwapDayMonth(prog.options.optAltDate, prog.platform.clock.Date()),
                      Key::Char(kCharEnter), 1};
    bool offerAgain = false;
    while (!offerAgain) {
      FieldDescription again = field;
      again.cursor = typed.cursor;
      typed = EditField(ui, again, typed.text);
      if (typed.text.empty()) {
        offerAgain = true;
      } else if (IsChar(typed.key, kCharEsc)) {
        ExitProgram(prog);
      } else if (IsChar(typed.key, kCharEnter)) {
        std::string text = typed.text;
        int currentYear = YearOf(prog.platform.clock.Date());
        if (!ValidateDate(text, prog.options.optAltDate, currentYear)) {
          ShowMessage(ui, Message::kBadDate);
          offerAgain = true;
        } else {
          // The swap used to show the clock's date turns the entry back into the clock's
          // month-first order.
          prog.platform.clock.SetDate(SwapDayMonth(prog.options.optAltDate, text));
          return;
        }
      } else {
        ErrorBeep(ui);
      }
    }
  }
}

bool EnterDepartment(Program& prog, ReportOutput& output) {
  // Null means the lock was not obtained; nothing has been opened yet, so there is nothing to
  // close.
  std::unique_ptr<FileLock> lock = TryLockDepartment(prog.fs, prog.dept.currentDeptRecord);
  if (!lock) {
    ShowMessage(prog.ui, Message::kDepartmentInUse, prog.dept.deptName);
    // The sign-on menu shows it until its first key, which it acts on.
    prog.ui.messageNumber = 0;
    prog.session.signOnMessage = prog.ui.messageText;
    return false;
  }
  // However the department is left, its files and its lock go with it.
  struct Leaving {
    OpenDepartment& dept;
    ~Leaving() { dept.Close(); }
  } leaving{prog.dept};
  DrawBox(prog.ui, prog.ui.attrMessage, 1, prog.ui.attrMessage, kOpeningBox);
  PrintAt(prog.ui, "Working...", 0, kOpeningRow, kOpeningCol, prog.ui.attrMessage);
  SetCursor(prog.ui, 1, 1, 0);
  // Key waits are what normally hand the screen over, so without this the box could stay unseen
  // during the opening.
  FlushScreen(prog.ui);
  if (prog.dept.deptName == "Example Department") {
    // The example department's records hold the year 1994.
    prog.calendar.savedSystemDate = prog.platform.clock.Date();
    // Month and day are kept: "05-17-2024" becomes "05-17-1994".
    prog.platform.clock.SetDate(prog.calendar.savedSystemDate.substr(0, 6) + "1994");
  }
  prog.session.signOnSelection = 1;
  // Read after the change above, so the example department opens with 1994 as its working year.
  std::string date = prog.platform.clock.Date();
  prog.dept.Open(std::move(lock), date.substr(date.size() - 4), prog.options.optAltDate);
  MainMenu(prog, output);
  return true;
}

void StartUp(Program& prog, ReportOutput& output) {
  // Taken before the date screen can change the clock, since ExitProgram sets this date back.
  prog.calendar.savedSystemDate = prog.platform.clock.Date();
  prog.ui.attrError = 0x70;
  prog.ui.enterSymbol =
      std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  prog.ui.editorKeyLine = std::string(1, static_cast<char>(24)) + "=Up   " + static_cast<char>(25) +
                          " or " + prog.ui.enterSymbol +
                          "=Down   F1=Help   F10=Save changes  Esc=Cancel changes";
  try {
    FinishRemovals(prog.fs);
  } catch (const RtvError&) {
    // Left for the next start or removal, as a failed deletion is.
  }
  for (;;) {
    try {
      Reinitialise(prog);
    } catch (const RtvError& e) {
      // The sign-on loop is not running yet, so its handler cannot take this error.
      SystemErrorExit(prog, e);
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
