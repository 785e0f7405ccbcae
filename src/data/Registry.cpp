/*
 * Keeps the table of departments in one file of fixed-length records and the directory that
 * belongs to each slot. Queries open the file, parse each record and test its directory field
 * against the name computed from the record number; only a match yields a path. Changes take the
 * registry lock first, then read, write and flush through the same record helpers. Adding prepares
 * the directory before the record, while removing blanks the record before it deletes files, so
 * the registry does not name a department whose directory is half made or half cleared.
 */
#include "data/Registry.h"

#include "data/RecordFile.h"
#include "util/Errors.h"
#include "util/Text.h"

namespace {

constexpr const char* kRegistryFile = "RTVORG.DAT";
constexpr size_t kDirWidth = 8;
constexpr size_t kNameWidth = 23;
constexpr size_t kSpareWidth = 23;

// Cuts or pads to exactly width: "RTV100DIR" at 8 becomes "RTV100DI", "RTV3DIR" gains one blank.
std::string Fit(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Code page 437 letters beyond ASCII are compared as they are.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

// Opening creates the file when it is missing, so even a pure query on a new working directory
// leaves an empty registry behind, with a record count of 0.
RecordFile OpenRegistry(FileSystem& fs) {
  return RecordFile(fs, kRegistryFile, kOrgRecordLength);
}

// A department's directory when the record is a present department.
std::string PresentDir(FileSystem& fs, const OrgRecord& record, int recordNumber) {
  // The name check comes before the file system is asked, so a damaged field is never looked up as
  // a path. A directory that is missing altogether still counts as present; only a link is turned
  // down here.
  std::string dir = DepartmentDirOf(record, recordNumber);
  if (!dir.empty() && fs.Kind(dir) == EntryKind::kLink) return {};
  return dir;
}

// The files the program writes in a department's directory.
const char* const kProgramFiles[] = {"*.DAT", "*.BAK", "*.TMP"};

// Deletes the program's files in dir (a link under the directory's own name
// is removed as a link); with removeDir also the directory when that
// leaves it empty.
void ClearDepartmentDirectory(FileSystem& fs, const std::string& dir, bool removeDir) {
  // The link test precedes any listing, because listing through the link would delete files in the
  // directory it points to.
  const EntryKind kind = fs.Kind(dir);
  if (kind == EntryKind::kLink) {
    fs.Remove(dir);
    fs.FlushDirectory("");
    return;
  }
  if (kind != EntryKind::kDirectory) return;
  const std::string prefix = dir + "\\";
  bool removed = false;
  for (const char* pattern : kProgramFiles) {
    for (const std::string& file : fs.List(prefix, pattern))
      removed |= fs.RemoveIfPresent(prefix + file);
  }
  if (removed) fs.FlushDirectory(prefix);
  if (!removeDir) return;
  try {
    fs.RemoveDirectory(dir);
  } catch (const RtvError& e) {
    // Still holds files that are not the program's: it stays.
    if (e.number() != kErrPathFileAccess) throw;
    return;
  }
  fs.FlushDirectory("");
}

// The caller checks the record number first: outside the valid range DirectoryNameFor gives an
// empty text. A name longer than 23 characters is cut.
OrgRecord WrittenRecord(int recordNumber, const std::string& name) {
  OrgRecord r;
  r.directory = DirectoryNameFor(recordNumber);
  r.name = Fit(name, kNameWidth);
  r.code = kOrgRecordCode;
  r.spare = std::string(kSpareWidth, ' ');
  return r;
}

// The blank directory can match no record number, so the slot stops being a department, and the
// blank name lets AddDepartment take it again.
OrgRecord BlankRecord() {
  OrgRecord r;
  r.directory = std::string(kDirWidth, ' ');
  r.name = std::string(kNameWidth, ' ');
  r.code = kOrgRecordCode;
  r.spare = std::string(kSpareWidth, ' ');
  return r;
}

void WriteRecord(RecordFile& reg, int recordNumber, const OrgRecord& record) {
  reg.Write(recordNumber, SerialiseOrgRecord(record));
  // The flush puts the record on disk before the caller's next step; RemoveDepartment depends on
  // this when it goes on to delete files.
  reg.Sync();
}

}  // namespace

OrgRecord ParseOrgRecord(const std::string& bytes) {
  std::string b = bytes;
  // Padding to full length keeps the fixed offsets below in range for short input; empty input
  // gives a record of zero bytes, as ReadDepartment uses it.
  b.resize(kOrgRecordLength, '\0');
  OrgRecord r;
  // Layout: directory at 0 to 7, name at 8 to 30, code at 31 and 32, spare at 33 to 55, 56 bytes
  // together. SerialiseOrgRecord must use the same offsets.
  r.directory = b.substr(0, kDirWidth);
  r.name = b.substr(8, kNameWidth);
  r.code = GetInt16(b, 31);
  r.spare = b.substr(33, kSpareWidth);
  return r;
}

std::string SerialiseOrgRecord(const OrgRecord& record) {
  std::string b(kOrgRecordLength, ' ');
  // Fit makes each replacement as long as the range it replaces; another length would shift the
  // fields behind it.
  b.replace(0, kDirWidth, Fit(record.directory, kDirWidth));
  b.replace(8, kNameWidth, Fit(record.name, kNameWidth));
  PutInt16(b, 31, record.code);
  b.replace(33, kSpareWidth, Fit(record.spare, kSpareWidth));
  return b;
}

std::string DirectoryNameFor(int recordNumber) {
  // Beyond the limit names would repeat: 100000 would be cut to "RTV10000", the name record 10000
  // already has.
  if (recordNumber < 1 || recordNumber > kMaxDepartmentRecord) return {};
  return Fit("RTV" + std::to_string(recordNumber) + "DIR", kDirWidth);
}

std::string DepartmentDirOf(const OrgRecord& record, int recordNumber) {
  std::string expected = DirectoryNameFor(recordNumber);
  // The whole stored field must match, padding included, and the result is built from the expected
  // name, not from the stored bytes.
  if (expected.empty() || record.directory != expected) return {};
  return TrimRight(expected);
}

bool DepartmentsExist(FileSystem& fs) {
  RecordFile reg = OpenRegistry(fs);
  int count = reg.RecordCount();
  for (int r = 1; r <= count; ++r)
    if (!PresentDir(fs, ParseOrgRecord(reg.Read(r)), r).empty()) return true;
  return false;
}

std::vector<int> ListDepartments(FileSystem& fs, bool excludeCurrent,
                                 const std::string& currentDeptDir, int& presentCount) {
  RecordFile reg = OpenRegistry(fs);
  int count = reg.RecordCount();
  std::vector<int> list;
  presentCount = 0;
  for (int r = 1; r <= count; ++r) {
    std::string dir = PresentDir(fs, ParseOrgRecord(reg.Read(r)), r);
    if (dir.empty()) continue;
    ++presentCount;
    // currentDeptDir carries a trailing backslash, so one is added before comparing. The count
    // above has already included this department.
    if (excludeCurrent && dir + "\\" == currentDeptDir) continue;
    list.push_back(r);
  }
  return list;
}

OrgRecord ReadDepartment(FileSystem& fs, int recordNumber) {
  RecordFile reg = OpenRegistry(fs);
  // The partial record at the end is no record, even if it starts like one.
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return ParseOrgRecord({});
  return ParseOrgRecord(reg.Read(recordNumber));
}

NewDepartment AddDepartment(FileSystem& fs, const std::string& name) {
  // Held until return, so no other copy can pick the same slot between the search and the write.
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  int count = reg.RecordCount();
  const std::string blankName(kNameWidth, ' ');
  int slot = 0;
  for (int r = 1; r <= count && slot == 0; ++r) {
    OrgRecord rec = ParseOrgRecord(reg.Read(r));
    // A blank name on a record that still names its directory is a damaged
    // department, not a free slot: taking it would hand its files on.
    if (rec.name == blankName && DepartmentDirOf(rec, r).empty()) slot = r;
  }
  // With no free slot the new record goes right behind the last whole one: 130 bytes hold 2
  // records, so slot 3 starts at byte 112, over the partial record.
  if (slot == 0) slot = count + 1;
  if (slot > kMaxDepartmentRecord) throw RtvError(kErrBadRecordNumber, kRegistryFile);

  // Whatever an earlier department of this slot left behind (a removal or
  // a rewrite cut short) is not the new department's.
  const std::string dir = Trim(DirectoryNameFor(slot));
  // False keeps an emptied directory, since the new department moves into it. If a link was
  // removed here, the next check finds nothing and makes a real directory.
  ClearDepartmentDirectory(fs, dir, false);
  if (fs.Kind(dir) == EntryKind::kNone) {
    fs.MakeDirectory(dir);
    fs.FlushDirectory("");
  }

  WriteRecord(reg, slot, WrittenRecord(slot, name));
  // Reading back returns the name as stored, so the caller sees one cut to 23 characters.
  OrgRecord written = ParseOrgRecord(reg.Read(slot));
  NewDepartment result;
  result.recordNumber = slot;
  result.deptDir = Trim(written.directory);
  result.deptName = Trim(written.name);
  return result;
}

void RenameDepartment(FileSystem& fs, int recordNumber, const std::string& name) {
  if (DirectoryNameFor(recordNumber).empty()) throw RtvError(kErrBadRecordNumber, kRegistryFile);
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  // The whole record is rebuilt, not just the name: directory, code and spare return to their
  // standard values.
  WriteRecord(reg, recordNumber, WrittenRecord(recordNumber, name));
}

bool RemoveDepartment(FileSystem& fs, int recordNumber) {
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return true;
  // DepartmentDirOf rather than PresentDir, so a record whose directory has become a link still
  // yields the name and the link gets removed.
  const std::string dir = DepartmentDirOf(ParseOrgRecord(reg.Read(recordNumber)), recordNumber);
  std::unique_ptr<FileLock> inUse;
  if (!dir.empty()) {
    // This lock is only tried, never waited for, because the registry lock is already held and
    // waiting would block other copies. It lasts until the files are gone.
    inUse = TryLockDepartment(fs, recordNumber);
    if (!inUse) return false;
  }
  WriteRecord(reg, recordNumber, BlankRecord());
  if (!dir.empty()) ClearDepartmentDirectory(fs, dir, true);
  return true;
}

void BlankDepartment(FileSystem& fs, int recordNumber) {
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return;
  WriteRecord(reg, recordNumber, BlankRecord());
}

bool IsNameInUse(FileSystem& fs, const std::string& name) {
  RecordFile reg = OpenRegistry(fs);
  int count = reg.RecordCount();
  std::string wanted = TrimRight(name);
  for (int r = 1; r <= count; ++r) {
    OrgRecord rec = ParseOrgRecord(reg.Read(r));
    // Names of removed or damaged records do not count, so they can be used again.
    if (PresentDir(fs, rec, r).empty()) continue;
    if (SameIgnoringCase(TrimRight(rec.name), wanted)) return true;
  }
  return false;
}

int DepartmentRecordOf(FileSystem& fs, const std::string& deptDir) {
  RecordFile reg = OpenRegistry(fs);
  int count = reg.RecordCount();
  for (int r = 1; r <= count; ++r) {
    std::string dir = PresentDir(fs, ParseOrgRecord(reg.Read(r)), r);
    if (!dir.empty() && dir + "\\" == deptDir) return r;
  }
  return 0;
}

std::unique_ptr<FileLock> LockRegistry(FileSystem& fs) {
  // Key 0 is the registry itself and keys from 1 are departments, so both kinds of lock share one
  // file without clashing.
  return fs.Lock(kRegistryLockFile, 0, FileSystem::LockWait::kWait);
}

std::unique_ptr<FileLock> TryLockDepartment(FileSystem& fs, int recordNumber) {
  // The range check also keeps record number 0 from taking the registry's own key.
  if (DirectoryNameFor(recordNumber).empty()) throw RtvError(kErrBadRecordNumber, kRegistryFile);
  return fs.Lock(kRegistryLockFile, recordNumber, FileSystem::LockWait::kTry);
}

// TRANSITIONAL wrappers on the process's current directory.

bool DepartmentsExist() {
  return DepartmentsExist(DiskFileSystem::WorkingDirectory());
}
std::vector<int> ListDepartments(bool excludeCurrent, const std::string& currentDeptDir,
                                 int& presentCount) {
  return ListDepartments(DiskFileSystem::WorkingDirectory(), excludeCurrent, currentDeptDir,
                         presentCount);
}
OrgRecord ReadDepartment(int recordNumber) {
  return ReadDepartment(DiskFileSystem::WorkingDirectory(), recordNumber);
}
NewDepartment AddDepartment(const std::string& name) {
  return AddDepartment(DiskFileSystem::WorkingDirectory(), name);
}
void RenameDepartment(int recordNumber, const std::string& name) {
  RenameDepartment(DiskFileSystem::WorkingDirectory(), recordNumber, name);
}
void RemoveDepartment(int recordNumber) {
  RemoveDepartment(DiskFileSystem::WorkingDirectory(), recordNumber);
}
void BlankDepartment(int recordNumber) {
  BlankDepartment(DiskFileSystem::WorkingDirectory(), recordNumber);
}
bool IsNameInUse(const std::string& name) {
  return IsNameInUse(DiskFileSystem::WorkingDirectory(), name);
}
int DepartmentRecordOf(const std::string& deptDir) {
  return DepartmentRecordOf(DiskFileSystem::WorkingDirectory(), deptDir);
}
