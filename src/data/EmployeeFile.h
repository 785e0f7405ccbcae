#pragma once
// The employee year file RTV<yyyy>.DAT of a department: one 768-byte record
// per employee, in listing order. The note index file EIND<yyyy>.DAT has the
// same number of records in the same order; both are rewritten together.
//
// deptDir is the department's directory as the program keeps it ("RTV3DIR\")
// and year the four-digit year text ("1994").
//
// Rewrites (DeleteEmployee, RewriteInOrder) write RTV<yyyy>.BAK and then
// EIND<yyyy>.BAK completely and flush them, then rename RTV.BAK over RTV.DAT
// (the commit) and EIND.BAK over EIND.DAT, flushing the directory after each
// step. The .BAK files left by a crash therefore say where it stopped:
//   both .BAK, RTV.DAT present   not committed: both .BAK are deleted
//   only RTV.BAK, RTV.DAT present not committed: RTV.BAK is deleted
//   only EIND.BAK                committed: EIND.BAK replaces EIND.DAT
//   .BAK but no RTV.DAT          an older program stopped after deleting
//                                the .DAT files: the .BAK become the .DAT
// RecoverInterruptedRewrite does this; opening the year or note index file
// runs it, so both files always read as all old or all new. The .BAK files
// are created exclusively (a leftover or a planted link is removed first).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DayCode.h"
#include "data/NoteFiles.h"
#include "data/RecordFile.h"
#include "util/FileSystem.h"

inline constexpr int kEmployeeRecordLength = 768;
inline constexpr int kMaxEmployeeRecords = 100;

struct EmployeeRecord {
  // Text fields are kept as stored (fixed width, blank padded); a shorter
  // text is padded when written.
  std::string lastName;        // 20
  std::string firstName;       // 10
  std::string street;          // 32
  std::string cityStateZip;    // 32
  std::string idText;          // 15
  std::string referenceDate;   // 10, "MM-DD-YYYY" or blanks
  std::string phone;           // 10
  std::string emergencyPhone;  // 10
  int32_t payRate = 0;         // hundredths per hour
  int16_t deferredDays = 0;    // tenths of a day
  int16_t earnedVacation = 0;  // tenths of a day
  std::string comment1;        // 60
  std::string comment2;        // 60
  std::string comment3;        // 60
  YearCodes dayCodes;          // 372, day index k at dayCodes.Day(k)
  std::string jobCode;         // 3
  std::string reservedTail;    // 66, carried unchanged
};

EmployeeRecord ParseEmployeeRecord(const std::string& bytes);
std::string SerialiseEmployeeRecord(const EmployeeRecord& record);
// A record of a new employee: blank texts and day codes, zero numbers.
EmployeeRecord NewEmployeeRecord();
// A blank last name (spaces, or the zero bytes of a never-written record)
// marks a record that is no employee.
bool IsBlankEmployee(const EmployeeRecord& record);
// lastName trimmed + " " + firstName trimmed.
std::string DisplayName(const EmployeeRecord& record);

// The day codes in a stored 768-byte record: one day's, where its byte
// sits (for a write of that byte alone), and the Day Types of a whole year
// put in with the record's own note flags kept (the schedule editors' save:
// the note operations alone set the flags).
DayCode StoredDayCode(const std::string& recordBytes, int dayIndex);
size_t DayCodeOffset(int dayIndex);
void PutDayTypes(char* recordBytes, const YearCodes& codes);
// The note flags of a stored record set as `hasNote(k)` says; false when
// they were so already.
bool PutNoteFlags(std::string& recordBytes, const std::function<bool(int dayIndex)>& hasNote);

std::string YearFilePath(const std::string& deptDir, const std::string& year);
std::string NoteIndexFilePath(const std::string& deptDir, const std::string& year);
std::string NoteFilePath(const std::string& deptDir, const std::string& year);
std::string FreeSlotFilePath(const std::string& deptDir, const std::string& year);

// Each opens its file for random access, creating it empty when missing; a
// missing department directory is error 76. The year and note index files
// are opened after RecoverInterruptedRewrite.
RecordFile OpenYearFile(FileSystem& fs, const std::string& deptDir, const std::string& year);
RecordFile OpenNoteIndexFile(FileSystem& fs, const std::string& deptDir, const std::string& year);
RecordFile OpenNoteFile(FileSystem& fs, const std::string& deptDir, const std::string& year);
RecordFile OpenFreeSlotFile(FileSystem& fs, const std::string& deptDir, const std::string& year);

int RecordCount(const RecordFile& file);

// Brings the year's two 768-byte files back to all old or all new content
// after an interrupted rewrite (table above); no .BAK file is left.
void RecoverInterruptedRewrite(FileSystem& fs, const std::string& deptDir, const std::string& year);

// Writes an all-zero (or the given) note index record and then the employee
// record at record count + 1, both flushed, and returns that number; no
// value, and nothing written, when it would be above 100.
std::optional<int> AddEmployee(RecordFile& yearFile, RecordFile& noteIndexFile,
                               const EmployeeRecord& record,
                               const NoteIndexRecord& noteIndex = NoteIndexRecord{});

// Removes employee record n (1..record count, else error 63) from both
// 768-byte files, then blanks and frees its notes. The rewrite commits
// first, so a crash before the notes are freed leaves only unused notes,
// never a listed employee without its notes. A handle of the year file
// opened before reads the old file: open it again.
void DeleteEmployee(FileSystem& fs, const std::string& deptDir, const std::string& year, int n);

// Note records that no pointer of the note index file names (a crash
// between a note's text and its pointer, or between a deletion's commit and
// the freeing of its notes) go back to the free-slot file: their text is
// blanked, then they are listed, each file replaced whole. Nothing is
// written when there is nothing to reclaim or no note file.
void ReclaimUnnamedNotes(FileSystem& fs, const std::string& deptDir, const std::string& year);

// Writes both 768-byte files anew with the given records in that order.
// Every number must be in 1..record count and appear once (else error 63,
// nothing changed); records not named are dropped.
void RewriteInOrder(FileSystem& fs, const std::string& deptDir, const std::string& year,
                    const std::vector<int>& order);

// Both 768-byte files read whole: employee records 1..record count of the
// year file, and as many note index records (missing ones read as zero).
struct YearRecords {
  std::vector<std::string> employees;
  std::vector<std::string> indexes;
};
YearRecords ReadYearRecords(FileSystem& fs, const std::string& deptDir, const std::string& year);
// Writes both 768-byte files anew with these records (employee i with note
// index i) through the .BAK commit above.
void RewriteYear(FileSystem& fs, const std::string& deptDir, const std::string& year,
                 const YearRecords& records);

struct YearEntry {
  int recordNumber = 0;
  std::string displayName;
  EmployeeRecord record;
};
// The employees of a year file in listing order, blank records skipped.
std::vector<YearEntry> ReadYear(const RecordFile& yearFile);
