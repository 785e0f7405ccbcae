/*
 * Finds a department by name and gathers one of its years into a single YearSnapshot by whole-file
 * reads. FindDepartment turns the typed name into a directory, and ReadYearSnapshot takes that
 * result, picks the .DAT or .BAK files, parses them record by record and then loads the options,
 * settings and holidays. The employee and note index files are tied together by position alone:
 * record i of one belongs to record i of the other. The raw note bytes stay in the snapshot, so
 * Note can look up a text later without touching the file system.
 */
#include "cli/YearSnapshot.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/CliText.h"
#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

// Swaps the last four characters, so the path must end in a dot and a three-letter extension:
// RTV1994.DAT gives RTV1994.BAK.
std::string BakPathOf(const std::string& datPath) {
  return datPath.substr(0, datPath.size() - 4) + ".BAK";
}

// The file's bytes; no value when it is missing. A failed read is a
// CliError naming the file.
std::optional<std::string> ReadIfPresent(FileSystem& fs, const std::string& programPath) {
  try {
    return fs.ReadWhole(programPath);
  } catch (const RtvError& e) {
    const std::string why = e.reason();
    throw CliError("cannot read " + programPath + (why.empty() ? "" : ": " + why) + " (error " +
                   std::to_string(e.number()) + ")");
  }
}

// The modification time of a file below the file system's root, found
// without regard to case as the file system finds it; 0 when there is none.
std::time_t ModifiedTime(const FileSystem& fs, const std::string& programPath) {
  namespace stdfs = std::filesystem;
  std::error_code ec;
  stdfs::path at = fs.Root();
  for (const std::string& part : ProgramPathParts(programPath)) {
    stdfs::path found;
    for (const auto& entry : stdfs::directory_iterator(at, ec)) {
      if (SameNameIgnoringCase(entry.path().filename().string(), part)) {
        found = entry.path();
        break;
      }
    }
    // A time of 0 is harmless to the caller, which keeps the largest time it sees.
    if (ec || found.empty()) return 0;
    at = found;
  }
  // lstat takes the time of a final symbolic link itself, not of the file it points to.
  struct stat st {};
  if (::lstat(at.c_str(), &st) != 0) return 0;
  return st.st_mtime;
}

std::string ShownName(const std::string& cp437) {
  return Cp437ToUtf8(cp437);
}

}  // namespace

FoundDepartment FindDepartment(FileSystem& fs, const std::string& typedName) {
  const std::optional<std::string> typed = Utf8ToCp437(typedName);
  const std::optional<std::string> registry = ReadIfPresent(fs, "RTVORG.DAT");
  if (!registry) throw CliError("no departments here (RTVORG.DAT is missing)");
  // A name that code page 437 cannot hold matches no record, so it skips the search and ends in
  // the same error as an unknown name.
  if (typed) {
    const std::string key = NameKey(*typed);
    // The division drops an incomplete record at the end of the registry.
    const int count = static_cast<int>(registry->size() / kOrgRecordLength);
    for (int r = 1; r <= count; ++r) {
      const OrgRecord record = ParseOrgRecord(
          registry->substr(static_cast<size_t>(r - 1) * kOrgRecordLength, kOrgRecordLength));
      const std::string dir = DepartmentDirOf(record, r);
      if (dir.empty()) continue;
      // The first match in file order wins when two records share a name.
      if (NameKey(record.name) == key) return {r, dir + "\\", Trim(record.name)};
    }
  }
  throw CliError("no department named \"" + typedName + "\"");
}

// A crash between the two commit renames leaves the new RTV .DAT beside EIND.BAK with no RTV .BAK:
// employees then come from .DAT and the index from .BAK. With both year files present, EIND.BAK is
// ignored even if it exists.
YearSources ChooseYearSources(bool hasYearDat, bool hasYearBak, bool hasIndexBak) {
  YearSources s;
  if (hasYearBak && hasYearDat) return s;  // not committed: the old files stand
  s.employeesFromBak = hasYearBak;         // an older program's deleted .DAT files
  s.indexFromBak = hasIndexBak;            // committed, or the older program's rewrite
  return s;
}

std::optional<std::string> YearSnapshot::Note(const SnapshotEmployee& employee,
                                              int dayIndex) const {
  if (dayIndex < 1 || dayIndex > kDayIndexCount) return std::nullopt;
  const int pointer = employee.notes.pointer[static_cast<size_t>(dayIndex)];
  if (pointer < 1) return std::nullopt;
  // Pointers count from 1, so pointer 3 starts two record lengths in; a record that would run past
  // the end of the bytes counts as no note.
  const size_t start = static_cast<size_t>(pointer - 1) * kNoteRecordLength;
  if (start + kNoteRecordLength > noteBytes.size()) return std::nullopt;
  const NoteRecord note = ParseNoteRecord(noteBytes.substr(start, kNoteRecordLength));
  if (IsFreeNote(note)) return std::nullopt;
  return note.noteText;
}

YearSnapshot ReadYearSnapshot(FileSystem& fs, const FoundDepartment& department,
                              const std::string& year) {
  YearSnapshot s;
  s.department = department;
  s.year = year;
  const std::string& dir = department.deptDir;
  // The directory name carries a trailing backslash, which is cut off for this check.
  if (!fs.IsDirectory(dir.substr(0, dir.size() - 1)))
    throw CliError("the directory of department \"" + ShownName(department.deptName) +
                   "\" is missing");

  const std::string yearDat = YearFilePath(dir, year);
  const std::string indexDat = NoteIndexFilePath(dir, year);
  const YearSources sources = ChooseYearSources(fs.IsFile(yearDat), fs.IsFile(BakPathOf(yearDat)),
                                                fs.IsFile(BakPathOf(indexDat)));
  const std::string yearPath = sources.employeesFromBak ? BakPathOf(yearDat) : yearDat;
  const std::string indexPath = sources.indexFromBak ? BakPathOf(indexDat) : indexDat;
  const std::optional<std::string> employees = ReadIfPresent(fs, yearPath);
  if (!employees)
    throw CliError("department \"" + ShownName(department.deptName) + "\" has no schedules for " +
                   year);
  const std::string index = ReadIfPresent(fs, indexPath).value_or("");
  s.noteBytes = ReadIfPresent(fs, NoteFilePath(dir, year)).value_or("");
  for (const std::string& p : {yearPath, indexPath, NoteFilePath(dir, year), dir + kSettingsFile})
    s.modified = std::max(s.modified, ModifiedTime(fs, p));

  const size_t count = employees->size() / kEmployeeRecordLength;
  for (size_t i = 0; i < count; ++i) {
    SnapshotEmployee e;
    e.record =
        ParseEmployeeRecord(employees->substr(i * kEmployeeRecordLength, kEmployeeRecordLength));
    // Kept before the blank test, so this list holds file positions while the employees list
    // closes up over blanks.
    s.records.push_back(e.record);
    if (IsBlankEmployee(e.record)) continue;
    e.displayName = DisplayName(e.record);
    // A missing index record (a short index file) means no notes.
    const size_t at = i * kNoteIndexRecordLength;
    if (at + kNoteIndexRecordLength <= index.size())
      e.notes = ParseNoteIndexRecord(index.substr(at, kNoteIndexRecordLength));
    s.employees.push_back(std::move(e));
  }

  // The options come first because reading the holidays needs their date order.
  LoadOptions(fs, s.options);
  LoadManagerSettings(fs, s.settings, dir);
  LoadHolidays(fs, s.holidays, dir, year, s.options.optAltDate);
  BuildMonthTables(s.months, year);
  return s;
}
