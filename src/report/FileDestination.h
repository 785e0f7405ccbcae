#pragma once
// Reports as files in the "reports" folder of the working directory (given
// as a native path: the root of the program's file system): a
// UTF-8 text file or a PDF per report, created readable by the user only.
// The bytes are kept until the report ends and the file is written then,
// whole or not at all, so a retry after a full disk starts it afresh.

#include <string>
#include <utility>

#include "report/Destination.h"

inline constexpr const char* kReportsFolder = "reports";

class FileDestination final : public ReportDestination {
 public:
  enum class Format { kText, kPdf };
  // `paper`: the PDF's paper name ("" for the system's).
  FileDestination(Format format, std::string workDir, std::string paper = "")
      : format_(format), workDir_(std::move(workDir)), paper_(std::move(paper)) {}

  PrinterStatus Begin(const ReportStart& start) override;
  PrinterStatus Write(const std::string& bytes) override;
  PrinterStatus Status() override { return status_; }
  PrinterStatus End(ReportResult& result) override;
  void Abandon() override;
  std::string FailureReason() const override { return reason_; }
  int StreamPrinterType(int) const override { return 1; }
  // Named as End will name it, unless a report of the same second took the
  // name first.
  std::string FileFor(const ReportStart& start) const override;

 private:
  PrinterStatus Fail(int err, const std::string& what);

  Format format_;
  std::string workDir_;
  std::string paper_;
  std::string reason_;
  ReportStart start_;
  std::string bytes_;
  PrinterStatus status_ = PrinterStatus::kOk;
};

// The reports folder of workDir, opened without following a link, created
// (0700) when missing: a directory descriptor, or -1 with errno set.
int OpenReportsFolder(const std::string& workDir);

// The status a failed file operation reports: a full disk is out of paper, a
// folder that cannot be made or written is device unavailable, anything else
// a device fault.
PrinterStatus FileFailure(int err);
