#include "data/EmployeeFile.h"

#include <algorithm>
#include <cstring>

#include "util/Errors.h"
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
    {&EmployeeRecord::comment3, 267, 60}, {&EmployeeRecord::jobCode, 699, 3},
    {&EmployeeRecord::reservedTail, 702, 66},
};
// The 372 day codes, one byte each, follow the comments.
constexpr size_t kDayCodesOffset = 327;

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

void WriteBak(FileSystem& fs, const std::string& path, const std::vector<std::string>& records) {
  // Created exclusively: what is there under the name (a crash's leftover,
  // a planted link) goes, and nothing is written through a link.
  fs.RemoveIfPresent(path);
  std::unique_ptr<FileHandle> bak = fs.Open(path, FileSystem::OpenMode::kExclusive);
  std::string bytes;
  bytes.reserve(records.size() * kEmployeeRecordLength);
  for (const std::string& r : records) {
    std::string rec = r;
    rec.resize(kEmployeeRecordLength, '\0');
    bytes += rec;
  }
  bak->WriteAt(0, bytes);
  bak->Flush();
  bak->Close();
}

// The sound form of the .BAK rewrite: see the table in the header.
void CommitRewrite(FileSystem& fs, const std::string& deptDir, const std::string& year,
                   const std::vector<std::string>& employees,
                   const std::vector<std::string>& indexes) {
  const std::string yearBak = YearBakPath(deptDir, year);
  const std::string indexBak = NoteIndexBakPath(deptDir, year);
  // RTV.BAK first: an EIND.BAK without RTV.BAK then only exists after the commit.
  WriteBak(fs, yearBak, employees);
  WriteBak(fs, indexBak, indexes);
  fs.FlushDirectory(deptDir);
  fs.Rename(yearBak, YearFilePath(deptDir, year));
  fs.FlushDirectory(deptDir);
  fs.Rename(indexBak, NoteIndexFilePath(deptDir, year));
  fs.FlushDirectory(deptDir);
}

// Copies the records of `order` from both 768-byte files and commits them.
void RewriteRecords(FileSystem& fs, const std::string& deptDir, const std::string& year,
                    const std::vector<int>& order) {
  YearRecords all = ReadYearRecords(fs, deptDir, year);
  YearRecords chosen;
  for (int n : order) {
    chosen.employees.push_back(all.employees.at(static_cast<size_t>(n - 1)));
    chosen.indexes.push_back(all.indexes.at(static_cast<size_t>(n - 1)));
  }
  CommitRewrite(fs, deptDir, year, chosen.employees, chosen.indexes);
}

}  // namespace

EmployeeRecord ParseEmployeeRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kEmployeeRecordLength, '\0');
  EmployeeRecord r;
  for (const Field& f : kTextFields) r.*f.member = b.substr(f.offset, f.width);
  for (int k = 1; k <= kDayIndexCount; ++k) r.dayCodes.Day(k) = StoredDayCode(b, k);
  r.payRate = GetInt32(b, 139);
  r.deferredDays = GetInt16(b, 143);
  r.earnedVacation = GetInt16(b, 145);
  return r;
}

std::string SerialiseEmployeeRecord(const EmployeeRecord& record) {
  std::string b(kEmployeeRecordLength, ' ');
  for (const Field& f : kTextFields) b.replace(f.offset, f.width, Fit(record.*f.member, f.width));
  for (int k = 1; k <= kDayIndexCount; ++k) b[DayCodeOffset(k)] = record.dayCodes.Day(k).Stored();
  PutInt32(b, 139, record.payRate);
  PutInt16(b, 143, record.deferredDays);
  PutInt16(b, 145, record.earnedVacation);
  return b;
}

size_t DayCodeOffset(int dayIndex) {
  return kDayCodesOffset + static_cast<size_t>(dayIndex - 1);
}

DayCode StoredDayCode(const std::string& recordBytes, int dayIndex) {
  const size_t at = DayCodeOffset(dayIndex);
  return DayCode::FromStored(at < recordBytes.size() ? recordBytes[at] : '\0');
}

void PutDayTypes(char* recordBytes, const YearCodes& codes) {
  char* stored = recordBytes + kDayCodesOffset;
  char given[kDayIndexCount];
  for (int k = 1; k <= kDayIndexCount; ++k) given[k - 1] = codes.Day(k).Stored();
  // The Day Types given, the note flags as stored; eight days at a time (a
  // save of a department touches 37,200 bytes).
  constexpr uint64_t kFlags = 0x8080808080808080ULL;
  size_t k = 0;
  for (; k + 8 <= static_cast<size_t>(kDayIndexCount); k += 8) {
    uint64_t in = 0, old = 0;
    std::memcpy(&in, given + k, 8);
    std::memcpy(&old, stored + k, 8);
    old = (in & ~kFlags) | (old & kFlags);
    std::memcpy(stored + k, &old, 8);
  }
  for (; k < static_cast<size_t>(kDayIndexCount); ++k)
    stored[k] = DayCode::FromStored(given[k]).WithNoteOf(DayCode::FromStored(stored[k])).Stored();
}

bool PutNoteFlags(std::string& recordBytes, const std::function<bool(int dayIndex)>& hasNote) {
  bool changed = false;
  for (int k = 1; k <= kDayIndexCount; ++k) {
    char& byte = recordBytes[DayCodeOffset(k)];
    const char want = DayCode::FromStored(byte).WithNote(hasNote(k)).Stored();
    changed = changed || want != byte;
    byte = want;
  }
  return changed;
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

RecordFile OpenYearFile(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  RecoverInterruptedRewrite(fs, deptDir, year);
  return RecordFile(fs, YearFilePath(deptDir, year), kEmployeeRecordLength);
}

RecordFile OpenNoteIndexFile(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  RecoverInterruptedRewrite(fs, deptDir, year);
  return RecordFile(fs, NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
}

RecordFile OpenNoteFile(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  return RecordFile(fs, NoteFilePath(deptDir, year), kNoteRecordLength);
}

RecordFile OpenFreeSlotFile(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  return RecordFile(fs, FreeSlotFilePath(deptDir, year), kFreeSlotRecordLength);
}

int RecordCount(const RecordFile& file) {
  return file.RecordCount();
}

void RecoverInterruptedRewrite(FileSystem& fs, const std::string& deptDir,
                               const std::string& year) {
  const std::string yearDat = YearFilePath(deptDir, year);
  const std::string indexDat = NoteIndexFilePath(deptDir, year);
  const std::string yearBak = YearBakPath(deptDir, year);
  const std::string indexBak = NoteIndexBakPath(deptDir, year);
  // Only regular files count: a link under a .BAK name is none of ours, and
  // the next rewrite removes it.
  const bool hasYearBak = fs.IsFile(yearBak);
  const bool hasIndexBak = fs.IsFile(indexBak);
  if (!hasYearBak && !hasIndexBak) return;
  const bool hasYearDat = fs.Kind(yearDat) != EntryKind::kNone;

  if (hasYearBak && hasYearDat) {
    // Not committed: the .DAT files are the whole old content. EIND.BAK goes
    // first, so that a crash in between still reads as not committed.
    if (hasIndexBak) {
      fs.Remove(indexBak);
      fs.FlushDirectory(deptDir);
    }
    fs.Remove(yearBak);
    fs.FlushDirectory(deptDir);
    return;
  }
  if (hasYearBak) {
    // An older program deletes both .DAT files before renaming: its .BAK
    // files are complete and the only copy.
    fs.Rename(yearBak, yearDat);
    fs.FlushDirectory(deptDir);
  }
  if (hasIndexBak) {
    fs.Rename(indexBak, indexDat);
    fs.FlushDirectory(deptDir);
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

void DeleteEmployee(FileSystem& fs, const std::string& deptDir, const std::string& year, int n) {
  RecoverInterruptedRewrite(fs, deptDir, year);
  NoteIndexRecord notes;
  std::vector<int> keep;
  {
    RecordFile employees(fs, YearFilePath(deptDir, year), kEmployeeRecordLength);
    int count = employees.RecordCount();
    if (n < 1 || n > count) throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir, year));
    RecordFile indexes(fs, NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
    notes = ParseNoteIndexRecord(indexes.Read(n));
    for (int i = 1; i <= count; ++i)
      if (i != n) keep.push_back(i);
  }
  RewriteRecords(fs, deptDir, year, keep);

  // Committed: the employee is gone, so freeing the notes now can at worst
  // leave some unused if the machine stops half way.
  if (std::none_of(notes.pointer.begin(), notes.pointer.end(), [](int16_t p) { return p > 0; }))
    return;
  const std::string notePath = NoteFilePath(deptDir, year);
  std::string noteBytes = fs.ReadWhole(notePath).value_or(std::string());
  const int noteCount = static_cast<int>(noteBytes.size() / kNoteRecordLength);
  std::vector<int> freed;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      int slot = notes.pointer[DayIndex(month, day)];
      // A pointer beyond the note file is damage; blanking it would grow the file.
      if (slot <= 0 || slot > noteCount) continue;
      noteBytes.replace(static_cast<size_t>(slot - 1) * kNoteRecordLength, kNoteTextLength,
                        std::string(kNoteTextLength, ' '));
      freed.push_back(slot);
    }
  }
  if (freed.empty()) return;
  // Each file is replaced whole, the texts first: a listed number always
  // names a blank note.
  fs.ReplaceWhole(notePath, noteBytes);
  const std::string slotPath = FreeSlotFilePath(deptDir, year);
  std::string slots = fs.ReadWhole(slotPath).value_or(std::string());
  for (int slot : freed) ListFreeSlotIn(slots, slot);
  fs.ReplaceWhole(slotPath, slots);
}

void ReclaimUnnamedNotes(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  const std::string notePath = NoteFilePath(deptDir, year);
  std::optional<std::string> notes = fs.ReadWhole(notePath);
  if (!notes || notes->size() < static_cast<size_t>(kNoteRecordLength)) return;
  const int noteCount = static_cast<int>(notes->size() / kNoteRecordLength);
  // Every record of the index file counts, also past the year file's end:
  // a note anything might name is never taken.
  const std::string indexes = fs.ReadWhole(NoteIndexFilePath(deptDir, year)).value_or("");
  std::vector<bool> named(static_cast<size_t>(noteCount) + 1, false);
  for (size_t at = 0; at < indexes.size(); at += kNoteIndexRecordLength) {
    const NoteIndexRecord r = ParseNoteIndexRecord(indexes.substr(at, kNoteIndexRecordLength));
    for (int k = 1; k <= kDayIndexCount; ++k) {
      const int p = r.pointer[static_cast<size_t>(k)];
      if (p > 0 && p <= noteCount) named[static_cast<size_t>(p)] = true;
    }
  }
  const std::string slotPath = FreeSlotFilePath(deptDir, year);
  const std::string slots = fs.ReadWhole(slotPath).value_or("");
  std::vector<bool> listed(static_cast<size_t>(noteCount) + 1, false);
  for (size_t at = 0; at + kFreeSlotRecordLength <= slots.size(); at += kFreeSlotRecordLength) {
    const int s = GetInt16(slots, at);
    if (s > 0 && s <= noteCount) listed[static_cast<size_t>(s)] = true;
  }
  const std::string blank(kNoteTextLength, ' ');
  bool blanked = false;
  std::vector<int> unlisted;
  for (int n = 1; n <= noteCount; ++n) {
    if (named[static_cast<size_t>(n)]) continue;
    const size_t at = static_cast<size_t>(n - 1) * kNoteRecordLength;
    if (notes->compare(at, kNoteTextLength, blank) != 0) {
      notes->replace(at, kNoteTextLength, blank);
      blanked = true;
    }
    if (!listed[static_cast<size_t>(n)]) unlisted.push_back(n);
  }
  // The texts first: a listed number always names a blank note.
  if (blanked) fs.ReplaceWhole(notePath, *notes);
  if (unlisted.empty()) return;
  std::string newSlots = slots;
  for (int n : unlisted) ListFreeSlotIn(newSlots, n);
  fs.ReplaceWhole(slotPath, newSlots);
}

void RewriteInOrder(FileSystem& fs, const std::string& deptDir, const std::string& year,
                    const std::vector<int>& order) {
  RecoverInterruptedRewrite(fs, deptDir, year);
  {
    RecordFile employees(fs, YearFilePath(deptDir, year), kEmployeeRecordLength);
    int count = employees.RecordCount();
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    for (int n : order) {
      // A number twice would give two employees the same notes.
      if (n < 1 || n > count || seen[static_cast<size_t>(n)])
        throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir, year));
      seen[static_cast<size_t>(n)] = true;
    }
  }
  RewriteRecords(fs, deptDir, year, order);
}

YearRecords ReadYearRecords(FileSystem& fs, const std::string& deptDir, const std::string& year) {
  RecordFile employees(fs, YearFilePath(deptDir, year), kEmployeeRecordLength);
  RecordFile indexes(fs, NoteIndexFilePath(deptDir, year), kNoteIndexRecordLength);
  YearRecords r;
  const int count = employees.RecordCount();
  for (int n = 1; n <= count; ++n) {
    r.employees.push_back(employees.Read(n));
    // A note index file shorter than the year file reads as zero records
    // here, so the two come out with the same count.
    r.indexes.push_back(indexes.Read(n));
  }
  return r;
}

void RewriteYear(FileSystem& fs, const std::string& deptDir, const std::string& year,
                 const YearRecords& records) {
  if (records.employees.size() != records.indexes.size())
    throw RtvError(kErrBadRecordNumber, NoteIndexFilePath(deptDir, year));
  CommitRewrite(fs, deptDir, year, records.employees, records.indexes);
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
