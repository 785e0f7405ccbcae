/*
 * Collects a report's bytes in memory and turns them into a text or PDF file when the report ends.
 * Begin keeps the start data, which End needs for the file name and for reading the printer
 * stream. A failed End leaves the buffer as it was, so End can be called again; success or Abandon
 * empties it.
 */
#include "rep/FileDestination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "rep/PdfRender.h"
#include "util/FileSystem.h"

int OpenReportsFolder() {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(kReportsFolder, flags);
  if (fd < 0 && errno == ENOENT) {
    // EEXIST means that someone else made the folder after the first open; the second open then
    // decides whether it can be used.
    if (::mkdir(kReportsFolder, 0700) != 0 && errno != EEXIST) return -1;
    DiskFileSystem::WorkingDirectory().FlushDirectory("");
    fd = ::open(kReportsFolder, flags);
  }
  return fd;
}

PrinterStatus FileFailure(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return PrinterStatus::kOutOfPaper;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return PrinterStatus::kDeviceUnavailable;
    default:
      return PrinterStatus::kDeviceFault;
  }
}

PrinterStatus FileDestination::Begin(const ReportStart& start) {
  start_ = start;
  bytes_.clear();
  // The folder is checked now so that a folder that cannot be used shows
  // before the report is printed, not only at its end.
  int dir = OpenReportsFolder();
  if (dir < 0) return status_ = FileFailure(errno);
  ::close(dir);
  return status_ = PrinterStatus::kOk;
}

PrinterStatus FileDestination::Write(const std::string& bytes) {
  bytes_ += bytes;
  return PrinterStatus::kOk;
}

namespace {

PrinterStatus WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from `done`.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileFailure(errno);
    }
    done += static_cast<size_t>(n);
  }
  return PrinterStatus::kOk;
}

}  // namespace

PrinterStatus FileDestination::End(ReportResult& result) {
  // The file is created, removed and synced through this descriptor, so these steps stay in one
  // folder even if its path changes meanwhile.
  int dir = OpenReportsFolder();
  if (dir < 0) return status_ = FileFailure(errno);
  const std::string extension = format_ == Format::kPdf ? ".pdf" : ".txt";
  const std::string base = ReportFileName(start_, "");
  std::string name;
  int fd = -1;
  // Two reports in the same second get "-2", "-3", ... rather than replacing
  // the first.
  for (int n = 1; n < 100 && fd < 0; ++n) {
    name = base + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a taken name moves on to the next number. If "-99" is taken too, errno is still EEXIST,
    // which becomes a device fault.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // Saved first, because close may change errno.
    int err = errno;
    ::close(dir);
    return status_ = FileFailure(err);
  }

  PrintedText text = ReadPrinterStream(bytes_, start_.printerType);
  PrinterStatus status;
  if (format_ == Format::kPdf) {
    status = RenderPdf(SplitPages(text), SystemPaperSize(), fd, start_.report);
  } else {
    status = WriteAll(fd, Utf8(text.text));
  }
  if (status == PrinterStatus::kOk && ::fsync(fd) != 0) status = FileFailure(errno);
  ::close(fd);
  if (status != PrinterStatus::kOk) {
    // No half-written report stays behind; the retry writes it again.
    ::unlinkat(dir, name.c_str(), 0);
    ::close(dir);
    return status_ = status;
  }
  ::fsync(dir);
  ::close(dir);
  result.file = std::string(kReportsFolder) + "/" + name;
  bytes_.clear();
  return status_ = PrinterStatus::kOk;
}

void FileDestination::Abandon() {
  bytes_.clear();
  status_ = PrinterStatus::kOk;
}
