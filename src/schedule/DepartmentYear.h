#pragma once
// The department-year store: one department's files of one year (the
// employee year file RTV<yyyy>.DAT, the note index file EIND<yyyy>.DAT, the
// note file WIN<yyyy>.DAT and the free-slot file OVER<yyyy>.DAT) and the
// rules that keep them in step. Screens call it; they never touch record
// bytes, offsets or file handles.
//
// Every save reaches the disk before it returns, and a crash at any point
// leaves each file wholly old or wholly new:
// - whole-file saves (day codes) write a temporary, flush it and rename it
//   over the file;
// - changes of both 768-byte files (add, delete, listing order) go through
//   the .BAK commit of EmployeeFile.h, which Open finishes or undoes;
// - the review and a note's pointer replace their file whole too (a
//   768-byte record crosses 512-byte sectors, which a power cut may keep
//   one without the other); a note's 128-byte text and a day's note flag
//   are one write each, inside one sector.
// Notes are written text first, then the pointer that names them, then the
// day's note flag; removed pointer first, then the text, then the free-slot
// entry, then the flag. Open makes every flag agree with its pointer, so a
// crash between the two is repaired on the next open.
//
// Files are opened per operation; the store holds no handles.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "util/FileSystem.h"

class DepartmentYear {
 public:
  // Opens year `year` ("1994") of the department in deptDir ("RTV3DIR\\"):
  // settles an interrupted transfer, finishes or undoes an interrupted
  // rewrite, removes the temporaries a crash left in the directory, creates
  // the employee year file empty when missing, reclaims notes no pointer
  // names and makes every day's note flag agree with its note pointer. A
  // missing directory is 76.
  static DepartmentYear Open(FileSystem& fs, const std::string& deptDir, const std::string& year);
  // For a department that cannot be written: the files read as they are,
  // nothing finished, repaired, created or removed.
  static DepartmentYear OpenToRead(FileSystem& fs, const std::string& deptDir,
                                   const std::string& year) {
    return DepartmentYear(fs, deptDir, year);
  }

  FileSystem& Files() const { return *fs_; }
  const std::string& DeptDir() const { return deptDir_; }
  const std::string& Year() const { return year_; }

  // Records of the employee year file, blank ones included.
  int RecordCount() const;
  // The employee year file's length in bytes.
  uint64_t YearFileSize() const;
  // The employees in listing order, blank records skipped.
  std::vector<YearEntry> Employees() const;
  // Record n (1..RecordCount(), else 63).
  EmployeeRecord ReadEmployee(int n) const;
  // Every record in file order, blank ones included (record n at [n - 1]),
  // for the reports that count them.
  std::vector<EmployeeRecord> Records() const;

  // The schedule editors' F10: in each named record only its 372 day codes
  // are replaced (their Day Types; the note flags stay as the note
  // operations wrote them), and the year file is replaced whole, so either
  // every employee's codes are saved or none. Every other byte is as on
  // disk: the year as Employees() or Records() read it, or as the last save
  // wrote it, when nothing was changed through the file system since (no
  // other copy writes a department this one has open); else the file is
  // read again. A number outside 1..RecordCount() is 63, with nothing
  // written.
  struct DayCodes {
    int recordNumber = 0;
    YearCodes dayCodes;
  };
  void SaveDayCodes(const std::vector<DayCodes>& employees);

  // Writes one day code byte of record n at once.
  void SetDayCode(int n, int dayIndex, DayCode code);

  // The note of record n on day index k: 120 characters, blanks when none.
  std::string ReadNote(int n, int dayIndex) const;
  struct NoteSaved {
    DayCode dayCode;       // the given day code with its note flag as now on disk
    bool created = false;  // a note came into being
    bool removed = false;  // the note went
  };
  // Saves the note text (blank removes the note) of record n on day index k
  // and sets that day's note flag on disk (the Day Type on disk stays as
  // saved). A blank text where there is no note changes nothing.
  NoteSaved SaveNote(int n, int dayIndex, const std::string& text, DayCode dayCode);

  // Appends an employee with an empty note index record; no value, and
  // nothing written, when it would be record 101.
  std::optional<int> Add(const EmployeeRecord& record);
  // The review's save: record n gets the given personal data in place; its
  // day codes and reserved tail stay as on disk.
  void Update(int n, const EmployeeRecord& record);
  // Removes record n with its notes (DeleteEmployee).
  void Delete(int n);
  // Writes both 768-byte files in the given order (RewriteInOrder).
  void RewriteInOrder(const std::vector<int>& order);

  // Starts year `newYear` of the department from this one: every record
  // (names, address, ID, reference date, phones, pay rate, earned vacation,
  // job code) with blank schedule, comments and reserved tail, deferred
  // days 0, and no notes. Both files are written under temporary names and
  // flushed, then renamed, the employee year file last, so a crash leaves
  // the new year absent or empty. 58 when the new year has employees.
  void CopyToNewYear(const std::string& newYear) const;

  // Deletes another year's five files of this department: EIND, RTV, HOL,
  // WIN and OVER + year + ".DAT", in that order, skipping those that do not
  // exist; nothing else is touched. The year must be four digits from 1900
  // to 2099, else 64, and not this store's own year (55); nothing is
  // deleted then.
  void DeleteOtherYear(const std::string& year) const;

  // Moves employee n with its notes to the same year of another department,
  // all or nothing across the two (MoveEmployee, EmployeeMove.h). Returns
  // its record number in the target; no value, and nothing changed, when
  // the target already has 100 records.
  std::optional<int> TransferTo(DepartmentYear& target, int n);

 private:
  DepartmentYear(FileSystem& fs, std::string deptDir, std::string year)
      : fs_(&fs), deptDir_(std::move(deptDir)), year_(std::move(year)) {}
  void CheckRecord(int n) const;
  void WriteDayCodeByte(int n, int dayIndex, DayCode code);
  // Record n of a file of `length`-byte records, changed by `edit` and the
  // file replaced whole.
  void ReplaceRecord(const std::string& path, int length, int n,
                     const std::function<void(std::string&)>& edit);
  void WriteNoteIndex(int n, const NoteIndexRecord& index);
  void RemoveTemporaries();
  void RepairNoteFlags();

  // Keeps a whole read of the year file for SaveDayCodes.
  void KeepYear(std::string bytes, const FileSystem::ReadMark& mark) const;

  FileSystem* fs_;
  std::string deptDir_;
  std::string year_;
  // The year file's bytes as last read or written whole, good while
  // fs_->Unchanged(yearMark_).
  mutable std::optional<std::string> yearBytes_;
  mutable FileSystem::ReadMark yearMark_;
};
