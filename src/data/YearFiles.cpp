#include "data/YearFiles.h"

#include <limits>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {

bool IsYearText(const std::string& year) {
  if (year.size() != 4) return false;
  for (char c : year)
    if (c < '0' || c > '9') return false;
  return year >= "1900" && year <= "2099";
}

}  // namespace

std::string HolidayFilePath(const std::string& deptDir, const std::string& year) {
  return deptDir + "HOL" + year + ".DAT";
}

void DeleteYearFiles(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  // The year becomes part of file names: anything but four digits could
  // name another file.
  if (!IsYearText(year)) throw RtvError(kErrBadFileName, deptDir + year);
  const std::string files[] = {NoteIndexFilePath(deptDir, year), YearFilePath(deptDir, year),
                               HolidayFilePath(deptDir, year), NoteFilePath(deptDir, year),
                               FreeSlotFilePath(deptDir, year)};
  for (const std::string& f : files) fs.RemoveIfPresent(f);
  fs.FlushDirectory(deptDir);
}

std::optional<int> AppendEmployeeWithNotes(const std::string& fromDir, const std::string& toDir,
                                           const std::string& year, int n) {
  // Copying a department onto itself would delete the employee afterwards.
  if (fromDir == toDir) throw RtvError(kErrBadFileName, toDir);
  RecordFile toYear = OpenYearFile(toDir, year);
  if (RecordCount(toYear) >= kMaxEmployeeRecords) return std::nullopt;

  RecordFile fromYear = OpenYearFile(fromDir, year);
  if (n < 1 || n > RecordCount(fromYear))
    throw RtvError(kErrBadRecordNumber, YearFilePath(fromDir, year));
  const EmployeeRecord record = ParseEmployeeRecord(fromYear.Read(n));
  const NoteIndexRecord fromIndex = ParseNoteIndexRecord(OpenNoteIndexFile(fromDir, year).Read(n));
  RecordFile fromNotes = OpenNoteFile(fromDir, year);
  const int fromNoteCount = RecordCount(fromNotes);

  RecordFile toIndexFile = OpenNoteIndexFile(toDir, year);
  RecordFile toNotes = OpenNoteFile(toDir, year);
  int next = RecordCount(toNotes);
  int copies = 0;
  for (int k = 1; k <= kDayIndexCount; ++k) {
    const int p = fromIndex.pointer[static_cast<size_t>(k)];
    if (p > 0 && p <= fromNoteCount) ++copies;
  }
  // Note pointers are 16-bit: refuse before writing rather than wrap.
  if (next + copies > std::numeric_limits<int16_t>::max())
    throw RtvError(kErrOverflow, NoteFilePath(toDir, year));

  // Day index order is month 1..12, day 1..31.
  NoteIndexRecord toIndex;
  for (int k = 1; k <= kDayIndexCount; ++k) {
    const int p = fromIndex.pointer[static_cast<size_t>(k)];
    if (p <= 0 || p > fromNoteCount) continue;
    toNotes.Write(++next, fromNotes.Read(p));
    toIndex.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(next);
  }
  toNotes.Sync();
  // The index, then the employee, each flushed: the employee never exists
  // in the target without its notes.
  return AddEmployee(toYear, toIndexFile, record, toIndex);
}
