#include "data/EmployeeMove.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "util/Errors.h"
#include "util/Text.h"

namespace {

std::string IntentPath(const std::string& deptDir) {
  return deptDir + kMoveIntentFileName;
}

std::string DirOf(int dept) {
  const std::string name = TrimRight(DirectoryNameFor(dept));
  return name.empty() ? std::string() : name + "\\";
}

bool IsYear(const std::string& year) {
  return year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos &&
         year >= "1900" && year <= "2099";
}

// Record n of both 768-byte files of a year; empty when there is none.
std::optional<uint64_t> HashOfRecord(const YearRecords& records, int n) {
  if (n < 1 || n > static_cast<int>(records.employees.size())) return std::nullopt;
  const size_t i = static_cast<size_t>(n - 1);
  return MovedRecordHash(records.employees[i], records.indexes[i]);
}

void RemoveIntent(FileSystem& fs, const std::string& deptDir) {
  if (fs.RemoveIfPresent(IntentPath(deptDir))) fs.FlushDirectory(deptDir);
}

// Only the record of this move: another move's stays for its own settling.
void RemoveIntentIf(FileSystem& fs, const std::string& deptDir, const std::string& bytes) {
  if (fs.ReadWhole(IntentPath(deptDir)) == bytes) RemoveIntent(fs, deptDir);
}

// The target's note file back to the length it had before the move: the
// notes appended for an undone move are named by nothing.
// The target's notes past `toNotes` are the copies a move that did not
// commit appended; they go unless the target has named one of them since
// (it was used before the move was settled), which keeps the file as it is.
void CutBackNotes(FileSystem& fs, const std::string& toDir, const std::string& year, int toNotes,
                  const std::vector<std::string>& indexes) {
  for (const std::string& bytes : indexes) {
    const NoteIndexRecord r = ParseNoteIndexRecord(bytes);
    for (int k = 1; k <= kDayIndexCount; ++k)
      if (r.pointer[static_cast<size_t>(k)] > toNotes) return;
  }
  const std::string path = NoteFilePath(toDir, year);
  const std::optional<std::string> notes = fs.ReadWhole(path);
  const size_t keep = static_cast<size_t>(toNotes) * kNoteRecordLength;
  if (!notes || notes->size() <= keep) return;
  if (toNotes == 0) {
    // The move made the file.
    fs.Remove(path);
    fs.FlushDirectory(toDir);
    return;
  }
  fs.ReplaceWhole(path, notes->substr(0, keep));
}

}  // namespace

std::string SerialiseMoveIntent(const MoveIntent& m) {
  char line[160];
  std::snprintf(line, sizeof line, "%s,%d,%d,%d,%016" PRIx64 ",%d,%d,%d,%016" PRIx64 "\r\n",
                m.year.c_str(), m.fromDept, m.fromRecord, m.fromCount, m.fromHash, m.toDept,
                m.toCount, m.toNotes, m.toHash);
  return line;
}

std::optional<MoveIntent> ParseMoveIntent(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) return std::nullopt;
  std::vector<std::string> f;
  size_t from = 0;
  const std::string body = bytes.substr(0, bytes.size() - 2);
  for (;;) {
    const size_t comma = body.find(',', from);
    f.push_back(body.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (f.size() != 9) return std::nullopt;
  auto number = [](const std::string& s) -> std::optional<int> {
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoi(s);
  };
  auto hash = [](const std::string& s) -> std::optional<uint64_t> {
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
      return std::nullopt;
    return std::stoull(s, nullptr, 16);
  };
  MoveIntent m;
  m.year = f[0];
  const auto fromDept = number(f[1]), fromRecord = number(f[2]), fromCount = number(f[3]);
  const auto toDept = number(f[5]), toCount = number(f[6]), toNotes = number(f[7]);
  const auto fromHash = hash(f[4]), toHash = hash(f[8]);
  if (!IsYear(m.year) || !fromDept || !fromRecord || !fromCount || !toDept || !toCount ||
      !toNotes || !fromHash || !toHash)
    return std::nullopt;
  m.fromDept = *fromDept;
  m.fromRecord = *fromRecord;
  m.fromCount = *fromCount;
  m.fromHash = *fromHash;
  m.toDept = *toDept;
  m.toCount = *toCount;
  m.toNotes = *toNotes;
  m.toHash = *toHash;
  if (DirOf(m.fromDept).empty() || DirOf(m.toDept).empty() || m.fromDept == m.toDept ||
      m.fromRecord < 1 || m.fromRecord > m.fromCount || m.fromCount > kMaxEmployeeRecords ||
      m.toCount >= kMaxEmployeeRecords || m.toNotes > INT16_MAX)
    return std::nullopt;
  // Only what the serialiser writes: no leading zeros or other spellings.
  if (SerialiseMoveIntent(m) != bytes) return std::nullopt;
  return m;
}

uint64_t MovedRecordHash(const std::string& employee, const std::string& index) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const std::string* part : {&employee, &index})
    for (char c : *part) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ULL;
    }
  return h;
}

std::optional<int> DepartmentNumberOfDir(const std::string& deptDir) {
  if (deptDir.size() < 5 || deptDir.back() != '\\') return std::nullopt;
  const std::string name = deptDir.substr(0, deptDir.size() - 1);
  if (name.size() < 4 || !SameNameIgnoringCase(name.substr(0, 3), "RTV")) return std::nullopt;
  size_t end = 3;
  while (end < name.size() && end < 8 && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == 3 || name[3] == '0') return std::nullopt;
  const int n = std::stoi(name.substr(3, end - 3));
  if (!SameNameIgnoringCase(DirOf(n), deptDir)) return std::nullopt;
  return n;
}

std::optional<int> MoveEmployee(FileSystem& fs, const std::string& fromDir,
                                const std::string& toDir, const std::string& year, int n) {
  const std::optional<int> fromDept = DepartmentNumberOfDir(fromDir);
  const std::optional<int> toDept = DepartmentNumberOfDir(toDir);
  if (!fromDept || !toDept || *fromDept == *toDept) throw RtvError(kErrBadFileName, toDir);
  for (const std::string& dir : {fromDir, toDir})
    if (fs.Kind(IntentPath(dir)) != EntryKind::kNone)
      throw RtvError(kErrFileAlreadyOpen, IntentPath(dir));

  RecoverInterruptedRewrite(fs, toDir, year);
  YearRecords into = ReadYearRecords(fs, toDir, year);
  if (static_cast<int>(into.employees.size()) + 1 > kMaxEmployeeRecords) return std::nullopt;
  const YearRecords here = ReadYearRecords(fs, fromDir, year);
  if (n < 1 || n > static_cast<int>(here.employees.size()))
    throw RtvError(kErrBadRecordNumber, YearFilePath(fromDir, year));
  EmployeeRecord record = ParseEmployeeRecord(here.employees[static_cast<size_t>(n - 1)]);
  const NoteIndexRecord index = ParseNoteIndexRecord(here.indexes[static_cast<size_t>(n - 1)]);

  // The notes, to be appended to the target's note file in day order in one
  // write; its free slots are not used.
  const std::string toNotePath = NoteFilePath(toDir, year);
  const std::string fromNotes = fs.ReadWhole(NoteFilePath(fromDir, year)).value_or("");
  const int noteCount = static_cast<int>(fromNotes.size() / kNoteRecordLength);
  const std::optional<std::string> toNoteBytes = fs.ReadWhole(toNotePath);
  const int toNotes = toNoteBytes ? static_cast<int>(toNoteBytes->size() / kNoteRecordLength) : 0;
  std::string appended;
  NoteIndexRecord moved;
  int next = toNotes + 1;
  for (int k = 1; k <= kDayIndexCount; ++k) {
    const int slot = index.pointer[static_cast<size_t>(k)];
    if (slot <= 0 || slot > noteCount) continue;
    if (next > INT16_MAX) throw RtvError(kErrBadRecordNumber, toNotePath);
    appended +=
        fromNotes.substr(static_cast<size_t>(slot - 1) * kNoteRecordLength, kNoteRecordLength);
    moved.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(next++);
  }
  // The flags follow the rebuilt pointers.
  for (int k = 1; k <= kDayIndexCount; ++k) {
    DayCode& code = record.dayCodes.Day(k);
    code = code.WithNote(moved.pointer[static_cast<size_t>(k)] > 0);
  }
  const std::string movedEmployee = SerialiseEmployeeRecord(record);
  const std::string movedIndex = SerialiseNoteIndexRecord(moved);

  MoveIntent intent;
  intent.year = year;
  intent.fromDept = *fromDept;
  intent.fromRecord = n;
  intent.fromCount = static_cast<int>(here.employees.size());
  intent.fromHash = *HashOfRecord(here, n);
  intent.toDept = *toDept;
  intent.toCount = static_cast<int>(into.employees.size());
  intent.toNotes = toNotes;
  intent.toHash = MovedRecordHash(movedEmployee, movedIndex);
  const std::string line = SerialiseMoveIntent(intent);
  // Both records on disk before anything changes: the source's first, so
  // a target record without the source's only exists once all is done.
  fs.ReplaceWhole(IntentPath(fromDir), line);
  fs.ReplaceWhole(IntentPath(toDir), line);

  if (!appended.empty()) {
    if (toNoteBytes) {
      std::unique_ptr<FileHandle> out = fs.Open(toNotePath, FileSystem::OpenMode::kExisting);
      out->WriteAt(static_cast<uint64_t>(toNotes) * kNoteRecordLength, appended);
      out->Flush();
      out->Close();
    } else {
      fs.ReplaceWhole(toNotePath, appended);
    }
  }
  into.employees.push_back(movedEmployee);
  into.indexes.push_back(movedIndex);
  RewriteYear(fs, toDir, year, into);
  // Committed: the employee is the target's; now it goes here.
  DeleteEmployee(fs, fromDir, year, n);
  RemoveIntent(fs, fromDir);
  RemoveIntent(fs, toDir);
  return static_cast<int>(into.employees.size());
}

void SettleInterruptedMove(FileSystem& fs, const std::string& deptDir) {
  const std::optional<std::string> bytes = fs.ReadWhole(IntentPath(deptDir));
  if (!bytes) return;
  const std::optional<MoveIntent> intent = ParseMoveIntent(*bytes);
  const std::string fromDir = intent ? DirOf(intent->fromDept) : "";
  const std::string toDir = intent ? DirOf(intent->toDept) : "";
  const bool ours =
      intent && (SameNameIgnoringCase(fromDir, deptDir) || SameNameIgnoringCase(toDir, deptDir));
  if (!ours) {
    // Nothing the program wrote: no move to settle.
    RemoveIntent(fs, deptDir);
    return;
  }
  const bool fromSide = SameNameIgnoringCase(fromDir, deptDir);
  // The other department may be open in another copy, which settles the
  // move itself (or will when it opens it again).
  const std::unique_ptr<FileLock> partner =
      TryLockDepartment(fs, fromSide ? intent->toDept : intent->fromDept);
  if (!partner) return;
  if (!fs.IsDirectory(fromSide ? toDir : fromDir)) {
    // The other department is gone: what is here stays as it is.
    RemoveIntent(fs, deptDir);
    return;
  }
  const std::string& year = intent->year;
  const bool atSource = fs.ReadWhole(IntentPath(fromDir)) == bytes;
  const bool atTarget = fs.ReadWhole(IntentPath(toDir)) == bytes;
  if (atSource && atTarget) {
    RecoverInterruptedRewrite(fs, toDir, year);
    const YearRecords there = ReadYearRecords(fs, toDir, year);
    const int count = static_cast<int>(there.employees.size());
    if (count == intent->toCount + 1 && HashOfRecord(there, count) == intent->toHash) {
      // Committed in the target: finish here.
      RecoverInterruptedRewrite(fs, fromDir, year);
      const YearRecords here = ReadYearRecords(fs, fromDir, year);
      if (static_cast<int>(here.employees.size()) == intent->fromCount &&
          HashOfRecord(here, intent->fromRecord) == intent->fromHash)
        DeleteEmployee(fs, fromDir, year, intent->fromRecord);
    } else if (count == intent->toCount) {
      // Not committed: the notes appended there go again.
      CutBackNotes(fs, toDir, year, intent->toNotes, there.indexes);
    }
    // Anything else is not what this move left: both stay as they are.
  }
  // The source's record first: a target record alone means all is done.
  RemoveIntentIf(fs, fromDir, *bytes);
  RemoveIntentIf(fs, toDir, *bytes);
  ReclaimUnnamedNotes(fs, fromDir, year);
  ReclaimUnnamedNotes(fs, toDir, year);
}
