/*
 * Runs the whole program over a department it can read but not change, and checks that a save is
 * refused without losing the edit or touching a file. ReadOnlyDepartment wraps a MemoryFileSystem
 * and throws the permission error for changes under RTV1DIR; ReadingHandle does the same for
 * writes through an open file. Each test fills the memory disk directly, since the wrapper would
 * refuse that, and queues the keys before RunProgram. A result of -1 means the keys ran out with
 * the program still waiting, so its last screen can be read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Registry.h"
#include "support/FixtureDepartment.h"
#include "support/TestProgram.h"
#include "util/Errors.h"
#include "util/MemoryFileSystem.h"

namespace {

// Tests the prefix only, so RTV1DIR itself and the files below it match, while RTVORG.DAT in the
// root does not. The path has to start at the root for this to work.
bool InDepartment(const std::string& path) {
  return path.rfind("RTV1DIR", 0) == 0;
}

[[noreturn]] void Refuse(const std::string& path) {
  throw RtvError(kErrPermissionDenied, path);
}

// An open file of a read-only disk: it reads, every write fails.
class ReadingHandle : public FileHandle {
 public:
  // The base class is initialised before inner_, so inner still owns the handle when its path is
  // read; the move comes after.
  explicit ReadingHandle(std::unique_ptr<FileHandle> inner)
      : FileHandle(inner->Path()), inner_(std::move(inner)) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    return inner_->ReadAt(offset, length);
  }
  void WriteAt(uint64_t, const std::string&) override { Refuse(Path()); }
  uint64_t Size() override { return inner_->Size(); }
  void Flush() override { inner_->Flush(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<FileHandle> inner_;
};

// The department directory RTV1DIR as a mounted backup: read as it is,
// nothing in it created, written, renamed or deleted.
class ReadOnlyDepartment final : public FileSystem {
 public:
  explicit ReadOnlyDepartment(MemoryFileSystem& inner) : inner_(inner) {}
  std::string Root() const override { return inner_.Root(); }
  // Inside the department, a path that is not an existing file is refused in any mode, and so are
  // kTruncate and kExclusive. Whatever is left opens as kExisting, so a mode that may create a
  // file cannot do so here, and the handle is wrapped so that writes through it fail too.
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override {
    if (!InDepartment(path)) return inner_.Open(path, mode);
    if (inner_.Kind(path) != EntryKind::kFile || mode == OpenMode::kTruncate ||
        mode == OpenMode::kExclusive)
      Refuse(path);
    return std::make_unique<ReadingHandle>(inner_.Open(path, OpenMode::kExisting));
  }
  std::optional<std::string> ReadWhole(const std::string& path) override {
    return inner_.ReadWhole(path);
  }
  EntryKind Kind(const std::string& path) override { return inner_.Kind(path); }
  void Rename(const std::string& from, const std::string& to) override {
    // Both ends count: a move into the department would create a name there, and a move out would
    // delete one. The error names the source path in either case.
    if (InDepartment(from) || InDepartment(to)) Refuse(from);
    inner_.Rename(from, to);
  }
  void Remove(const std::string& path) override {
    if (InDepartment(path)) Refuse(path);
    inner_.Remove(path);
  }
  std::vector<std::string> List(const std::string& dir, const std::string& pattern) override {
    return inner_.List(dir, pattern);
  }
  void MakeDirectory(const std::string& path) override {
    if (InDepartment(path)) Refuse(path);
    inner_.MakeDirectory(path);
  }
  void RemoveDirectory(const std::string& path) override {
    if (InDepartment(path)) Refuse(path);
    inner_.RemoveDirectory(path);
  }
  void FlushDirectory(const std::string& dir) override {
    if (InDepartment(dir)) Refuse(dir);
    inner_.FlushDirectory(dir);
  }
  // Answers false rather than throwing, so a caller can ask before it tries to write.
  bool CanWrite(const std::string& path) override {
    return !InDepartment(path) && inner_.CanWrite(path);
  }
  // Locks are passed on for any path, so a department that cannot be written can still be locked.
  std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset, LockWait wait) override {
    return inner_.Lock(path, offset, wait);
  }

 private:
  MemoryFileSystem& inner_;
};

constexpr const char* kRefusal = "The Department is read-only: nothing can be saved.";

// kept is null where the script leaves no text to look for; then only the message and the files
// are checked.
struct Journey {
  const char* name;
  // From the department's main menu to just before the save.
  std::function<void(HeadlessKeyboard&)> keys;
  // Text on the screen after the refused save: the edit kept.
  const char* kept;
};

}  // namespace

// Every screen that saves, over a department that can only be read: the
// department opens (line 25 of its main menu says so), each save is refused
// with one message on line 25, the screen stays with its edits, and not a
// byte of any file changes.
TEST(ReadOnly, EverySaveIsRefusedWithOneMessageAndTheEditsStay) {
  const Journey journeys[] = {
      {"monthly schedule",
       [](HeadlessKeyboard& k) {
         // The q typed in lower case shows as Q on the screen, which is the form kept looks for.
         k.Type("1");
         k.Press(Key::Char(kCharEnter));  // December
         k.Type("q");
         k.Ext(kScanF10);
       },
       "Q"},
      {"note",
       [](HeadlessKeyboard& k) {
         k.Type("1");
         k.Press(Key::Char(kCharEnter));
         k.Ext(kScanF3);
         k.Type("Kept on screen");
         k.Ext(kScanF10);
       },
       "Kept on screen"},
      {"employee's year schedule",
       [](HeadlessKeyboard& k) {
         k.Type("2");
         k.Press(Key::Char(kCharEnter));  // the picker's list
         k.Press(Key::Char(kCharEnter));  // Adams Ann
         k.Type("q");
         k.Ext(kScanF10);
       },
       "Q"},
      {"listing order",
       [](HeadlessKeyboard& k) {
         k.Type("A");
         k.Ext(kScanF2);
         k.Ext(kScanF10);
       },
       nullptr},
      {"employee review",
       [](HeadlessKeyboard& k) {
         k.Type("M2");
         k.Press(Key::Char(kCharEnter));
         k.Press(Key::Char(kCharEnter));
         // Empties the field from the cursor on, so that Zed replaces the old text instead of
         // mixing with it.
         k.Ext(kScanCtrlEnd);
         k.Type("Zed");
         k.Ext(kScanF10);
       },
       "Zed"},
      {"profile",
       [](HeadlessKeyboard& k) {
         k.Type("M4");
         // F10 without any edit still counts as a save and must be refused.
         k.Ext(kScanF10);
       },
       nullptr},
      {"Day Types",
       [](HeadlessKeyboard& k) {
         k.Type("M5");
         k.Ext(kScanF10);
       },
       nullptr},
      {"work week",
       [](HeadlessKeyboard& k) {
         k.Type("M6");
         k.Ext(kScanF10);
       },
       nullptr},
      {"Special Event dates",
       [](HeadlessKeyboard& k) {
         k.Type("M7");
         k.Ext(kScanF10);
       },
       nullptr},
      // Items of the manager's menu that only change files: refused on the
      // menu itself, which stays.
      {"employee deletion", [](HeadlessKeyboard& k) { k.Type("M3"); }, "Manager's Menu"},
      {"history deletion", [](HeadlessKeyboard& k) { k.Type("M8"); }, "Manager's Menu"},
  };
  for (const Journey& j : journeys) {
    MemoryFileSystem mem;
    BuildFixtureDepartment(mem);
    // Covers the whole memory disk, including files outside RTV1DIR that the wrapper would let the
    // program change.
    const MemoryFileSystem::Snapshot before = mem.Take();
    ReadOnlyDepartment files(mem);
    TestProgram t(files);
    t.keys().Press(Key::Char(kCharEnter));  // the date
    t.keys().Type("M");
    t.keys().Press(Key::Char(kCharEnter));  // Sales
    j.keys(t.keys());
    EXPECT_EQ(RunProgram(t), -1) << j.name;
    const std::string line25 = t.screen().Row(25);
    EXPECT_NE(line25.find(kRefusal), std::string::npos) << j.name << ": " << line25;
    if (j.kept) {
      EXPECT_NE(t.screen().Text().find(j.kept), std::string::npos) << j.name << "\n"
                                                                   << t.screen().Text();
    }
    EXPECT_EQ(mem.Take(), before) << j.name << ": a file changed";
  }
}

TEST(ReadOnly, TheMainMenuSaysSoAndAWritableDepartmentIsNotReadOnly) {
  MemoryFileSystem mem;
  BuildFixtureDepartment(mem);
  ReadOnlyDepartment files(mem);
  TestProgram t(files);
  t.keys().Press(Key::Char(kCharEnter));
  t.keys().Type("M");
  t.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_NE(
      t.screen().Row(25).find("Read-only Department: it can be viewed and printed, not changed."),
      std::string::npos)
      << t.screen().Row(25);

  // The same files without the wrapper: the notice must come from the refused access, not from the
  // department's data.
  TestProgram w(mem);
  w.keys().Press(Key::Char(kCharEnter));
  w.keys().Type("M");
  w.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(w), -1);
  EXPECT_EQ(w.screen().Row(25).find("Read-only"), std::string::npos) << w.screen().Row(25);
}

// The refusal takes row 25 until the next key; then the schedule editors
// show their key line there again, as before the F10.
TEST(ReadOnly, TheEditorsKeyLineComesBackAfterTheRefusal) {
  struct Case {
    const char* name;
    std::function<void(HeadlessKeyboard&)> keys;
    const char* keyLine;
  };
  const Case cases[] = {
      {"monthly schedule",
       [](HeadlessKeyboard& k) {
         k.Type("1");
         k.Press(Key::Char(kCharEnter));
       },
       " F6=Options"},
      {"employee's year schedule",
       [](HeadlessKeyboard& k) {
         k.Type("2");
         k.Press(Key::Char(kCharEnter));
         k.Press(Key::Char(kCharEnter));
       },
       " F6= Options"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem mem;
    BuildFixtureDepartment(mem);
    ReadOnlyDepartment files(mem);
    TestProgram t(files);
    t.keys().Press(Key::Char(kCharEnter));
    t.keys().Type("M");
    t.keys().Press(Key::Char(kCharEnter));
    c.keys(t.keys());
    t.keys().Ext(kScanF10);
    // Right is the next key after the refusal; on it the message leaves row 25 and the key line is
    // drawn again.
    t.keys().Ext(kScanRight);
    EXPECT_EQ(RunProgram(t), -1) << c.name;
    const std::string line25 = t.screen().Row(25);
    // A result of 0 means that row 25 starts with the key line, so anything left in front of it
    // would fail the check.
    EXPECT_EQ(line25.rfind(c.keyLine, 0), 0u) << c.name << ": " << line25;
    EXPECT_EQ(line25.find(kRefusal), std::string::npos) << c.name << ": " << line25;
  }
}
