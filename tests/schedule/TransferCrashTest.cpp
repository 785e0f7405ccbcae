// A transfer between two departments killed at every file step on the real
// disk (a child process ends itself there), then the two departments opened
// in either order: the employee ends in exactly one department with all its
// notes, no note is leaked and no intent record is left. (The openings
// killed at each of their steps are the memory sweep's.)

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "StoreFixture.h"
#include "schedule/DepartmentYear.h"
#include "support/ForkedCrash.h"
#include "support/TestProgram.h"

namespace fs = std::filesystem;
using namespace store_fixture;

namespace {

using Files = std::map<std::string, std::string>;  // "RTV1DIR/RTV1994.DAT" -> bytes

// Keys are the directory and file name joined with a forward slash, the same form Restore writes
// back. Subdirectories aren't descended into, and both directories must exist or the iterator
// throws.
Files Snapshot(const fs::path& root) {
  Files files;
  for (const char* dir : {"RTV1DIR", "RTV2DIR"})
    for (const auto& e : fs::directory_iterator(root / dir))
      files[std::string(dir) + "/" + e.path().filename().string()] =
          ReadTestFile(root / dir, e.path().filename().string());
  return files;
}

// Both directories are emptied before writing, so a leftover intent record, .BAK or .TMP of one
// round can't reach the next. Anything else under the root is left alone.
void Restore(const fs::path& root, const Files& files) {
  for (const char* dir : {"RTV1DIR", "RTV2DIR"}) {
    fs::remove_all(root / dir);
    fs::create_directory(root / dir);
  }
  for (const auto& [name, bytes] : files) WriteTestFile(root, name, bytes);
}

// A missing file reads as empty, so the comparisons in Check treat absent and empty alike.
std::string Get(const Files& files, const std::string& name) {
  auto it = files.find(name);
  return it == files.end() ? std::string() : it->second;
}


// Handed to EndsAtStep, which runs it again for each kill point, so it opens both departments
// afresh every time.
void Transfer(FileSystem& disk) {
  DepartmentYear target = DepartmentYear::Open(disk, "RTV2DIR\\", kYear);
  DepartmentYear::Open(disk, kDept, kYear).TransferTo(target, 2);
}

// The next start: either department may be opened first.
void OpenBoth(FileSystem& disk, bool targetFirst) {
  // The opened objects are dropped at once: opening alone has to finish or undo the interrupted
  // transfer, as Check runs straight afterwards.
  DepartmentYear::Open(disk, targetFirst ? "RTV2DIR\\" : kDept, kYear);
  DepartmentYear::Open(disk, targetFirst ? kDept : "RTV2DIR\\", kYear);
}

// Notes of one department that are neither named by a pointer nor free.
int LeakedNotes(const Files& files, const std::string& dir) {
  const std::string index = Get(files, dir + "/EIND1994.DAT");
  const std::string notes = Get(files, dir + "/WIN1994.DAT");
  const std::string slots = Get(files, dir + "/OVER1994.DAT");
  std::set<int> kept;
  // One 768-byte index record per employee.
  for (size_t at = 0; at < index.size(); at += 768) {
    const NoteIndexRecord r = ParseNoteIndexRecord(index.substr(at, 768));
    // Pointers count from 1; zero or less means the day has no note.
    for (int k = 1; k <= kDayIndexCount; ++k)
      if (r.pointer[static_cast<size_t>(k)] > 0) kept.insert(r.pointer[static_cast<size_t>(k)]);
  }
  // The free list is a row of two-byte note numbers; an odd last byte is ignored.
  for (size_t at = 0; at + 1 < slots.size(); at += 2) kept.insert(GetInt16(slots, at));
  int leaked = 0;
  // Notes are 128 bytes each and numbered from 1. With 256 bytes of notes and only number 2 kept,
  // note 1 counts as leaked.
  for (int n = 1; n <= static_cast<int>(notes.size() / 128); ++n) leaked += kept.count(n) ? 0 : 1;
  return leaked;
}

void Check(const fs::path& root, const Files& before, const std::string& where) {
  const Files now = Snapshot(root);
  // Staying means the source file is byte for byte the old one; having moved means the target grew
  // from one record to two, 1536 bytes.
  const bool here = Get(now, "RTV1DIR/RTV1994.DAT") == Get(before, "RTV1DIR/RTV1994.DAT");
  const std::string there = Get(now, "RTV2DIR/RTV1994.DAT");
  const bool moved = there.size() == 2 * 768u;
  // Equal flags are the failure: both true is a duplicate, both false a lost employee.
  EXPECT_NE(here, moved) << where << ": Brown in " << (moved ? "both" : "neither");
  if (moved) {
    EXPECT_EQ(Get(now, "RTV1DIR/RTV1994.DAT").size(), 2 * 768u) << where;
    // Skips Zed's record, since the transferred employee is appended after it.
    EXPECT_EQ(ParseEmployeeRecord(there.substr(768)).lastName.substr(0, 5), "Brown") << where;
    EXPECT_EQ(Get(now, "RTV2DIR/WIN1994.DAT"), Note("Brown day 3") + Note("Brown day 5")) << where;
  } else {
    EXPECT_EQ(Get(now, "RTV1DIR/WIN1994.DAT"), Get(before, "RTV1DIR/WIN1994.DAT")) << where;
    EXPECT_EQ(Get(now, "RTV2DIR/RTV1994.DAT"), Get(before, "RTV2DIR/RTV1994.DAT")) << where;
  }
  for (const char* dir : {"RTV1DIR", "RTV2DIR"}) {
    EXPECT_EQ(LeakedNotes(now, dir), 0) << where << ": " << dir;
    for (const auto& [name, bytes] : now)
      EXPECT_TRUE(name.find("RTVMOVE") == std::string::npos &&
                  name.find(".BAK") == std::string::npos && name.find(".TMP") == std::string::npos)
          << where << ": " << name << " left";
  }
}

TEST(TransferCrash, TheEmployeeEndsInExactlyOneDepartmentWithAllNotes) {
  TempWorkDir work;
  Files before;
  {
    MemoryFileSystem m;
    PlantYear(m);
    m.Plant("RTV2DIR\\RTV1994.DAT", Employee("Zed"));
    m.Plant("RTV2DIR\\EIND1994.DAT", Index({}));
    for (const auto& [path, bytes] : m.Take()) {
      // Entries ending in a backslash are directories, which Restore creates itself.
      if (path.back() == '\\') continue;
      std::string name = path;
      name[name.find('\\')] = '/';
      before[name] = bytes;
    }
  }
  for (bool targetFirst : {false, true}) {
    int tried = 0;
    // No upper bound: the loop ends at the first step number the transfer completes without
    // reaching.
    for (int n = 1;; ++n) {
      Restore(work.path(), before);
      if (!EndsAtStep(work.path(), n, Transfer)) break;
      ++tried;
      const Files crashed = Snapshot(work.path());
      const std::string where = std::string(targetFirst ? "target first" : "source first") +
                                ", transfer ended at step " + std::to_string(n);
      Restore(work.path(), crashed);
      DiskFileSystem disk(work.path());
      OpenBoth(disk, targetFirst);
      Check(work.path(), before, where);
    }
    // Guards against a loop that stops early and so passes having checked almost nothing.
    EXPECT_GT(tried, 30);
    std::cout << "transfer on the disk, " << (targetFirst ? "target" : "source")
              << " opened first: " << tried << " kill points\n";
  }
}

}  // namespace
