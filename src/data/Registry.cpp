#include "data/Registry.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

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

// A present department: its record names its own directory, and that is
// no symbolic link.
struct Present {
  int recordNumber;
  std::string name;  // without its trailing blanks
  std::string dir;
};

// Whether `deptDir` ("RTV1DIR\\") is the directory `dir` ("RTV1DIR").
bool IsDirectoryOf(std::string_view deptDir, std::string_view dir) {
  return deptDir.size() == dir.size() + 1 && deptDir.back() == '\\' &&
         deptDir.substr(0, dir.size()) == dir;
}

// Every present department in record order, from one read of the registry
// (made empty when missing, as opening it makes it) and one listing of the
// working directory: only a name that the listing shows as a file or a
// link, in any case, is looked at again, so the cost does not grow with
// the departments.
std::vector<Present> PresentDepartments(FileSystem& fs) {
  std::optional<std::string> bytes = fs.ReadWhole(kRegistryFile);
  if (!bytes) {
    const RecordFile made = OpenRegistry(fs);
    return {};
  }
  std::set<std::string> notDirectories;
  for (const std::string& name : fs.List("", "RTV*")) notDirectories.insert(Upper(name));
  std::vector<Present> present;
  const int count = static_cast<int>(bytes->size() / kOrgRecordLength);
  present.reserve(static_cast<size_t>(count));
  const std::string_view all(*bytes);
  for (int r = 1; r <= count; ++r) {
    const std::string_view stored = all.substr(static_cast<size_t>(r - 1) * kOrgRecordLength,
                                               kOrgRecordLength);
    // An empty slot or a record naming another directory is passed over
    // before anything is made of it.
    const std::string_view field = stored.substr(0, kDirWidth);
    if (field != DirectoryNameFor(r)) continue;
    std::string dir = TrimRight(field);
    if (!notDirectories.empty() && notDirectories.count(Upper(dir)) &&
        fs.Kind(dir) == EntryKind::kLink)
      continue;
    present.push_back(Present{r, TrimRight(stored.substr(8, kNameWidth)), std::move(dir)});
  }
  return present;
}

// The files the program writes in a department's directory.
const char* const kProgramFiles[] = {"*.DAT", "*.BAK", "*.TMP"};

// Where a removal puts a department's directory before its record is
// blanked: a name no department uses, so nothing ever opens it as one.
std::string TombstoneOf(int recordNumber) {
  return Trim(DirectoryNameFor(recordNumber)) + ".DEL";
}

// Deletes the program's files in dir; true when it deleted any.
bool RemoveProgramFiles(FileSystem& fs, const std::string& dir) {
  const std::string prefix = dir + "\\";
  bool removed = false;
  for (const char* pattern : kProgramFiles) {
    for (const std::string& file : fs.List(prefix, pattern))
      removed |= fs.RemoveIfPresent(prefix + file);
  }
  if (removed) fs.FlushDirectory(prefix);
  return removed;
}

// Removes dir when it is empty; false when it still holds other files.
bool RemoveIfEmpty(FileSystem& fs, const std::string& dir) {
  try {
    fs.RemoveDirectory(dir);
  } catch (const RtvError& e) {
    if (e.number() != kErrPathFileAccess) throw;
    return false;
  }
  fs.FlushDirectory("");
  return true;
}

// Finishes the removal whose tombstone is record n's (the registry lock
// held): a record that still names the department, its directory gone, is
// blanked (the crash came between the rename and the record); then the
// program's files in the tombstone go, and the tombstone with them. Files
// that are not the program's go back under the directory's name when the
// slot is still free, as a removal without a crash would leave them.
void FinishRemoval(FileSystem& fs, RecordFile& reg, int n);

// The in-place removal, for a slot whose earlier tombstone could not be
// cleared (it holds files that are not the program's and a department has
// the name since): the record is blanked only after the files are gone, so
// a crash part-way leaves the department listed, never files for the next
// one.
void RemoveInPlace(FileSystem& fs, RecordFile& reg, int n, const std::string& dir);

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

void FinishRemoval(FileSystem& fs, RecordFile& reg, int n) {
  const std::string tomb = TombstoneOf(n);
  const EntryKind kind = fs.Kind(tomb);
  if (kind == EntryKind::kLink) {
    fs.Remove(tomb);
    fs.FlushDirectory("");
    return;
  }
  if (kind != EntryKind::kDirectory) return;
  const std::string dir = Trim(DirectoryNameFor(n));
  bool named = n <= reg.RecordCount() && !DepartmentDirOf(ParseOrgRecord(reg.Read(n)), n).empty();
  if (named && fs.Kind(dir) == EntryKind::kNone) {
    WriteRecord(reg, n, BlankRecord());
    named = false;
  }
  RemoveProgramFiles(fs, tomb);
  if (RemoveIfEmpty(fs, tomb)) return;
  if (!named && fs.Kind(dir) == EntryKind::kNone) {
    fs.Rename(tomb, dir);
    fs.FlushDirectory("");
  }
}

void RemoveInPlace(FileSystem& fs, RecordFile& reg, int n, const std::string& dir) {
  RemoveProgramFiles(fs, dir);
  WriteRecord(reg, n, BlankRecord());
  RemoveIfEmpty(fs, dir);
}

// Every tombstone of the registry's slots finished (the lock held).
void FinishRemovals(FileSystem& fs, RecordFile& reg) {
  const int count = reg.RecordCount();
  for (int r = 1; r <= count; ++r) FinishRemoval(fs, reg, r);
}

}  // namespace

OrgRecord ParseOrgRecord(std::string_view bytes) {
  std::string padded;
  if (bytes.size() < kOrgRecordLength) {
    padded = bytes;
    padded.resize(kOrgRecordLength, '\0');
    bytes = padded;
  }
  const char* b = bytes.data();
  return OrgRecord{
      std::string(b, kDirWidth), std::string(b + 8, kNameWidth),
      static_cast<int16_t>(static_cast<uint8_t>(b[31]) | (static_cast<uint8_t>(b[32]) << 8)),
      std::string(b + 33, kSpareWidth)};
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
  if (recordNumber < 1 || recordNumber > kMaxDepartmentRecord) return {};
  // "RTV<n>DIR" cut or filled with blanks to the field, made in place: the
  // picker asks it for every record.
  char name[16] = "RTV";
  char* end = std::to_chars(name + 3, name + sizeof name, recordNumber).ptr;
  for (const char c : {'D', 'I', 'R'}) *end++ = c;
  std::string field(name, std::min(static_cast<size_t>(end - name), kDirWidth));
  field.resize(kDirWidth, ' ');
  return field;
}

std::string DepartmentDirOf(const OrgRecord& record, int recordNumber) {
  std::string expected = DirectoryNameFor(recordNumber);
  // The whole stored field must match, padding included, and the result is built from the expected
  // name, not from the stored bytes.
  if (expected.empty() || record.directory != expected) return {};
  return TrimRight(expected);
}

bool DepartmentsExist(FileSystem& fs) {
  return !PresentDepartments(fs).empty();
}

std::vector<ListedDepartment> ListDepartmentRecords(FileSystem& fs, bool excludeCurrent,
                                                    const std::string& currentDeptDir,
                                                    int& presentCount) {
  std::vector<Present> present = PresentDepartments(fs);
  presentCount = static_cast<int>(present.size());
  std::vector<ListedDepartment> list;
  list.reserve(present.size());
  for (Present& p : present) {
    if (excludeCurrent && IsDirectoryOf(currentDeptDir, p.dir)) continue;
    list.push_back(ListedDepartment{p.recordNumber, std::move(p.name)});
  }
  return list;
}

std::vector<int> ListDepartments(FileSystem& fs, bool excludeCurrent,
                                 const std::string& currentDeptDir, int& presentCount) {
  std::vector<int> list;
  for (const ListedDepartment& d :
       ListDepartmentRecords(fs, excludeCurrent, currentDeptDir, presentCount))
    list.push_back(d.recordNumber);
  return list;
}

OrgRecord ReadDepartment(FileSystem& fs, int recordNumber) {
  RecordFile reg = OpenRegistry(fs);
  // The partial record at the end is no record, even if it starts like one.
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return ParseOrgRecord({});
  return ParseOrgRecord(reg.Read(recordNumber));
}

NewDepartment AddDepartment(FileSystem& fs, const std::string& name) {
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
  if (slot == 0) slot = count + 1;
  if (slot > kMaxDepartmentRecord) throw RtvError(kErrBadRecordNumber, kRegistryFile);

  // A directory already there is used as it is (a department restored from
  // a backup); a removal never leaves one behind that it meant to delete.
  // A link under the name is no directory of ours.
  const std::string dir = Trim(DirectoryNameFor(slot));
  if (fs.Kind(dir) == EntryKind::kLink) {
    fs.Remove(dir);
    fs.FlushDirectory("");
  }
  if (fs.Kind(dir) == EntryKind::kNone) {
    fs.MakeDirectory(dir);
    fs.FlushDirectory("");
  }

  WriteRecord(reg, slot, WrittenRecord(slot, name));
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
  const std::string dir = DepartmentDirOf(ParseOrgRecord(reg.Read(recordNumber)), recordNumber);
  std::unique_ptr<FileLock> inUse;
  if (!dir.empty()) {
    inUse = TryLockDepartment(fs, recordNumber);
    if (!inUse) return false;
  }
  FinishRemovals(fs, reg);
  const EntryKind kind = dir.empty() ? EntryKind::kNone : fs.Kind(dir);
  if (kind == EntryKind::kDirectory && fs.Kind(TombstoneOf(recordNumber)) != EntryKind::kNone) {
    RemoveInPlace(fs, reg, recordNumber, dir);
    return true;
  }
  // The directory leaves the department's name in one step before the
  // record goes, so a crash leaves the department whole, or a tombstone
  // that the next start or removal finishes; never files under the name a
  // new department of this slot would take.
  if (kind == EntryKind::kDirectory) {
    fs.Rename(dir, TombstoneOf(recordNumber));
    fs.FlushDirectory("");
  } else if (kind == EntryKind::kLink) {
    fs.Remove(dir);
    fs.FlushDirectory("");
  }
  WriteRecord(reg, recordNumber, BlankRecord());
  if (kind == EntryKind::kDirectory) FinishRemoval(fs, reg, recordNumber);
  return true;
}

void FinishRemovals(FileSystem& fs) {
  // Only a look while there is nothing to finish: a registry on a
  // read-only disk is never locked or written for it.
  std::vector<int> pending;
  {
    RecordFile reg = OpenRegistry(fs);
    const int count = reg.RecordCount();
    for (int r = 1; r <= count; ++r)
      if (fs.Kind(TombstoneOf(r)) != EntryKind::kNone) pending.push_back(r);
  }
  if (pending.empty()) return;
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  for (int r : pending) FinishRemoval(fs, reg, r);
}

void BlankDepartment(FileSystem& fs, int recordNumber) {
  auto lock = LockRegistry(fs);
  RecordFile reg = OpenRegistry(fs);
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return;
  WriteRecord(reg, recordNumber, BlankRecord());
}

bool IsNameInUse(FileSystem& fs, const std::string& name) {
  const std::string wanted = TrimRight(name);
  for (const Present& p : PresentDepartments(fs))
    if (SameIgnoringCase(p.name, wanted)) return true;
  return false;
}

int DepartmentRecordOf(FileSystem& fs, const std::string& deptDir) {
  for (const Present& p : PresentDepartments(fs))
    if (IsDirectoryOf(deptDir, p.dir)) return p.recordNumber;
  return 0;
}

std::unique_ptr<FileLock> LockRegistry(FileSystem& fs) {
  return fs.Lock(kRegistryFile, kRegistryLockByte, FileSystem::LockWait::kWait);
}

std::unique_ptr<FileLock> TryLockDepartment(FileSystem& fs, int recordNumber) {
  if (DirectoryNameFor(recordNumber).empty()) throw RtvError(kErrBadRecordNumber, kRegistryFile);
  return fs.Lock(kRegistryFile, kRegistryLockByte + recordNumber, FileSystem::LockWait::kTry);
}
