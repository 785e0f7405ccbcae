#include "util/Errors.h"

#include <cerrno>

int ErrorNumberFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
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
