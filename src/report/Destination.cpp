#include "report/Destination.h"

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
    case DestinationKind::kTextFile:
      break;
  }
  return std::make_unique<FileDestination>(FileDestination::Format::kText, workDir);
}

std::optional<ReportResult> RunReport(ReportPrinter& printer, ReportDestination& destination,
                                      PrinterRecovery& recovery, const ReportStart& start,
                                      const std::function<void(ReportPrinter&)>& body) {
  struct Connection {
    ReportPrinter& p;
    ~Connection() { p.Disconnect(); }
  } connection{printer};
  printer.Connect(destination, recovery);
  ReportResult result;
  try {
    printer.Attempt([&] { return destination.Begin(start); });
    body(printer);
    printer.Attempt([&] { return destination.End(result); });
  } catch (const ReportAbandoned&) {
    destination.Abandon();
    return std::nullopt;
  } catch (...) {
    destination.Abandon();
    throw;
  }
  return result;
}
