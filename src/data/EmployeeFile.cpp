#include "data/EmployeeFile.h"

#include <algorithm>

#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

struct Field {
  std::string EmployeeRecord::*member;
  size_t offset;
  size_t width;
};

// The text fields at their offsets; the three integers sit at 139..146.
const Field kTextFields[] = {
    {&EmployeeRecord::lastName, 0, 20},   {&EmployeeRecord::firstName, 20, 10},
    {&EmployeeRecord::street, 30, 32},    {&EmployeeRecord::cityStateZip, 62, 32},
    {&EmployeeRecord::idText, 94, 15},    {&EmployeeRecord::referenceDate, 109, 10},
    {&EmployeeRecord::phone, 119, 10},    {&EmployeeRecord::emergencyPhone, 129, 10},
    {&EmployeeRecord::comment1, 147, 60}, {&EmployeeRecord::comment2, 207, 60},
    {&EmployeeRecord::comment3, 267, 60}, {&EmployeeRecord::dayCodes, 327, 372},
    {&EmployeeRecord::jobCode, 699, 3},   {&EmployeeRecord::reservedTail, 702, 66},
};

std::string Fit(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

std::string YearPath(const std::string& deptDir, const char* prefix, const std::string& year,
                     const char* extension) {
  return deptDir + prefix + year + extension;
}

std::string YearBakPath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "RTV", year, ".BAK");
}

std::string NoteIndexBakPath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "EIND", year, ".BAK");
}

void WriteBak(const std::string& path, const std::vector<std::string>& records) {
  RecordFile bak;
  bak.Create(path, kEmployeeRecordLength);
  for (size_t i = 0; i < records.size(); ++i) bak.Write(static_cast<int>(i + 1), records[i]);
  bak.Sync();
}

// The sound form of the .BAK rewrite: see the table in the header.
void CommitRewrite(const std::string& deptDir, const std::string& year,
                   const std::vector<std::string>& employees,
                   const std::vector<std::string>& indexes) {
  const std::string yearBak = YearBakPath(deptDir, year);
  const std::string indexBak = NoteIndexBakPath(deptDir, year);
  // RTV.BAK first: an EIND.BAK without RTV.BAK then only exists after the commit.
  WriteBak(yearBak, employees);
  WriteBak(indexBak, indexes);
  SyncDirectory(deptDir);
  RenameFile(yearBak, YearFilePath(deptDir, year));
  SyncDirectory(deptDir);
  RenameFile(indexBak, NoteIndexFilePath(deptDir, year));
  SyncDirectory(deptDir);
}

// Reopens the caller's year file however the rewrite ends.
class ReopenYearFile {
 public:
  ReopenYearFile(const std::string& deptDir, const std::string& year, RecordFile& yearFile)
      : deptDir_(deptDir), year_(year), yearFile_(yearFile) {
    yearFile_.Close();
  }
  ~ReopenYearFile() {
    try {
      yearFile_ = OpenYearFile(deptDir_, year_);
    } catch (const RtvError&) {
      // The error that ended the rewrite is the one to report.
    }
  }
  ReopenYearFile(const ReopenYearFile&) = delete;
  ReopenYearFile& operator=(const ReopenYearFile&) = delete;

 private:
  const std::string& deptDir_;
  const std::string& year_;
  RecordFile& yearFile_;
};

// Copies the records of `order` from both 768-byte files and commits them.
void RewriteRecords(const std::string& deptDir, const std::string& year,
                    const std::vector<int>& order) {
  RecordFile employees(YearFilePath(deptDir, year), kEmployeeRecordLength);
  RecordFile indexes(NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
  std::vector<std::string> newEmployees, newIndexes;
  newEmployees.reserve(order.size());
  newIndexes.reserve(order.size());
  for (int n : order) {
    newEmployees.push_back(employees.Read(n));
    // A note index file shorter than the year file reads as zero records
    // here, so the two come out with the same count.
    newIndexes.push_back(indexes.Read(n));
  }
  employees.Close();
  indexes.Close();
  CommitRewrite(deptDir, year, newEmployees, newIndexes);
}

}  // namespace

EmployeeRecord ParseEmployeeRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kEmployeeRecordLength, '\0');
  EmployeeRecord r;
  for (const Field& f : kTextFields) r.*f.member = b.substr(f.offset, f.width);
  r.payRate = GetInt32(b, 139);
  r.deferredDays = GetInt16(b, 143);
  r.earnedVacation = GetInt16(b, 145);
  return r;
}

std::string SerialiseEmployeeRecord(const EmployeeRecord& record) {
  std::string b(kEmployeeRecordLength, ' ');
  for (const Field& f : kTextFields) b.replace(f.offset, f.width, Fit(record.*f.member, f.width));
  PutInt32(b, 139, record.payRate);
  PutInt16(b, 143, record.deferredDays);
  PutInt16(b, 145, record.earnedVacation);
  return b;
}

EmployeeRecord NewEmployeeRecord() {
  return ParseEmployeeRecord(SerialiseEmployeeRecord(EmployeeRecord{}));
}

bool IsBlankEmployee(const EmployeeRecord& record) {
  return record.lastName.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

std::string DisplayName(const EmployeeRecord& record) {
  return TrimRight(record.lastName) + " " + TrimRight(record.firstName);
}

std::string YearFilePath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "RTV", year, ".DAT");
}
std::string NoteIndexFilePath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "EIND", year, ".DAT");
}
std::string NoteFilePath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "WIN", year, ".DAT");
}
std::string FreeSlotFilePath(const std::string& deptDir, const std::string& year) {
  return YearPath(deptDir, "OVER", year, ".DAT");
}

RecordFile OpenYearFile(const std::string& deptDir, const std::string& year) {
  RecoverInterruptedRewrite(deptDir, year);
  return RecordFile(YearFilePath(deptDir, year), kEmployeeRecordLength);
}

RecordFile OpenNoteIndexFile(const std::string& deptDir, const std::string& year) {
  RecoverInterruptedRewrite(deptDir, year);
  return RecordFile(NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
}

RecordFile OpenNoteFile(const std::string& deptDir, const std::string& year) {
  return RecordFile(NoteFilePath(deptDir, year), kNoteRecordLength);
}

RecordFile OpenFreeSlotFile(const std::string& deptDir, const std::string& year) {
  return RecordFile(FreeSlotFilePath(deptDir, year), kFreeSlotRecordLength);
}

int RecordCount(const RecordFile& file) {
  return file.RecordCount();
}

void RecoverInterruptedRewrite(const std::string& deptDir, const std::string& year) {
  const std::string yearDat = YearFilePath(deptDir, year);
  const std::string indexDat = NoteIndexFilePath(deptDir, year);
  const std::string yearBak = YearBakPath(deptDir, year);
  const std::string indexBak = NoteIndexBakPath(deptDir, year);
  const bool hasYearBak = FileExists(yearBak);
  const bool hasIndexBak = FileExists(indexBak);
  if (!hasYearBak && !hasIndexBak) return;
  const bool hasYearDat = FileExists(yearDat);

  if (hasYearBak && hasYearDat) {
    // Not committed: the .DAT files are the whole old content. EIND.BAK goes
    // first, so that a crash in between still reads as not committed.
    if (hasIndexBak) {
      DeleteFile(indexBak);
      SyncDirectory(deptDir);
    }
    DeleteFile(yearBak);
    SyncDirectory(deptDir);
    return;
  }
  if (hasYearBak) {
    // An older program deletes both .DAT files before renaming: its .BAK
    // files are complete and the only copy.
    RenameFile(yearBak, yearDat);
    SyncDirectory(deptDir);
  }
  if (hasIndexBak) {
    RenameFile(indexBak, indexDat);
    SyncDirectory(deptDir);
  }
}

std::optional<int> AddEmployee(RecordFile& yearFile, RecordFile& noteIndexFile,
                               const EmployeeRecord& record, const NoteIndexRecord& noteIndex) {
  int n = yearFile.RecordCount() + 1;
  if (n > kMaxEmployeeRecords) return std::nullopt;
  // The index first: an employee record never exists without its index.
  noteIndexFile.Write(n, SerialiseNoteIndexRecord(noteIndex));
  noteIndexFile.Sync();
  yearFile.Write(n, SerialiseEmployeeRecord(record));
  yearFile.Sync();
  return n;
}

void DeleteEmployee(const std::string& deptDir, const std::string& year, int n,
                    RecordFile& yearFile) {
  ReopenYearFile reopen(deptDir, year, yearFile);
  RecoverInterruptedRewrite(deptDir, year);
  NoteIndexRecord notes;
  std::vector<int> keep;
  {
    RecordFile employees(YearFilePath(deptDir, year), kEmployeeRecordLength);
    int count = employees.RecordCount();
    if (n < 1 || n > count) throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir, year));
    RecordFile indexes(NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
    notes = ParseNoteIndexRecord(indexes.Read(n));
    for (int i = 1; i <= count; ++i)
      if (i != n) keep.push_back(i);
  }
  RewriteRecords(deptDir, year, keep);

  // Committed: the employee is gone, so freeing the notes now can at worst
  // leave some unused if the machine stops half way.
  if (std::none_of(notes.pointer.begin(), notes.pointer.end(), [](int16_t p) { return p > 0; }))
    return;
  RecordFile noteFile = OpenNoteFile(deptDir, year);
  RecordFile freeSlots = OpenFreeSlotFile(deptDir, year);
  const int noteCount = noteFile.RecordCount();
  std::vector<int> freed;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      int slot = notes.pointer[DayIndex(month, day)];
      // A pointer beyond the note file is damage; blanking it would grow the file.
      if (slot <= 0 || slot > noteCount) continue;
      NoteRecord note = ParseNoteRecord(noteFile.Read(slot));
      note.noteText = std::string(kNoteTextLength, ' ');
      noteFile.Write(slot, SerialiseNoteRecord(note));
      freed.push_back(slot);
    }
  }
  if (freed.empty()) return;
  // The texts are blank on disk before their numbers are listed, so a listed
  // number always names a free note.
  noteFile.Sync();
  for (int slot : freed) ListFreeSlot(freeSlots, slot);
  freeSlots.Sync();
}

void RewriteInOrder(const std::string& deptDir, const std::string& year,
                    const std::vector<int>& order, RecordFile& yearFile) {
  ReopenYearFile reopen(deptDir, year, yearFile);
  RecoverInterruptedRewrite(deptDir, year);
  {
    RecordFile employees(YearFilePath(deptDir, year), kEmployeeRecordLength);
    int count = employees.RecordCount();
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    for (int n : order) {
      // A number twice would give two employees the same notes.
      if (n < 1 || n > count || seen[static_cast<size_t>(n)])
        throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir, year));
      seen[static_cast<size_t>(n)] = true;
    }
  }
  RewriteRecords(deptDir, year, order);
}

std::vector<YearEntry> ReadYear(const RecordFile& yearFile) {
  std::vector<YearEntry> entries;
  int count = yearFile.RecordCount();
  for (int n = 1; n <= count; ++n) {
    EmployeeRecord record = ParseEmployeeRecord(yearFile.Read(n));
    if (IsBlankEmployee(record)) continue;
    entries.push_back(YearEntry{n, DisplayName(record), std::move(record)});
  }
  return entries;
}
