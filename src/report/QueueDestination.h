#pragma once
// Reports to a queue of the system's print service (CUPS), through libcups
// loaded the first time a queue is used. A queue gets what it can print by
// default, letting its own filters do the rest: the report's PDF pages when
// it takes PDF, else the report as UTF-8 text; the printer type's own bytes
// go only to a queue marked raw, or one the service says is raw (a queue
// without a driver passes any document to the printer as it is). The queue
// is asked when the report starts, and again when it ends, just before the
// job is handed over. A stopped queue still takes the job: it waits there,
// and the result says why. Every call to the service has a time limit, and
// the wait can be given up (WhileWaiting).

#include <optional>
#include <string>
#include <vector>

#include "report/Destination.h"

struct QueueSettings {
  bool raw = false;   // the printer type's bytes, whatever the queue says
  int copies = 1;
  std::string paper;  // a paper name ("a4"); "" for the queue's default, else the locale's
};

// What a queue is asked before it gets a job.
struct QueueFacts {
  bool accepting = true;
  bool stopped = false;
  std::string reason;  // the service's words for a stopped or refusing queue
  bool raw = false;    // no driver: documents reach the printer as they are
  bool pdf = false;    // takes application/pdf
  bool text = false;   // takes text/plain
  std::string media;   // its default paper, as the service names it
};

inline constexpr double kServiceSeconds = 15;

class QueueDestination final : public ReportDestination {
 public:
  // `server`: "" for the system's print service, else a socket path or
  // host[:port]. `limitSeconds`: the longest wait for one call.
  QueueDestination(std::string queue, std::string server = "", QueueSettings settings = {},
                   double limitSeconds = kServiceSeconds)
      : queue_(std::move(queue)),
        server_(std::move(server)),
        settings_(std::move(settings)),
        limit_(limitSeconds) {}

  PrinterStatus Begin(const ReportStart& start) override;
  PrinterStatus Write(const std::string& bytes) override;
  PrinterStatus Status() override;
  PrinterStatus End(ReportResult& result) override;
  void Abandon() override;
  std::string FailureReason() const override { return reason_; }
  int StreamPrinterType(int chosen) const override;

 private:
  PrinterStatus Ask(QueueFacts& facts);
  PrinterStatus Fail(PrinterStatus status, const std::string& why);

  std::string queue_;
  std::string server_;
  QueueSettings settings_;
  double limit_;
  ReportStart start_;
  std::string bytes_;
  std::string reason_;
  PrinterStatus status_ = PrinterStatus::kOk;
  bool raw_ = false;  // the queue takes the printer's bytes (known from Begin)
};

// The queues the print service reports whose names the program can show,
// its default queue first; nothing when the service (or libcups) cannot be
// reached within the time limit.
std::optional<std::vector<std::string>> ListPrintQueues(const std::string& server = "",
                                                        double limitSeconds = kServiceSeconds);
