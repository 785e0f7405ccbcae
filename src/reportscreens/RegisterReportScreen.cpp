#include "reportscreens/RegisterReportScreen.h"

#include <algorithm>
#include <vector>

#include "reportscreens/PrinterPrompts.h"
#include "reportscreens/YesNoMarks.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// Marking window: mark i on row 7 + i, its text from column 22 (32
// characters), its field at column 55.
constexpr Rect kMarkWindow{5, 20, 23, 59};
constexpr int kMarkTextCol = 22;
constexpr int kMarkTitleRow = 6;
constexpr int kFirstMarkRow = 8;
constexpr int kMarkFieldCol = 55;
constexpr int kMarkTextWidth = 32;
constexpr int kMarkEscRow = 21, kMarkF10Row = 22;

// Pads the mark's word with dashes to 32 characters: "Name" gets a blank and 27 dashes, so the
// text ends in column 53 and column 54 stays free before the field. A word of 31 characters or
// more gets no dashes and is not cut. The reference date takes its wording from the settings
// instead of the table.
std::string MarkText(int mark, const ManagerSettings& settings) {
  static const char* const kTexts[] = {"",
                                       "Name",
                                       "Address",
                                       "ID",
                                       "Job Code or title",
                                       "Phone Numbers",
                                       "",
                                       "Pay Rate",
                                       "Deferred vacation",
                                       "Earned vacation",
                                       "Comments line 1",
                                       "Comments line 2",
                                       "Comments line 3"};
  const std::string word = mark == kMarkReferenceDate ? DateReference(settings) : kTexts[mark];
  return word + " " +
         std::string(static_cast<size_t>(std::max(0, kMarkTextWidth - 1 - Len(word))), '-');
}

}  // namespace

void WithRegisterMarks(Ui& ui, const ManagerSettings& settings,
                       const std::function<void(const RegisterMarks&)>& print) {
  PopUp window(ui, kMarkWindow, 1, ui.attrWindow1);
  const uint8_t attr = ui.attrWindow1;
  PrintAt(ui, "Mark the information to be printed.", 0, kMarkTitleRow, kMarkTextCol, attr);
  for (int i = 1; i <= kRegisterMarks; ++i) {
    PrintAt(ui, MarkText(i, settings), 0, kFirstMarkRow + i - 1, kMarkTextCol, attr);
    PrintAt(ui, "No", 0, kFirstMarkRow + i - 1, kMarkFieldCol, attr);
  }
  PrintAt(ui, "Esc= Report Menu", 0, kMarkEscRow, kMarkTextCol, attr);
  PrintAt(ui, "Press F10 to continue", 0, kMarkF10Row, kMarkTextCol, attr);

  // All marks start false, which agrees with the "No" already drawn beside them.
  RegisterMarks marks{};
  int current = 1;
  // F10 with nothing marked starts again from the first mark.
  while (EditYesNoMarks(ui, {kFirstMarkRow, kMarkFieldCol, attr}, marks, current)) {
    for (int i = 1; i <= kRegisterMarks; ++i) {
      if (marks[static_cast<size_t>(i)]) {
        // Runs inside the window's scope, and the return ends the loop after one printing.
        print(marks);
        return;
      }
    }
    current = 1;
    ErrorBeep(ui);
  }
}

std::string RegisterReport(Program& prog, ReportOutput& output) {
  std::string line25;
  WithRegisterMarks(prog.ui, prog.dept.settings, [&](const RegisterMarks& marks) {
    // Read after the marking, so leaving with Esc costs no file read here and line25 stays empty.
    const std::vector<EmployeeRecord> records = prog.dept.year->Records();
    line25 = PrintReportBody(prog, output, "Register",
                             [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                               PrintRegister(p, f, records, marks, c);
                             });
  });
  return line25;
}
