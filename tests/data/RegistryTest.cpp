#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "data/Registry.h"
#include "support/TestProgram.h"
#include "util/Errors.h"
#include "util/MemoryFileSystem.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

// One registry record as the program writes it, built byte by byte.
std::string OrgBytes(const std::string& dir8, const std::string& name) {
  // The layout is 8 bytes of directory, 23 of name, 2 of code and 23 spare, 56 in all, which puts
  // the code at offsets 31 and 32.
  std::string b = dir8;
  // The resize pads a short field with blanks and cuts a long one, so the fields after it keep
  // their offsets whatever is passed in.
  b.resize(8, ' ');
  std::string n = name;
  n.resize(23, ' ');
  b += n;
  b += '\x02';
  b += '\x80';
  b += std::string(23, ' ');
  return b;
}

// A freed record is not all blanks: it still carries the two code bytes.
std::string BlankOrgBytes() {
  return OrgBytes("", "");
}

// Returns -1 when the path cannot be examined, which no permission value can equal, so a missing
// file fails the comparison. The mask drops the file type bits.
int ModeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

std::vector<int> List(FileSystem& fs, bool excludeCurrent, const std::string& current, int& count) {
  return ListDepartments(fs, excludeCurrent, current, count);
}

}  // namespace

TEST(Registry, FirstDepartmentWritesRecordOneAndItsDirectory) {
  TempWorkDir dir;
  EXPECT_FALSE(DepartmentsExist(dir.disk));
  NewDepartment d = AddDepartment(dir.disk, "Sales");
  EXPECT_EQ(d.recordNumber, 1);
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  EXPECT_EQ(d.deptName, "Sales");

  std::string file = ReadTestFile(dir.path(), "RTVORG.DAT");
  ASSERT_EQ(file.size(), 56u);
  EXPECT_EQ(file, OrgBytes("RTV1DIR ", "Sales"));
  EXPECT_EQ(static_cast<unsigned char>(file[31]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(file[32]), 0x80);
  EXPECT_TRUE(fs::is_directory(dir.path() / "RTV1DIR"));
  EXPECT_EQ(ModeOf(dir.path() / "RTV1DIR"), 0700);
  EXPECT_EQ(ModeOf(dir.path() / "RTVORG.DAT"), 0600);
  EXPECT_TRUE(DepartmentsExist(dir.disk));

  OrgRecord r = ReadDepartment(dir.disk, 1);
  EXPECT_EQ(r.directory, "RTV1DIR ");
  EXPECT_EQ(r.name, "Sales" + std::string(18, ' '));
  EXPECT_EQ(r.code, kOrgRecordCode);
  EXPECT_EQ(DepartmentDirOf(r, 1), "RTV1DIR");
}

// The name is RTV, the number and DIR, padded or cut to eight characters. For 100 the nine
// characters RTV100DIR lose the R. For 100000 the cut would give RTV10000, which is already the
// name of record 10000, so numbers that large get an empty name.
TEST(Registry, DirectoryNamesAreTheCutFormAndUniquePerRecord) {
  const struct {
    int n;
    const char* dir;
  } cases[] = {
      {1, "RTV1DIR "},   {9, "RTV9DIR "},    {12, "RTV12DIR"},    {99, "RTV99DIR"},
      {100, "RTV100DI"}, {1000, "RTV1000D"}, {99999, "RTV99999"}, {0, ""},
      {-1, ""},          {100000, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectoryNameFor(c.n), c.dir) << c.n;

  // Every usable record number has a name of its own, so no two departments
  // can share (or delete) a directory.
  std::set<std::string> names;
  for (int n = 1; n <= kMaxDepartmentRecord; ++n) names.insert(DirectoryNameFor(n));
  EXPECT_EQ(names.size(), static_cast<size_t>(kMaxDepartmentRecord));
}

TEST(Registry, RecordsAboveNinetyNineUseTheCutName) {
  TempWorkDir dir;
  std::string reg;
  for (int n = 1; n <= 99; ++n) reg += OrgBytes(DirectoryNameFor(n), "D" + std::to_string(n));
  WriteTestFile(dir.path(), "RTVORG.DAT", reg);
  NewDepartment d = AddDepartment(dir.disk, "Hundredth");
  EXPECT_EQ(d.recordNumber, 100);
  EXPECT_EQ(d.deptDir, "RTV100DI");
  EXPECT_TRUE(fs::is_directory(dir.path() / "RTV100DI"));
  int count = 0;
  std::vector<int> list = List(dir.disk, true, "RTV100DI\\", count);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(list.size(), 99u);
  EXPECT_EQ(DepartmentRecordOf(dir.disk, "RTV100DI\\"), 100);
}

TEST(Registry, FreedSlotIsReusedWithItsOwnDirectory) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "One");
  AddDepartment(dir.disk, "Two");
  AddDepartment(dir.disk, "Three");
  WriteTestFile(dir.path(), "RTV2DIR/RTV1994.DAT", "old data");
  RemoveDepartment(dir.disk, 2);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").substr(56, 56), BlankOrgBytes());
  EXPECT_FALSE(fs::exists(dir.path() / "RTV2DIR"));

  NewDepartment d = AddDepartment(dir.disk, "Four");
  EXPECT_EQ(d.recordNumber, 2);
  EXPECT_EQ(d.deptDir, "RTV2DIR");
  EXPECT_EQ(d.deptName, "Four");
  EXPECT_TRUE(fs::is_empty(dir.path() / "RTV2DIR"));
  std::string file = ReadTestFile(dir.path(), "RTVORG.DAT");
  ASSERT_EQ(file.size(), 3u * 56);
  EXPECT_EQ(file.substr(0, 56), OrgBytes("RTV1DIR", "One"));
  EXPECT_EQ(file.substr(56, 56), OrgBytes("RTV2DIR", "Four"));
  EXPECT_EQ(file.substr(112, 56), OrgBytes("RTV3DIR", "Three"));
}

TEST(Registry, ADirectoryPutInPlaceByHandIsUsedWhole) {
  TempWorkDir dir;
  // A department restored from a backup (in lower case, copied from an old
  // disk), with an interrupted rewrite's .BAK and a temporary: the new
  // department is that department, every file as it was.
  fs::create_directory(dir.path() / "rtv1dir");
  const char* const restored[] = {"rtv1dir/rtv1994.dat", "rtv1dir/RTV1994.BAK",
                                  "rtv1dir/EIND1994.BAK", "rtv1dir/RTV2MGR.DAT.TMP",
                                  "rtv1dir/notes.txt"};
  for (const char* f : restored) WriteTestFile(dir.path(), f, std::string("kept ") + f);
  NewDepartment d = AddDepartment(dir.disk, "Sales");
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path() / "rtv1dir"))
    left.insert(e.path().filename());
  EXPECT_EQ(left.size(), std::size(restored));
  for (const char* f : restored) EXPECT_EQ(ReadTestFile(dir.path(), f), std::string("kept ") + f);
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(dir.path() / ".")) top.insert(e.path().filename());
  EXPECT_EQ(top, (std::set<std::string>{"RTVORG.DAT", "rtv1dir"}));
}

namespace {

// The program's files of a department directory, by name.
std::set<std::string> ProgramFilesIn(FileSystem& fs, const std::string& dir) {
  std::set<std::string> names;
  if (!fs.IsDirectory(dir)) return names;
  for (const char* pattern : {"*.DAT", "*.BAK", "*.TMP"})
    for (const std::string& f : fs.List(dir + "\\", pattern)) names.insert(f);
  return names;
}

}  // namespace

// A removal killed (or the power lost) at every step, then the next start,
// itself killed at every step of its own: the department is either whole or
// gone, and a new department in its slot never starts with its files.
TEST(Registry, ARemovalCutShortAtAnyStepLeavesNoFilesForTheNextDepartment) {
  auto plant = [](MemoryFileSystem& m) {
    AddDepartment(m, "One");
    AddDepartment(m, "Two");
    AddDepartment(m, "Three");
    for (const char* f :
         {"RTV2DIR\\RTV1994.DAT", "RTV2DIR\\EIND1994.DAT", "RTV2DIR\\WIN1994.DAT",
          "RTV2DIR\\RTV2MGR.DAT", "RTV2DIR\\RTV1994.BAK", "RTV2DIR\\HOL1994.DAT.TMP"})
      m.Plant(f, std::string("data of ") + f);
    m.Plant("RTV2DIR\\NOTES.TXT", "not the program's");
    m.Plant("RTV3DIR\\RTV1994.DAT", "three");
  };
  MemoryFileSystem clean;
  plant(clean);
  const MemoryFileSystem::Snapshot before = clean.Take();
  const std::set<std::string> twoFiles = ProgramFilesIn(clean, "RTV2DIR");
  ASSERT_EQ(twoFiles.size(), 6u);
  clean.ClearFaults();
  ASSERT_TRUE(RemoveDepartment(clean, 2));
  const int steps = clean.Steps();

  // Whole, or gone with only the file that is not the program's left.
  auto check = [&](MemoryFileSystem& m, const std::string& where) -> bool {
    const bool present = !DepartmentDirOf(ReadDepartment(m, 2), 2).empty();
    if (present) {
      EXPECT_EQ(m.Take(), before) << where;
    } else {
      EXPECT_EQ(ReadDepartment(m, 2).directory, std::string(8, ' ')) << where;
      EXPECT_EQ(m.Kind("RTV2DIR.DEL"), EntryKind::kNone) << where;
      EXPECT_EQ(ProgramFilesIn(m, "RTV2DIR"), std::set<std::string>{}) << where;
      EXPECT_EQ(m.Peek("RTV2DIR\\NOTES.TXT"), "not the program's") << where;
    }
    EXPECT_EQ(m.Peek("RTV3DIR\\RTV1994.DAT"), "three") << where;
    EXPECT_EQ(TrimRight(ReadDepartment(m, 1).name), "One") << where;
    EXPECT_EQ(TrimRight(ReadDepartment(m, 3).name), "Three") << where;
    // The next department: into the freed slot, without the old files.
    NewDepartment d = AddDepartment(m, "Next");
    EXPECT_EQ(d.recordNumber, present ? 4 : 2) << where;
    EXPECT_EQ(ProgramFilesIn(m, d.deptDir), std::set<std::string>{}) << where;
    return present;
  };

  int kept = 0, gone = 0, reopenings = 0;
  for (int n = 1; n <= steps; ++n) {
    for (auto crash : {MemoryFileSystem::Crash::kKill, MemoryFileSystem::Crash::kPowerLoss}) {
      const std::string where =
          std::string(crash == MemoryFileSystem::Crash::kKill ? "killed" : "power lost") +
          " at step " + std::to_string(n);
      MemoryFileSystem m;
      plant(m);
      m.ClearFaults();
      m.CrashAt(n, crash);
      EXPECT_THROW(RemoveDepartment(m, 2), SimulatedCrash) << where;
      m.Restart();
      const MemoryFileSystem::Snapshot crashed = m.Take();
      // The next start, killed at each of its steps, then started again.
      m.ClearFaults();
      FinishRemovals(m);
      const int startSteps = m.Steps();
      for (int k = 1; k <= startSteps; ++k) {
        MemoryFileSystem again;
        again.Put(crashed);
        again.CrashAt(k);
        EXPECT_THROW(FinishRemovals(again), SimulatedCrash) << where << ", start killed at " << k;
        again.Restart();
        FinishRemovals(again);
        check(again, where + ", start killed at step " + std::to_string(k));
        ++reopenings;
      }
      (check(m, where) ? kept : gone)++;
    }
  }
  // Both outcomes occur: the sweep reached both sides of the commit.
  EXPECT_GT(kept, 0);
  EXPECT_GT(gone, 0);
  RecordProperty("removal_steps", steps);
  RecordProperty("start_kill_points", reopenings);
  std::cout << "removal: " << steps << " steps, " << 2 * steps << " cases (" << kept << " whole, "
            << gone << " gone), " << reopenings << " kills of the next start\n";
}

TEST(Registry, ATombstoneThatCannotGoLeavesTheNextRemovalInPlace) {
  MemoryFileSystem m;
  AddDepartment(m, "One");
  // A crash's tombstone holding a file that is not the program's, with a
  // department in the slot since: it stays, and the removal works in place.
  m.Plant("RTV1DIR.DEL\\KEEP.TXT", "user's");
  m.Plant("RTV1DIR.DEL\\RTV1993.DAT", "old");
  m.Plant("RTV1DIR\\RTV1994.DAT", "data");
  FinishRemovals(m);
  EXPECT_EQ(m.Peek("RTV1DIR.DEL\\RTV1993.DAT"), std::nullopt);
  EXPECT_EQ(m.Peek("RTV1DIR.DEL\\KEEP.TXT"), "user's");
  EXPECT_EQ(m.Peek("RTV1DIR\\RTV1994.DAT"), "data");
  EXPECT_TRUE(DepartmentsExist(m));

  ASSERT_TRUE(RemoveDepartment(m, 1));
  EXPECT_FALSE(DepartmentsExist(m));
  EXPECT_EQ(m.Kind("RTV1DIR"), EntryKind::kNone);
  EXPECT_EQ(m.Peek("RTV1DIR.DEL\\KEEP.TXT"), "user's");
}

TEST(Registry, NamesCompareIgnoringCaseAndTrailingBlanks) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Sales");
  AddDepartment(dir.disk, "Night Shift");
  AddDepartment(dir.disk, "Gone");
  RemoveDepartment(dir.disk, 3);
  const struct {
    const char* name;
    bool inUse;
  } cases[] = {
      {"SALES", true},         {"sales", true},    {"Sales   ", true}, {"night shift", true},
      {"Sale", false},         {"Sales X", false}, {" Sales", false},  {"Gone", false},
      {"NIGHT  SHIFT", false}, {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNameInUse(dir.disk, c.name), c.inUse) << '"' << c.name << '"';
}

TEST(Registry, ListLeavesOutTheCurrentDepartmentButCountsIt) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "A");
  AddDepartment(dir.disk, "B");
  AddDepartment(dir.disk, "C");
  AddDepartment(dir.disk, "D");
  RemoveDepartment(dir.disk, 2);
  int count = 0;
  EXPECT_EQ(List(dir.disk, false, "", count), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(List(dir.disk, true, "RTV3DIR\\", count), (std::vector<int>{1, 4}));
  EXPECT_EQ(count, 3);
  // Without excludeCurrent the current department stays in the list.
  EXPECT_EQ(List(dir.disk, false, "RTV3DIR\\", count), (std::vector<int>{1, 3, 4}));
}

// The sign-on list reads the registry once, whatever the number of
// departments: it takes as many file steps for 99 as for one.
TEST(Registry, TheListCostsTheSameForOneDepartmentAndForNinetyNine) {
  auto stepsFor = [](int departments) {
    MemoryFileSystem m;
    std::string registry;
    for (int n = 1; n <= departments; ++n) {
      registry += OrgBytes(DirectoryNameFor(n), "Dept " + std::to_string(n));
      m.MakeDirectory(TrimRight(DirectoryNameFor(n)));
    }
    m.Plant("RTVORG.DAT", registry);
    m.ClearFaults();
    int present = 0;
    const std::vector<ListedDepartment> list = ListDepartmentRecords(m, false, "", present);
    EXPECT_EQ(present, departments);
    EXPECT_EQ(static_cast<int>(list.size()), departments);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].recordNumber, static_cast<int>(i) + 1);
      EXPECT_EQ(list[i].name, "Dept " + std::to_string(i + 1));
    }
    return m.Steps();
  };
  const int one = stepsFor(1);
  EXPECT_GT(one, 0);
  EXPECT_EQ(stepsFor(10), one);
  EXPECT_EQ(stepsFor(99), one);
}

TEST(Registry, RenameKeepsTheDirectoryAndRewritesTheRecord) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Old name");
  WriteTestFile(dir.path(), "RTV1DIR/RTV1994.DAT", "data");
  RenameDepartment(dir.disk, 1, "New name");
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT"), OrgBytes("RTV1DIR", "New name"));
  EXPECT_EQ(ReadTestFile(dir.path(), "RTV1DIR/RTV1994.DAT"), "data");
}

TEST(Registry, RemoveDeletesDatFilesAndAnEmptyDirectory) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "Only data");
  AddDepartment(dir.disk, "Other files too");
  for (const char* f : {"RTV1DIR/RTV1994.DAT", "RTV1DIR/eind1994.dat", "RTV1DIR/RTV2MGR.Dat"})
    WriteTestFile(dir.path(), f, "x");
  for (const char* f : {"RTV2DIR/RTV1994.DAT", "RTV2DIR/NOTES.TXT", "RTV2DIR/RTV1994.BAK"})
    WriteTestFile(dir.path(), f, "x");
  WriteTestFile(dir.path(), "KEEP.DAT", "x");

  RemoveDepartment(dir.disk, 1);
  EXPECT_FALSE(fs::exists(dir.path() / "RTV1DIR"));
  RemoveDepartment(dir.disk, 2);
  // Every file the program writes goes, .BAK included; other files stay.
  EXPECT_TRUE(fs::exists(dir.path() / "RTV2DIR/NOTES.TXT"));
  EXPECT_FALSE(fs::exists(dir.path() / "RTV2DIR/RTV1994.BAK"));
  EXPECT_FALSE(fs::exists(dir.path() / "RTV2DIR/RTV1994.DAT"));
  EXPECT_TRUE(fs::exists(dir.path() / "KEEP.DAT"));
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT"), BlankOrgBytes() + BlankOrgBytes());
  EXPECT_FALSE(DepartmentsExist(dir.disk));

  // A department whose directory has gone is still removed from the list.
  AddDepartment(dir.disk, "Vanished");
  fs::remove(dir.path() / "RTV1DIR");
  RemoveDepartment(dir.disk, 1);
  EXPECT_FALSE(DepartmentsExist(dir.disk));
}

TEST(Registry, BlankDepartmentDropsTheEntryAndDeletesNothing) {
  TempWorkDir dir;
  AddDepartment(dir.disk, "A");
  AddDepartment(dir.disk, "B");
  WriteTestFile(dir.path(), "RTV2DIR/RTV1994.DAT", "x");
  EXPECT_EQ(DepartmentRecordOf(dir.disk, "RTV2DIR\\"), 2);
  BlankDepartment(dir.disk, 2);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT"), OrgBytes("RTV1DIR", "A") + BlankOrgBytes());
  EXPECT_TRUE(fs::exists(dir.path() / "RTV2DIR/RTV1994.DAT"));
  EXPECT_EQ(DepartmentRecordOf(dir.disk, "RTV2DIR\\"), 0);
  // Numbers outside the file do not grow it.
  BlankDepartment(dir.disk, 0);
  BlankDepartment(dir.disk, 3);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").size(), 112u);
}

// A damaged record 1 in front of a sound record 2. The sound department must
// keep working, and nothing may be opened, made or deleted from the damaged
// directory field.
TEST(Registry, DamagedDirectoryFieldsAreNotDepartments) {
  const std::string damaged[] = {
      "RTV2DIR ",                                 // another record's directory
      "..      ",                                 // the parent
      "../RTV2D",                                 // a path out
      "RTV1DIR/",                                 // a slash
      "RTV1DIR\\",                                // a backslash
      "rtv1dir ",                                 // not as the program writes it
      " RTV1DIR",                                 // shifted
      "RTV1DIRX",                                 // no padding
      "RTV01DIR",                                 // a leading zero
      std::string("RTV1DIR\0", 8),                // padded with zero, not blank
      std::string("\xff\x01\x80 \t\r\n\x1a", 8),  // binary junk
  };
  for (const std::string& dir8 : damaged) {
    SCOPED_TRACE(testing::PrintToString(dir8));
    TempWorkDir dir;
    fs::create_directory(dir.path() / "RTV2DIR");
    WriteTestFile(dir.path(), "RTV2DIR/RTV1994.DAT", "sound department's data");
    fs::create_directory(dir.path() / "RTV1DIR");
    WriteTestFile(dir.path(), "RTV1DIR/RTV1994.DAT", "not the damaged record's");
    WriteTestFile(dir.path(), "RTVORG.DAT",
                  OrgBytes(dir8, "Damaged") + OrgBytes("RTV2DIR", "Sound"));

    EXPECT_TRUE(DepartmentsExist(dir.disk));
    int count = 0;
    EXPECT_EQ(List(dir.disk, false, "", count), std::vector<int>{2});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(DepartmentDirOf(ReadDepartment(dir.disk, 1), 1), "");
    EXPECT_FALSE(IsNameInUse(dir.disk, "Damaged"));
    EXPECT_TRUE(IsNameInUse(dir.disk, "Sound"));

    // The damaged record has a name, so it is no free slot: append.
    NewDepartment d = AddDepartment(dir.disk, "New");
    EXPECT_EQ(d.recordNumber, 3);
    EXPECT_EQ(d.deptDir, "RTV3DIR");

    RemoveDepartment(dir.disk, 1);
    EXPECT_EQ(ReadTestFile(dir.path(), "RTV2DIR/RTV1994.DAT"), "sound department's data");
    EXPECT_EQ(ReadTestFile(dir.path(), "RTV1DIR/RTV1994.DAT"), "not the damaged record's");
    EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").substr(0, 56), BlankOrgBytes());
    EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").substr(56, 56), OrgBytes("RTV2DIR", "Sound"));
    EXPECT_EQ(List(dir.disk, false, "", count), (std::vector<int>{2, 3}));
  }
}

TEST(Registry, SlotsForReuseHoldNoDepartment) {
  TempWorkDir dir;
  // Record 1: damaged directory, blank name: taken and repaired.
  // Record 2: a sound department whose name was lost: not taken.
  WriteTestFile(dir.path(), "RTVORG.DAT", OrgBytes("junk!!!!", "") + OrgBytes("RTV2DIR", ""));
  int count = 0;
  EXPECT_EQ(List(dir.disk, false, "", count), std::vector<int>{2});
  NewDepartment d = AddDepartment(dir.disk, "First");
  EXPECT_EQ(d.recordNumber, 1);
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  d = AddDepartment(dir.disk, "Second");
  EXPECT_EQ(d.recordNumber, 3);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT").substr(56, 56), OrgBytes("RTV2DIR", ""));
}

TEST(Registry, PartialRecordAtTheEndIsIgnoredAndOverwrittenByAppend) {
  TempWorkDir dir;
  std::string first = OrgBytes("RTV1DIR", "Kept");
  // The tail starts like record 2 but is no record.
  WriteTestFile(dir.path(), "RTVORG.DAT", first + "RTV2DIR " + std::string(22, 'Z'));
  int count = 0;
  EXPECT_EQ(List(dir.disk, false, "", count), std::vector<int>{1});
  EXPECT_FALSE(IsNameInUse(dir.disk, std::string(22, 'Z')));
  EXPECT_EQ(DepartmentDirOf(ReadDepartment(dir.disk, 2), 2), "");
  NewDepartment d = AddDepartment(dir.disk, "Appended");
  EXPECT_EQ(d.recordNumber, 2);
  EXPECT_EQ(ReadTestFile(dir.path(), "RTVORG.DAT"), first + OrgBytes("RTV2DIR", "Appended"));
}

TEST(Registry, NamesKeepEveryByte) {
  TempWorkDir dir;
  std::string name("\x00\xff\x80 x\x1a\x0d", 7);
  NewDepartment d = AddDepartment(dir.disk, name);
  EXPECT_EQ(ReadDepartment(dir.disk, 1).name, name + std::string(16, ' '));
  EXPECT_EQ(d.deptName, name);
  EXPECT_TRUE(IsNameInUse(dir.disk, name));
  // A name longer than the field is cut to 23 characters.
  d = AddDepartment(dir.disk, std::string(30, 'L'));
  EXPECT_EQ(d.deptName, std::string(23, 'L'));
}

TEST(Registry, RecordBytesRoundTrip) {
  std::string bytes;
  // Since 37 is odd, the 56 values are all different modulo 256, so a byte that is lost, swapped
  // or moved shows up in the comparison.
  for (int i = 0; i < 56; ++i) bytes += static_cast<char>(i * 37 + 5);
  EXPECT_EQ(SerialiseOrgRecord(ParseOrgRecord(bytes)), bytes);
  OrgRecord r = ParseOrgRecord(bytes);
  EXPECT_EQ(r.directory, bytes.substr(0, 8));
  EXPECT_EQ(r.name, bytes.substr(8, 23));
  EXPECT_EQ(r.spare, bytes.substr(33, 23));
  // The code is stored low byte first. Bytes 31 and 32 are 0x80 and 0xA5 here, giving 0xA580; the
  // unsigned casts keep the high bits from being extended as a sign.
  EXPECT_EQ(static_cast<uint16_t>(r.code),
            static_cast<uint8_t>(bytes[31]) | (static_cast<uint8_t>(bytes[32]) << 8));
}
