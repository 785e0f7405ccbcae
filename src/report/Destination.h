#pragma once
// Where a report's printer bytes go. A report sees a byte stream (the
// PrinterChannel it prints through) framed by "report starts" and "report
// ends"; the text file, PDF file, print queue and device destinations turn
// the stream into what a modern machine prints, and ChannelDestination
// passes it to any plain channel (the headless one records it).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/ReportDestination.h"
#include "platform/Platform.h"
#include "report/ReportPrinter.h"

struct ReportStart {
  ReportStart() = default;
  ReportStart(std::string r, std::string d, int type = 1, std::string day = "",
              std::string clock = "", std::string full = "", std::string y = "")
      : report(std::move(r)),
        deptName(std::move(d)),
        printerType(type),
        date(std::move(day)),
        time(std::move(clock)),
        title(std::move(full)),
        year(std::move(y)) {}

  std::string report;    // short name of the report ("Schedule", "Notes", ...)
  std::string deptName;  // code page 437, as the program keeps it
  int printerType = 1;   // optPrinterType: which control strings the stream holds
  std::string date;      // "MM-DD-YYYY" of the program's clock
  std::string time;      // "HH:MM:SS"
  std::string title;     // the report's full title ("" for the short name), code page 437
  std::string year;      // the working year
};

// What to tell the user when a report has been printed.
struct ReportResult {
  std::string file;    // file destinations: the path below the working directory
  std::string queue;   // print queue: the queue's name
  int job = 0;         // print queue: the job number the service gave
  std::string device;  // device: its path
  std::string stopped;  // print queue: the job waits on a stopped queue, for this reason
};

class ReportDestination : public PrinterChannel {
 public:
  // The report begins. A failure here is treated like a failed output step.
  virtual PrinterStatus Begin(const ReportStart& start) = 0;
  // Write() and Status() of PrinterChannel carry the bytes.
  // The report ended (normally or stopped at the suspend question): writes
  // the file or hands the job to the print service. A failure is an output
  // step that can be repeated.
  virtual PrinterStatus End(ReportResult& result) = 0;
  // The report was abandoned: nothing more is sent and nothing is kept.
  virtual void Abandon() = 0;
  // What went wrong at the last failure, naming the queue, folder or device
  // ("" when there is nothing more to say than the failure itself).
  virtual std::string FailureReason() const { return ""; }
  // The printer type the report is to be printed in, once Begin succeeded:
  // the chosen one where the bytes reach a printer, type 1 where the
  // destination lays the report out itself (its rules as line characters,
  // its headings centred on its own widths).
  virtual int StreamPrinterType(int chosen) const { return chosen; }
  // A destination that writes a file: the file the report is to become
  // (below the working directory); "" for a printer.
  virtual std::string FileFor(const ReportStart&) const { return ""; }
  // While a destination waits for a service, it calls `giveUp` now and then:
  // true ends the wait as a device timeout (the user pressed Esc).
  void WhileWaiting(std::function<bool()> giveUp) { giveUp_ = std::move(giveUp); }

 protected:
  bool GiveUpWaiting() const { return giveUp_ && giveUp_(); }

 private:
  std::function<bool()> giveUp_;
};

// A plain channel as a destination: start and end send nothing.
class ChannelDestination final : public ReportDestination {
 public:
  explicit ChannelDestination(PrinterChannel& channel) : channel_(channel) {}
  PrinterStatus Begin(const ReportStart&) override { return channel_.Status(); }
  PrinterStatus Write(const std::string& bytes) override { return channel_.Write(bytes); }
  PrinterStatus Status() override { return channel_.Status(); }
  PrinterStatus End(ReportResult&) override { return PrinterStatus::kOk; }
  void Abandon() override {}

 private:
  PrinterChannel& channel_;
};

// Runs one report: Begin, `body` printing through `printer`, End, each
// failure going to `recovery`. The result for line 25, or nothing when the
// report was abandoned. Other errors out of `body` abandon the destination
// and pass on.
std::optional<ReportResult> RunReport(ReportPrinter& printer, ReportDestination& destination,
                                      PrinterRecovery& recovery, const ReportStart& start,
                                      const std::function<void(ReportPrinter&)>& body);
