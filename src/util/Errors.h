#pragma once
// Run-time errors carry the numbers of the program's error table, and which
// statement failed so that the handler can recover the few known cases.

#include <exception>
#include <string>

enum ErrorNumber : int {
  kErrIllegalFunction = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrOutOfStringSpace = 14,
  kErrDeviceTimeout = 24,
  kErrDeviceFault = 25,
  kErrOutOfPaper = 27,
  kErrBadFileNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIO = 57,
  kErrFileExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadRecordNumber = 63,
  kErrBadFileName = 64,
  kErrTooManyFiles = 67,
  kErrDeviceUnavailable = 68,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrDiskMedia = 72,
  kErrFeatureUnavailable = 73,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
};

// The statements whose failures have a recovery of their own.
enum class FailedStatement {
  kOther,
  kDeleteDepartmentFiles,
  kRemoveDepartmentDir,
  kCreateDepartmentDir,
};

class RtvError : public std::exception {
 public:
  RtvError(int number, std::string where, FailedStatement statement = FailedStatement::kOther)
      : number_(number), where_(std::move(where)), statement_(statement) {
    what_ = "error " + std::to_string(number_) + " in " + where_;
  }
  int number() const { return number_; }
  const std::string& where() const { return where_; }
  FailedStatement statement() const { return statement_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string where_;
  FailedStatement statement_;
  std::string what_;
};

// Thrown by every ending of the program; main() catches it after the
// terminal has been restored and exits with the status.
struct ProgramEnds {
  int status = 0;
  std::string farewell;  // printed after the terminal is restored, when not empty
};

// Where a file operation failed: on the way to its entry (a directory of the
// path is missing, or is not a directory of ours) or at the entry itself.
enum class FailedAt { kDirectory, kEntry };

// The one mapping of an errno value from a file operation onto the error
// table, used by every file system: a missing directory is 76 wherever it
// shows, a missing file 53.
int FileErrorNumber(int err, FailedAt at);
