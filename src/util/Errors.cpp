#include "util/Errors.h"

#include <cerrno>
#include <cstring>

int FileErrorNumber(int err, FailedAt at) {
  if (at == FailedAt::kDirectory) {
    // A directory of the path that is missing, is a file, or is a symbolic
    // link (never followed) is no directory of ours.
    if (err == ENOENT || err == ENOTDIR || err == ELOOP) return kErrPathNotFound;
  }
  switch (err) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case ELOOP:
      // A data file planted as a symbolic link is not opened.
      return kErrPathFileAccess;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case EIO:
      return kErrDeviceIO;
    case EEXIST:
      return kErrFileExists;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return kErrBadFileName;
    case EISDIR:
    case EBUSY:
    case ENOTEMPTY:
      return kErrPathFileAccess;
    case ENOMEM:
      return kErrOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kErrDeviceUnavailable;
    default:
      return kErrDeviceIO;
  }
}

RtvError::RtvError(int number, std::string where, FailedStatement statement, int sysErrno)
    : number_(number), where_(std::move(where)), statement_(statement), sysErrno_(sysErrno) {
  what_ = summary();
  const std::string why = reason();
  if (!why.empty()) what_ += ": " + why;
}

RtvError RtvError::FromErrno(int err, FailedAt at, std::string where) {
  return RtvError(FileErrorNumber(err, at), std::move(where), FailedStatement::kOther, err);
}

std::string RtvError::reason() const {
  if (sysErrno_ == 0) return {};
  // strerror_r's GNU form returns the text, which may not be in the buffer.
  char buffer[128] = {};
  const char* text = strerror_r(sysErrno_, buffer, sizeof buffer);
  return text ? text : std::string();
}

std::string RtvError::summary() const {
  return "error " + std::to_string(number_) + " in " + where_;
}

std::string SystemErrorLine(const RtvError& error) {
  std::string line = "System error " + std::to_string(error.number()) + " in " + error.where();
  const std::string why = error.reason();
  if (!why.empty()) line += ": " + why;
  return line;
}
