/*
 * Collects a report's bytes in memory and turns them into a text or PDF file when the report ends.
 * Begin keeps the start facts and tests the folder, Write only appends, and End opens the folder
 * again, picks a free name, converts the bytes and writes the file. After a failed End the bytes
 * are still there, so End can be repeated; success or Abandon clears them.
 */
#include "report/FileDestination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "report/PdfRender.h"
#include "report/ReportText.h"

int OpenReportsFolder(const std::string& workDir) {
  const int work = ::open(workDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (work < 0) return -1;
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(work, kReportsFolder, flags);
  if (fd < 0 && errno == ENOENT) {
    // EEXIST means that someone else made the folder in between, which serves as well as making it
    // here.
    if (::mkdirat(work, kReportsFolder, 0700) != 0 && errno != EEXIST) {
      const int err = errno;
      ::close(work);
      errno = err;
      return -1;
    }
    ::fsync(work);
    fd = ::openat(work, kReportsFolder, flags);
  }
  // close may change errno, so the outcome of the last openat is put aside and restored for the
  // caller.
  const int err = errno;
  ::close(work);
  errno = err;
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

PrinterStatus FileDestination::Fail(int err, const std::string& what) {
  std::string folder = workDir_;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += kReportsFolder;
  const std::string tail = (what.empty() ? "" : " " + what) + ": " + std::strerror(err) + ".";
  // Fits the reason into 80 characters: with a tail of 20, "Folder " and the tail take 27 and
  // leave 53 for the path. The cap of 60 leaves the path at least 20, even if a long tail then
  // makes the line longer.
  const size_t room = 80 - std::min<size_t>(60, std::string("Folder ").size() + tail.size());
  reason_ = "Folder " + ShortenPathLeft(folder, room) + tail;
  return status_ = FileFailure(err);
}

std::string FileDestination::FileFor(const ReportStart& start) const {
  return std::string(kReportsFolder) + "/" +
         ReportFileName(start, format_ == Format::kPdf ? ".pdf" : ".txt");
}

PrinterStatus FileDestination::Begin(const ReportStart& start) {
  start_ = start;
  bytes_.clear();
  reason_.clear();
  // The folder is checked now so that a folder that cannot be used shows
  // before the report is printed, not only at its end.
  int dir = OpenReportsFolder(workDir_);
  if (dir < 0) return Fail(errno, "");
  ::close(dir);
  return status_ = PrinterStatus::kOk;
}

PrinterStatus FileDestination::Write(const std::string& bytes) {
  bytes_ += bytes;
  return PrinterStatus::kOk;
}

namespace {

// write may take only part of the bytes, so each round goes on after what was taken. A call
// interrupted by a signal is repeated.
PrinterStatus WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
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
  reason_.clear();
  int dir = OpenReportsFolder(workDir_);
  if (dir < 0) return Fail(errno, "");
  const std::string extension = format_ == Format::kPdf ? ".pdf" : ".txt";
  const std::string base = ReportFileName(start_, "");
  std::string name;
  int fd = -1;
  // Two reports in the same second get "-2", "-3", ... rather than replacing
  // the first.
  for (int n = 1; n < 100 && fd < 0; ++n) {
    // O_EXCL makes the open fail on a name that exists, so testing and taking a name are one step.
    // Any error other than EEXIST ends the search, as another name would not help.
    name = base + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // With all 99 names taken this is still EEXIST, which FileFailure maps to a device fault.
    int err = errno;
    ::close(dir);
    return Fail(err, "");
  }

  // The body printed in the type this destination asked for, not the chosen one.
  PrintedText text = ReadPrinterStream(bytes_, StreamPrinterType(start_.printerType));
  PrinterStatus status;
  int err = 0;
  if (format_ == Format::kPdf) {
    status = RenderPdf(SplitPages(text), ChosenPaperSize(paper_), fd, ReportTitle(start_));
    // RenderPdf gives a status but no errno, so a full disk is put back as ENOSPC for Fail to
    // word. Other PDF failures leave err at 0 and get their own text below.
    if (status == PrinterStatus::kOutOfPaper) err = ENOSPC;
  } else {
    status = WriteAll(fd, PlainText(text));
    if (status != PrinterStatus::kOk) err = errno;
  }
  // Some write errors show only when the data is flushed, so the file counts as written only after
  // this call.
  if (status == PrinterStatus::kOk && ::fsync(fd) != 0) {
    err = errno;
    status = FileFailure(err);
  }
  ::close(fd);
  if (status != PrinterStatus::kOk) {
    // No half-written report stays behind; the retry writes it again.
    ::unlinkat(dir, name.c_str(), 0);
    ::close(dir);
    if (err != 0) {
      Fail(err, "");
    } else {
      reason_ = status == PrinterStatus::kDeviceUnavailable
                    ? "The PDF library (cairo) cannot be loaded."
                    : "The PDF of the report could not be made.";
    }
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
