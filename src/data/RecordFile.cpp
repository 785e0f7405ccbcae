#include "data/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/Errors.h"
#include "util/FileSystem.h"

RecordFile::~RecordFile() {
  Close();
}

RecordFile::RecordFile(RecordFile&& o) noexcept
    : fd_(o.fd_), recordLength_(o.recordLength_), path_(std::move(o.path_)) {
  o.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    recordLength_ = o.recordLength_;
    path_ = std::move(o.path_);
    o.fd_ = -1;
  }
  return *this;
}

namespace {

[[noreturn]] void ThrowOpenError(int err, const std::string& programPath) {
  // With O_CREAT a missing entry can only be a directory on the way: "path
  // not found".
  if (err == ENOENT) throw RtvError(kErrPathNotFound, programPath);
  throw RtvError(ErrorNumberFromErrno(err), programPath);
}

}  // namespace

void RecordFile::Open(const std::string& programPath, int recordLength) {
  Close();
  auto native = NativePath(programPath);
  int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    FileStep("create");
    fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }
  if (fd < 0) ThrowOpenError(errno, programPath);
  fd_ = fd;
  recordLength_ = recordLength;
  path_ = programPath;
}

void RecordFile::Create(const std::string& programPath, int recordLength) {
  Close();
  auto native = NativePath(programPath);
  FileStep("create");
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ThrowOpenError(errno, programPath);
  fd_ = fd;
  recordLength_ = recordLength;
  path_ = programPath;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int RecordFile::RecordCount() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw RtvError(kErrBadFileNumber, path_);
  return static_cast<int>(st.st_size / recordLength_);
}

std::string RecordFile::Read(int n) const {
  if (fd_ < 0) throw RtvError(kErrBadFileNumber, path_);
  if (n < 1) throw RtvError(kErrBadRecordNumber, path_);
  std::string bytes(static_cast<size_t>(recordLength_), '\0');
  off_t at = static_cast<off_t>(n - 1) * recordLength_;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got =
        ::pread(fd_, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RtvError(ErrorNumberFromErrno(errno), path_);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return bytes;
}

void RecordFile::Write(int n, const std::string& bytes) {
  if (fd_ < 0) throw RtvError(kErrBadFileNumber, path_);
  if (n < 1) throw RtvError(kErrBadRecordNumber, path_);
  std::string rec = bytes;
  rec.resize(static_cast<size_t>(recordLength_), '\0');
  off_t at = static_cast<off_t>(n - 1) * recordLength_;
  size_t done = 0;
  while (done < rec.size()) {
    FileStep("write");
    ssize_t put =
        ::pwrite(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      throw RtvError(ErrorNumberFromErrno(errno), path_);
    }
    done += static_cast<size_t>(put);
  }
}

void RecordFile::Sync() {
  if (fd_ < 0) return;
  FileStep("fsync");
  if (::fsync(fd_) != 0) throw RtvError(ErrorNumberFromErrno(errno), path_);
}

int16_t GetInt16(const std::string& b, size_t o) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}

int32_t GetInt32(const std::string& b, size_t o) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[o + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

void PutInt16(std::string& b, size_t o, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  b[o] = static_cast<char>(v & 0xFF);
  b[o + 1] = static_cast<char>(v >> 8);
}

void PutInt32(std::string& b, size_t o, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) b[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
