/*
 * Makes each report's destination from the stored choice and lists the queues, both for the same
 * print server.
 */
#include "rep/ReportOutput.h"

#include "data/ReportDestination.h"
#include "rep/QueueDestination.h"

std::unique_ptr<ReportDestination> ChosenReportOutput::OpenDestination() {
  return MakeDestination(LoadDestination(files_), printServer_);
}

std::optional<std::vector<std::string>> ChosenReportOutput::PrintQueues() {
  return ListPrintQueues(printServer_);
}
