/*
 * Turns the set-up choice into the destination object that takes the next report, and lists the
 * print queues of the same print service. The caller owns the destination it gets.
 */
#include "report/ReportOutput.h"

#include "data/ReportDestination.h"
#include "report/DeviceDestination.h"
#include "report/FileDestination.h"
#include "report/QueueDestination.h"

std::unique_ptr<ReportDestination> MakeDestination(const DestinationChoice& choice,
                                                   const std::string& workDir,
                                                   const std::string& printServer) {
  switch (choice.kind) {
    case DestinationKind::kPdfFile:
      return std::make_unique<FileDestination>(FileDestination::Format::kPdf, workDir,
                                               choice.paper);
    case DestinationKind::kPrintQueue:
      return std::make_unique<QueueDestination>(
          choice.target, printServer,
          QueueSettings{.raw = choice.raw, .copies = choice.copies, .paper = choice.paper});
    case DestinationKind::kDevice:
      return std::make_unique<DeviceDestination>(choice.target);
    // Text files share the return after the switch with any value outside the four kinds, so a
    // destination comes back in every case. Without a default label the compiler can still warn
    // about a kind that has no case.
    case DestinationKind::kTextFile:
      break;
  }
  return std::make_unique<FileDestination>(FileDestination::Format::kText, workDir);
}

std::unique_ptr<ReportDestination> ChosenReportOutput::OpenDestination() {
  return MakeDestination(LoadDestination(files_), files_.Root(), printServer_);
}

std::optional<std::vector<std::string>> ChosenReportOutput::PrintQueues() {
  return ListPrintQueues(printServer_);
}
