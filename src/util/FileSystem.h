#pragma once
// The file-system seam. Files are named as the program names them: DOS-style
// paths below a root directory ("RTV3DIR\\RTV1994.DAT", "RTVORG.DAT"). A
// FileSystem resolves such a path against its own root, never against the
// process's current directory; an existing file or directory is found
// without regard to case (data copied from older disks is often lower case),
// a new one gets the name as written. A path that tries to leave the root
// (an absolute path, a drive, a ".." part) is error 64.
//
// Nothing is followed through a symbolic link: a link where a directory of a
// path should be is "path not found" (76), a link where a file should be is
// refused (75), and removing or renaming a link touches the link only. So
// the program's own files never leave the root.
//
// Every failure throws RtvError with the number from FileErrorNumber.
//
// DiskFileSystem is the real one; MemoryFileSystem (MemoryFileSystem.h)
// keeps the files in memory and can fail or "crash" at any step, for tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The kinds of step a file operation is made of; fault injection and the
// step hook count them.
enum class FileStepKind {
  kOpen,       // opening or creating a file
  kRead,       // reading a file's bytes or size
  kWrite,      // writing bytes
  kFlush,      // flushing a file to disk
  kRename,     // renaming an entry
  kRemove,     // deleting a file
  kList,       // reading a directory or looking an entry up
  kMakeDir,    // creating a directory
  kRemoveDir,  // removing a directory
  kFlushDir,   // flushing a directory's entries to disk
};
const char* FileStepName(FileStepKind kind);
// Whether a step of this kind changes what a file or directory holds (an
// open changes nothing by itself; a truncating one is counted apart).
inline bool IsChange(FileStepKind kind) {
  return kind == FileStepKind::kWrite || kind == FileStepKind::kRename ||
         kind == FileStepKind::kRemove || kind == FileStepKind::kMakeDir ||
         kind == FileStepKind::kRemoveDir;
}

// An open file: bytes at offsets. Closed by its destructor; Close reports a
// failure of the close itself. A handle must not outlive its file system.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Up to `length` bytes from `offset`; fewer at the end of the file.
  virtual std::string ReadAt(uint64_t offset, size_t length) = 0;
  // Writes all of `bytes` at `offset`, growing the file when needed.
  virtual void WriteAt(uint64_t offset, const std::string& bytes) = 0;
  virtual uint64_t Size() = 0;
  // Flushes the file's data to disk.
  virtual void Flush() = 0;
  virtual void Close() = 0;
  const std::string& Path() const { return path_; }

 protected:
  explicit FileHandle(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
};

// An advisory lock, held until destroyed. Must not outlive its file system.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class EntryKind { kNone, kFile, kDirectory, kLink, kOther };

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  enum class OpenMode {
    kExisting,   // 53 when there is none
    kCreate,     // created empty (readable by the user only) when missing
    kTruncate,   // created when missing, cut to length 0 otherwise
    kExclusive,  // created; 58 when the name exists at all (even as a link)
  };

  // The root directory as a native path, for messages and tools.
  virtual std::string Root() const = 0;

  // Opens a regular file for reading and writing. An existing file that
  // this user may only read (a read-only disk, a colleague's share) opens
  // for reading; writing to it then fails as opening it to write would have.
  virtual std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) = 0;
  // The whole content; no value when the file or its directory is missing.
  virtual std::optional<std::string> ReadWhole(const std::string& path) = 0;
  // What the entry is, without following a link; kNone when it or a
  // directory on the way is missing.
  virtual EntryKind Kind(const std::string& path) = 0;
  // Renames an entry, replacing the target in one step when it exists.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Deletes a file or a link; 53 when there is none.
  virtual void Remove(const std::string& path) = 0;
  // Names, as stored, of the entries of a directory ("RTV3DIR\\", or "" for
  // the root) that are not directories (files and links) and match a DOS
  // wildcard pattern ignoring case, sorted; 76 when the directory is missing.
  virtual std::vector<std::string> List(const std::string& dir, const std::string& pattern) = 0;
  // Creates a directory readable by the user only; 58 when the name exists.
  virtual void MakeDirectory(const std::string& path) = 0;
  // Removes an empty directory; 75 when it holds entries, 76 when missing.
  virtual void RemoveDirectory(const std::string& path) = 0;
  // Flushes a directory's entries (after a create, rename or delete).
  virtual void FlushDirectory(const std::string& dir) = 0;

  // Whether this user may change the entry (for a directory: create,
  // rename and delete in it). False on a read-only disk whoever asks; false
  // when the entry is missing. Asks, changes nothing; no step.
  virtual bool CanWrite(const std::string& path) {
    return path.empty() || Kind(path) != EntryKind::kNone;
  }

  enum class LockWait { kWait, kTry };
  // An exclusive advisory lock on one byte, at `offset`, of the file `path`
  // (created empty when missing); the byte may lie past the file's end, and
  // the file's data is read and written as usual meanwhile. With kTry no
  // value when another holder has it. A lock dies with the process that
  // holds it, so a crashed copy never blocks. Two locks of the same range
  // conflict, also inside one process. A file this user may only read is
  // locked shared: it conflicts with the exclusive locks only.
  virtual std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset,
                                         LockWait wait) = 0;

  // Built on the operations above.
  bool IsFile(const std::string& path) { return Kind(path) == EntryKind::kFile; }
  bool IsDirectory(const std::string& path) { return Kind(path) == EntryKind::kDirectory; }
  // Deletes a file or link when there is one; true when it did.
  bool RemoveIfPresent(const std::string& path);
  // Replaces a file as one step: removes a temporary left by a crash, writes
  // path + ".TMP" (created exclusively, so a planted link is never written
  // through), flushes it, renames it over the file and flushes the
  // directory. A crash leaves the old file or the new one, whole; on a
  // failure the temporary is removed and the old file stays. Built on the
  // operations above; a file system may do the same steps more directly.
  virtual void ReplaceWhole(const std::string& path, const std::string& bytes);
  // Reads a file and replaces it whole with what `edit` makes of its bytes:
  // ReadWhole, then ReplaceWhole, with the same steps and the same safety. A
  // file system may do both through one lookup of the file. False, with
  // `edit` not called and nothing written, when the file or its directory
  // is missing; an exception from `edit` leaves the file as it was.
  virtual bool EditWhole(const std::string& path, const std::function<void(std::string&)>& edit);

  // Changes of files and directories made through this file system: every
  // write, truncation, rename, removal and directory change counts, failed
  // ones too (creating a file that was missing changes no file read
  // before). No value when it keeps no count.
  virtual std::optional<uint64_t> ChangeCount() const { return std::nullopt; }
  // Where a whole read found its file, for ReplaceRead.
  struct ReadMark {
    std::string path;                 // as the program names it
    std::vector<std::string> stored;  // its parts as stored, when the file system found them
    std::optional<uint64_t> changes;  // ChangeCount() at the read; none: no replacement from it
  };
  // ReadWhole, and the mark of that read (a mark without a count when the
  // file is missing).
  virtual std::optional<std::string> ReadToReplace(const std::string& path, ReadMark& mark);
  // Whether nothing was changed through this file system since `mark` was
  // taken: the bytes read then are still what the file holds, unless a
  // program that does not go through it wrote the file.
  bool Unchanged(const ReadMark& mark) const {
    return mark.changes && ChangeCount() == mark.changes;
  }
  // Replaces the file a mark was taken of, with the steps and the safety of
  // ReplaceWhole but without looking the file up again, when Unchanged(mark);
  // the mark is then of the bytes written. False, with nothing written,
  // when something changed since.
  virtual bool ReplaceRead(ReadMark& mark, const std::string& bytes);
};

// The temporary of a whole-file replacement.
std::string TemporaryPathOf(const std::string& path);
// The directory part of a program path, with its trailing "\" ("" for the
// root): "RTV3DIR\\RTV1994.DAT" gives "RTV3DIR\\".
std::string DirectoryOf(const std::string& path);
// The parts of a program path ("RTV3DIR", "RTV1994.DAT"); 64 for a path that
// would leave the root.
std::vector<std::string> ProgramPathParts(const std::string& path);
// DOS wildcard match ignoring case: '*' any run, '?' any one character.
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// The real file system below a root directory, reached through a directory
// descriptor and openat, so changing the process's directory changes
// nothing for it.
class DiskFileSystem : public FileSystem {
 public:
  // The root is opened now; 76 when it is not a directory.
  explicit DiskFileSystem(const std::filesystem::path& root);
  ~DiskFileSystem() override;
  DiskFileSystem(const DiskFileSystem&) = delete;
  DiskFileSystem& operator=(const DiskFileSystem&) = delete;

  std::string Root() const override { return root_; }
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
  std::optional<std::string> ReadWhole(const std::string& path) override;
  EntryKind Kind(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir, const std::string& pattern) override;
  void MakeDirectory(const std::string& path) override;
  void RemoveDirectory(const std::string& path) override;
  void FlushDirectory(const std::string& dir) override;
  bool CanWrite(const std::string& path) override;
  std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset, LockWait wait) override;
  // The same steps through one descriptor of the directory.
  void ReplaceWhole(const std::string& path, const std::string& bytes) override;
  // One lookup of the directory and the file for the read and the replace.
  bool EditWhole(const std::string& path, const std::function<void(std::string&)>& edit) override;
  std::optional<uint64_t> ChangeCount() const override { return changes_; }
  std::optional<std::string> ReadToReplace(const std::string& path, ReadMark& mark) override;
  // The directory opened by the names the read found: no lookup of a name's
  // case, no read.
  bool ReplaceRead(ReadMark& mark, const std::string& bytes) override;

  // Called before every create, write, flush, rename, delete and directory
  // change, with the step's kind and program path: the forked crash tests
  // end the process there. Empty by default.
  using StepHook = std::function<void(FileStepKind, const std::string& path)>;
  void SetStepHook(StepHook hook) { hook_ = std::move(hook); }
  void Step(FileStepKind kind, const std::string& path) const {
    if (IsChange(kind)) ++changes_;
    if (hook_) hook_(kind, path);
  }

 private:
  struct Resolved;
  Resolved ResolveParent(const std::string& path) const;
  Resolved ResolveDirectory(const std::string& path) const;
  // The directory of a path opened, and the last part as written.
  Resolved OpenParent(const std::string& path) const;
  // The bytes of the regular file `name` in directory `dir` (the name as
  // written first, then by case; no link followed, no FIFO waited on): the
  // size it has at the open in one read, and with `toTheEnd` whatever it
  // grew by since. No value when it is not there.
  std::optional<std::string> ReadEntry(int dir, std::string& name, const std::string& path,
                                       bool toTheEnd);
  // Writes `bytes` to the temporary `tempName` of directory `dir`, flushes it
  // and renames it over `name`, then flushes the directory.
  void ReplaceIn(int dir, const std::string& name, const std::string& path,
                 const std::string& bytes);

  int rootFd_;
  std::string root_;
  StepHook hook_;
  mutable uint64_t changes_ = 0;
};
