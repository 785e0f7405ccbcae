/*
 * Wraps another file system so that reads pass through and changes throw. Open hands out the inner
 * handle inside a ReadOnlyHandle, which forwards reads, size and close; the remaining overrides
 * here throw before the inner file system is reached.
 */
#include "cli/ReadOnlyFileSystem.h"

#include "util/Errors.h"

namespace {

[[noreturn]] void Refuse(const std::string& path) {
  throw RtvError(kErrPermissionDenied, path);
}

class ReadOnlyHandle final : public FileHandle {
 public:
  // The base class is initialised before inner_, so Path() is read while the argument still owns
  // the handle.
  explicit ReadOnlyHandle(std::unique_ptr<FileHandle> inner)
      : FileHandle(inner->Path()), inner_(std::move(inner)) {}
  std::string ReadAt(uint64_t offset, size_t length) override {
    return inner_->ReadAt(offset, length);
  }
  void WriteAt(uint64_t, const std::string&) override { Refuse(Path()); }
  uint64_t Size() override { return inner_->Size(); }
  void Flush() override { Refuse(Path()); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<FileHandle> inner_;
};

}  // namespace

std::unique_ptr<FileHandle> ReadOnlyFileSystem::Open(const std::string& path, OpenMode mode) {
  if (mode != OpenMode::kExisting) {
    // Creating a missing file is a change; an existing one may be opened to
    // read, as long as nothing cuts it.
    if (mode != OpenMode::kCreate || !inner_.IsFile(path)) Refuse(path);
  }
  // Opened as kExisting even when kCreate was asked for, so the inner file system gets no request
  // to create, even if the file vanishes after the check.
  return std::make_unique<ReadOnlyHandle>(inner_.Open(path, OpenMode::kExisting));
}

void ReadOnlyFileSystem::Rename(const std::string& from, const std::string&) {
  Refuse(from);
}
void ReadOnlyFileSystem::Remove(const std::string& path) {
  Refuse(path);
}
void ReadOnlyFileSystem::MakeDirectory(const std::string& path) {
  Refuse(path);
}
void ReadOnlyFileSystem::RemoveDirectory(const std::string& path) {
  Refuse(path);
}
void ReadOnlyFileSystem::FlushDirectory(const std::string& dir) {
  Refuse(dir);
}
std::unique_ptr<FileLock> ReadOnlyFileSystem::Lock(const std::string& path, int64_t, LockWait) {
  Refuse(path);
}
