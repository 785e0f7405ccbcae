#pragma once
// Reports to a queue of the system's print service (CUPS), through libcups
// loaded the first time a queue is used. Printer types 1 to 3 send the
// report's bytes raw, since the printer knows their control codes; type 4
// sends UTF-8 text for the service to lay out. The queue is checked when
// the report starts, and again when the report ends, just before the job is
// handed over, so a queue stopped while a report was printing shows then.

#include <optional>
#include <string>
#include <vector>

#include "rep/Destination.h"

class QueueDestination final : public ReportDestination {
 public:
  // `server`: "" for the system's print service, else a socket path or
  // host[:port].
  QueueDestination(std::string queue, std::string server = "")
      : queue_(std::move(queue)), server_(std::move(server)) {}

  PrinterStatus Begin(const ReportStart& start) override;
  PrinterStatus Write(const std::string& bytes) override;
  PrinterStatus Status() override;
  PrinterStatus End(ReportResult& result) override;
  void Abandon() override;

 private:
  std::string queue_;
  std::string server_;
  ReportStart start_;
  std::string bytes_;
  PrinterStatus status_ = PrinterStatus::kOk;
};

// The queues the print service reports whose names the program can show,
// its default queue first; nothing when the service (or libcups) cannot be
// reached.
std::optional<std::vector<std::string>> ListPrintQueues(const std::string& server = "");
