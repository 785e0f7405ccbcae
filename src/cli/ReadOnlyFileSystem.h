#pragma once
// A file system that only reads: the command line reads a department's
// files through it, so no export or report can create, recover, lock or
// write anything in the data directory, whatever the code below it tries.
// Every change is refused with error 70 (permission denied).

#include <memory>
#include <string>

#include "util/FileSystem.h"

class ReadOnlyFileSystem final : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& inner) : inner_(inner) {}

  std::string Root() const override { return inner_.Root(); }
  // Only an existing file, and its handle only reads.
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
  std::optional<std::string> ReadWhole(const std::string& path) override {
    return inner_.ReadWhole(path);
  }
  EntryKind Kind(const std::string& path) override { return inner_.Kind(path); }
  std::vector<std::string> List(const std::string& dir, const std::string& pattern) override {
    return inner_.List(dir, pattern);
  }
  void Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  void MakeDirectory(const std::string& path) override;
  void RemoveDirectory(const std::string& path) override;
  void FlushDirectory(const std::string& dir) override;
  bool CanWrite(const std::string&) override { return false; }
  std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset, LockWait wait) override;

 private:
  FileSystem& inner_;
};
