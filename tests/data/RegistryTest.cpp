/*
 * Checks the department registry: RTVORG.DAT, a file of 56-byte records, and the directory that
 * belongs to each record number. The tests build the expected records by hand with OrgBytes, so a
 * mistake in the program's own serialising cannot hide itself. They add, rename, blank and remove
 * departments, then compare both the raw file and the directories on disk. Files are named by
 * relative path, so the TempWorkDir has to be created before anything else in a test. Later tests
 * start from damaged or cut-off registry files and check that sound records keep working.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "data/Registry.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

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

std::vector<int> List(bool excludeCurrent, const std::string& current, int& count) {
  return ListDepartments(excludeCurrent, current, count);
}

}  // namespace

TEST(Registry, FirstDepartmentWritesRecordOneAndItsDirectory) {
  TempWorkDir dir;
  EXPECT_FALSE(DepartmentsExist());
  NewDepartment d = AddDepartment("Sales");
  EXPECT_EQ(d.recordNumber, 1);
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  EXPECT_EQ(d.deptName, "Sales");

  std::string file = ReadTestFile("RTVORG.DAT");
  ASSERT_EQ(file.size(), 56u);
  // The directory field is padded to eight characters in the record, while the deptDir handed back
  // has no padding.
  EXPECT_EQ(file, OrgBytes("RTV1DIR ", "Sales"));
  EXPECT_EQ(static_cast<unsigned char>(file[31]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(file[32]), 0x80);
  EXPECT_TRUE(fs::is_directory("RTV1DIR"));
  EXPECT_EQ(ModeOf("RTV1DIR"), 0700);
  EXPECT_EQ(ModeOf("RTVORG.DAT"), 0600);
  EXPECT_TRUE(DepartmentsExist());

  OrgRecord r = ReadDepartment(1);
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
  // Records 1 to 99 are written without their directories, yet the count below reaches 100: a
  // missing directory does not take a record out of the list.
  for (int n = 1; n <= 99; ++n) reg += OrgBytes(DirectoryNameFor(n), "D" + std::to_string(n));
  WriteTestFile("RTVORG.DAT", reg);
  NewDepartment d = AddDepartment("Hundredth");
  EXPECT_EQ(d.recordNumber, 100);
  EXPECT_EQ(d.deptDir, "RTV100DI");
  EXPECT_TRUE(fs::is_directory("RTV100DI"));
  int count = 0;
  // The current department is passed with a trailing backslash, unlike the deptDir that
  // AddDepartment returns.
  std::vector<int> list = List(true, "RTV100DI\\", count);
  EXPECT_EQ(count, 100);
  EXPECT_EQ(list.size(), 99u);
  EXPECT_EQ(DepartmentRecordOf("RTV100DI\\"), 100);
}

TEST(Registry, FreedSlotIsReusedWithItsOwnDirectory) {
  TempWorkDir dir;
  AddDepartment("One");
  AddDepartment("Two");
  AddDepartment("Three");
  WriteTestFile("RTV2DIR/RTV1994.DAT", "old data");
  RemoveDepartment(2);
  // Record n starts at (n - 1) * 56, so record 2 is at offset 56. Removal blanks it in place,
  // since moving record 3 down would part it from its directory number.
  EXPECT_EQ(ReadTestFile("RTVORG.DAT").substr(56, 56), BlankOrgBytes());
  EXPECT_FALSE(fs::exists("RTV2DIR"));

  NewDepartment d = AddDepartment("Four");
  EXPECT_EQ(d.recordNumber, 2);
  EXPECT_EQ(d.deptDir, "RTV2DIR");
  EXPECT_EQ(d.deptName, "Four");
  EXPECT_TRUE(fs::is_empty("RTV2DIR"));
  std::string file = ReadTestFile("RTVORG.DAT");
  ASSERT_EQ(file.size(), 3u * 56);
  EXPECT_EQ(file.substr(0, 56), OrgBytes("RTV1DIR", "One"));
  EXPECT_EQ(file.substr(56, 56), OrgBytes("RTV2DIR", "Four"));
  EXPECT_EQ(file.substr(112, 56), OrgBytes("RTV3DIR", "Three"));
}

TEST(Registry, ExistingDirectoryIsUsedEmptiedOfTheProgramsLeftovers) {
  TempWorkDir dir;
  // Left over from earlier use (in lower case, copied from an old disk): an
  // interrupted rewrite's .BAK would otherwise hand the new department the
  // old one's employees when its year is opened.
  fs::create_directory("rtv1dir");
  for (const char* f : {"rtv1dir/rtv1994.dat", "rtv1dir/RTV1994.BAK", "rtv1dir/EIND1994.BAK",
                        "rtv1dir/RTV2MGR.DAT.TMP", "rtv1dir/notes.txt"})
    WriteTestFile(f, "left");
  // The existing directory is found although its name is in lower case, and the result still gives
  // the upper-case form. The listing of the top directory below confirms that no second RTV1DIR
  // was made beside it.
  NewDepartment d = AddDepartment("Sales");
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator("rtv1dir")) left.insert(e.path().filename());
  EXPECT_EQ(left, std::set<std::string>{"notes.txt"});
  std::set<std::string> top;
  for (const auto& e : fs::directory_iterator(".")) top.insert(e.path().filename());
  // The lock file stays behind after the add, so it belongs in the expected set.
  EXPECT_EQ(top, (std::set<std::string>{"RTVORG.DAT", "RTVORG.LCK", "rtv1dir"}));
}

TEST(Registry, NamesCompareIgnoringCaseAndTrailingBlanks) {
  TempWorkDir dir;
  AddDepartment("Sales");
  AddDepartment("Night Shift");
  AddDepartment("Gone");
  RemoveDepartment(3);
  // Blanks are ignored at the end only: a leading blank or a doubled inner one makes a different
  // name. The empty name is not in use even though removed record 3 now has a blank name.
  const struct {
    const char* name;
    bool inUse;
  } cases[] = {
      {"SALES", true},         {"sales", true},    {"Sales   ", true}, {"night shift", true},
      {"Sale", false},         {"Sales X", false}, {" Sales", false},  {"Gone", false},
      {"NIGHT  SHIFT", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNameInUse(c.name), c.inUse) << '"' << c.name << '"';
}

TEST(Registry, ListLeavesOutTheCurrentDepartmentButCountsIt) {
  TempWorkDir dir;
  AddDepartment("A");
  AddDepartment("B");
  AddDepartment("C");
  AddDepartment("D");
  RemoveDepartment(2);
  int count = 0;
  EXPECT_EQ(List(false, "", count), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(count, 3);
  // Leaving out the current department shortens the list but not the count, so the two differ by
  // one here. Removed record 2 is in neither.
  EXPECT_EQ(List(true, "RTV3DIR\\", count), (std::vector<int>{1, 4}));
  EXPECT_EQ(count, 3);
  // Without excludeCurrent the current department stays in the list.
  EXPECT_EQ(List(false, "RTV3DIR\\", count), (std::vector<int>{1, 3, 4}));
}

TEST(Registry, RenameKeepsTheDirectoryAndRewritesTheRecord) {
  TempWorkDir dir;
  AddDepartment("Old name");
  WriteTestFile("RTV1DIR/RTV1994.DAT", "data");
  RenameDepartment(1, "New name");
  EXPECT_EQ(ReadTestFile("RTVORG.DAT"), OrgBytes("RTV1DIR", "New name"));
  EXPECT_EQ(ReadTestFile("RTV1DIR/RTV1994.DAT"), "data");
}

TEST(Registry, RemoveDeletesDatFilesAndAnEmptyDirectory) {
  TempWorkDir dir;
  AddDepartment("Only data");
  AddDepartment("Other files too");
  // The extensions are in mixed case because the removal has to match them without regard to case.
  for (const char* f : {"RTV1DIR/RTV1994.DAT", "RTV1DIR/eind1994.dat", "RTV1DIR/RTV2MGR.Dat"})
    WriteTestFile(f, "x");
  for (const char* f : {"RTV2DIR/RTV1994.DAT", "RTV2DIR/NOTES.TXT", "RTV2DIR/RTV1994.BAK"})
    WriteTestFile(f, "x");
  WriteTestFile("KEEP.DAT", "x");

  RemoveDepartment(1);
  EXPECT_FALSE(fs::exists("RTV1DIR"));
  RemoveDepartment(2);
  // Every file the program writes goes, .BAK included; other files stay.
  EXPECT_TRUE(fs::exists("RTV2DIR/NOTES.TXT"));
  EXPECT_FALSE(fs::exists("RTV2DIR/RTV1994.BAK"));
  EXPECT_FALSE(fs::exists("RTV2DIR/RTV1994.DAT"));
  EXPECT_TRUE(fs::exists("KEEP.DAT"));
  // The registry does not shrink when its last departments go. DepartmentsExist therefore has to
  // look at the records, not at the file's size.
  EXPECT_EQ(ReadTestFile("RTVORG.DAT"), BlankOrgBytes() + BlankOrgBytes());
  EXPECT_FALSE(DepartmentsExist());

  // A department whose directory has gone is still removed from the list.
  AddDepartment("Vanished");
  // This works because the new department's directory is still empty; fs::remove throws on a
  // directory that has entries.
  fs::remove("RTV1DIR");
  RemoveDepartment(1);
  EXPECT_FALSE(DepartmentsExist());
}

TEST(Registry, BlankDepartmentDropsTheEntryAndDeletesNothing) {
  TempWorkDir dir;
  AddDepartment("A");
  AddDepartment("B");
  WriteTestFile("RTV2DIR/RTV1994.DAT", "x");
  EXPECT_EQ(DepartmentRecordOf("RTV2DIR\\"), 2);
  // Unlike RemoveDepartment, this clears the record and leaves the directory with its files alone.
  BlankDepartment(2);
  EXPECT_EQ(ReadTestFile("RTVORG.DAT"), OrgBytes("RTV1DIR", "A") + BlankOrgBytes());
  EXPECT_TRUE(fs::exists("RTV2DIR/RTV1994.DAT"));
  EXPECT_EQ(DepartmentRecordOf("RTV2DIR\\"), 0);
  // Numbers outside the file do not grow it.
  BlankDepartment(0);
  // With two records in the file, 3 is the first number past the end, where a careless write would
  // add a record.
  BlankDepartment(3);
  EXPECT_EQ(ReadTestFile("RTVORG.DAT").size(), 112u);
}

// A damaged record 1 in front of a sound record 2. The sound department must
// keep working, and nothing may be opened, made or deleted from the damaged
// directory field.
TEST(Registry, DamagedDirectoryFieldsAreNotDepartments) {
  // Each entry is exactly eight bytes, so OrgBytes neither pads nor cuts it. The entry with a zero
  // byte needs its explicit length, or the string would end before the zero.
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
    fs::create_directory("RTV2DIR");
    // Both directories hold data, so a removal that trusted the damaged field, or one that worked
    // out the name from the record number, would destroy something the checks below look at.
    WriteTestFile("RTV2DIR/RTV1994.DAT", "sound department's data");
    fs::create_directory("RTV1DIR");
    WriteTestFile("RTV1DIR/RTV1994.DAT", "not the damaged record's");
    WriteTestFile("RTVORG.DAT", OrgBytes(dir8, "Damaged") + OrgBytes("RTV2DIR", "Sound"));

    EXPECT_TRUE(DepartmentsExist());
    int count = 0;
    EXPECT_EQ(List(false, "", count), std::vector<int>{2});
    EXPECT_EQ(count, 1);
    // An empty result means the field is not the exact name that belongs to this record number.
    EXPECT_EQ(DepartmentDirOf(ReadDepartment(1), 1), "");
    EXPECT_FALSE(IsNameInUse("Damaged"));
    EXPECT_TRUE(IsNameInUse("Sound"));

    // The damaged record has a name, so it is no free slot: append.
    NewDepartment d = AddDepartment("New");
    EXPECT_EQ(d.recordNumber, 3);
    EXPECT_EQ(d.deptDir, "RTV3DIR");

    // Removing the damaged record blanks its 56 bytes and touches neither directory.
    RemoveDepartment(1);
    EXPECT_EQ(ReadTestFile("RTV2DIR/RTV1994.DAT"), "sound department's data");
    EXPECT_EQ(ReadTestFile("RTV1DIR/RTV1994.DAT"), "not the damaged record's");
    EXPECT_EQ(ReadTestFile("RTVORG.DAT").substr(0, 56), BlankOrgBytes());
    EXPECT_EQ(ReadTestFile("RTVORG.DAT").substr(56, 56), OrgBytes("RTV2DIR", "Sound"));
    EXPECT_EQ(List(false, "", count), (std::vector<int>{2, 3}));
  }
}

// A slot is free only when its name is blank and its directory field is not the valid one for its
// number. Testing the name alone would hand record 2, with its directory and data, to a new
// department.
TEST(Registry, SlotsForReuseHoldNoDepartment) {
  TempWorkDir dir;
  // Record 1: damaged directory, blank name: taken and repaired.
  // Record 2: a sound department whose name was lost: not taken.
  WriteTestFile("RTVORG.DAT", OrgBytes("junk!!!!", "") + OrgBytes("RTV2DIR", ""));
  int count = 0;
  EXPECT_EQ(List(false, "", count), std::vector<int>{2});
  NewDepartment d = AddDepartment("First");
  EXPECT_EQ(d.recordNumber, 1);
  EXPECT_EQ(d.deptDir, "RTV1DIR");
  d = AddDepartment("Second");
  EXPECT_EQ(d.recordNumber, 3);
  EXPECT_EQ(ReadTestFile("RTVORG.DAT").substr(56, 56), OrgBytes("RTV2DIR", ""));
}

TEST(Registry, PartialRecordAtTheEndIsIgnoredAndOverwrittenByAppend) {
  TempWorkDir dir;
  std::string first = OrgBytes("RTV1DIR", "Kept");
  // The tail starts like record 2 but is no record.
  WriteTestFile("RTVORG.DAT", first + "RTV2DIR " + std::string(22, 'Z'));
  int count = 0;
  EXPECT_EQ(List(false, "", count), std::vector<int>{1});
  EXPECT_FALSE(IsNameInUse(std::string(22, 'Z')));
  // Reading the incomplete record does not fail; it yields a record whose directory is not
  // accepted, although the tail begins with the right name for record 2.
  EXPECT_EQ(DepartmentDirOf(ReadDepartment(2), 2), "");
  NewDepartment d = AddDepartment("Appended");
  EXPECT_EQ(d.recordNumber, 2);
  // The new record starts at offset 56, over the 30 stray bytes. Writing at the end of the file,
  // offset 86, would put it out of step with the 56-byte records.
  EXPECT_EQ(ReadTestFile("RTVORG.DAT"), first + OrgBytes("RTV2DIR", "Appended"));
}

TEST(Registry, NamesKeepEveryByte) {
  TempWorkDir dir;
  // The length is given because the name begins with a zero byte, which would otherwise make an
  // empty string.
  std::string name("\x00\xff\x80 x\x1a\x0d", 7);
  NewDepartment d = AddDepartment(name);
  EXPECT_EQ(ReadDepartment(1).name, name + std::string(16, ' '));
  EXPECT_EQ(d.deptName, name);
  EXPECT_TRUE(IsNameInUse(name));
  // A name longer than the field is cut to 23 characters.
  d = AddDepartment(std::string(30, 'L'));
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
