/*
 * Carries a report from its prompt to the text shown afterwards. PrintReportBody gathers the facts
 * and the suspend controls, and PrintReport opens the destination, asks for the go-ahead and lets
 * RunReport drive the body, with PrinterErrorDialogue answering failures. The status texts share
 * one screen position, and the stop flag set by PollSuspend lives in PrintReportBody for the
 * length of one report. AskReportDate stands apart and is called by the report screens before
 * printing begins.
 */
#include "reportscreens/PrinterPrompts.h"

#include <algorithm>

#include "platform/Cp437.h"
#include "report/PrinterTypes.h"
#include "report/ReportText.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Printer preparation prompt, and the printing status window that replaces it.
constexpr Rect kReadyBox{10, 24, 19, 66};
// The prompt of a report file: wide enough for the file's name.
constexpr Rect kFileBox{10, 8, 19, 73};
constexpr int kFileCol = 11, kFileRow = 12, kFileNameRow = 14, kFileKeysRow = 17;
constexpr int kFileNameWidth = 60;
constexpr int kReadyCol = 26;
constexpr int kReadyFirstRow = 12;
constexpr int kReadyEscRow = 18;
constexpr Rect kStatusBox{10, 21, 19, 66};
constexpr int kStatusRow = 15, kStatusCol = 23;

// Report date window.
constexpr Rect kDateWindow{12, 25, 22, 75};
constexpr int kDateTitleRow = 13, kDateTextCol = 27;
constexpr int kDatePromptRow = 17, kDatePromptCol = 40;
constexpr int kDateFieldCol = 53, kDateFieldLength = 5;
// The year stands where the validated date's year will stand, so the date
// covers it exactly, whatever the prompt's length.
constexpr int kDateYearCol = kDateFieldCol + 6;
constexpr int kDateTodayRow = 21, kDateTodayCol = 65;
constexpr int kDateEscRow = 20, kDateF10Row = 21;

// The reason of a printer failure, above message 14.
constexpr Rect kReasonLine{24, 1, 24, 80};

constexpr char kBullet = static_cast<char>(254);

// The two texts replace each other at column 23, so each must cover what the other leaves visible.
// The hint is 40 characters long; the question has 38 and is filled with blanks to 43, which ends
// at column 65, just inside the printer status box's edge at 66.
const char* const kSuspendHint = " Press the spacebar to suspend printing.";
const char* const kSuspendQuestion = " Do you want to continue printing? Y/N     ";

// Expects the year in the four characters from index 6, as in "MM-DD-YYYY"; a shorter or
// non-numeric text makes substr or stoi throw.
int YearOf(const std::string& date) {
  return std::stoi(date.substr(6, 4));
}

}  // namespace

bool AskPrinterReady(Ui& ui) {
  DrawBox(ui, ui.attrWindow2, 1, ui.attrWindow2, kReadyBox);
  ShortBeep(ui);
  const char* const lines[] = {" Switch off the printer.", " Set paper to the top of form.",
                               " Switch the power back on.", " Press any key when ready."};
  int row = kReadyFirstRow;
  for (const char* line : lines)
    PrintAt(ui, kBullet + std::string(line), 0, row++, kReadyCol, ui.attrWindow2);
  PrintAt(ui, "Press Esc to return to the Menu...", 0, kReadyEscRow, kReadyCol, ui.attrWindow2);
  SetCursor(ui, 0, 0, 0);
  if (IsChar(WaitKey(ui), kCharEsc)) return false;
  DrawBox(ui, ui.attrMessage, 1, ui.attrMessage, kStatusBox);
  ShortBeep(ui);
  // This text stays until ShowPrintingStatus writes its hint over it, on the same row and column.
  PrintAt(ui, "   Printer is not ready...", 0, kStatusRow, kStatusCol, ui.attrMessage);
  return true;
}

bool AskFileReady(Ui& ui, const std::string& file) {
  const uint8_t attr = ui.attrWindow2;
  DrawBox(ui, attr, 1, attr, kFileBox);
  ShortBeep(ui);
  PrintAt(ui, "Report to", 0, kFileRow, kFileCol, attr);
  PrintAt(ui, ShortenPathLeft(file, kFileNameWidth) + ".", 0, kFileNameRow, kFileCol + 2, attr);
  PrintAt(ui, "Enter = write it, Esc = cancel", 0, kFileKeysRow, kFileCol, attr);
  SetCursor(ui, 0, 0, 0);
  // Only Enter and Esc are accepted here, so a stray key cannot start writing the file, whereas
  // the printer prompt goes on with any key but Esc.
  for (;;) {
    const Key key = WaitKey(ui);
    if (IsChar(key, kCharEsc)) return false;
    if (IsChar(key, kCharEnter)) break;
    ErrorBeep(ui);
  }
  // Redraws the same wide box rather than kStatusBox, which is narrower and would leave the
  // prompt's edges standing on both sides.
  DrawBox(ui, ui.attrMessage, 1, ui.attrMessage, kFileBox);
  PrintAt(ui, "   Writing the report...", 0, kStatusRow, kStatusCol, ui.attrMessage);
  return true;
}

void ShowPrintingStatus(Ui& ui, bool& stop) {
  stop = false;
  PrintAt(ui, kSuspendHint, 0, kStatusRow, kStatusCol, ui.attrMessage);
}

bool PollSuspend(Ui& ui, bool& stop) {
  std::optional<Key> key = PollKey(ui);
  // Without a spacebar the earlier answer is returned, so a stop once chosen keeps being reported
  // on later polls.
  if (!key || !IsChar(*key, ' ')) return stop;
  ErrorBeep(ui);
  PrintAt(ui, kSuspendQuestion, 0, kStatusRow, kStatusCol, ui.attrMessage);
  // Keys typed ahead are dropped so that they cannot answer the question by accident.
  DiscardKeys(ui);
  for (;;) {
    Key k = WaitKey(ui);
    if (IsChar(k, 'Y') || IsChar(k, 'y')) {
      // Puts the hint back over the question and clears the stop flag.
      ShowPrintingStatus(ui, stop);
      return false;
    }
    if (IsChar(k, 'N') || IsChar(k, 'n')) {
      stop = true;
      return true;
    }
    ErrorBeep(ui);
  }
}

PrinterChoice RecoverPrinterError(Ui& ui, bool reportFile) {
  ShowMessage(ui, reportFile ? Message::kCannotWriteReport : Message::kCheckPrinter);
  for (;;) {
    Key k = WaitKey(ui);
    if (IsChar(k, kCharEsc)) return PrinterChoice::kAbandon;
    if (IsChar(k, kCharEnter)) {
      PrintAt(ui, std::string(80, ' '), 0, 25, 1, ui.attrNormal);
      ui.messageNumber = 0;
      return PrinterChoice::kRetry;
    }
  }
}

std::string ReportToday(const Program& prog) {
  return SwapDayMonth(prog.options.optAltDate, prog.platform.clock.Date());
}

// The values are given by position, so their order must follow ReportFacts. The date goes in
// twice, as the clock gives it and in the user's order. The printer type here is the user's
// choice, which PrintReportBody replaces once the destination has settled the type.
ReportFacts ReportFactsOf(const Program& prog) {
  return ReportFacts{prog.dept.settings,
                     prog.dept.holidays,
                     prog.calendar.months,
                     prog.calendar.monthNames,
                     prog.dept.deptName,
                     prog.dept.currentYearText,
                     prog.platform.clock.Date(),
                     ReportToday(prog),
                     prog.options.optAltDate,
                     prog.options.optAltCurrency,
                     prog.options.optPrinterType};
}

ReportDate AskReportDate(Program& prog, const std::string& title, const std::string& prompt) {
  Ui& ui = prog.ui;
  const std::string& year = prog.dept.currentYearText;
  const int currentYear = YearOf(prog.platform.clock.Date());
  const bool thisYear = year == std::to_string(currentYear);
  ReportDate result;
  {
    PopUp window(ui, kDateWindow, 1, ui.attrWindow3);
    PrintAt(ui, title, 0, kDateTitleRow, kDateTextCol, ui.attrWindow3);
    PrintAt(ui, prompt, 0, kDatePromptRow, kDatePromptCol, ui.attrWindow3);
    // The prompt's length matters only beyond 19 characters: a 12-character prompt ends before
    // column 52, so the year stands at 59, while a longer one pushes it right instead of being
    // overwritten.
    PrintAt(ui, year, 0, kDatePromptRow, std::max(kDateYearCol, kDatePromptCol + Len(prompt)),
            ui.attrWindow3);
    if (thisYear)
      PrintAt(ui, ui.enterSymbol + "=Today", 0, kDateTodayRow, kDateTodayCol, ui.attrWindow3);
    PrintAt(ui, "Esc= Report Menu", 0, kDateEscRow, kDateTextCol, ui.attrWindow3);
    PrintAt(ui, "Press F10 to continue.", 0, kDateF10Row, kDateTextCol, ui.attrWindow3);

    std::string stored(10, ' ');
    for (;;) {
      FieldResult f = EditField(ui,
                                {.row = kDatePromptRow,
                                 .col = kDateFieldCol,
                                 .length = kDateFieldLength,
                                 .allowed = "1234567890-/"},
                                stored.substr(0, kDateFieldLength));
      std::string text = f.text;
      // Enter on an empty field stands for today, but only when the working year is the clock's
      // year, because the working year is added below.
      if (IsChar(f.key, kCharEnter) && text.empty() && thisYear)
        text = ReportToday(prog).substr(0, kDateFieldLength);
      if (!text.empty()) {
        text += "-" + year;
        if (!ValidateDate(text, prog.options.optAltDate, currentYear)) {
          ShowMessage(ui, Message::kBadDayMonth);
          // The stored date is unchanged here, so the field comes back with the last accepted
          // entry.
          continue;
        }
        stored = text;
        // Clears columns 52 to 58, the field and one column on each side, before the whole date is
        // printed from column 53.
        PrintAt(ui, std::string(7, ' '), 0, kDatePromptRow, kDateFieldCol - 1, ui.attrWindow3);
        PrintAt(ui, stored, 0, kDatePromptRow, kDateFieldCol, ui.attrWindow3);
      } else {
        stored.clear();
      }
      // Enter only accepts the date and shows it in full; F10 is needed to leave with it.
      if (IsChar(f.key, kCharEnter)) continue;
      if (IsChar(f.key, kCharEsc)) break;
      // At this point stored is either a validated date or empty, so the length test keeps F10
      // from leaving without a date.
      if (IsExt(f.key, kScanF10) && stored.size() == 10) {
        // Month and day are cut out by position, which works only after the swap to month-first
        // order: "03-09-1996" gives month 3 and day 9.
        const std::string monthFirst = SwapDayMonth(prog.options.optAltDate, stored);
        result.cancelled = false;
        result.date = monthFirst;
        result.month = std::stoi(monthFirst.substr(0, 2));
        result.day = std::stoi(monthFirst.substr(3, 2));
        result.dayNumber = DateToDayNumber(monthFirst);
        break;
      }
      ErrorBeep(ui);
    }
  }
  SetCursor(ui, 1, 1, 0);
  return result;
}

bool PrinterErrorDialogue::RetryAfterFailure(int) {
  // The service's and the system's words come in UTF-8.
  const std::string reason = destination_ ? ShownInCp437(destination_->FailureReason()) : "";
  // An empty ReportStart is enough here, since only whether a file name comes back matters, not
  // the name. It selects the wording of the message.
  const bool file = destination_ && !destination_->FileFor(ReportStart{}).empty();
  if (reason.empty()) return RecoverPrinterError(ui_, file) == PrinterChoice::kRetry;
  // The reason stands on line 24, above message 14, until a key is pressed.
  PopUp line(ui_, kReasonLine, 0);
  // The line holds 80 characters, so a longer reason is cut to 77 and three dots. Centring starts
  // a 20-character reason at column 31 and a full one at column 1.
  const std::string shown = reason.size() > 80 ? reason.substr(0, 77) + "..." : reason;
  PrintAt(ui_, std::string(80, ' '), 0, kReasonLine.top, 1, ui_.attrError);
  PrintAt(ui_, shown, 0, kReasonLine.top, std::max(1, 41 - static_cast<int>(shown.size()) / 2),
          ui_.attrError);
  return RecoverPrinterError(ui_, file) == PrinterChoice::kRetry;
}

std::optional<std::string> PrintReport(Program& prog, ReportOutput& output,
                                       const std::string& reportName,
                                       const std::function<void(ReportPrinter&, int)>& body) {
  // Declared before the dialogue, which keeps a plain pointer to it, so the destination is
  // destroyed after the dialogue.
  std::unique_ptr<ReportDestination> destination = output.OpenDestination();
  const int chosen = prog.options.optPrinterType;
  // The clock is read once: the prompt names the file the report becomes.
  ReportStart start{reportName, prog.dept.deptName, chosen, prog.platform.clock.Date(),
                    prog.platform.clock.Time()};
  start.year = prog.dept.currentYearText;
  start.title = ReportFullTitle(reportName, ClientType(prog.dept.settings));
  const std::string file = destination->FileFor(start);
  // An empty file name means the report goes to a printer, and this decides which prompt appears.
  // Nothing has been sent yet, so Esc simply drops the destination.
  if (!(file.empty() ? AskPrinterReady(prog.ui) : AskFileReady(prog.ui, file)))
    return std::nullopt;
  PrinterErrorDialogue dialogue(prog.ui, destination.get());
  // Esc while a print service keeps the report waiting gives up the wait.
  Ui& ui = prog.ui;
  destination->WhileWaiting([&ui] {
    std::optional<Key> key = PollKey(ui);
    return key && IsChar(*key, kCharEsc);
  });
  std::optional<ReportResult> result =
      RunReport(output.printer, *destination, dialogue, start, [&](ReportPrinter& p) {
        // The destination may replace the chosen type. The reset and the body must both use the
        // type it returns, and the reset has to go out before the body's first output.
        const int type = destination->StreamPrinterType(chosen);
        const std::string& reset = PrinterTypeFor(type).printerReset;
        if (!reset.empty()) p.SendControl(reset);
        body(p, type);
      });
  if (!result) return std::nullopt;
  return ShownInCp437(ReportResultLine(*result));
}

std::string PrintReportBody(Program& prog, ReportOutput& output, const std::string& reportName,
                            const ReportBody& body) {
  ReportFacts facts = ReportFactsOf(prog);
  // Both control functions refer to this one flag: showing the status clears it and polling reads
  // or sets it. They hold references to locals, so the body must not keep the control after this
  // call.
  bool stop = false;
  const PrintingControl control{[&] { ShowPrintingStatus(prog.ui, stop); },
                                [&] { return PollSuspend(prog.ui, stop); }};
  return PrintReport(prog, output, reportName,
                     [&](ReportPrinter& p, int type) {
                       // The facts were filled with the user's printer type; the body must lay out
                       // its lines for the type really printed.
                       facts.optPrinterType = type;
                       body(p, facts, control);
                     })
      .value_or("");
}
