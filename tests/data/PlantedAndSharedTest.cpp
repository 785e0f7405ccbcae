// The working directory as others leave it: links planted where the
// program's directories and files belong, a department directory removed
// while it is open, and twenty copies of the program adding departments at
// once.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "rotavia-planted-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every entry below a directory with its bytes (links as their target).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> t;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink())
      t[rel] = "-> " + fs::read_symlink(e.path()).string();
    else
      t[rel] = e.is_regular_file() ? Slurp(e.path()) : "<dir>";
  }
  return t;
}

std::string OrgBytes(int n, const std::string& name) {
  OrgRecord r;
  r.directory = DirectoryNameFor(n);
  r.name = name;
  r.name.resize(23, ' ');
  r.spare = std::string(23, ' ');
  return SerialiseOrgRecord(r);
}

int ErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const RtvError& e) {
    return e.number();
  }
  return 0;
}

// A directory outside the working directory holding files that look like
// a department's.
struct Planted : testing::Test {
  TempDir work, outside;
  std::map<std::string, std::string> outsideBefore;
  Planted() {
    Spill(outside.path() / "RTV1994.DAT", "outside year");
    Spill(outside.path() / "RTV2MGR.DAT", "outside settings");
    Spill(outside.path() / "HOL1994.DAT", "outside holidays");
    outsideBefore = Tree(outside.path());
  }
  void ExpectOutsideUnchanged() { EXPECT_EQ(Tree(outside.path()), outsideBefore); }
};

}  // namespace

// The list tells links from directories by one listing of the working
// directory: a link under any case of a department's name takes it out,
// a file under its name does not (it is entered and found unusable, as
// before), and other names starting alike change nothing.
TEST_F(Planted, AmongManyDepartmentsEveryLinkAndOnlyTheLinksAreLeftOut) {
  std::string registry;
  for (int n = 1; n <= 99; ++n) registry += OrgBytes(n, "Department " + std::to_string(n));
  Spill(work.path() / "RTVORG.DAT", registry);
  for (int n = 1; n <= 99; ++n) {
    const std::string name = "RTV" + std::to_string(n) + "DIR";
    if (n == 7 || n == 60) {
      fs::create_directory_symlink(outside.path(), work.path() / name);
    } else if (n == 40) {
      fs::create_directory_symlink(outside.path(), work.path() / "rtv40dir");
    } else if (n == 50) {
      Spill(work.path() / name, "a file");
    } else if (n != 99) {
      fs::create_directory(work.path() / name);
    }
  }
  Spill(work.path() / "RTVNOTES.TXT", "not a department");
  fs::create_symlink(outside.path() / "RTV1994.DAT", work.path() / "RTV3DIR.LNK");
  DiskFileSystem disk(work.path());

  int present = 0;
  const std::vector<ListedDepartment> list = ListDepartmentRecords(disk, true, "RTV2DIR\\", present);
  std::vector<int> expected;
  for (int n = 1; n <= 99; ++n)
    if (n != 7 && n != 40 && n != 60 && n != 2) expected.push_back(n);
  std::vector<int> numbers;
  for (const ListedDepartment& d : list) {
    numbers.push_back(d.recordNumber);
    EXPECT_EQ(d.name, "Department " + std::to_string(d.recordNumber));
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(present, 96);
  EXPECT_EQ(ListDepartments(disk, false, "", present).size(), 96u);
  EXPECT_FALSE(IsNameInUse(disk, "Department 40"));
  EXPECT_TRUE(IsNameInUse(disk, "department 50"));
  EXPECT_EQ(DepartmentRecordOf(disk, "RTV60DIR\\"), 0);
  EXPECT_EQ(DepartmentRecordOf(disk, "RTV99DIR\\"), 99);
  ExpectOutsideUnchanged();
}

TEST_F(Planted, ADepartmentDirectoryThatIsALinkIsADamagedRecord) {
  Spill(work.path() / "RTVORG.DAT", OrgBytes(1, "Linked") + OrgBytes(2, "Real"));
  fs::create_directory_symlink(outside.path(), work.path() / "RTV1DIR");
  fs::create_directory(work.path() / "RTV2DIR");
  DiskFileSystem disk(work.path());

  int present = 0;
  EXPECT_EQ(ListDepartments(disk, false, "", present), std::vector<int>{2});
  EXPECT_EQ(present, 1);
  EXPECT_FALSE(IsNameInUse(disk, "Linked"));
  EXPECT_EQ(DepartmentRecordOf(disk, "RTV1DIR\\"), 0);
  // Entered anyway (an older list): every file of it is "path not found".
  EXPECT_EQ(ErrorOf([&] { OpenYearFile(disk, "RTV1DIR\\", "1994"); }), kErrPathNotFound);
  ManagerSettings s;
  LoadManagerSettings(disk, s, "RTV1DIR\\");
  EXPECT_EQ(s.dayTypeCount, 4) << "the settings outside were read";
  EXPECT_EQ(ErrorOf([&] { SaveManagerSettings(disk, s, "RTV1DIR\\"); }), kErrPathNotFound);
  HolidayList h;
  h.holidayDates[1] = "12-25-1994";
  EXPECT_EQ(ErrorOf([&] { SaveHolidays(disk, h, "RTV1DIR\\", "1994", 0); }), kErrPathNotFound);

  // Removing it deletes nothing through the link; the link itself goes, and
  // a new department in the slot gets a real directory.
  EXPECT_TRUE(RemoveDepartment(disk, 1));
  EXPECT_FALSE(fs::exists(fs::symlink_status(work.path() / "RTV1DIR")));
  ExpectOutsideUnchanged();
  fs::create_directory_symlink(outside.path(), work.path() / "RTV1DIR");
  NewDepartment d = AddDepartment(disk, "New");
  EXPECT_EQ(d.recordNumber, 1);
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(work.path() / "RTV1DIR")));
  ExpectOutsideUnchanged();
}

TEST_F(Planted, DataFilesAndTemporariesThatAreLinksAreNeverWrittenThrough) {
  fs::create_directory(work.path() / "RTV1DIR");
  const fs::path dept = work.path() / "RTV1DIR";
  fs::create_symlink(outside.path() / "RTV1994.DAT", dept / "RTV1994.DAT");
  fs::create_symlink(outside.path() / "RTV2MGR.DAT", dept / "RTV2MGR.DAT.TMP");
  fs::create_symlink(outside.path() / "HOL1994.DAT", dept / "HOL1994.DAT");
  fs::create_symlink(outside.path() / "RTV1994.DAT", dept / "EIND1994.BAK");
  Spill(work.path() / "RTVORG.DAT", OrgBytes(1, "Sales"));
  DiskFileSystem disk(work.path());

  // A linked data file is refused, not followed.
  EXPECT_EQ(ErrorOf([&] { OpenYearFile(disk, "RTV1DIR\\", "1994"); }), kErrPathFileAccess);
  HolidayList h;
  LoadHolidays(disk, h, "RTV1DIR\\", "1994", 0);
  EXPECT_EQ(h.holidayCount, 0);
  // The settings save replaces the planted temporary with its own; the
  // holiday save replaces the link by a file of its own.
  ManagerSettings s;
  LoadManagerSettings(disk, s, "RTV1DIR\\");
  SaveManagerSettings(disk, s, "RTV1DIR\\");
  h.holidayDates[1] = "12-25-1994";
  SaveHolidays(disk, h, "RTV1DIR\\", "1994", 0);
  EXPECT_EQ(Slurp(dept / "HOL1994.DAT"), "12-25-1994\r\n");
  EXPECT_FALSE(fs::is_symlink(dept / "HOL1994.DAT"));
  // A rewrite's .BAK planted as a link goes as a link.
  fs::remove(dept / "RTV1994.DAT");
  Spill(dept / "RTV1994.DAT", std::string(768, 'A'));
  DeleteEmployee(disk, "RTV1DIR\\", "1994", 1);
  EXPECT_EQ(fs::file_size(dept / "RTV1994.DAT"), 0u);
  ExpectOutsideUnchanged();

  // The removal deletes the department's files and links, never what they
  // point at.
  fs::create_symlink(outside.path() / "RTV1994.DAT", dept / "WIN1994.DAT");
  EXPECT_TRUE(RemoveDepartment(disk, 1));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dept)));
  ExpectOutsideUnchanged();
}

// The department's directory removed while it is open: every whole-file save
// and every record file says "path not found", so the handler shows message
// 17, the same as on entering.
TEST(MissingDirectory, EverySaveSaysPathNotFound) {
  TempDir work;
  fs::create_directory(work.path() / "RTV3DIR");
  DiskFileSystem disk(work.path());
  ManagerSettings s;
  LoadManagerSettings(disk, s, "RTV3DIR\\");
  fs::remove(work.path() / "RTV3DIR");
  EXPECT_EQ(ErrorOf([&] { SaveManagerSettings(disk, s, "RTV3DIR\\"); }), kErrPathNotFound);
  HolidayList h;
  EXPECT_EQ(ErrorOf([&] { SaveHolidays(disk, h, "RTV3DIR\\", "1994", 0); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { OpenYearFile(disk, "RTV3DIR\\", "1994"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { DeleteEmployee(disk, "RTV3DIR\\", "1994", 1); }), kErrPathNotFound);
}

// Twenty copies add a department each at the same moment: the registry lock
// keeps every one of them.
TEST(TwoCopies, TwentyCopiesAddingDepartmentsKeepAllTwenty) {
  TempDir work;
  constexpr int kCopies = 20;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kCopies; ++i) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char c;
      // All start together when the pipe closes.
      if (::read(go[0], &c, 1) < 0) ::_exit(2);
      try {
        DiskFileSystem disk(work.path());
        AddDepartment(disk, "Copy " + std::to_string(i));
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  DiskFileSystem disk(work.path());
  int present = 0;
  std::vector<int> list = ListDepartments(disk, false, "", present);
  EXPECT_EQ(present, kCopies);
  std::set<std::string> names;
  for (int r : list) names.insert(ReadDepartment(disk, r).name.substr(0, 7));
  EXPECT_EQ(names.size(), static_cast<size_t>(kCopies));
  EXPECT_EQ(fs::file_size(work.path() / "RTVORG.DAT"), kCopies * 56u);
}

// A copy that has a department open keeps others from removing it; the lock
// dies with the copy.
TEST(TwoCopies, AnOpenDepartmentIsNotRemovedByAnotherCopy) {
  TempDir work;
  DiskFileSystem one(work.path()), two(work.path());
  NewDepartment d = AddDepartment(one, "Sales");
  Spill(work.path() / "RTV1DIR" / "RTV1994.DAT", "data");
  {
    auto open = TryLockDepartment(one, d.recordNumber);
    ASSERT_TRUE(open);
    EXPECT_FALSE(TryLockDepartment(two, d.recordNumber));
    EXPECT_FALSE(RemoveDepartment(two, d.recordNumber));
    EXPECT_EQ(Slurp(work.path() / "RTV1DIR" / "RTV1994.DAT"), "data");
    int present = 0;
    ListDepartments(two, false, "", present);
    EXPECT_EQ(present, 1);
  }
  // A crashed copy: its lock goes with the process.
  pid_t pid = ::fork();
  if (pid == 0) {
    DiskFileSystem crashed(work.path());
    auto held = TryLockDepartment(crashed, d.recordNumber);
    ::_exit(held ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(TryLockDepartment(two, d.recordNumber));
  EXPECT_TRUE(RemoveDepartment(two, d.recordNumber));
}

// The locks are bytes of the registry itself, far past its data: no lock
// file can be deleted, replaced or made a directory to let a second copy
// in, and the holder's own opening and closing of the registry (every
// listing does it) keeps them.
TEST(TwoCopies, TheLocksLiveInTheRegistryAndOutlastItsReads) {
  TempDir work;
  DiskFileSystem one(work.path()), two(work.path());
  NewDepartment d = AddDepartment(one, "Sales");
  AddDepartment(one, "Stores");
  const std::string registry = Slurp(work.path() / "RTVORG.DAT");
  auto open = TryLockDepartment(one, d.recordNumber);
  ASSERT_TRUE(open);
  EXPECT_EQ(Slurp(work.path() / "RTVORG.DAT"), registry) << "a lock writes nothing";
  for (const auto& e : fs::directory_iterator(work.path()))
    EXPECT_NE(e.path().filename(), "RTVORG.LCK");

  // Whatever someone puts where a lock file used to be changes nothing.
  Spill(work.path() / "RTVORG.LCK", "stale?");
  int present = 0;
  for (int pass = 0; pass < 3; ++pass) ListDepartments(one, false, "", present);
  RenameDepartment(one, 2, "Shipping");
  EXPECT_FALSE(TryLockDepartment(two, d.recordNumber));
  fs::remove(work.path() / "RTVORG.LCK");
  fs::create_directory(work.path() / "RTVORG.LCK");
  EXPECT_FALSE(TryLockDepartment(two, d.recordNumber));
  EXPECT_FALSE(RemoveDepartment(two, d.recordNumber));
  EXPECT_TRUE(TryLockDepartment(two, 2)) << "only the open department is held";
  open.reset();
  EXPECT_TRUE(TryLockDepartment(two, d.recordNumber));
}

// A removal on the disk, its process killed before each of its file steps,
// then the next start: the department is whole or gone, and the next
// department of its slot starts with no file.
TEST(TwoCopies, ARemovalKilledOnTheDiskLeavesNoFilesForTheNextDepartment) {
  const char* const files[] = {"RTV1994.DAT", "EIND1994.DAT", "RTV2MGR.DAT", "RTV1994.BAK"};
  int kept = 0, gone = 0, points = 0;
  for (int k = 1;; ++k) {
    TempDir work;
    {
      DiskFileSystem setUp(work.path());
      AddDepartment(setUp, "One");
      AddDepartment(setUp, "Two");
    }
    for (const char* f : files) Spill(work.path() / "RTV2DIR" / f, std::string("two ") + f);
    pid_t pid = ::fork();
    if (pid == 0) {
      DiskFileSystem killed(work.path());
      int step = 0;
      killed.SetStepHook([&](FileStepKind, const std::string&) {
        if (++step == k) ::_exit(9);
      });
      RemoveDepartment(killed, 2);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const bool finished = WEXITSTATUS(status) == 0;
    const std::string where = "killed before step " + std::to_string(k);

    DiskFileSystem next(work.path());
    FinishRemovals(next);
    const bool present = !DepartmentDirOf(ReadDepartment(next, 2), 2).empty();
    if (present) {
      for (const char* f : files)
        EXPECT_EQ(Slurp(work.path() / "RTV2DIR" / f), std::string("two ") + f) << where;
      ++kept;
    } else {
      EXPECT_FALSE(fs::exists(work.path() / "RTV2DIR.DEL")) << where;
      EXPECT_FALSE(fs::exists(work.path() / "RTV2DIR")) << where;
      ++gone;
    }
    NewDepartment d = AddDepartment(next, "Three");
    EXPECT_TRUE(fs::is_empty(work.path() / d.deptDir)) << where;
    if (finished) break;
    ++points;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(gone, 1);
  std::cout << "removal on the disk: " << points << " kill points (" << kept << " whole, "
            << gone - 1 << " gone)\n";
}
