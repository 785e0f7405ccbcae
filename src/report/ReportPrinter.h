#pragma once
// The printer as a line printer with a column counter. Every report prints
// through these operations; each one is an output step that is sent as a
// whole. When the channel reports a failure, the recovery decides: the step
// is repeated from its start, or the report is abandoned (ReportAbandoned is
// thrown and nothing more is sent).

#include <functional>
#include <string>

#include "platform/Platform.h"

// Asked when an output step failed.
class PrinterRecovery {
 public:
  virtual ~PrinterRecovery() = default;
  // `errorNumber` is 24 (device timeout), 25 (device fault), 27 (out of
  // paper) or 68 (device unavailable). True repeats the failed step, false
  // abandons the report.
  virtual bool RetryAfterFailure(int errorNumber) = 0;
};

// Thrown out of an output step when the user abandons the report; the report
// code lets it pass to RunReport, which ends the report.
struct ReportAbandoned {};

// The error number of a failed channel status (0 for kOk).
int PrinterErrorNumber(PrinterStatus status);

class ReportPrinter {
 public:
  // The channel and recovery of the report being printed; the column and
  // line width stay from one report to the next.
  void Connect(PrinterChannel& channel, PrinterRecovery& recovery);
  void Disconnect();

  // Prints a text at the current column; starts a new line first when the
  // text does not fit in the rest of a line already begun.
  void WriteText(const std::string& text);
  // Spaces up to column n; a column left of the current one starts a new
  // line, a column beyond the line width is taken modulo the width.
  void TabTo(int n);
  // Carriage return and line feed; the column becomes 1.
  void EndLine();
  // Control bytes (pitch, reset, form feed) where the print head stands;
  // their printable bytes count as columns.
  void SendControl(const std::string& bytes);
  void SetLineWidth(int n);

  int column() const { return column_; }
  int lineWidth() const { return lineWidth_; }

  // Runs one output step until it succeeds, asking the recovery after each
  // failure; throws ReportAbandoned when the user gives up. The report's
  // start and end use it too.
  void Attempt(const std::function<PrinterStatus()>& step);

 private:
  // Appends bytes as the printer takes them, counting columns and ending
  // the line when the column passes the width.
  void Count(const std::string& bytes, std::string& out, int& column) const;
  void Send(const std::string& bytes, int newColumn);

  int column_ = 1;
  int lineWidth_ = 80;
  PrinterChannel* channel_ = nullptr;
  PrinterRecovery* recovery_ = nullptr;
};
