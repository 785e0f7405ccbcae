#include "report/ReportOutput.h"

#include "data/ReportDestination.h"
#include "report/QueueDestination.h"

std::unique_ptr<ReportDestination> ChosenReportOutput::OpenDestination() {
  return MakeDestination(LoadDestination(files_), files_.Root(), printServer_);
}

std::optional<std::vector<std::string>> ChosenReportOutput::PrintQueues() {
  return ListPrintQueues(printServer_);
}
