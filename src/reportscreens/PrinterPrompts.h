#pragma once
// What every report shows around its printing: the printer preparation
// prompt, the printing status line with the spacebar question, the printer
// failure dialogue, the one-date window, and the run of a report through
// its destination with the text line 25 shows afterwards.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "report/ReportFacts.h"
#include "report/ReportOutput.h"
#include "state/Program.h"

// The printer preparation prompt; false when Esc was pressed. On any other
// key the printing status window replaces it and stays until the report
// shows its status line.
bool AskPrinterReady(Ui& ui);
// The same for a report that goes to a file: no paper to set, the file it
// becomes named; Enter writes it, Esc returns (false). The status window
// then waits for the report's status line as after the printer prompt.
bool AskFileReady(Ui& ui, const std::string& file);

// The spacebar hint of the running report; clears its stop flag.
void ShowPrintingStatus(Ui& ui, bool& stop);
// Looks at the keyboard once. Keys other than the spacebar are swallowed;
// the spacebar asks whether to go on: "N" sets the stop flag. Returns the
// stop flag.
bool PollSuspend(Ui& ui, bool& stop);

enum class PrinterChoice { kRetry, kAbandon };
// Message 14 on line 25 (for a report file, the message that the file
// cannot be written); Esc abandons the report, Enter clears the line and
// repeats the failed step. Other keys are ignored.
PrinterChoice RecoverPrinterError(Ui& ui, bool reportFile = false);

// The printer's recovery through that dialogue.
// With a destination that can say what is wrong, its reason stands on
// line 24 above the message.
class PrinterErrorDialogue final : public PrinterRecovery {
 public:
  explicit PrinterErrorDialogue(Ui& ui, const ReportDestination* destination = nullptr)
      : ui_(ui), destination_(destination) {}
  bool RetryAfterFailure(int) override;

 private:
  Ui& ui_;
  const ReportDestination* destination_;
};

struct ReportDate {
  bool cancelled = true;
  std::string date;  // "MM-DD-YYYY"
  int month = 0, day = 0;
  int32_t dayNumber = 0;
};
// The one-date window of the working year.
ReportDate AskReportDate(Program& prog, const std::string& title, const std::string& prompt);

// Today's date for report headings, in the user's date order.
std::string ReportToday(const Program& prog);

// What the report bodies print from, taken from the open department.
ReportFacts ReportFactsOf(const Program& prog);

// Prints one report: the preparation prompt, then `body` through a new
// destination of `output` with the failure dialogue, the reset of printer
// type 3 first. `body` gets the printer type to print in: the chosen one,
// or type 1 for a destination that lays the report out itself. Returns what line 25 tells the user afterwards (the file
// written, or the queue and job), or nothing when Esc was pressed at the
// prompt or in the dialogue.
std::optional<std::string> PrintReport(Program& prog, ReportOutput& output,
                                       const std::string& reportName,
                                       const std::function<void(ReportPrinter&, int)>& body);

// Prints a report body as every report of the menu prints: through
// PrintReport (the printer prompt, the destination of `output`, the
// failure dialogue), with the spacebar hint and the suspend question of the
// screen. What line 25 of the reports menu shows afterwards ("" when
// nothing was printed).
using ReportBody = std::function<void(ReportPrinter&, const ReportFacts&, const PrintingControl&)>;
std::string PrintReportBody(Program& prog, ReportOutput& output, const std::string& reportName,
                            const ReportBody& body);
