#include "main/YearSwitch.h"

#include <optional>
#include <vector>

#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Errors.h"

namespace {

// Layout: the year window, then the question for a year without employees.
constexpr Rect kYearWindow{11, 25, 20, 68};
constexpr int kYearPromptRow = 15, kYearPromptCol = 27;
constexpr int kYearFieldCol = 46;  // just after "Year to switch to: "
constexpr int kYearFieldLength = 4;
constexpr int kYearEscRow = 19, kYearEscCol = 27;

constexpr Rect kQuestionWindow{12, 8, 20, 70};
constexpr int kQuestionCol = 10;
constexpr int kNoFileRow = 13, kDuplicateRow = 15, kNamesRow = 16, kHelpRow = 18;
// The prompt's 13 characters fill columns 53 to 65, which leaves one blank before the answer in
// 67.
constexpr int kAnswerRow = 19, kAnswerPromptCol = 53, kAnswerCol = 67;
constexpr int kQuestionHelpTopic = 6;

constexpr int kFirstYear = 1900, kLastYear = 2099;

// What the year window's field gave.
struct YearChoice {
  // With kAskAgain as the default, an empty YearChoice means that the window should be shown
  // afresh. The year text is filled in only with kYear.
  enum { kLeave, kAskAgain, kYear } what = kAskAgain;
  std::string year;
};

// The four-digit year of a typed text, or no value when it is not a year
// the program can work in. Two digits take the century of every other
// two-digit year the program reads.
std::optional<std::string> TypedYear(const std::string& digits, int programYear) {
  // Three digits are refused here, so they reach the user as a bad date.
  if (digits.size() != 2 && digits.size() != 4) return std::nullopt;
  // The year is checked as the first of January of that year, so that ValidateDate can do the
  // work. "1999" gives "01-01-1999", whose text from position 6 is the year again. A two-digit
  // year makes only 8 characters and passes only if ValidateDate has lengthened the text to 10.
  std::string date = "01-01-" + digits;
  if (!ValidateDate(date, 0, programYear) || date.size() != 10) return std::nullopt;
  const std::string year = date.substr(6);
  const int y = std::stoi(year);
  if (y < kFirstYear || y > kLastYear) return std::nullopt;
  return year;
}

int ProgramYear(const Clock& clock) {
  const std::string date = clock.Date();
  return date.size() >= 4 ? std::stoi(date.substr(date.size() - 4)) : 0;
}

YearChoice ChooseYear(Program& prog) {
  const uint8_t a = prog.ui.attrWindow1;
  PopUp window(prog.ui, kYearWindow, 1, a);
  PrintAt(prog.ui, "Year to switch to: ", 0, kYearPromptRow, kYearPromptCol, a);
  PrintAt(prog.ui, "Press Esc to return to the Menu...", 0, kYearEscRow, kYearEscCol, a);
  std::string text = prog.dept.currentYearText;
  for (;;) {
    const FieldResult r = EditField(prog.ui,
                                    {.row = kYearPromptRow,
                                     .col = kYearFieldCol,
                                     .length = kYearFieldLength,
                                     .frame = FieldFrame::kNone,
                                     .allowed = "0123456789",
                                     .attrInput = prog.ui.attrWindowBar1,
                                     .attrCompleted = a},
                                    text);
    if (IsChar(r.key, kCharEsc)) return {YearChoice::kLeave, ""};
    if (!IsChar(r.key, kCharEnter)) {
      ErrorBeep(prog.ui);
      return {};
    }
    if (r.text.size() < 2) return {};
    const std::optional<std::string> year = TypedYear(r.text, ProgramYear(prog.platform.clock));
    if (!year) {
      ShowMessage(prog.ui, Message::kBadDate);
      text = r.text;
      continue;
    }
    if (*year == prog.dept.currentYearText) return {};
    return {YearChoice::kYear, *year};
  }
}

enum class Answer { kLeave, kEmptyYear, kCopy };

Answer AskToDuplicate(Program& prog, const std::string& year) {
  const uint8_t a = prog.ui.attrWindow2;
  const std::string& client = ClientType(prog.dept.settings);
  PopUp window(prog.ui, kQuestionWindow, 1, a);
  PrintAt(prog.ui, "No " + client + " file exists for " + year + "....", 0, kNoFileRow,
          kQuestionCol, a);
  PrintAt(prog.ui, "Duplicate all the " + client + " names from the ", 0, kDuplicateRow,
          kQuestionCol, a);
  PrintAt(prog.ui,
          prog.dept.deptName + " " + prog.dept.currentYearText + " to the " + year + " file?", 0,
          kNamesRow, kQuestionCol, a);
  PrintAt(prog.ui, "F1= Help", 0, kHelpRow, kQuestionCol, a);
  PrintAt(prog.ui, "Press Esc to return to the Menu...", 0, kAnswerRow, kQuestionCol, a);
  PrintAt(prog.ui, "Enter Y or N:", 0, kAnswerRow, kAnswerPromptCol, a);
  for (;;) {
    const FieldResult r = EditField(prog.ui,
                                    {.row = kAnswerRow,
                                     .col = kAnswerCol,
                                     .length = 1,
                                     .letterCase = FieldCase::kUpper,
                                     .allowed = "YN",
                                     .attrInput = prog.ui.attrWindowBar2,
                                     .attrCompleted = a},
                                    "Y");
    if (IsChar(r.key, kCharEsc)) return Answer::kLeave;
    if (IsExt(r.key, kScanF1)) {
      ShowHelp(prog.ui, kQuestionHelpTopic);
    } else if (IsChar(r.key, kCharEnter) && r.text == "Y") {
      return Answer::kCopy;
    } else if (IsChar(r.key, kCharEnter) && r.text == "N") {
      return Answer::kEmptyYear;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}

// The new year as the working year: its holidays, its month tables and its
// employee year file.
void MakeWorkingYear(Program& prog, const std::string& year) {
  prog.dept.SwitchYear(year, prog.options.optAltDate);
  BuildMonthTables(prog.calendar.months, year);
}

}  // namespace

void SwitchYear(Program& prog) {
  for (;;) {
    const YearChoice choice = ChooseYear(prog);
    if (choice.what == YearChoice::kLeave) return;
    if (choice.what == YearChoice::kAskAgain) continue;
    const std::string& year = choice.year;

    const bool hasStaff = prog.dept.OpenYear(year).RecordCount() > 0;
    // A year nobody is in yet would have to be made.
    if (!hasStaff && RefusedAsReadOnly(prog)) continue;
    const DepartmentYear& working = *prog.dept.year;
    if (!hasStaff && working.RecordCount() > 0) {
      switch (AskToDuplicate(prog, year)) {
        case Answer::kLeave:
          // A year left after Esc goes only when nobody has been put into it.
          prog.dept.RemoveYearIfEmpty(year);
          return;
        case Answer::kEmptyYear:
          MakeWorkingYear(prog, year);
          return;
        case Answer::kCopy:
          break;
      }
    }
    // Both years empty: the copy of nobody is an empty year.
    if (!hasStaff) working.CopyToNewYear(year);
    MakeWorkingYear(prog, year);
    return;
  }
}
