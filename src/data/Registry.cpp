#include "data/Registry.h"

#include "data/RecordFile.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

constexpr const char* kRegistryFile = "RTVORG.DAT";
constexpr size_t kDirWidth = 8;
constexpr size_t kNameWidth = 23;
constexpr size_t kSpareWidth = 23;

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

RecordFile OpenRegistry() {
  return RecordFile(kRegistryFile, kOrgRecordLength);
}

OrgRecord WrittenRecord(int recordNumber, const std::string& name) {
  OrgRecord r;
  r.directory = DirectoryNameFor(recordNumber);
  r.name = Fit(name, kNameWidth);
  r.code = kOrgRecordCode;
  r.spare = std::string(kSpareWidth, ' ');
  return r;
}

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
  reg.Sync();
}

}  // namespace

OrgRecord ParseOrgRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kOrgRecordLength, '\0');
  OrgRecord r;
  r.directory = b.substr(0, kDirWidth);
  r.name = b.substr(8, kNameWidth);
  r.code = GetInt16(b, 31);
  r.spare = b.substr(33, kSpareWidth);
  return r;
}

std::string SerialiseOrgRecord(const OrgRecord& record) {
  std::string b(kOrgRecordLength, ' ');
  b.replace(0, kDirWidth, Fit(record.directory, kDirWidth));
  b.replace(8, kNameWidth, Fit(record.name, kNameWidth));
  PutInt16(b, 31, record.code);
  b.replace(33, kSpareWidth, Fit(record.spare, kSpareWidth));
  return b;
}

std::string DirectoryNameFor(int recordNumber) {
  if (recordNumber < 1 || recordNumber > kMaxDepartmentRecord) return {};
  return Fit("RTV" + std::to_string(recordNumber) + "DIR", kDirWidth);
}

std::string DepartmentDirOf(const OrgRecord& record, int recordNumber) {
  std::string expected = DirectoryNameFor(recordNumber);
  if (expected.empty() || record.directory != expected) return {};
  return TrimRight(expected);
}

bool DepartmentsExist() {
  RecordFile reg = OpenRegistry();
  int count = reg.RecordCount();
  for (int r = 1; r <= count; ++r)
    if (!DepartmentDirOf(ParseOrgRecord(reg.Read(r)), r).empty()) return true;
  return false;
}

std::vector<int> ListDepartments(bool excludeCurrent, const std::string& currentDeptDir,
                                 int& presentCount) {
  RecordFile reg = OpenRegistry();
  int count = reg.RecordCount();
  std::vector<int> list;
  presentCount = 0;
  for (int r = 1; r <= count; ++r) {
    std::string dir = DepartmentDirOf(ParseOrgRecord(reg.Read(r)), r);
    if (dir.empty()) continue;
    ++presentCount;
    if (excludeCurrent && dir + "\\" == currentDeptDir) continue;
    list.push_back(r);
  }
  return list;
}

OrgRecord ReadDepartment(int recordNumber) {
  RecordFile reg = OpenRegistry();
  // The partial record at the end is no record, even if it starts like one.
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return ParseOrgRecord({});
  return ParseOrgRecord(reg.Read(recordNumber));
}

NewDepartment AddDepartment(const std::string& name) {
  RecordFile reg = OpenRegistry();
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
  WriteRecord(reg, slot, WrittenRecord(slot, name));
  OrgRecord written = ParseOrgRecord(reg.Read(slot));
  reg.Close();

  NewDepartment result;
  result.recordNumber = slot;
  result.deptDir = Trim(written.directory);
  result.deptName = Trim(written.name);
  try {
    CreateDirectory(result.deptDir);
  } catch (const RtvError&) {
    // Usually it exists from earlier use; its files are the department's.
    // Any other failure shows when the department is entered.
  }
  return result;
}

void RenameDepartment(int recordNumber, const std::string& name) {
  if (DirectoryNameFor(recordNumber).empty()) throw RtvError(kErrBadRecordNumber, kRegistryFile);
  RecordFile reg = OpenRegistry();
  WriteRecord(reg, recordNumber, WrittenRecord(recordNumber, name));
}

void RemoveDepartment(int recordNumber) {
  RecordFile reg = OpenRegistry();
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return;
  std::string dir = DepartmentDirOf(ParseOrgRecord(reg.Read(recordNumber)), recordNumber);
  if (!dir.empty()) {
    try {
      for (const std::string& file : ListFiles(dir + "\\", "*.DAT")) {
        try {
          DeleteFile(dir + "\\" + file);
        } catch (const RtvError&) {
          // A file that cannot go stays; the rest are still removed.
        }
      }
    } catch (const RtvError&) {
      // No directory or no files: nothing to delete.
    }
    try {
      RemoveDirectory(dir);
    } catch (const RtvError&) {
      // Missing, or still holds files that are not the program's.
    }
  }
  WriteRecord(reg, recordNumber, BlankRecord());
}

void BlankDepartment(int recordNumber) {
  RecordFile reg = OpenRegistry();
  if (recordNumber < 1 || recordNumber > reg.RecordCount()) return;
  WriteRecord(reg, recordNumber, BlankRecord());
}

bool IsNameInUse(const std::string& name) {
  RecordFile reg = OpenRegistry();
  int count = reg.RecordCount();
  std::string wanted = TrimRight(name);
  for (int r = 1; r <= count; ++r) {
    OrgRecord rec = ParseOrgRecord(reg.Read(r));
    if (DepartmentDirOf(rec, r).empty()) continue;
    if (SameIgnoringCase(TrimRight(rec.name), wanted)) return true;
  }
  return false;
}

int DepartmentRecordOf(const std::string& deptDir) {
  RecordFile reg = OpenRegistry();
  int count = reg.RecordCount();
  for (int r = 1; r <= count; ++r) {
    std::string dir = DepartmentDirOf(ParseOrgRecord(reg.Read(r)), r);
    if (!dir.empty() && dir + "\\" == deptDir) return r;
  }
  return 0;
}
