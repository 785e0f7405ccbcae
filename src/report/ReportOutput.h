#pragma once
// What the program prints reports with: the one printer of the run, whose
// column and line width carry over from report to report, and where each
// report goes. The program chooses the kind once, where it is assembled:
// the real program sends reports where the set-up choices say, tests send
// the byte stream to a recording channel.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "report/Destination.h"
#include "report/ReportPrinter.h"
#include "util/FileSystem.h"

// The destination for the choice of the set-up screen. Report files go to
// the reports folder of workDir (the program's working directory as a
// native path). `printServer` names the print service to use ("" for the
// system's own; a socket path or host:port otherwise).
// (The choice's paper, copies and raw mark go to the PDF file and the queue.)
std::unique_ptr<ReportDestination> MakeDestination(const DestinationChoice& choice,
                                                   const std::string& workDir,
                                                   const std::string& printServer = "");

class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  // The destination of the report about to be printed.
  virtual std::unique_ptr<ReportDestination> OpenDestination() = 0;
  // The queues of the print service, default first, for the set-up choices;
  // nothing when the service cannot be reached.
  virtual std::optional<std::vector<std::string>> PrintQueues() = 0;

  ReportPrinter printer;
};

// Where the set-up choices send reports: the choice in RTVDST.DAT of
// `files`, read again for every report, so a new choice holds from the next
// report on; report files go to the reports folder of its root.
class ChosenReportOutput final : public ReportOutput {
 public:
  // printServer: "" for the system's print service (see MakeDestination).
  explicit ChosenReportOutput(FileSystem& files, std::string printServer = "")
      : files_(files), printServer_(std::move(printServer)) {}
  std::unique_ptr<ReportDestination> OpenDestination() override;
  std::optional<std::vector<std::string>> PrintQueues() override;

 private:
  FileSystem& files_;
  std::string printServer_;
};

// Every report to one plain channel, as it is (the headless recorder); the
// queues are what the set-up choices are shown.
class ChannelReportOutput final : public ReportOutput {
 public:
  explicit ChannelReportOutput(PrinterChannel& channel, std::vector<std::string> queues = {})
      : channel_(channel), queues_(std::move(queues)) {}
  std::unique_ptr<ReportDestination> OpenDestination() override {
    return std::make_unique<ChannelDestination>(channel_);
  }
  std::optional<std::vector<std::string>> PrintQueues() override {
    if (queues_.empty()) return std::nullopt;
    return queues_;
  }

 private:
  PrinterChannel& channel_;
  std::vector<std::string> queues_;
};
