#include "report/DeviceDestination.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "data/ReportDestination.h"

DeviceDestination::~DeviceDestination() {
  Close();
}

void DeviceDestination::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

PrinterStatus DeviceDestination::Fail(int err) {
  switch (err) {
    case ENOSPC:  // the parallel port drivers' paper out
      status_ = PrinterStatus::kOutOfPaper;
      break;
    case EAGAIN:
    case ETIMEDOUT:
      status_ = PrinterStatus::kDeviceTimeout;
      break;
    case ENODEV:
    case ENXIO:
    case EBADF:
    case EPIPE:
      // Unplugged or gone: the next step opens it again.
      Close();
      status_ = PrinterStatus::kDeviceUnavailable;
      break;
    default:
      status_ = PrinterStatus::kDeviceFault;
      break;
  }
  return status_;
}

PrinterStatus DeviceDestination::Open() {
  if (fd_ >= 0) return PrinterStatus::kOk;
  if (!IsDevicePath(path_)) return status_ = PrinterStatus::kDeviceUnavailable;
  // Non-blocking, so that a printer that takes nothing cannot hang the
  // program; without O_CREAT, so that only an existing device is used.
  // Whatever keeps it from opening (missing, not allowed, busy, a
  // directory), the device cannot be used now.
  int fd = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return status_ = PrinterStatus::kDeviceUnavailable;
  struct stat st;
  bool usable = ::fstat(fd, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISREG(st.st_mode));
  if (usable && S_ISREG(st.st_mode)) {
    // A regular file only where it really is below /dev, never through a
    // link to somewhere else.
    std::error_code ec;
    std::string real = std::filesystem::canonical(path_, ec).string();
    usable = !ec && real.rfind("/dev/", 0) == 0;
    if (usable) usable = ::fcntl(fd, F_SETFL, O_APPEND | O_NONBLOCK) == 0;
  }
  if (!usable) {
    ::close(fd);
    return status_ = PrinterStatus::kDeviceUnavailable;
  }
  fd_ = fd;
  return PrinterStatus::kOk;
}

PrinterStatus DeviceDestination::Status() {
  if (PrinterStatus s = Open(); s != PrinterStatus::kOk) return s;
  // Parallel printers tell paper out and errors; other devices do not know
  // the request and count as ready.
  int lp = 0;
  if (::ioctl(fd_, LPGETSTATUS, &lp) == 0) {
    if (lp & LP_POUTPA) return status_ = PrinterStatus::kOutOfPaper;
    if (!(lp & LP_PERRORP) || !(lp & LP_PSELECD)) return status_ = PrinterStatus::kDeviceFault;
  }
  return status_ = PrinterStatus::kOk;
}

PrinterStatus DeviceDestination::Begin(const ReportStart&) {
  failedBytes_.clear();
  failedSent_ = 0;
  return Status();
}

PrinterStatus DeviceDestination::Write(const std::string& bytes) {
  if (PrinterStatus s = Open(); s != PrinterStatus::kOk) return s;
  size_t done = 0;
  if (!failedBytes_.empty() && bytes == failedBytes_) done = failedSent_;
  failedBytes_.clear();
  failedSent_ = 0;
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs_);
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    int err = errno;
    if (err == EINTR) continue;
    if (err == EAGAIN) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
      pollfd p{fd_, POLLOUT, 0};
      if (left.count() > 0 && ::poll(&p, 1, static_cast<int>(left.count())) > 0 &&
          !(p.revents & (POLLERR | POLLHUP | POLLNVAL)))
        continue;
      if (p.revents & (POLLHUP | POLLNVAL))
        err = ENODEV;
      else if (p.revents & POLLERR)
        err = EIO;
    }
    failedBytes_ = bytes;
    failedSent_ = done;
    return Fail(err);
  }
  return status_ = PrinterStatus::kOk;
}

PrinterStatus DeviceDestination::End(ReportResult& result) {
  Close();
  result.device = path_;
  return status_ = PrinterStatus::kOk;
}

void DeviceDestination::Abandon() {
  Close();
}
