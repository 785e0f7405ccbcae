#pragma once
// Raw printer bytes to a device path such as /dev/usb/lp0. The path must be
// a character device, or a regular file that really lies below /dev. Bytes
// are sent as the report prints them; a device that takes nothing for
// `timeoutMs` is a device timeout.

#include <string>

#include "report/Destination.h"

class DeviceDestination final : public ReportDestination {
 public:
  explicit DeviceDestination(std::string path, int timeoutMs = 10000)
      : path_(std::move(path)), timeoutMs_(timeoutMs) {}
  ~DeviceDestination() override;

  PrinterStatus Begin(const ReportStart& start) override;
  PrinterStatus Write(const std::string& bytes) override;
  PrinterStatus Status() override;
  PrinterStatus End(ReportResult& result) override;
  void Abandon() override;

 private:
  PrinterStatus Open();
  void Close();
  PrinterStatus Fail(int err);

  std::string path_;
  int timeoutMs_;
  int fd_ = -1;
  PrinterStatus status_ = PrinterStatus::kOk;
  // A step that failed half way: the device already took `failedSent_`
  // bytes of `failedBytes_`, so its repetition sends only the rest.
  std::string failedBytes_;
  size_t failedSent_ = 0;
};
