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
#include <string>
#include <vector>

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

OrgRecord ParseOrgRecord(const std::string& bytes);
std::string SerialiseOrgRecord(const OrgRecord& record);

// The directory field the program writes for a record: the first 8
// characters of "RTV" + n + "DIR", blank padded ("RTV3DIR ", "RTV12DIR",
// "RTV100DI"). Empty for numbers outside 1..kMaxDepartmentRecord.
std::string DirectoryNameFor(int recordNumber);
// The department's directory without blanks ("RTV3DIR") when the record is
// a present, undamaged department; empty otherwise.
std::string DepartmentDirOf(const OrgRecord& record, int recordNumber);

bool DepartmentsExist();

// Record numbers of the present departments in record order; presentCount
// gets how many there are. With excludeCurrent, the department whose
// directory + "\" equals currentDeptDir is left out of the list but counted.
std::vector<int> ListDepartments(bool excludeCurrent, const std::string& currentDeptDir,
                                 int& presentCount);

// Record n as stored; outside the file's whole records, all zero bytes.
// Check it with DepartmentDirOf before using its directory.
OrgRecord ReadDepartment(int recordNumber);

struct NewDepartment {
  int recordNumber = 0;
  std::string deptDir;   // "RTV3DIR", without the trailing "\"
  std::string deptName;  // blanks removed
};
// Takes the first slot whose name is 23 blanks and that holds no department,
// else appends; creates the directory (an existing one is used as it is).
NewDepartment AddDepartment(const std::string& name);

void RenameDepartment(int recordNumber, const std::string& name);

// Deletes the department's *.DAT files and its directory when empty (failures
// of both are ignored), then blanks the record. A damaged record is blanked
// without touching any file.
void RemoveDepartment(int recordNumber);

// Writes record n back blanked (directory, name and spare blanks, code
// 0x8002); numbers outside the file are left alone. Nothing is deleted.
void BlankDepartment(int recordNumber);

// True when a present department's name, trailing blanks removed, equals
// name (trailing blanks removed) ignoring case.
bool IsNameInUse(const std::string& name);

// The record number of the present department whose directory + "\" is
// deptDir, or 0.
int DepartmentRecordOf(const std::string& deptDir);
