// The file-system seam: the disk and the memory file system keep the same
// rules, the memory one fails and crashes where it is told, and the disk one
// never leaves its root.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/MemoryFileSystem.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory that is removed again; the process's directory is
// never changed.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "rotavia-fs-XXXXXX").string();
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

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Spill(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

int ErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const RtvError& e) {
    return e.number();
  }
  return 0;
}

// The error an operation threw; none when it threw nothing.
std::optional<RtvError> Caught(const std::function<void()>& op) {
  try {
    op();
  } catch (const RtvError& e) {
    return e;
  }
  return std::nullopt;
}

// Both file systems under the same contract.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<FileSystem>(const fs::path&)> make;
};

class BothFileSystems : public testing::TestWithParam<Backend> {
 protected:
  TempDir dir;
  std::unique_ptr<FileSystem> files = GetParam().make(dir.path());
  FileSystem& f = *files;
};

}  // namespace

TEST_P(BothFileSystems, PathsNamesAndErrorNumbers) {
  f.MakeDirectory("RTV1DIR");
  EXPECT_EQ(ErrorOf([&] { f.MakeDirectory("rtv1dir"); }), kErrFileExists);
  f.ReplaceWhole("RTV1DIR\\Rtv1994.dat", "abc");
  // Found whatever the case; the stored name stays.
  EXPECT_EQ(f.ReadWhole("rtv1dir\\RTV1994.DAT"), "abc");
  EXPECT_EQ(f.List("RTV1DIR\\", "*.DAT"), std::vector<std::string>{"Rtv1994.dat"});
  f.ReplaceWhole("RTV1DIR\\RTV1994.DAT", "new");
  EXPECT_EQ(f.List("RTV1DIR\\", "*"), std::vector<std::string>{"Rtv1994.dat"});

  // A missing file is 53, a missing directory on the way 76, for every kind
  // of operation; a whole-file read of either is no file.
  EXPECT_EQ(ErrorOf([&] { f.Open("RTV1DIR\\NONE.DAT", FileSystem::OpenMode::kExisting); }),
            kErrFileNotFound);
  EXPECT_EQ(ErrorOf([&] { f.Remove("RTV1DIR\\NONE.DAT"); }), kErrFileNotFound);
  EXPECT_EQ(ErrorOf([&] { f.Open("RTV9DIR\\X.DAT", FileSystem::OpenMode::kCreate); }),
            kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { f.ReplaceWhole("RTV9DIR\\RTV2MGR.DAT", "x"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { f.Remove("RTV9DIR\\X.DAT"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { f.List("RTV9DIR\\", "*"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { f.RemoveDirectory("RTV9DIR"); }), kErrPathNotFound);
  EXPECT_FALSE(f.ReadWhole("RTV9DIR\\X.DAT").has_value());
  EXPECT_FALSE(f.ReadWhole("RTV1DIR\\NONE.DAT").has_value());
  EXPECT_EQ(f.Kind("RTV9DIR\\X.DAT"), EntryKind::kNone);
  EXPECT_EQ(f.Kind("RTV1DIR"), EntryKind::kDirectory);
  EXPECT_EQ(f.Kind("RTV1DIR\\RTV1994.DAT"), EntryKind::kFile);
  EXPECT_EQ(ErrorOf([&] { f.RemoveDirectory("RTV1DIR"); }), kErrPathFileAccess);
  // Paths that would leave the root.
  for (const char* bad : {"..\\X.DAT", "RTV1DIR\\..\\..\\X", "\\X.DAT", "C:X.DAT"})
    EXPECT_EQ(ErrorOf([&] { f.ReadWhole(bad); }), kErrBadFileName) << bad;

  EXPECT_EQ(ErrorOf([&] { f.Open("RTV1DIR\\RTV1994.DAT", FileSystem::OpenMode::kExclusive); }),
            kErrFileExists);
}

// The number stays the program's; the system's reason travels beside it,
// and the program's own refusals have none.
TEST_P(BothFileSystems, ErrorsKeepTheSystemsReason) {
  f.MakeDirectory("RTV1DIR");
  f.MakeDirectory("RTV1DIR\\SUB.DAT");
  const struct {
    std::function<void()> op;
    int number;
    int sysErrno;
    const char* what;
  } cases[] = {
      {[&] { f.Open("RTV1DIR\\NONE.DAT", FileSystem::OpenMode::kExisting); }, kErrFileNotFound,
       ENOENT, "error 53 in RTV1DIR\\NONE.DAT: No such file or directory"},
      {[&] { f.Open("RTV9DIR\\X.DAT", FileSystem::OpenMode::kCreate); }, kErrPathNotFound, ENOENT,
       "error 76 in RTV9DIR\\X.DAT: No such file or directory"},
      {[&] { f.Open("RTV1DIR\\SUB.DAT", FileSystem::OpenMode::kCreate); }, kErrPathFileAccess,
       EISDIR, "error 75 in RTV1DIR\\SUB.DAT: Is a directory"},
      {[&] { f.MakeDirectory("RTV1DIR"); }, kErrFileExists, EEXIST,
       "error 58 in RTV1DIR: File exists"},
      {[&] { f.ReadWhole("..\\X.DAT"); }, kErrBadFileName, 0, "error 64 in ..\\X.DAT"},
  };
  for (const auto& c : cases) {
    const std::optional<RtvError> e = Caught(c.op);
    ASSERT_TRUE(e.has_value()) << c.what;
    EXPECT_EQ(e->number(), c.number) << c.what;
    EXPECT_EQ(e->sysErrno(), c.sysErrno) << c.what;
    EXPECT_STREQ(e->what(), c.what);
    EXPECT_EQ(e->summary(), std::string(c.what).substr(0, std::string(c.what).find(':')));
  }
}

TEST_P(BothFileSystems, HandlesKeepTheFileTheyOpened) {
  auto h = f.Open("A.DAT", FileSystem::OpenMode::kCreate);
  h->WriteAt(4, "xy");
  EXPECT_EQ(h->Size(), 6u);
  EXPECT_EQ(h->ReadAt(0, 10), std::string("\0\0\0\0xy", 6));
  // Replaced under the open handle: the handle still reads the old file,
  // a new open the new one.
  f.ReplaceWhole("A.DAT", "replaced");
  EXPECT_EQ(h->ReadAt(0, 10), std::string("\0\0\0\0xy", 6));
  EXPECT_EQ(f.Open("A.DAT", FileSystem::OpenMode::kExisting)->ReadAt(0, 10), "replaced");
  auto t = f.Open("A.DAT", FileSystem::OpenMode::kTruncate);
  EXPECT_EQ(t->Size(), 0u);
  f.Rename("A.DAT", "B.DAT");
  EXPECT_EQ(f.Kind("A.DAT"), EntryKind::kNone);
  EXPECT_EQ(f.List("", "?.DAT"), std::vector<std::string>{"B.DAT"});
}

TEST_P(BothFileSystems, ReplaceWholeRemovesALeftTemporaryAndLeavesNone) {
  f.MakeDirectory("D");
  f.ReplaceWhole("D\\S.DAT", "old");
  // A crash's leftover of an earlier save.
  f.Open("D\\S.DAT.TMP", FileSystem::OpenMode::kCreate)->WriteAt(0, "half");
  f.ReplaceWhole("D\\S.DAT", "new");
  EXPECT_EQ(f.ReadWhole("D\\S.DAT"), "new");
  EXPECT_EQ(f.List("D\\", "*"), std::vector<std::string>{"S.DAT"});
}

TEST_P(BothFileSystems, LocksConflictUntilReleased) {
  auto registry = f.Lock("RTVORG.LCK", 0, FileSystem::LockWait::kWait);
  ASSERT_TRUE(registry);
  auto dept = f.Lock("RTVORG.LCK", 3, FileSystem::LockWait::kTry);
  ASSERT_TRUE(dept);
  EXPECT_FALSE(f.Lock("RTVORG.LCK", 3, FileSystem::LockWait::kTry));
  // Releasing one lock of the file keeps the other.
  registry.reset();
  EXPECT_FALSE(f.Lock("rtvorg.lck", 3, FileSystem::LockWait::kTry));
  dept.reset();
  EXPECT_TRUE(f.Lock("RTVORG.LCK", 3, FileSystem::LockWait::kTry));
}

TEST_P(BothFileSystems, EditWholeReplacesFromWhatItRead) {
  f.MakeDirectory("d");
  f.ReplaceWhole("d\\s.dat", "old");
  f.Open("D\\S.DAT.TMP", FileSystem::OpenMode::kCreate)->WriteAt(0, "half");
  // Found whatever the case of the directory and the file; the stored names
  // stay, and the crash's temporary goes.
  EXPECT_TRUE(f.EditWhole("D\\S.DAT", [](std::string& b) { b += "+new"; }));
  EXPECT_EQ(f.ReadWhole("d\\s.dat"), "old+new");
  EXPECT_EQ(f.List("D\\", "*"), std::vector<std::string>{"s.dat"});
  // An edit that fails writes nothing.
  EXPECT_THROW(
      f.EditWhole("D\\S.DAT", [](std::string&) { throw RtvError(kErrBadRecordNumber, "x"); }),
      RtvError);
  EXPECT_EQ(f.ReadWhole("D\\S.DAT"), "old+new");
  EXPECT_EQ(f.List("D\\", "*"), std::vector<std::string>{"s.dat"});
  // No file, or no directory: nothing is called and nothing made.
  int calls = 0;
  auto count = [&](std::string&) { ++calls; };
  EXPECT_FALSE(f.EditWhole("D\\NONE.DAT", count));
  EXPECT_FALSE(f.EditWhole("NODIR\\S.DAT", count));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.List("D\\", "*"), std::vector<std::string>{"s.dat"});
}

TEST_P(BothFileSystems, ReplaceReadReplacesOnlyWhileNothingChanged) {
  f.MakeDirectory("d");
  f.ReplaceWhole("d\\s.dat", "old");
  f.ReplaceWhole("d\\other.dat", "x");
  FileSystem::ReadMark mark;
  EXPECT_EQ(f.ReadToReplace("D\\S.DAT", mark), "old");
  ASSERT_TRUE(f.Unchanged(mark));
  // Reads, looks and listings change nothing.
  f.ReadWhole("d\\other.dat");
  f.Kind("D\\OTHER.DAT");
  f.List("D\\", "*");
  ASSERT_TRUE(f.Unchanged(mark));
  // Under the stored names: no second file of another case.
  EXPECT_TRUE(f.ReplaceRead(mark, "new"));
  EXPECT_EQ(f.ReadWhole("d\\s.dat"), "new");
  EXPECT_EQ(f.List("D\\", "*"), (std::vector<std::string>{"other.dat", "s.dat"}));
  // The mark is of what it wrote: the next replacement needs no read.
  EXPECT_TRUE(f.ReplaceRead(mark, "newer"));
  EXPECT_EQ(f.ReadWhole("d\\s.dat"), "newer");

  // Any change since, of any file, and the mark is spent: nothing written.
  const std::function<void()> changes[] = {
      [&] { f.Open("d\\other.dat", FileSystem::OpenMode::kExisting)->WriteAt(0, "y"); },
      [&] { f.Open("d\\other.dat", FileSystem::OpenMode::kTruncate); },
      [&] { f.ReplaceWhole("d\\other.dat", "z"); },
      [&] { f.Remove("d\\other.dat"); },
      [&] { f.MakeDirectory("e"); },
  };
  for (const auto& change : changes) {
    f.ReplaceWhole("d\\s.dat", "kept");
    f.ReplaceWhole("d\\other.dat", "x");
    ASSERT_EQ(f.ReadToReplace("d\\s.dat", mark), "kept");
    change();
    EXPECT_FALSE(f.Unchanged(mark));
    EXPECT_FALSE(f.ReplaceRead(mark, "lost"));
    EXPECT_EQ(f.ReadWhole("d\\s.dat"), "kept");
    f.RemoveIfPresent("d\\other.dat");
    if (f.IsDirectory("e")) f.RemoveDirectory("e");
  }
  // A missing file gives a mark nothing is replaced from.
  EXPECT_FALSE(f.ReadToReplace("D\\NONE.DAT", mark).has_value());
  EXPECT_FALSE(f.ReplaceRead(mark, "new"));
  EXPECT_FALSE(f.ReadToReplace("NODIR\\S.DAT", mark).has_value());
  EXPECT_FALSE(f.ReplaceRead(mark, "new"));
  EXPECT_FALSE(f.IsFile("D\\NONE.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Seam, BothFileSystems,
    testing::Values(Backend{"Disk",
                            [](const fs::path& root) -> std::unique_ptr<FileSystem> {
                              return std::make_unique<DiskFileSystem>(root);
                            }},
                    Backend{"Memory",
                            [](const fs::path&) -> std::unique_ptr<FileSystem> {
                              return std::make_unique<MemoryFileSystem>();
                            }}),
    [](const testing::TestParamInfo<Backend>& backend) { return std::string(backend.param.name); });

TEST(MemoryFileSystem, FailsTheNamedStepWithTheMappedNumber) {
  const struct {
    int err;
    int number;
    const char* reason;
  } cases[] = {{ENOSPC, kErrDiskFull, "No space left on device"},
               {EIO, kErrDeviceIO, "Input/output error"},
               {EACCES, kErrPermissionDenied, "Permission denied"},
               {EROFS, kErrPermissionDenied, "Read-only file system"}};
  for (const auto& c : cases) {
    MemoryFileSystem m;
    m.Plant("S.DAT", "old");
    // The third step of the replacement (remove the temporary, create it,
    // write it, ...) fails; the file stays old and the temporary goes.
    m.FailAt(3, c.err);
    const std::optional<RtvError> e = Caught([&] { m.ReplaceWhole("S.DAT", "new"); });
    ASSERT_TRUE(e.has_value()) << c.reason;
    EXPECT_EQ(e->number(), c.number);
    EXPECT_EQ(e->reason(), c.reason);
    EXPECT_EQ(SystemErrorLine(*e),
              "System error " + std::to_string(c.number) + " in " + e->where() + ": " + c.reason);
    EXPECT_TRUE(m.FaultHit());
    EXPECT_EQ(m.Peek("S.DAT"), "old");
    EXPECT_EQ(m.Take().size(), 1u);
    // Later steps work again.
    m.ReplaceWhole("S.DAT", "new");
    EXPECT_EQ(m.Peek("S.DAT"), "new");
  }
  // Faults by kind: the first flush of the directory.
  MemoryFileSystem m;
  m.FailAt(1, EIO, FileStepKind::kFlushDir);
  EXPECT_EQ(ErrorOf([&] { m.ReplaceWhole("S.DAT", "x"); }), kErrDeviceIO);
  EXPECT_EQ(m.Steps(FileStepKind::kFlushDir), 1);
}

TEST(MemoryFileSystem, ACrashStopsEverythingUntilRestart) {
  MemoryFileSystem m;
  m.Plant("S.DAT", "old");
  m.CrashAt(1, MemoryFileSystem::Crash::kKill, FileStepKind::kRename);
  EXPECT_THROW(m.ReplaceWhole("S.DAT", "new"), SimulatedCrash);
  EXPECT_TRUE(m.Crashed());
  EXPECT_THROW(m.ReadWhole("S.DAT"), SimulatedCrash);
  m.Restart();
  // Killed before the rename: the old file and the whole temporary.
  EXPECT_EQ(m.Peek("S.DAT"), "old");
  EXPECT_EQ(m.Peek("S.DAT.TMP"), "new");

  // A power loss also takes back what was written but not flushed.
  MemoryFileSystem p;
  p.Plant("R.DAT", "0123");
  auto h = p.Open("R.DAT", FileSystem::OpenMode::kExisting);
  h->WriteAt(0, "ab");
  h->Flush();
  h->WriteAt(2, "cd");
  p.ClearFaults();  // steps count from here
  p.CrashAt(1, MemoryFileSystem::Crash::kPowerLoss);
  EXPECT_THROW(h->Flush(), SimulatedCrash);
  h.reset();
  p.Restart();
  EXPECT_EQ(p.Peek("R.DAT"), "ab23");
}

// A power cut keeps a create, rename or removal only once its directory
// was flushed, and unflushed bytes per 512-byte sector.
TEST(MemoryFileSystem, APowerCutLosesUnflushedDirectoryChanges) {
  const struct {
    const char* what;
    std::function<void(MemoryFileSystem&)> change;
    MemoryFileSystem::Snapshot lost;  // after the cut, without a flush of the directory
  } cases[] = {
      {"create",
       [](MemoryFileSystem& m) { m.Open("D\\NEW.DAT", FileSystem::OpenMode::kCreate)->Flush(); },
       {{"D\\", ""}, {"D\\OLD.DAT", "old"}}},
      {"rename",
       [](MemoryFileSystem& m) { m.Rename("D\\OLD.DAT", "D\\NEW.DAT"); },
       {{"D\\", ""}, {"D\\OLD.DAT", "old"}}},
      {"remove",
       [](MemoryFileSystem& m) { m.Remove("D\\OLD.DAT"); },
       {{"D\\", ""}, {"D\\OLD.DAT", "old"}}},
      {"directory made",
       [](MemoryFileSystem& m) { m.MakeDirectory("D\\SUB"); },
       {{"D\\", ""}, {"D\\OLD.DAT", "old"}}},
  };
  for (const auto& c : cases) {
    for (bool flushed : {false, true}) {
      MemoryFileSystem m;
      m.Plant("D\\OLD.DAT", "old");
      c.change(m);
      if (flushed) m.FlushDirectory("D\\");
      const MemoryFileSystem::Snapshot done = m.Take();
      ASSERT_NE(done, c.lost) << c.what;
      m.ClearFaults();
      m.CrashAt(1, MemoryFileSystem::Crash::kPowerLoss);
      EXPECT_THROW(m.ReadWhole("D\\OLD.DAT"), SimulatedCrash);
      m.Restart();
      EXPECT_EQ(m.Take(), flushed ? done : c.lost) << c.what << (flushed ? ", flushed" : "");
    }
  }
}

TEST(MemoryFileSystem, APowerCutKeepsOrLosesEachUnflushedSector) {
  const std::string old(1536, 'o');
  auto written = [&](MemoryFileSystem& m) {
    m.Plant("F.DAT", old);
    auto h = m.Open("F.DAT", FileSystem::OpenMode::kExisting);
    h->WriteAt(256, std::string(768, 'n'));   // sectors 0 and 1
    h->WriteAt(1536, std::string(100, 'g'));  // grows into sector 3
    h->WriteAt(1024, "x");                    // one byte of sector 2
    m.ClearFaults();
    m.CrashAt(1, MemoryFileSystem::Crash::kPowerLoss);
    EXPECT_THROW(h->Flush(), SimulatedCrash);
  };
  using Sector = MemoryFileSystem::DirtySector;
  MemoryFileSystem m;
  written(m);
  EXPECT_EQ(m.DirtySectors(),
            (std::vector<Sector>{{"F.DAT", 0}, {"F.DAT", 1}, {"F.DAT", 2}, {"F.DAT", 3}}));
  const struct {
    const char* what;
    std::function<bool(const Sector&)> keep;
    std::string is;
  } cases[] = {
      {"none kept", nullptr, old},
      {"all kept", [](const Sector&) { return true; },
       old.substr(0, 256) + std::string(768, 'n') + "x" + old.substr(1025) + std::string(100, 'g')},
      {"torn: sector 0 only", [](const Sector& s) { return s.sector == 0; },
       old.substr(0, 256) + std::string(256, 'n') + old.substr(512)},
      {"the end only: the new length, the gap as it was",
       [](const Sector& s) { return s.sector == 3; }, old + std::string(100, 'g')},
  };
  for (const auto& c : cases) {
    MemoryFileSystem t;
    written(t);
    t.Restart(c.keep);
    EXPECT_EQ(t.Peek("F.DAT"), c.is) << c.what;
  }
}

TEST(MemoryFileSystem, SnapshotsPutBackExactly) {
  MemoryFileSystem m;
  m.Plant("RTV1DIR\\A.DAT", "a");
  m.MakeDirectory("EMPTY");
  MemoryFileSystem::Snapshot s = m.Take();
  EXPECT_EQ(
      s, (MemoryFileSystem::Snapshot{{"EMPTY\\", ""}, {"RTV1DIR\\", ""}, {"RTV1DIR\\A.DAT", "a"}}));
  m.Remove("RTV1DIR\\A.DAT");
  m.Put(s);
  EXPECT_EQ(m.Take(), s);
}

// Links planted by somebody else never take a write, a delete or a read
// outside the root.
TEST(DiskFileSystem, NoLinkIsFollowed) {
  TempDir work, outside;
  Spill(outside.path() / "VICTIM.DAT", "outside");
  fs::create_directory(work.path() / "RTV1DIR");
  fs::create_directory_symlink(outside.path(), work.path() / "RTV2DIR");
  fs::create_symlink(outside.path() / "VICTIM.DAT", work.path() / "RTV1DIR" / "RTV1994.DAT");
  fs::create_symlink(outside.path() / "VICTIM.DAT", work.path() / "RTV1DIR" / "S.DAT.TMP");
  DiskFileSystem disk(work.path());

  EXPECT_EQ(disk.Kind("RTV2DIR"), EntryKind::kLink);
  EXPECT_EQ(disk.Kind("RTV1DIR\\RTV1994.DAT"), EntryKind::kLink);
  // A link as a directory is no directory; as a file it is refused.
  EXPECT_EQ(ErrorOf([&] { disk.Open("RTV2DIR\\VICTIM.DAT", FileSystem::OpenMode::kCreate); }),
            kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { disk.ReplaceWhole("RTV2DIR\\VICTIM.DAT", "x"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { disk.Remove("RTV2DIR\\VICTIM.DAT"); }), kErrPathNotFound);
  EXPECT_FALSE(disk.ReadWhole("RTV2DIR\\VICTIM.DAT").has_value());
  EXPECT_EQ(ErrorOf([&] { disk.Open("RTV1DIR\\RTV1994.DAT", FileSystem::OpenMode::kCreate); }),
            kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([&] { disk.ReadWhole("RTV1DIR\\RTV1994.DAT"); }), kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([&] { disk.EditWhole("RTV1DIR\\RTV1994.DAT", [](std::string&) {}); }),
            kErrPathFileAccess);
  EXPECT_FALSE(disk.EditWhole("RTV2DIR\\VICTIM.DAT", [](std::string&) {}));
  // The save removes the planted temporary as a link and writes its own.
  disk.ReplaceWhole("RTV1DIR\\S.DAT", "saved");
  EXPECT_EQ(Slurp(work.path() / "RTV1DIR" / "S.DAT"), "saved");
  EXPECT_FALSE(fs::is_symlink(work.path() / "RTV1DIR" / "S.DAT"));
  // Listing shows links (so a removal can take them away); removing one
  // takes the link only.
  EXPECT_EQ(disk.List("RTV1DIR\\", "*.DAT"), (std::vector<std::string>{"RTV1994.DAT", "S.DAT"}));
  disk.Remove("RTV1DIR\\RTV1994.DAT");
  disk.Remove("RTV2DIR");
  EXPECT_EQ(Slurp(outside.path() / "VICTIM.DAT"), "outside");
  EXPECT_TRUE(fs::exists(outside.path()));
}

TEST(DiskFileSystem, TheRootIsHeldNotTheProcessDirectory) {
  TempDir work, elsewhere;
  DiskFileSystem disk(work.path());
  const fs::path old = fs::current_path();
  fs::current_path(elsewhere.path());
  disk.ReplaceWhole("A.DAT", "here");
  fs::current_path(old);
  EXPECT_EQ(Slurp(work.path() / "A.DAT"), "here");
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  struct stat st {};
  ASSERT_EQ(::stat((work.path() / "A.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ErrorOf([&] { DiskFileSystem none(work.path() / "missing"); }), kErrPathNotFound);
}

// Two file systems on one root stand for two copies of the program.
TEST(DiskFileSystem, LocksConflictBetweenCopies) {
  TempDir work;
  DiskFileSystem one(work.path()), two(work.path());
  auto held = one.Lock("RTVORG.LCK", 7, FileSystem::LockWait::kTry);
  ASSERT_TRUE(held);
  EXPECT_FALSE(two.Lock("RTVORG.LCK", 7, FileSystem::LockWait::kTry));
  EXPECT_TRUE(two.Lock("RTVORG.LCK", 8, FileSystem::LockWait::kTry));
  held.reset();
  EXPECT_TRUE(two.Lock("RTVORG.LCK", 7, FileSystem::LockWait::kTry));
}
