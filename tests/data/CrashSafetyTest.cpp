// The year rewrites stopped at every file step on the real disk: a child
// process ends itself at step n of DeleteEmployee or RewriteInOrder (and
// then, from each such state, at step m of the recovery); afterwards opening
// the year's files must show the two 768-byte files as all old or all new,
// with no .BAK left. The in-memory sweeps cover every save; these prove that
// the disk's own renames and creates behave as the memory file system
// assumes when the process really dies.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>

#include "data/EmployeeFile.h"
#include "support/ForkedCrash.h"
#include "support/TestProgram.h"
#include "util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV1DIR\\";
const std::string kYear = "1994";
const char* const kYearDat = "RTV1994.DAT";
const char* const kIndexDat = "EIND1994.DAT";

using Files = std::map<std::string, std::string>;  // the department directory

Files Snapshot(const fs::path& root) {
  Files files;
  for (const auto& e : fs::directory_iterator(root / "RTV1DIR"))
    files[e.path().filename().string()] =
        ReadTestFile(root / "RTV1DIR", e.path().filename().string());
  return files;
}

void Restore(const fs::path& root, const Files& files) {
  fs::remove_all(root / "RTV1DIR");
  fs::create_directory(root / "RTV1DIR");
  for (const auto& [name, bytes] : files) WriteTestFile(root, "RTV1DIR/" + name, bytes);
}

std::string Get(const Files& files, const std::string& name) {
  auto it = files.find(name);
  return it == files.end() ? std::string() : it->second;
}

std::string Padded(const std::string& s, size_t width) {
  std::string r = s;
  r.resize(width, ' ');
  return r;
}

std::string Employee(const std::string& last) {
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = last;
  r.dayCodes.Day(1) = DayCode::Of('D').WithNote(true);
  return SerialiseEmployeeRecord(r);
}

std::string Index(std::initializer_list<std::pair<int, int16_t>> pointers) {
  NoteIndexRecord r;
  for (auto [k, p] : pointers) r.pointer[k] = p;
  return SerialiseNoteIndexRecord(r);
}

std::string Note(const std::string& text) {
  return Padded(text, 120) + "reserved";
}

// Three employees; Brown (record 2) has notes 2 and 4, the others 1 and 3.
Files YearWithNotes() {
  return {
      {kYearDat, Employee("Adams") + Employee("Brown") + Employee("Carter")},
      {kIndexDat,
       Index({{1, 1}}) + Index({{DayIndex(1, 1), 4}, {DayIndex(5, 5), 2}}) + Index({{40, 3}})},
      {"WIN1994.DAT", Note("Adams") + Note("Brown May") + Note("Carter") + Note("Brown Jan")},
      {"OVER1994.DAT", std::string(2, '\0')},
  };
}


void Recover(FileSystem& disk) {
  OpenYearFile(disk, kDept, kYear);
}

struct Outcome {
  bool old = false;
  Files files;
};

// Opens the year as the program does after a crash and checks the result.
Outcome RecoverAndCheck(const fs::path& root, const Files& before, const Files& after,
                        const std::string& where) {
  DiskFileSystem disk(root);
  Recover(disk);
  Outcome out;
  out.files = Snapshot(root);
  for (const auto& [name, bytes] : out.files)
    EXPECT_FALSE(MatchesPattern(name, "*.BAK")) << where << ": " << name << " left";
  const std::string y = Get(out.files, kYearDat), x = Get(out.files, kIndexDat);
  const bool isOld = y == Get(before, kYearDat) && x == Get(before, kIndexDat);
  const bool isNew = y == Get(after, kYearDat) && x == Get(after, kIndexDat);
  EXPECT_TRUE(isOld || isNew) << where << ": the year and note index files are a mix";
  out.old = isOld;
  return out;
}

// Every kill point of op, and of the recovery from each of them.
int TryEveryStep(const fs::path& root, const Files& before,
                 const std::function<void(FileSystem&)>& op,
                 const std::function<void(const Outcome&, const std::string&)>& alsoCheck) {
  Restore(root, before);
  {
    DiskFileSystem disk(root);
    op(disk);
  }
  const Files after = Snapshot(root);
  EXPECT_NE(Get(after, kYearDat), Get(before, kYearDat));

  int tried = 0;
  for (int n = 1;; ++n) {
    Restore(root, before);
    if (!EndsAtStep(root, n, op)) break;
    ++tried;
    const Files crashed = Snapshot(root);
    const std::string where = "ended at step " + std::to_string(n);
    for (int m = 1;; ++m) {
      Restore(root, crashed);
      if (!EndsAtStep(root, m, Recover)) break;
      ++tried;
      std::string again = where + ", recovery ended at step " + std::to_string(m);
      alsoCheck(RecoverAndCheck(root, before, after, again), again);
    }
    Restore(root, crashed);
    alsoCheck(RecoverAndCheck(root, before, after, where), where);
  }
  EXPECT_GT(tried, 10);
  return tried;
}

}  // namespace

TEST(CrashSafety, DeleteEmployeeIsAllOldOrAllNewAtEveryStep) {
  TempWorkDir work;
  const Files before = YearWithNotes();
  auto op = [](FileSystem& disk) { DeleteEmployee(disk, kDept, kYear, 2); };
  int sawOld = 0, sawNew = 0;
  int tried =
      TryEveryStep(work.path(), before, op, [&](const Outcome& out, const std::string& where) {
        const std::string win = Get(out.files, "WIN1994.DAT");
        ASSERT_EQ(win.size(), 4u * 128) << where;
        // The other employees' notes are never touched.
        EXPECT_EQ(win.substr(0, 128), Note("Adams")) << where;
        EXPECT_EQ(win.substr(256, 128), Note("Carter")) << where;
        if (out.old) {
          ++sawOld;
          // Brown is still listed, so Brown's notes must all be there.
          EXPECT_EQ(win, Get(before, "WIN1994.DAT")) << where;
          EXPECT_EQ(Get(out.files, "OVER1994.DAT"), Get(before, "OVER1994.DAT")) << where;
        } else {
          ++sawNew;
        }
        // Whatever is listed free is blank, so no note in use is handed out.
        const std::string over = Get(out.files, "OVER1994.DAT");
        for (size_t i = 0; i + 1 < over.size(); i += 2) {
          int slot =
              static_cast<unsigned char>(over[i]) | (static_cast<unsigned char>(over[i + 1]) << 8);
          if (slot > 0) {
            EXPECT_EQ(win.substr(static_cast<size_t>(slot - 1) * 128, 120), std::string(120, ' '))
                << where;
          }
        }
      });
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  RecordProperty("killPoints", tried);
  std::cout << "DeleteEmployee: " << tried << " kill points tried\n";
}

TEST(CrashSafety, RewriteInOrderIsAllOldOrAllNewAtEveryStep) {
  TempWorkDir work;
  const Files before = YearWithNotes();
  auto op = [](FileSystem& disk) { RewriteInOrder(disk, kDept, kYear, {3, 1, 2}); };
  int tried =
      TryEveryStep(work.path(), before, op, [&](const Outcome& out, const std::string& where) {
        // Reordering never touches the notes.
        EXPECT_EQ(Get(out.files, "WIN1994.DAT"), Get(before, "WIN1994.DAT")) << where;
      });
  RecordProperty("killPoints", tried);
  std::cout << "RewriteInOrder: " << tried << " kill points tried\n";
}

// The states a crash can leave, including those of an older program that
// deletes the .DAT files before renaming the .BAK files.
TEST(CrashSafety, LeftoverBakFilesResolveToOneWholeState) {
  const std::string oldY = Employee("Old"), oldX = Index({{1, 1}});
  const std::string newY = Employee("New"), newX = Index({{2, 2}});
  const struct {
    const char* state;
    bool yearDat, indexDat, yearBak, indexBak;
    bool endsNew;
  } cases[] = {
      {"both .BAK written, not committed", true, true, true, true, false},
      {"RTV.BAK only, before EIND.BAK", true, true, true, false, false},
      {"committed, EIND.BAK still to rename", true, true, false, true, true},
      {"older program: RTV.DAT deleted", false, true, true, true, true},
      {"older program: both .DAT deleted", false, false, true, true, true},
      {"older program: RTV.BAK renamed, EIND.DAT deleted", true, false, false, true, true},
      {"nothing left over", true, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    TempWorkDir work;
    fs::create_directory(work.path() / "RTV1DIR");
    // A committed RTV.DAT already holds the new content.
    const bool committed = c.yearDat && !c.yearBak && c.indexBak;
    if (c.yearDat) WriteTestFile(work.path(), "RTV1DIR/RTV1994.DAT", committed ? newY : oldY);
    if (c.indexDat) WriteTestFile(work.path(), "RTV1DIR/EIND1994.DAT", oldX);
    if (c.yearBak)
      WriteTestFile(work.path(), "RTV1DIR/rtv1994.bak", newY);  // found whatever the case
    if (c.indexBak) WriteTestFile(work.path(), "RTV1DIR/EIND1994.BAK", newX);
    DiskFileSystem disk(work.path());
    RecordFile year = OpenYearFile(disk, kDept, kYear);
    EXPECT_EQ(year.Read(1), c.endsNew ? newY : oldY);
    EXPECT_EQ(ReadTestFile(work.path(), "RTV1DIR/EIND1994.DAT"), c.endsNew ? newX : oldX);
    EXPECT_TRUE(disk.List(kDept, "*.BAK").empty());
  }
}
