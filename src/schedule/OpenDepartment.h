#pragma once
// The department being entered or open: where it is, the lock that keeps
// another copy of the program out of it, the store of its working year, its
// settings and the working year's holiday list. Screens read its names and
// tables and ask it to save, reload or switch the year; none of them builds
// a path into the department's directory.
//
// A department this user may only read (a mounted backup, a colleague's
// share) opens for viewing: its years are read as they are, through a file
// system on which a missing file reads as empty and every change is
// refused. The screens ask ReadOnly() before each save.

#include <memory>
#include <optional>
#include <string>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "schedule/DepartmentYear.h"
#include "util/FileSystem.h"

// The directory of a department of the registry as paths into it begin
// ("RTV3DIR\"), or "" where its record names no directory the program
// writes: for a screen that works on a department other than the open one.
std::string DepartmentPathOf(const OrgRecord& record, int recordNumber);

class OpenDepartment {
 public:
  // Over the working directory's file system, where the department's
  // directory lies; nothing is open yet.
  explicit OpenDepartment(FileSystem& fs) : fs_(fs) {}
  OpenDepartment(const OpenDepartment&) = delete;
  OpenDepartment& operator=(const OpenDepartment&) = delete;

  // Which department: set by the sign-on before it is entered, and still
  // there after it is left (the error handling names it).
  std::string deptDir;  // "RTV3DIR\"
  std::string deptName;
  // Registry record of the department being entered or open (0: none).
  int currentDeptRecord = 0;

  // The working year, its store while the department is open, the
  // department's settings table and the working year's Special Event days.
  std::string currentYearText;
  std::optional<DepartmentYear> year;
  ManagerSettings settings;
  HolidayList holidays;

  // Enters the department in deptDir ("RTV3DIR" or "RTV3DIR\"), holding
  // `lock` until Close: deptDir gets its trailing "\", `yearText` becomes
  // the working year, and its store, the settings and the holidays (read in
  // the date order `optAltDate`) are opened. A department that cannot be
  // written opens for viewing. A failure leaves what was opened so far for
  // Close.
  void Open(std::unique_ptr<FileLock> lock, const std::string& yearText, int optAltDate);
  // Gives the year's store, the view and the lock back. The names, the
  // settings and the holidays stay as they were.
  void Close();
  bool HoldsLock() const { return lock_ != nullptr; }
  // The department can only be read: every save is to be refused.
  bool ReadOnly() const { return readOnly_; }

  // Whether year `yearText`'s employee file is there (opening a year
  // creates it).
  bool HasYear(const std::string& yearText) const;
  // Year `yearText` of this department: opened as usual, or, read-only,
  // read as it is.
  DepartmentYear OpenYear(const std::string& yearText) const;
  // Makes `yearText` the working year: its store is opened first (when that
  // fails nothing has changed), then its holidays are read.
  void SwitchYear(const std::string& yearText, int optAltDate);
  // Removes year `yearText`'s employee file when nobody is in it (a year
  // offered and then declined).
  void RemoveYearIfEmpty(const std::string& yearText);

  // The settings table written to the department's settings file, or read
  // from it again (throwing away what was changed).
  void SaveSettings();
  void ReloadSettings();
  // The working year's holiday list written (month first), then read again
  // in the date order `optAltDate`; a failed write throws RtvError and
  // leaves the list as it was. Reload reads it afresh.
  void SaveHolidays(int optAltDate);
  void ReloadHolidays(int optAltDate);

 private:
  FileSystem& fs_;
  // The view a read-only department's years are read through.
  std::unique_ptr<FileSystem> viewFiles_;
  bool readOnly_ = false;
  // Held while the department is open, so another copy of the program on
  // the same working directory neither enters nor removes it meanwhile.
  std::unique_ptr<FileLock> lock_;
};

// True when the department in deptDir ("RTV3DIR\") exists and this user
// may not change it: its directory or its year file cannot be written.
bool DepartmentIsReadOnly(FileSystem& fs, const std::string& deptDir, const std::string& year);

// The view of `inner` a read-only department's years are read through:
// every read as inner's, a missing file opened to be created reads as
// empty, every change is error 70.
std::unique_ptr<FileSystem> MakeViewOnlyFileSystem(FileSystem& inner);
