/*
 * Keeps a department's year in files of fixed-length records, record n starting at (n - 1) times
 * the record length. An employee has the same number in the year file and in the note index file,
 * whose pointers lead on to slots of the note file. Files are opened anew through fs_ for an
 * operation, so it works on what is there now. The record data remembered between calls is the
 * last whole read of the year file, which SaveDayCodes uses if fs_ reports no change since.
 */
#include "schedule/DepartmentYear.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "data/EmployeeMove.h"
#include "data/Holidays.h"
#include "data/NoteFiles.h"
#include "util/Errors.h"

namespace {

// Blanks and zero bytes both count as no text, and so does an empty string. The length 2 is needed
// because the zero byte would otherwise end the literal after the blank.
bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(std::string(" \0", 2)) == std::string::npos;
}

}  // namespace

// The order matters: interrupted work is settled before the files are examined, the year file is
// made to exist before its records are walked, and the note flags come last because they are
// derived from the pointers that the earlier steps leave behind.
DepartmentYear DepartmentYear::Open(FileSystem& fs, const std::string& deptDir,
                                    const std::string& year) {
  DepartmentYear store(fs, deptDir, year);
  // A move of an employee cut short first: it changes both departments.
  SettleInterruptedMove(fs, deptDir);
  RecoverInterruptedRewrite(fs, deptDir, year);
  store.RemoveTemporaries();
  // Constructed for its effect alone: a missing year file is created empty, and the object is
  // dropped at once.
  RecordFile(fs, YearFilePath(deptDir, year), kEmployeeRecordLength);
  ReclaimUnnamedNotes(fs, deptDir, year);
  store.RepairNoteFlags();
  return store;
}

void DepartmentYear::RemoveTemporaries() {
  bool removed = false;
  // The pattern covers the whole department directory, so leftovers of other years go too.
  for (const std::string& name : fs_->List(deptDir_, "*.TMP"))
    removed |= fs_->RemoveIfPresent(deptDir_ + name);
  if (removed) fs_->FlushDirectory(deptDir_);
}

// Treats the note index as the truth and corrects the year file to match it: a day has its flag
// set exactly when its pointer is above 0. Records that already agree are not written, and one
// Sync at the end covers all the corrections.
void DepartmentYear::RepairNoteFlags() {
  const std::string yearPath = YearFilePath(deptDir_, year_);
  const std::string indexes = fs_->ReadWhole(NoteIndexFilePath(deptDir_, year_)).value_or("");
  RecordFile yearFile(*fs_, yearPath, kEmployeeRecordLength);
  const int count = yearFile.RecordCount();
  bool changed = false;
  for (int n = 1; n <= count; ++n) {
    const size_t at = static_cast<size_t>(n - 1) * kNoteIndexRecordLength;
    // The index file may be missing or shorter than the year file. The size test keeps substr from
    // throwing on a start beyond the end; such a record is parsed from an empty string instead.
    const NoteIndexRecord index = ParseNoteIndexRecord(
        at < indexes.size() ? indexes.substr(at, kNoteIndexRecordLength) : std::string());
    std::string bytes = yearFile.Read(n);
    const bool fix = PutNoteFlags(bytes, [&index](int k) { return index.pointer[static_cast<size_t>(k)] > 0; });
    if (fix) {
      yearFile.Write(n, bytes);
      changed = true;
    }
  }
  if (changed) yearFile.Sync();
}

int DepartmentYear::RecordCount() const {
  return RecordFile(*fs_, YearFilePath(deptDir_, year_), kEmployeeRecordLength).RecordCount();
}

uint64_t DepartmentYear::YearFileSize() const {
  return RecordFile(*fs_, YearFilePath(deptDir_, year_), kEmployeeRecordLength).Size();
}

std::vector<YearEntry> DepartmentYear::Employees() const {
  const std::string path = YearFilePath(deptDir_, year_);
  FileSystem::ReadMark mark;
  std::optional<std::string> bytes = fs_->ReadToReplace(path, mark);
  // Gone since the store was opened: made again as opening makes it.
  if (!bytes) return ReadYear(RecordFile(*fs_, path, kEmployeeRecordLength));
  std::vector<YearEntry> entries;
  // Whole division drops a partial record at the end: 1600 bytes hold two records of 768, and the
  // last 64 bytes are ignored.
  const size_t count = bytes->size() / kEmployeeRecordLength;
  for (size_t i = 0; i < count; ++i) {
    EmployeeRecord record =
        ParseEmployeeRecord(bytes->substr(i * kEmployeeRecordLength, kEmployeeRecordLength));
    if (IsBlankEmployee(record)) continue;
    // The entry carries the record's place in the file, not in the list: with record 2 of 3 blank,
    // the entries are numbered 1 and 3. Braces evaluate from left to right, so the name is taken
    // before the record is moved away.
    entries.push_back(YearEntry{static_cast<int>(i) + 1, DisplayName(record), std::move(record)});
  }
  KeepYear(std::move(*bytes), mark);
  return entries;
}

// Without a usable mark a later change could not be noticed, so nothing is kept and older bytes
// are dropped as well. Const readers can call this because both members are mutable.
void DepartmentYear::KeepYear(std::string bytes, const FileSystem::ReadMark& mark) const {
  if (!mark.changes) {
    yearBytes_.reset();
    return;
  }
  yearBytes_ = std::move(bytes);
  yearMark_ = mark;
}

// Counts the records in the file at the moment of the call, so a number that was valid before a
// deletion is refused once the file has become shorter.
void DepartmentYear::CheckRecord(int n) const {
  if (n < 1 || n > RecordCount())
    throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir_, year_));
}

EmployeeRecord DepartmentYear::ReadEmployee(int n) const {
  CheckRecord(n);
  RecordFile yearFile(*fs_, YearFilePath(deptDir_, year_), kEmployeeRecordLength);
  return ParseEmployeeRecord(yearFile.Read(n));
}

std::vector<EmployeeRecord> DepartmentYear::Records() const {
  const std::string path = YearFilePath(deptDir_, year_);
  FileSystem::ReadMark mark;
  std::optional<std::string> bytes = fs_->ReadToReplace(path, mark);
  if (!bytes) {
    // Gone since the store was opened: made again as opening makes it.
    const RecordFile made(*fs_, path, kEmployeeRecordLength);
    return {};
  }
  std::vector<EmployeeRecord> records;
  const size_t count = bytes->size() / kEmployeeRecordLength;
  records.reserve(count);
  // Blank records are kept so that the position still tells the record number; leaving one out
  // would shift those after it.
  for (size_t i = 0; i < count; ++i)
    records.push_back(
        ParseEmployeeRecord(bytes->substr(i * kEmployeeRecordLength, kEmployeeRecordLength)));
  KeepYear(std::move(*bytes), mark);
  return records;
}

// Tries the bytes kept from the last whole read first and falls back to editing the file as it is
// now. The same edit serves both ways, and a file that has vanished is created again before the
// edit is tried on empty content.
void DepartmentYear::SaveDayCodes(const std::vector<DayCodes>& employees) {
  const std::string path = YearFilePath(deptDir_, year_);
  // Only the day codes change: every other byte (what other operations
  // wrote since the editor read the year, a partial record at the end)
  // stays as the file holds it.
  auto edit = [&](std::string& content) {
    const int count = static_cast<int>(content.size() / kEmployeeRecordLength);
    // All numbers are checked before the first code is put in, so one bad number leaves the
    // content untouched. Record 3 of a file of 768-byte records starts at byte 1536.
    for (const DayCodes& e : employees)
      if (e.recordNumber < 1 || e.recordNumber > count) throw RtvError(kErrBadRecordNumber, path);
    for (const DayCodes& e : employees)
      PutDayTypes(content.data() + static_cast<size_t>(e.recordNumber - 1) * kEmployeeRecordLength,
                  e.dayCodes);
  };
  if (yearBytes_ && fs_->Unchanged(yearMark_)) {
    // The bytes kept are the file's: no read needed. Changed in place, so
    // whatever happens from here they are not kept unless the save is done.
    bool saved = false;
    try {
      edit(*yearBytes_);
      saved = fs_->ReplaceRead(yearMark_, *yearBytes_);
    } catch (...) {
      // The kept bytes may now hold codes that the file lacks; keeping them would let a later save
      // take them for the file's own.
      yearBytes_.reset();
      throw;
    }
    // After a successful save the edited bytes stay in yearBytes_, ready for the next save. A
    // false result falls through to a fresh read.
    if (saved) return;
  }
  yearBytes_.reset();
  if (fs_->EditWhole(path, edit)) return;
  // Gone since the store was opened: made again as opening makes it (a
  // missing directory is 76).
  const RecordFile made(*fs_, path, kEmployeeRecordLength);
  std::string content;
  // Empty content has no records, so an entry in the list makes this throw before ReplaceWhole;
  // just an empty list gets past it.
  edit(content);
  fs_->ReplaceWhole(path, content);
}

// Does no range check: SetDayCode and SaveNote have checked n and dayIndex before they call. The
// kept yearBytes_ are not touched either; the write goes through fs_, and SaveDayCodes asks it
// about changes before using them.
void DepartmentYear::WriteDayCodeByte(int n, int dayIndex, DayCode code) {
  const std::string path = YearFilePath(deptDir_, year_);
  std::unique_ptr<FileHandle> out = fs_->Open(path, FileSystem::OpenMode::kExisting);
  out->WriteAt(static_cast<uint64_t>(n - 1) * kEmployeeRecordLength + DayCodeOffset(dayIndex),
               std::string(1, code.Stored()));
  out->Flush();
  out->Close();
}

void DepartmentYear::SetDayCode(int n, int dayIndex, DayCode code) {
  CheckRecord(n);
  // The index becomes a byte offset within the record, so 0 or 373 would overwrite something other
  // than one of the 372 day codes.
  if (dayIndex < 1 || dayIndex > kDayIndexCount)
    throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir_, year_));
  WriteDayCodeByte(n, dayIndex, code);
}

// Follows the day's pointer from the index record to the note slot. Wherever that trail ends
// early, the prepared string of blanks is returned, so the caller gets text of full length with or
// without a note.
std::string DepartmentYear::ReadNote(int n, int dayIndex) const {
  CheckRecord(n);
  if (dayIndex < 1 || dayIndex > kDayIndexCount)
    throw RtvError(kErrBadRecordNumber, YearFilePath(deptDir_, year_));
  const std::string indexPath = NoteIndexFilePath(deptDir_, year_);
  std::string text(kNoteTextLength, ' ');
  // Asked first because opening a RecordFile creates a missing file, and reading a note should
  // leave none behind.
  if (fs_->Kind(indexPath) == EntryKind::kNone) return text;
  RecordFile indexes(*fs_, indexPath, kNoteIndexRecordLength);
  const int slot = ParseNoteIndexRecord(indexes.Read(n)).pointer[static_cast<size_t>(dayIndex)];
  if (slot <= 0) return text;
  RecordFile notes(*fs_, NoteFilePath(deptDir_, year_), kNoteRecordLength);
  // A pointer beyond the note file is damage: no note.
  if (slot > notes.RecordCount()) return text;
  text = ParseNoteRecord(notes.Read(slot)).noteText;
  // A record never written reads as zero bytes: that is no text.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// Brings the index pointer, note text, free-slot list and day flag into line with the new text.
// Blank or not, and slot in use or not, give four cases: nothing to do, remove, overwrite in
// place, or allocate a slot. The last three then share the flag update at the end.
DepartmentYear::NoteSaved DepartmentYear::SaveNote(int n, int dayIndex, const std::string& text,
                                                   DayCode dayCode) {
  CheckRecord(n);
  const std::string yearPath = YearFilePath(deptDir_, year_);
  if (dayIndex < 1 || dayIndex > kDayIndexCount) throw RtvError(kErrBadRecordNumber, yearPath);
  // Cut or padded to the full note length, so a shorter text leaves no remains of the old one in
  // the slot.
  std::string newText = text.substr(0, kNoteTextLength);
  newText.resize(kNoteTextLength, ' ');
  const bool blank = IsBlankText(newText);
  const std::string oldText = ReadNote(n, dayIndex);
  const bool wasBlank = IsBlankText(oldText);

  RecordFile indexes(*fs_, NoteIndexFilePath(deptDir_, year_), kNoteIndexRecordLength);
  NoteIndexRecord index = ParseNoteIndexRecord(indexes.Read(n));
  RecordFile notes(*fs_, NoteFilePath(deptDir_, year_), kNoteRecordLength);
  // A reference into index: assigning to it changes the record that WriteNoteIndex then writes.
  int16_t& pointer = index.pointer[static_cast<size_t>(dayIndex)];
  // A pointer past the end of the note file counts as no note. With 7 notes, pointer 9 gives 0,
  // and a non-blank text then gets a newly allocated slot.
  const int existing = pointer > 0 && pointer <= notes.RecordCount() ? pointer : 0;

  NoteSaved result;
  if (existing == 0 && blank) {
    result.dayCode = dayCode;
    return result;
  }
  if (existing > 0 && blank) {
    // The pointer goes first: a note listed as free is never still
    // reachable from an index record, even after a crash in between.
    pointer = 0;
    WriteNoteIndex(n, index);
    NoteRecord note = ParseNoteRecord(notes.Read(existing));
    note.noteText = newText;
    notes.Write(existing, SerialiseNoteRecord(note));
    notes.Sync();
    RecordFile freeSlots = OpenFreeSlotFile(*fs_, deptDir_, year_);
    // Released last, once the blanked text is on disk, so a slot offered for reuse holds no old
    // note.
    ReleaseNoteSlot(freeSlots, existing);
  } else if (existing > 0) {
    NoteRecord note = ParseNoteRecord(notes.Read(existing));
    note.noteText = newText;
    notes.Write(existing, SerialiseNoteRecord(note));
    notes.Sync();
  } else {
    // The text first, then the pointer that names it.
    RecordFile freeSlots = OpenFreeSlotFile(*fs_, deptDir_, year_);
    const int slot = AllocateNoteSlot(freeSlots, notes);
    // Pointers are 16-bit, so a slot above 32767 would not survive the cast below. The test comes
    // before the text and the pointer are written.
    if (slot > INT16_MAX) throw RtvError(kErrBadRecordNumber, NoteFilePath(deptDir_, year_));
    NoteRecord fresh;
    fresh.noteText = newText;
    notes.Write(slot, SerialiseNoteRecord(fresh));
    notes.Sync();
    pointer = static_cast<int16_t>(slot);
    WriteNoteIndex(n, index);
  }
  const bool hasNote = pointer > 0;
  RecordFile yearFile(*fs_, yearPath, kEmployeeRecordLength);
  // The day's byte is read from disk because the caller's dayCode may carry a Day Type not yet
  // saved. The flag alone is changed in it, and the write is skipped when it is already right.
  const DayCode stored = StoredDayCode(yearFile.Read(n), dayIndex);
  if (stored.WithNote(hasNote) != stored) WriteDayCodeByte(n, dayIndex, stored.WithNote(hasNote));
  // The caller gets its own Day Type back with the new flag, which may differ from the Day Type on
  // disk.
  result.dayCode = dayCode.WithNote(hasNote);
  // Judged by the text, not by the slot: replacing one text by another sets neither field, while
  // text put into a slot that held blanks counts as created.
  result.created = wasBlank && !blank;
  result.removed = !wasBlank && blank;
  return result;
}

void DepartmentYear::WriteNoteIndex(int n, const NoteIndexRecord& index) {
  // A pointer may sit across a sector edge (bytes 1023 and 1024 of record
  // 2): the file is replaced whole, so a power cut never leaves half of one.
  const std::string bytes = SerialiseNoteIndexRecord(index);
  ReplaceRecord(NoteIndexFilePath(deptDir_, year_), kNoteIndexRecordLength, n,
                [&](std::string& record) { record = bytes; });
}

// Finishes or undoes an interrupted rewrite before reading, so the two lists start in step. They
// then grow by one record together, since position ties an employee to its notes. With 100
// employees the sum is 101 and nothing is written; otherwise the new length is also the new record
// number.
std::optional<int> DepartmentYear::Add(const EmployeeRecord& record) {
  RecoverInterruptedRewrite(*fs_, deptDir_, year_);
  YearRecords all = ReadYearRecords(*fs_, deptDir_, year_);
  if (static_cast<int>(all.employees.size()) + 1 > kMaxEmployeeRecords) return std::nullopt;
  all.employees.push_back(SerialiseEmployeeRecord(record));
  all.indexes.push_back(SerialiseNoteIndexRecord(NoteIndexRecord{}));
  RewriteYear(*fs_, deptDir_, year_, all);
  return static_cast<int>(all.employees.size());
}

void DepartmentYear::Update(int n, const EmployeeRecord& record) {
  CheckRecord(n);
  const std::string path = YearFilePath(deptDir_, year_);
  // Replaced whole: a 768-byte record written in place crosses a sector
  // edge, and a power cut could keep half of it.
  ReplaceRecord(path, kEmployeeRecordLength, n, [&](std::string& bytes) {
    // The stored record comes from the content about to be replaced, so day codes saved since the
    // caller read its copy are not overwritten with older ones.
    const EmployeeRecord stored = ParseEmployeeRecord(bytes);
    EmployeeRecord updated = record;
    updated.dayCodes = stored.dayCodes;
    updated.reservedTail = stored.reservedTail;
    bytes = SerialiseEmployeeRecord(updated);
  });
}

// Hands one record to edit as a separate string and puts it back into the whole content. The edit
// must leave the length as it was, or the records after this one would shift. Callers check n
// beforehand.
void DepartmentYear::ReplaceRecord(const std::string& path, int length, int n,
                                   const std::function<void(std::string&)>& edit) {
  const size_t at = static_cast<size_t>(n - 1) * static_cast<size_t>(length);
  auto change = [&](std::string& content) {
    // A file too short for the record is filled up with zero bytes: writing record 3 of 768 bytes
    // into a file of one record extends it from 768 to 2304.
    if (content.size() < at + static_cast<size_t>(length))
      content.resize(at + static_cast<size_t>(length), '\0');
    std::string bytes = content.substr(at, static_cast<size_t>(length));
    edit(bytes);
    content.replace(at, static_cast<size_t>(length), bytes);
  };
  if (fs_->EditWhole(path, change)) return;
  // Gone since it was read: made again as opening makes it.
  const RecordFile made(*fs_, path, length);
  std::string content;
  change(content);
  fs_->ReplaceWhole(path, content);
}

void DepartmentYear::Delete(int n) {
  DeleteEmployee(*fs_, deptDir_, year_, n);
}

// The leading :: reaches the free function; the plain name would find this member first.
void DepartmentYear::RewriteInOrder(const std::vector<int>& order) {
  ::RewriteInOrder(*fs_, deptDir_, year_, order);
}

// Checks that the new year has no employees, builds both files in memory, writes them under
// temporary names and then renames them into place. This store's own files are just read.
void DepartmentYear::CopyToNewYear(const std::string& newYear) const {
  const std::string yearPath = YearFilePath(deptDir_, newYear);
  const std::string indexPath = NoteIndexFilePath(deptDir_, newYear);
  if (newYear == year_) throw RtvError(kErrFileExists, yearPath);
  RecoverInterruptedRewrite(*fs_, deptDir_, newYear);
  // The file's existence is tested first because RecordFile would create it. A year file without
  // records does not block the copy; the rename below replaces it.
  if (fs_->Kind(yearPath) != EntryKind::kNone &&
      RecordFile(*fs_, yearPath, kEmployeeRecordLength).RecordCount() > 0)
    throw RtvError(kErrFileExists, yearPath);

  const YearRecords from = ReadYearRecords(*fs_, deptDir_, year_);
  std::string employees, indexes;
  for (const std::string& bytes : from.employees) {
    EmployeeRecord r = ParseEmployeeRecord(bytes);
    r.comment1 = r.comment2 = r.comment3 = std::string(60, ' ');
    r.dayCodes = YearCodes();
    r.reservedTail = std::string(66, ' ');
    r.deferredDays = 0;
    employees += SerialiseEmployeeRecord(r);
    // One empty index record per employee keeps the two new files the same number of records long.
    indexes += SerialiseNoteIndexRecord(NoteIndexRecord{});
  }
  auto writeTemporary = [&](const std::string& path, const std::string& bytes) {
    const std::string temp = TemporaryPathOf(path);
    // Exclusive opening needs the name to be free, so a temporary left by an earlier attempt is
    // removed first.
    fs_->RemoveIfPresent(temp);
    std::unique_ptr<FileHandle> out = fs_->Open(temp, FileSystem::OpenMode::kExclusive);
    out->WriteAt(0, bytes);
    out->Flush();
    out->Close();
    return temp;
  };
  const std::string indexTemp = writeTemporary(indexPath, indexes);
  const std::string yearTemp = writeTemporary(yearPath, employees);
  // Makes the temporary names durable before the renames depend on them. The flush after the first
  // rename likewise settles the index file before the year file appears.
  fs_->FlushDirectory(deptDir_);
  fs_->Rename(indexTemp, indexPath);
  fs_->FlushDirectory(deptDir_);
  // The employee year file last: until it is renamed the new year has no
  // employees, whatever its note index file holds.
  fs_->Rename(yearTemp, yearPath);
  fs_->FlushDirectory(deptDir_);
}

void DepartmentYear::DeleteOtherYear(const std::string& year) const {
  // The year becomes part of file names: anything but four digits could
  // name another file.
  const bool digits = year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos;
  // Comparing as text gives the numeric order here, because the digit test has already limited the
  // year to four digits.
  if (!digits || year < "1900" || year > "2099") throw RtvError(kErrBadFileName, deptDir_ + year);
  if (year == year_) throw RtvError(kErrFileAlreadyOpen, YearFilePath(deptDir_, year));
  const std::string files[] = {NoteIndexFilePath(deptDir_, year), YearFilePath(deptDir_, year),
                               HolidayFilePath(deptDir_, year), NoteFilePath(deptDir_, year),
                               FreeSlotFilePath(deptDir_, year)};
  // Files already gone are passed over, so a deletion cut short can be completed by calling again.
  for (const std::string& f : files) fs_->RemoveIfPresent(f);
  fs_->FlushDirectory(deptDir_);
}

// The directory names are compared without regard to case, so a department spelled differently is
// still recognised as this one and refused. The move uses this store's year_ for both sides, so
// target should be open on the same year.
std::optional<int> DepartmentYear::TransferTo(DepartmentYear& target, int n) {
  CheckRecord(n);
  if (SameNameIgnoringCase(target.deptDir_, deptDir_))
    throw RtvError(kErrFileAlreadyOpen, target.deptDir_);
  return MoveEmployee(*fs_, deptDir_, target.deptDir_, year_, n);
}
