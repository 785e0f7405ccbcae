#pragma once
// Shared by the report tests: a channel that fails when told to, a
// recovery that answers from a script and remembers what it was asked, and
// a report's pages as its PDF shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "report/FileDestination.h"
#include "report/ReportPrinter.h"
#include "support/TestProgram.h"

// Records the bytes it takes; the writes numbered in `failAt` (1-based)
// fail with `failure` and take nothing.
class FailingChannel final : public PrinterChannel {
 public:
  PrinterStatus Write(const std::string& b) override {
    ++writes;
    for (int n : failAt)
      if (n == writes) return failure;
    bytes += b;
    return PrinterStatus::kOk;
  }
  PrinterStatus Status() override { return PrinterStatus::kOk; }
  std::vector<int> failAt;
  PrinterStatus failure = PrinterStatus::kDeviceFault;
  int writes = 0;
  std::string bytes;
};

class ScriptedRecovery final : public PrinterRecovery {
 public:
  explicit ScriptedRecovery(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}
  bool RetryAfterFailure(int errorNumber) override {
    asked.push_back(errorNumber);
    if (answers_.empty()) return false;
    bool a = answers_.front();
    answers_.pop_front();
    return a;
  }
  std::vector<int> asked;

 private:
  std::deque<bool> answers_;
};

// The printer bytes of a report drawn by the PDF destination and read back
// by pdftotext: the text of each page.
inline std::vector<std::string> PdfPages(const std::string& bytes, int printerType = 1) {
  TempWorkDir work;
  FileDestination pdf(FileDestination::Format::kPdf, work.path().string());
  ReportResult result;
  if (pdf.Begin(ReportStart{"Pages", "Test", printerType, "12-21-1994", "10:00:00"}) !=
          PrinterStatus::kOk ||
      pdf.Write(bytes) != PrinterStatus::kOk || pdf.End(result) != PrinterStatus::kOk) {
    ADD_FAILURE() << "the PDF destination took no report";
    return {};
  }
  const std::string command =
      "pdftotext -layout -enc UTF-8 '" + (work.path() / result.file).string() + "' -";
  std::string text;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    if (::pclose(out) != 0) ADD_FAILURE() << command << " failed (tools/deps.sh: poppler-utils)";
  }
  std::vector<std::string> pages;
  for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(text.substr(start, end - start));
  return pages;
}

// The pages (1-based) that show nothing, or only lines the page before
// began with: a heading repeated with nothing under it.
inline std::vector<int> EmptyOrHeadingOnlyPages(const std::vector<std::string>& pages) {
  auto shown = [](const std::string& page) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= page.size();) {
      size_t end = page.find('\n', start);
      if (end == std::string::npos) end = page.size();
      // pdftotext lays each page out from its leftmost text: compare the
      // lines without their margins.
      const std::string line = page.substr(start, end - start);
      const size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos)
        lines.push_back(line.substr(first, line.find_last_not_of(' ') + 1 - first));
      start = end + 1;
    }
    return lines;
  };
  std::vector<int> found;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::vector<std::string> lines = shown(pages[i]);
    bool repeated = false;
    if (i > 0 && !lines.empty()) {
      const std::vector<std::string> before = shown(pages[i - 1]);
      repeated = lines.size() <= before.size() &&
                 std::equal(lines.begin(), lines.end(), before.begin());
    }
    if (lines.empty() || repeated) found.push_back(static_cast<int>(i) + 1);
  }
  return found;
}
