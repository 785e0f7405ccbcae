#include "ui/Messages.h"

#include <algorithm>

#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

constexpr Rect kWorkWindow{10, 20, 18, 63};
// Row 14 is the middle of rows 10 to 18; the ten characters fill columns 30 to 39, inside the
// frame.
constexpr int kWorkTextRow = 14, kWorkTextCol = 30;

}  // namespace

std::string MessageText(const Ui& ui, Message message, const std::string& param) {
  const bool dayFirst = ui.options.optAltDate == 1;
  switch (message) {
    case Message::kBadDayMonth:
      return dayFirst ? "Date input error, use D-M, DD-MM, or D/M, try again."
                      : "Date input error, use M-D, MM-DD, or M/D, try again.";
    case Message::kMandatoryField:
      return "This is a mandatory field, an entry must be made!";
    case Message::kCurrentYearHistory:
      return "You cannot delete the current year history files!";
    case Message::kLastNameNotFound:
      return "Last name starting with " + param + ", not found...";
    case Message::kStartAfterEnd:
      return "Start date must be before End date..";
    case Message::kTooManyRecords:
      return "The maximum number of records has been exceeded!";
    case Message::kDiskProblem:
      return "Disk problem in " + param + "      Esc=DOS.";
    case Message::kBadTime:
      return "Time error, use HH:MM. HH must be between 00 and 24, Minutes 00, 15, 45 or 30.";
    case Message::kStartOrStopMissing:
      return "Start or Stop Time error on this line..";
    case Message::kLaterThan24:
      return "Cannot be later than 24:00";
    case Message::kOver24Hours:
      return "The period exceeds 24 Hours";
    case Message::kMidnightStart:
      return "Starting time at midnight is 00:00";
    case Message::kBadDate:
      return dayFirst ? "Date input error, use D-M-YY, DD-MM-YY, D/M/YY or DDMMYY, try again."
                      : "Date input error, use M-D-YY, MM-DD-YY, M/D/YY or MMDDYY, try again.";
    case Message::kCheckPrinter:
      return "Please check the printer, Esc=Menu, " + ui.enterSymbol + "=Try again";
    case Message::kStartBeforeDecember26:
      return "The start date must be before December 26..";
    case Message::kNameInUse:
      return param + " is in use, use another name.";
    case Message::kPathMissing:
      return "Path " + param + " does not exist! Press any key to continue.";
    case Message::kDuplicateDayType:
      return "Duplicate Day Type...";
    // The text is empty, but ShowMessage still beeps, paints the line and records the number.
    case Message::kBlankLine:
      return "";
    case Message::kDepartmentNameMissing:
      return "You must specify a Department name.";
    case Message::kBlankLine2:
      return "";
    case Message::kOutOfMemory:
      return "Out of memory, unload other programs, Esc= DOS.";
    case Message::kDepartmentInUse:
      return param + " is in use by another copy of Rotavia";
    case Message::kCannotWriteReport:
      return "The report file cannot be written, Esc=Menu, " + ui.enterSymbol + "=Try again";
    case Message::kReadOnly:
      return "The " + param + " is read-only: nothing can be saved.";
    // kNone ends up here too.
    default:
      return ui.messageText;
  }
}

void ShowMessage(Ui& ui, Message message, const std::string& param) {
  ui.messageNumber = static_cast<int>(message);
  // The right side is worked out first, so a repeat reads the old text before it is replaced.
  ui.messageText = MessageText(ui, message, param);
  ErrorBeep(ui);
  // Blanks over all 80 columns remove what is left of a longer message.
  PrintAt(ui, std::string(80, ' '), 0, 25, 1, ui.attrError);
  // A long parameter must not spill onto line 24 or past the screen.
  const int len = static_cast<int>(ui.messageText.size());
  // Twenty characters start at column 31 and end at 50. From 80 characters on the column is 1, and
  // the cut leaves 80.
  const int col = std::max(1, 41 - len / 2);
  PrintAt(ui, ui.messageText.substr(0, static_cast<size_t>(81 - col)), 0, 25, col, ui.attrError);
}

// popUp_ fills its box while it is constructed, so the text has to be printed afterwards.
WorkingWindow::WorkingWindow(Ui& ui) : popUp_(ui, kWorkWindow, 1, ui.attrMessage) {
  PrintAt(ui, "Working...", 0, kWorkTextRow, kWorkTextCol, ui.attrMessage);
  // Nothing reads a key while the work runs, so show the window now.
  FlushScreen(ui);
}

void ShowEmptyFileNotice(Ui& ui, const std::string& yearText, const std::string& clientWord) {
  SetCursor(ui, 1, 1, 0);
  ErrorBeep(ui);
  DrawBox(ui, ui.attrMessage, 1, ui.attrMessage, 0, 12, 21, 19, 66);
  // Nothing here is cut to the box: from column 25 there are 41 columns before the right edge at
  // 66. With a four-character year, a clientWord of 16 characters still fits on both lines that
  // show it.
  PrintAt(ui, "The " + yearText + " " + clientWord + " file is empty!", 0, 13, 25, ui.attrMessage);
  PrintAt(ui, "To use this function, you must first", 0, 15, 25, ui.attrMessage);
  PrintAt(ui, "enter at least one " + clientWord + "..... ", 0, 16, 25, ui.attrMessage);
  PrintAt(ui, "Press any key to continue...", 0, 18, 25, ui.attrMessage);
  WaitKey(ui);
}
