/*
 * Opens a department with its lock, year store, settings and holidays, and switches, checks and
 * closes its years. Open tests once whether the department can be written and, if not, puts a view
 * over the file system that refuses changes. OpenYear then picks that view or the plain file
 * system for each year it opens, while settings and holidays go to the plain one in both cases.
 * The later calls rely on deptDir as Open leaves it, with its trailing backslash.
 */
#include "schedule/OpenDepartment.h"

#include <utility>

#include "data/EmployeeFile.h"
#include "util/Errors.h"
#include "util/Text.h"

namespace {

[[noreturn]] void Refuse(const std::string& path) {
  throw RtvError(kErrPermissionDenied, path);
}

// A file that is not there, read as empty.
class EmptyHandle : public FileHandle {
 public:
  explicit EmptyHandle(const std::string& path) : FileHandle(path) {}
  std::string ReadAt(uint64_t, size_t) override { return {}; }
  void WriteAt(uint64_t, const std::string&) override { Refuse(Path()); }
  uint64_t Size() override { return 0; }
  void Flush() override {}
  void Close() override {}
};

// Reads pass through; an existing file's handle is inner's (which refuses
// writes itself on a read-only disk); nothing is created, renamed or
// deleted.
class ViewOnlyFileSystem final : public FileSystem {
 public:
  explicit ViewOnlyFileSystem(FileSystem& inner) : inner_(inner) {}
  std::string Root() const override { return inner_.Root(); }
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override {
    // Refused before inner_ is asked, so neither mode reaches the disk.
    if (mode == OpenMode::kTruncate || mode == OpenMode::kExclusive) Refuse(path);
    // Opening to create a missing file gives a handle of size 0, so a year without a file can be
    // viewed and the disk stays untouched.
    if (mode == OpenMode::kCreate && inner_.Kind(path) == EntryKind::kNone) {
      // A missing directory is still "path not found".
      if (!DirectoryOf(path).empty() && inner_.Kind(DirectoryOf(path)) == EntryKind::kNone)
        throw RtvError(kErrPathNotFound, path);
      return std::make_unique<EmptyHandle>(path);
    }
    // kCreate arrives here too when the path exists; passing on kExisting keeps inner_ from
    // creating the file should it vanish after the check above.
    return inner_.Open(path, OpenMode::kExisting);
  }
  std::optional<std::string> ReadWhole(const std::string& path) override {
    return inner_.ReadWhole(path);
  }
  EntryKind Kind(const std::string& path) override { return inner_.Kind(path); }
  void Rename(const std::string& from, const std::string&) override { Refuse(from); }
  void Remove(const std::string& path) override { Refuse(path); }
  std::vector<std::string> List(const std::string& dir, const std::string& pattern) override {
    return inner_.List(dir, pattern);
  }
  void MakeDirectory(const std::string& path) override { Refuse(path); }
  void RemoveDirectory(const std::string& path) override { Refuse(path); }
  void FlushDirectory(const std::string& dir) override { Refuse(dir); }
  bool CanWrite(const std::string&) override { return false; }
  std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset, LockWait wait) override {
    return inner_.Lock(path, offset, wait);
  }
  void ReplaceWhole(const std::string& path, const std::string&) override { Refuse(path); }
  bool EditWhole(const std::string& path, const std::function<void(std::string&)>&) override {
    Refuse(path);
  }

 private:
  FileSystem& inner_;
};

}  // namespace

std::unique_ptr<FileSystem> MakeViewOnlyFileSystem(FileSystem& inner) {
  return std::make_unique<ViewOnlyFileSystem>(inner);
}

bool DepartmentIsReadOnly(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  // The directory is asked about by its bare name: "RTV3DIR\" is cut at the first backslash to
  // "RTV3DIR". Without a backslash, find gives npos and the whole text is kept.
  const std::string dir = TrimRight(deptDir.substr(0, deptDir.find('\\')));
  if (fs.Kind(dir) != EntryKind::kDirectory) return false;
  if (!fs.CanWrite(dir)) return true;
  const std::string yearFile = YearFilePath(deptDir, year);
  // A missing year file does not make the department read-only, since the directory was just found
  // writable.
  return fs.IsFile(yearFile) && !fs.CanWrite(yearFile);
}

std::string DepartmentPathOf(const OrgRecord& record, int recordNumber) {
  const std::string dir = DepartmentDirOf(record, recordNumber);
  // An empty name stays empty; with a backslash added, callers could no longer tell that there is
  // no directory.
  return dir.empty() ? dir : dir + "\\";
}

void OpenDepartment::Open(std::unique_ptr<FileLock> lock, const std::string& yearText,
                          int optAltDate) {
  // Taken over first, so the lock stays held until Close even when a later step throws.
  lock_ = std::move(lock);
  currentYearText = yearText;
  deptDir = TrimRight(deptDir);
  if (deptDir.empty() || deptDir.back() != '\\') deptDir += '\\';
  // Must come before OpenYear, which chooses its file system by readOnly_ and viewFiles_.
  readOnly_ = DepartmentIsReadOnly(fs_, deptDir, currentYearText);
  if (readOnly_) viewFiles_ = MakeViewOnlyFileSystem(fs_);
  year = OpenYear(currentYearText);
  ReloadSettings();
  ReloadHolidays(optAltDate);
}

void OpenDepartment::Close() {
  // The store may have been opened over *viewFiles_, so it goes before the view. The lock goes
  // last, keeping other copies out until the store is gone.
  year.reset();
  viewFiles_.reset();
  readOnly_ = false;
  lock_.reset();
}

bool OpenDepartment::HasYear(const std::string& yearText) const {
  return fs_.Kind(YearFilePath(deptDir, yearText)) == EntryKind::kFile;
}

DepartmentYear OpenDepartment::OpenYear(const std::string& yearText) const {
  if (readOnly_ && viewFiles_) return DepartmentYear::OpenToRead(*viewFiles_, deptDir, yearText);
  return DepartmentYear::Open(fs_, deptDir, yearText);
}

void OpenDepartment::SwitchYear(const std::string& yearText, int optAltDate) {
  // Opened first: when that fails, the working year is still the old one.
  DepartmentYear next = OpenYear(yearText);
  year = std::move(next);
  currentYearText = yearText;
  // Reads by currentYearText, so it follows the assignment. If it throws, the new year is already
  // the working one.
  ReloadHolidays(optAltDate);
}

void OpenDepartment::RemoveYearIfEmpty(const std::string& yearText) {
  // The temporary store is destroyed at the end of this condition, before the file is removed
  // below.
  if (OpenYear(yearText).YearFileSize() > 0) return;
  if (fs_.RemoveIfPresent(YearFilePath(deptDir, yearText))) fs_.FlushDirectory(deptDir);
}

void OpenDepartment::SaveSettings() {
  SaveManagerSettings(fs_, settings, deptDir);
}

void OpenDepartment::ReloadSettings() {
  LoadManagerSettings(fs_, settings, deptDir);
}

// The leading :: picks the free function, which this member's name would otherwise hide.
void OpenDepartment::SaveHolidays(int optAltDate) {
  ::SaveHolidays(fs_, holidays, deptDir, currentYearText, optAltDate);
}

void OpenDepartment::ReloadHolidays(int optAltDate) {
  LoadHolidays(fs_, holidays, deptDir, currentYearText, optAltDate);
}
