#pragma once
// The department registry RTVORG.DAT in the working directory: 56-byte
// records, numbered from 1, one per department slot. Record n's department
// lives in the directory named by DirectoryNameFor(n).
//
// A directory field is trusted only when it is exactly what the program
// writes for that record number. Anything else (junk, "..", a slash, another
// record's name) is a damaged record: it is not present, is never listed, and
// no path is ever built from it. Record numbers above kMaxDepartmentRecord
// have no unique 8-character directory name and are never present.
//
// The record count is the file length divided by 56; a partial record at the
// end is ignored, and appending a department writes over it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/FileSystem.h"

inline constexpr int kOrgRecordLength = 56;
inline constexpr int16_t kOrgRecordCode = static_cast<int16_t>(0x8002);
// "RTV" + 5 digits is the longest name that still fits 8 characters whole.
inline constexpr int kMaxDepartmentRecord = 99999;

struct OrgRecord {
  std::string directory;  // 8 bytes as stored
  std::string name;       // 23 bytes as stored; display code trims trailing blanks
  int16_t code = kOrgRecordCode;
  std::string spare;  // 23 bytes as stored
};

OrgRecord ParseOrgRecord(std::string_view bytes);
std::string SerialiseOrgRecord(const OrgRecord& record);

// The directory field the program writes for a record: the first 8
// characters of "RTV" + n + "DIR", blank padded ("RTV3DIR ", "RTV12DIR",
// "RTV100DI"). Empty for numbers outside 1..kMaxDepartmentRecord.
std::string DirectoryNameFor(int recordNumber);
// The department's directory without blanks ("RTV3DIR") when the record is
// a present, undamaged department; empty otherwise.
std::string DepartmentDirOf(const OrgRecord& record, int recordNumber);

// A present department is also one whose directory is not a symbolic link:
// a link planted under a department's directory name makes the record
// damaged.
bool DepartmentsExist(FileSystem& fs);

// Record numbers of the present departments in record order; presentCount
// gets how many there are. With excludeCurrent, the department whose
// directory + "\" equals currentDeptDir is left out of the list but counted.
std::vector<int> ListDepartments(FileSystem& fs, bool excludeCurrent,
                                 const std::string& currentDeptDir, int& presentCount);

// The same departments with their names, from one read of the registry
// and one listing of the working directory whatever their number.
struct ListedDepartment {
  int recordNumber = 0;
  std::string name;  // as stored, without its trailing blanks
};
std::vector<ListedDepartment> ListDepartmentRecords(FileSystem& fs, bool excludeCurrent,
                                                    const std::string& currentDeptDir,
                                                    int& presentCount);

// Record n as stored; outside the file's whole records, all zero bytes.
// Check it with DepartmentDirOf before using its directory.
OrgRecord ReadDepartment(FileSystem& fs, int recordNumber);

struct NewDepartment {
  int recordNumber = 0;
  std::string deptDir;   // "RTV3DIR", without the trailing "\"
  std::string deptName;  // blanks removed
};
// Takes the first slot whose name is 23 blanks and that holds no department,
// else appends. The slot's directory is made ready before the record is
// written: a link under its name is removed, and it is created when
// missing; a directory already there is used with the files it holds (a
// department restored from a backup). A failure to prepare it throws, with
// nothing written to the registry.
NewDepartment AddDepartment(FileSystem& fs, const std::string& name);

void RenameDepartment(FileSystem& fs, int recordNumber, const std::string& name);

// All or nothing: the directory is renamed to its tombstone ("RTV3DIR.DEL",
// a name no department uses), then the record is blanked, then every file
// the program writes (*.DAT, *.BAK, *.TMP) is deleted from the tombstone and
// the tombstone removed. Files that are not the program's are left under
// the directory's name again. A link under the directory's name is removed
// as a link; a damaged record is blanked without touching any file. False,
// and nothing done, when another copy has the department open. Tombstones
// a crash left are finished first.
bool RemoveDepartment(FileSystem& fs, int recordNumber);

// Finishes the removals a crash cut short (run at start): a record whose
// directory went to its tombstone is blanked, and the tombstone's files and
// the tombstone are deleted. Without a tombstone it only looks.
void FinishRemovals(FileSystem& fs);

// Writes record n back blanked (directory, name and spare blanks, code
// 0x8002); numbers outside the file are left alone. Nothing is deleted.
void BlankDepartment(FileSystem& fs, int recordNumber);

// True when a present department's name, trailing blanks removed, equals
// name (trailing blanks removed) ignoring case.
bool IsNameInUse(FileSystem& fs, const std::string& name);

// The record number of the present department whose directory + "\" is
// deptDir, or 0.
int DepartmentRecordOf(FileSystem& fs, const std::string& deptDir);

// Locks. Every change of the registry holds the registry lock for the
// read-modify-write, so copies of the program on one working directory
// never lose each other's changes. A copy holds the lock of the department
// it has open (TryLockDepartment); nobody else enters or removes it
// meanwhile. Both are advisory locks of single bytes of RTVORG.DAT itself,
// far past any data it can hold (the registry's byte at kRegistryLockByte,
// department n's at kRegistryLockByte + n), so there is no lock file to
// delete: without the registry there is no department to enter. They die
// with their process.
inline constexpr int64_t kRegistryLockByte = 0x40000000;
std::unique_ptr<FileLock> LockRegistry(FileSystem& fs);
// No value when another holder has the department.
std::unique_ptr<FileLock> TryLockDepartment(FileSystem& fs, int recordNumber);
