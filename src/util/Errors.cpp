#include "util/Errors.h"

#include <cerrno>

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
