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

// Where a file operation failed: on the way to its entry (a directory of the
// path is missing, or is not a directory of ours) or at the entry itself.
enum class FailedAt { kDirectory, kEntry };

// The one mapping of an errno value from a file operation onto the error
// table, used by every file system: a missing directory is 76 wherever it
// shows, a missing file 53.
int FileErrorNumber(int err, FailedAt at);

class RtvError : public std::exception {
 public:
  // `sysErrno` is the system's error value the number was mapped from (0
  // when the program itself refused): the screen shows the number, the
  // farewell line and the command line the system's own reason beside it.
  RtvError(int number, std::string where, FailedStatement statement = FailedStatement::kOther,
           int sysErrno = 0);
  // From a failed file operation: the number FileErrorNumber gives.
  static RtvError FromErrno(int err, FailedAt at, std::string where);

  int number() const { return number_; }
  const std::string& where() const { return where_; }
  FailedStatement statement() const { return statement_; }
  int sysErrno() const { return sysErrno_; }
  // The system's text for sysErrno ("No space left on device"); empty when
  // there is none.
  std::string reason() const;
  // "error 61 in RTV1DIR\RTV1994.DAT", without the reason.
  std::string summary() const;
  // The summary, and ": " + the reason when there is one.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string where_;
  FailedStatement statement_;
  int sysErrno_;
  std::string what_;
};

// Thrown by every ending of the program; main() catches it after the
// terminal has been restored and exits with the status.
struct ProgramEnds {
  int status = 0;
  std::string farewell;  // printed after the terminal is restored, when not empty
};

// The last line a run ended by a system error leaves on standard error:
// "System error 61 in RTV1DIR\\RTV1994.DAT: No space left on device".
std::string SystemErrorLine(const RtvError& error);
