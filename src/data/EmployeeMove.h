#pragma once
// Moving an employee of one year, with its notes, from one department's
// directory to another's, all or nothing across the two.
//
// Before the first change the move writes its intent record RTVMOVE.DAT
// (MoveIntent below) whole into the source directory and then into the
// target's. Then: the notes are appended to the target's note file, the
// employee and its rebuilt note index record are added to the target's
// year (the commit: the .BAK rewrite of EmployeeFile.h), the employee is
// deleted from the source, and the intent records go, the source's first.
// SettleInterruptedMove, run by every opening of a department's year,
// finds an intent record left by a crash and finishes the move (the target
// holds the employee: it is deleted from the source) or undoes it (the
// target's note file is cut back to its old length), so the employee ends
// in exactly one department with all its notes:
//   source and target record  the target's year decides (one record more,
//                             the moved one: finish; as before: undo)
//   source record only        the target was never touched: removed
//   target record only        everything was done: removed

#include <cstdint>
#include <optional>
#include <string>

#include "util/FileSystem.h"

inline constexpr const char* kMoveIntentFileName = "RTVMOVE.DAT";

// One CR LF line of comma-separated fields:
//   year,fromDept,fromRecord,fromCount,fromHash,toDept,toCount,toNotes,toHash
// departments by registry record number (their directories are the ones
// the program writes for them), counts of records before the move, and
// FNV-1a hashes (16 hex digits) of the employee record and note index
// record as they are in the source and as written to the target.
struct MoveIntent {
  std::string year;
  int fromDept = 0;
  int fromRecord = 0;
  int fromCount = 0;
  uint64_t fromHash = 0;
  int toDept = 0;
  int toCount = 0;
  int toNotes = 0;
  uint64_t toHash = 0;
  bool operator==(const MoveIntent&) const = default;
};
std::string SerialiseMoveIntent(const MoveIntent& intent);
// No value for anything the serialiser would not write.
std::optional<MoveIntent> ParseMoveIntent(const std::string& bytes);
// The hash of an employee record and its note index record.
uint64_t MovedRecordHash(const std::string& employee, const std::string& index);

// The department number whose directory the program writes as deptDir
// ("RTV3DIR\\" gives 3); no value for any other directory.
std::optional<int> DepartmentNumberOfDir(const std::string& deptDir);

// Moves employee n of `year` from fromDir to toDir (both directories the
// program writes for a department, "RTV1DIR\\"), its notes appended to the
// target's note file. The caller holds both departments' locks and has
// settled both (opened their years). Returns the employee's record number
// in the target; no value, and nothing written, when the target has 100
// records. 55 when an earlier move of either is still unsettled.
std::optional<int> MoveEmployee(FileSystem& fs, const std::string& fromDir,
                                const std::string& toDir, const std::string& year, int n);

// Finishes or undoes a move that deptDir's intent record names (table
// above), taking the other department's lock for it; when another copy
// holds that, nothing is done now. A damaged intent record is removed.
void SettleInterruptedMove(FileSystem& fs, const std::string& deptDir);
