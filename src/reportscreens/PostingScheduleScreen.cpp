/*
 * Collects the print options and a start date for the seven-day report, then prints it from the
 * working year's records. The options come first and are kept while the date window repeats, so a
 * refused start date does not lose them. Esc in either window ends the run with an empty text.
 */
#include "reportscreens/PostingScheduleScreen.h"

#include <array>
#include <vector>

#include "reportscreens/PrinterPrompts.h"
#include "reportscreens/YesNoMarks.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"

namespace {

// Options window.
constexpr Rect kOptionsWindow{6, 20, 16, 54};
constexpr int kOptionsCol = 22;
constexpr int kOptionsTitleRow = 7;
constexpr int kFirstOptionRow = 9;  // option i on row 8 + i
constexpr int kOptionCount = 3;
constexpr int kOptionFieldCol = 50;
constexpr int kOptionsEscRow = 14, kOptionsF10Row = 15;

}  // namespace

std::optional<PostingOptions> AskPostingOptions(Ui& ui) {
  PopUp window(ui, kOptionsWindow, 1, ui.attrWindow1);
  const uint8_t attr = ui.attrWindow1;
  PrintAt(ui, "Mark print options...", 0, kOptionsTitleRow, kOptionsCol, attr);
  // Each text is 27 characters long, 18 + 9, 17 + 10 and 12 + 15, so the dashes end together at
  // column 48, two columns before the marks at 50.
  const std::string texts[kOptionCount] = {"Print break times ---------",
                                           "Print work hours " + std::string(10, '-'),
                                           "Print wages " + std::string(15, '-')};
  for (int i = 0; i < kOptionCount; ++i) {
    PrintAt(ui, texts[i], 0, kFirstOptionRow + i, kOptionsCol, attr);
    PrintAt(ui, "No", 0, kFirstOptionRow + i, kOptionFieldCol, attr);
  }
  PrintAt(ui, "Esc= Report Menu", 0, kOptionsEscRow, kOptionsCol, attr);
  PrintAt(ui, "Press F10 to continue", 0, kOptionsF10Row, kOptionsCol, attr);

  std::array<bool, kOptionCount + 1> marks{};  // options 1..3
  int current = 1;
  if (!EditYesNoMarks(ui, {kFirstOptionRow, kOptionFieldCol, attr}, marks, current))
    return std::nullopt;
  // The marks are handed over by position, in the order of the option lines above; reordering the
  // lines means reordering these too.
  return PostingOptions{marks[1], marks[2], marks[3]};
}

std::string PostingScheduleReport(Program& prog, ReportOutput& output) {
  const std::optional<PostingOptions> options = AskPostingOptions(prog.ui);
  if (!options) return "";
  const std::string title = "Print the " + ClientType(prog.dept.settings) + " Seven Day Report";
  ReportDate start;
  for (;;) {
    start = AskReportDate(prog, title, " Start date:");
    if (start.cancelled) return "";
    // A week from December 25 ends on December 31; one day later it would run into the next year,
    // outside the open year file.
    if (PostingStartAllowed(start.month, start.day)) break;
    ShowMessage(prog.ui, Message::kStartBeforeDecember26);
  }
  const std::vector<EmployeeRecord> records = prog.dept.year->Records();
  return PrintReportBody(prog, output, "Posting",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintPostingSchedule(p, f, records, *options, start.dayNumber, c);
                         });
}
