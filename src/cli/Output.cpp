/*
 * Sends a command's result to standard output or, by way of a temporary file, to a named one.
 * OutputStream opens the temporary file when made, Write adds to it, and Finish flushes, closes
 * and renames it, in that order. An `fd_` below 0 means that no file is open, which is how the
 * destructor knows there is nothing left to remove.
 */
#include "cli/Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/YearSnapshot.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

// write may take fewer bytes than offered, so the loop goes on from `done`. On false, errno still
// holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void StdoutFailed() {
  throw CliError(std::string("cannot write to standard output: ") + std::strerror(errno));
}

}  // namespace

OutputStream::OutputStream(const fs::path& path) : path_(path) {
  if (path_.empty()) return;
  temp_ = path_.string() + ".tmp" + std::to_string(::getpid());
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw CliError("cannot write " + path_.string() + ": " + std::strerror(errno));
}

OutputStream::~OutputStream() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

// The error number is passed in because close and unlink may change errno.
void OutputStream::Fail(int err) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
  }
  throw CliError("cannot write " + path_.string() + ": " + std::strerror(err));
}

void OutputStream::Write(std::string_view bytes) {
  if (path_.empty()) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) StdoutFailed();
    return;
  }
  if (fd_ < 0) Fail(EBADF);
  if (!WriteAll(fd_, bytes)) Fail(errno);
}

void OutputStream::Finish() {
  if (path_.empty()) {
    // fwrite only fills a buffer, so a full disk may first show here.
    if (std::fflush(stdout) != 0) StdoutFailed();
    return;
  }
  if (fd_ < 0) Fail(EBADF);
  // Flushed before the rename, so that a crash cannot leave `path` naming content that never
  // reached the disk.
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    throw CliError("cannot write " + path_.string() + ": " + std::strerror(err));
  }
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    throw CliError("cannot write " + path_.string() + ": " + std::strerror(err));
  }
}

void WriteOutput(const fs::path& path, const std::string& bytes) {
  OutputStream out(path);
  out.Write(bytes);
  out.Finish();
}

bool IsDataFile(const fs::path& path, const fs::path& dataDir) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path dir = fs::weakly_canonical(dataDir, ec);
  if (ec) return false;
  const fs::path parent = file.parent_path();
  // Exactly one level down counts: X/A.DAT under the data directory does, X/Y/A.DAT does not.
  const bool inData = parent == dir || parent.parent_path() == dir;
  if (!inData) return false;
  const std::string name = Upper(file.filename().string());
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  return ext == ".DAT" || ext == ".BAK" || name == "RTVHELP.IND" || name == "RTVHELP.DOC";
}
