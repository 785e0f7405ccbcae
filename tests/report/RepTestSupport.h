#pragma once
// Shared by the report tests: a channel that fails when told to, and a
// recovery that answers from a script and remembers what it was asked.

#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "report/ReportPrinter.h"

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
