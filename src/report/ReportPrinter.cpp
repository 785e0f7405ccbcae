/*
 * Turns text, tabs and control bytes into printer output while tracking the print column.
 * WriteText, TabTo and SendControl work out the bytes and the new column in local variables and
 * pass both to Send, which writes through Attempt and then stores the column. Connect has to come
 * before any output step; the printer does not own the channel or the recovery.
 */
#include "report/ReportPrinter.h"

#include <stdexcept>

#include "util/Errors.h"

int PrinterErrorNumber(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::kOk:
      return 0;
    case PrinterStatus::kDeviceTimeout:
      return kErrDeviceTimeout;
    case PrinterStatus::kDeviceFault:
      return kErrDeviceFault;
    case PrinterStatus::kOutOfPaper:
      return kErrOutOfPaper;
    case PrinterStatus::kDeviceUnavailable:
      return kErrDeviceUnavailable;
  }
  return kErrDeviceUnavailable;
}

void ReportPrinter::Connect(PrinterChannel& channel, PrinterRecovery& recovery) {
  channel_ = &channel;
  recovery_ = &recovery;
}

void ReportPrinter::Disconnect() {
  channel_ = nullptr;
  recovery_ = nullptr;
}

void ReportPrinter::Attempt(const std::function<PrinterStatus()>& step) {
  if (!channel_ || !recovery_) throw std::logic_error("ReportPrinter used without a channel");
  for (;;) {
    PrinterStatus status = step();
    if (status == PrinterStatus::kOk) return;
    if (!recovery_->RetryAfterFailure(PrinterErrorNumber(status))) throw ReportAbandoned{};
  }
}

void ReportPrinter::Count(const std::string& bytes, std::string& out, int& column) const {
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    out += ch;
    if (b >= 32)
      ++column;
    else if (b == 13)
      column = 1;
    // The break goes out as soon as the line is full: 80 characters from column 1 bring the column
    // to 81, so CR LF follows and it returns to 1.
    if (column > lineWidth_) {
      out += "\r\n";
      column = 1;
    }
  }
}

// The column changes only once the channel took the bytes, so a repeated
// step starts from the same column as the failed one.
void ReportPrinter::Send(const std::string& bytes, int newColumn) {
  Attempt([&] { return channel_->Write(bytes); });
  column_ = newColumn;
}

void ReportPrinter::WriteText(const std::string& text) {
  std::string out;
  int column = column_;
  // At column 61 of 80 there is room for 20 characters; a text of 21 moves to a new line. At
  // column 1 a longer text stays and Count splits it.
  int room = lineWidth_ - column + 1;
  if (column > 1 && static_cast<long>(text.size()) > room) {
    out += "\r\n";
    column = 1;
  }
  Count(text, out, column);
  Send(out, column);
}

void ReportPrinter::TabTo(int n) {
  if (n < 1) n = 1;
  if (n > lineWidth_) {
    // With width 80, column 85 becomes 5 and 160 becomes 1.
    n %= lineWidth_;
    if (n == 0) n = 1;
  }
  std::string out;
  int column = column_;
  if (column > n) {
    out += "\r\n";
    column = 1;
  }
  out.append(static_cast<size_t>(n - column), ' ');
  Send(out, n);
}

void ReportPrinter::EndLine() {
  Send("\r\n", 1);
}

void ReportPrinter::SendControl(const std::string& bytes) {
  std::string out;
  int column = column_;
  Count(bytes, out, column);
  Send(out, column);
}

void ReportPrinter::SetLineWidth(int n) {
  // A width of at least 1 keeps the modulo in TabTo from dividing by zero.
  lineWidth_ = n < 1 ? 1 : n;
}
