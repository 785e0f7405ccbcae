/*
 * Runs one report from connecting the printer to disconnecting it, and turns an abandoned report
 * into an empty result.
 */
#include "report/Destination.h"

std::optional<ReportResult> RunReport(ReportPrinter& printer, ReportDestination& destination,
                                      PrinterRecovery& recovery, const ReportStart& start,
                                      const std::function<void(ReportPrinter&)>& body) {
  // Its destructor disconnects on a normal return and on an exception alike, after the destination
  // has been told to abandon.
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
