#include "util/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <system_error>

#include "util/Errors.h"

namespace fs = std::filesystem;

const char* FileStepName(FileStepKind kind) {
  switch (kind) {
    case FileStepKind::kOpen:
      return "open";
    case FileStepKind::kRead:
      return "read";
    case FileStepKind::kWrite:
      return "write";
    case FileStepKind::kFlush:
      return "flush";
    case FileStepKind::kRename:
      return "rename";
    case FileStepKind::kRemove:
      return "remove";
    case FileStepKind::kList:
      return "list";
    case FileStepKind::kMakeDir:
      return "mkdir";
    case FileStepKind::kRemoveDir:
      return "rmdir";
    case FileStepKind::kFlushDir:
      return "flush-dir";
  }
  return "?";
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::vector<std::string> ProgramPathParts(const std::string& path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) throw RtvError(kErrBadFileName, path);
  if (path.size() > 1 && path[1] == ':') throw RtvError(kErrBadFileName, path);
  std::vector<std::string> parts;
  std::string part;
  auto take = [&] {
    if (part == "..") throw RtvError(kErrBadFileName, path);
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      take();
    } else {
      part += c;
    }
  }
  take();
  return parts;
}

std::string TemporaryPathOf(const std::string& path) {
  return path + ".TMP";
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative match with one backtrack point for the last '*'.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool FileSystem::RemoveIfPresent(const std::string& path) {
  try {
    Remove(path);
    return true;
  } catch (const RtvError& e) {
    if (e.number() == kErrFileNotFound) return false;
    throw;
  }
}

void FileSystem::ReplaceWhole(const std::string& path, const std::string& bytes) {
  const std::string temp = TemporaryPathOf(path);
  // A temporary left by a crash goes first; so does a link planted under its
  // name (only the link itself is removed).
  RemoveIfPresent(temp);
  std::unique_ptr<FileHandle> out = Open(temp, OpenMode::kExclusive);
  try {
    out->WriteAt(0, bytes);
    out->Flush();
    out->Close();
    out.reset();
    Rename(temp, path);
  } catch (...) {
    out.reset();
    try {
      RemoveIfPresent(temp);
    } catch (...) {
      // The failure that ended the save is the one to report; the next save
      // or the next opening of the directory removes the temporary.
    }
    throw;
  }
  FlushDirectory(DirectoryOf(path));
}

bool FileSystem::EditWhole(const std::string& path, const std::function<void(std::string&)>& edit) {
  std::optional<std::string> bytes = ReadWhole(path);
  if (!bytes) return false;
  edit(*bytes);
  ReplaceWhole(path, *bytes);
  return true;
}

std::optional<std::string> FileSystem::ReadToReplace(const std::string& path, ReadMark& mark) {
  mark = ReadMark{path, {}, ChangeCount()};
  std::optional<std::string> bytes = ReadWhole(path);
  if (!bytes) mark.changes.reset();
  return bytes;
}

bool FileSystem::ReplaceRead(ReadMark& mark, const std::string& bytes) {
  if (!Unchanged(mark)) return false;
  try {
    ReplaceWhole(mark.path, bytes);
  } catch (...) {
    mark.changes.reset();
    throw;
  }
  mark.changes = ChangeCount();
  return true;
}

// ---------------------------------------------------------------------------
// DiskFileSystem

namespace {

[[noreturn]] void Throw(int err, FailedAt at, const std::string& path) {
  throw RtvError::FromErrno(err, at, path);
}

// A directory, device or pipe where a data file should be: 75, with the
// system's word for a directory.
[[noreturn]] void ThrowNotAFile(const struct stat& st, const std::string& path) {
  throw RtvError(kErrPathFileAccess, path, FailedStatement::kOther,
                 S_ISDIR(st.st_mode) ? EISDIR : 0);
}

// A descriptor that is closed with its owner, unless it is the root's.
class Fd {
 public:
  Fd(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~Fd() {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& o) noexcept : fd_(o.fd_), owned_(o.owned_) { o.owned_ = false; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (owned_ && fd_ >= 0) ::close(fd_);
      fd_ = o.fd_;
      owned_ = o.owned_;
      o.owned_ = false;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// An entry of a directory whose name differs from `name` only in case, as
// stored; else `name`.
std::string ScanForCase(int dirFd, const std::string& name) {
  int d = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return name;
  DIR* dir = ::fdopendir(d);
  if (!dir) {
    ::close(d);
    return name;
  }
  std::string found = name;
  while (dirent* e = ::readdir(dir)) {
    if (SameNameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The name of an entry of a directory as stored: the name itself when it
// exists, else an entry whose name differs only in case, else the name as
// written (for a new entry).
std::string FindEntry(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return name;
  return ScanForCase(dirFd, name);
}

// openat of the entry `name` of a directory, found whatever its case: the
// name as written is tried first, so the usual case costs one call. -1 with
// errno set when it fails.
int OpenEntry(int dirFd, std::string& name, int flags) {
  const int fd = ::openat(dirFd, name.c_str(), flags, 0600);
  if (fd >= 0 || errno != ENOENT) return fd;
  std::string stored = ScanForCase(dirFd, name);
  if (stored == name) {
    errno = ENOENT;
    return -1;
  }
  name = std::move(stored);
  return ::openat(dirFd, name.c_str(), flags, 0600);
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

EntryKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  if (S_ISLNK(st.st_mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

class DiskFileHandle : public FileHandle {
 public:
  // readOnlyErr: for a file opened for reading only, the errno that opening
  // it to write gave, which every write then fails with.
  DiskFileHandle(int fd, std::string path, const DiskFileSystem& fs, int readOnlyErr = 0)
      : FileHandle(std::move(path)), fd_(fd), fs_(fs), readOnlyErr_(readOnlyErr) {}
  ~DiskFileHandle() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DiskFileHandle(const DiskFileHandle&) = delete;
  DiskFileHandle& operator=(const DiskFileHandle&) = delete;

  std::string ReadAt(uint64_t offset, size_t length) override {
    std::string bytes(length, '\0');
    size_t done = 0;
    while (done < length) {
      ssize_t got =
          ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        Throw(errno, FailedAt::kEntry, Path());
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
  }

  void WriteAt(uint64_t offset, const std::string& bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      fs_.Step(FileStepKind::kWrite, Path());
      if (readOnlyErr_ != 0) Throw(readOnlyErr_, FailedAt::kEntry, Path());
      ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        Throw(errno, FailedAt::kEntry, Path());
      }
      done += static_cast<size_t>(put);
    }
  }

  uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Throw(errno, FailedAt::kEntry, Path());
    return static_cast<uint64_t>(st.st_size);
  }

  void Flush() override {
    fs_.Step(FileStepKind::kFlush, Path());
    if (::fsync(fd_) != 0) Throw(errno, FailedAt::kEntry, Path());
  }

  void Close() override {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Throw(errno, FailedAt::kEntry, Path());
  }

 private:
  int fd_;
  const DiskFileSystem& fs_;
  int readOnlyErr_;
};

}  // namespace

struct DiskFileSystem::Resolved {
  Fd dir;
  std::string name;  // as stored when it exists
};

// An open-file-description lock on a descriptor of its own: it conflicts
// with every other holder, in this process too, and only closing that
// descriptor (or the end of the process) releases it.
class DiskFileLock : public FileLock {
 public:
  explicit DiskFileLock(int fd) : fd_(fd) {}
  ~DiskFileLock() override { ::close(fd_); }
  DiskFileLock(const DiskFileLock&) = delete;
  DiskFileLock& operator=(const DiskFileLock&) = delete;

 private:
  int fd_;
};

DiskFileSystem::DiskFileSystem(const fs::path& root) : rootFd_(-1), root_(root.string()) {
  rootFd_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd_ < 0) Throw(errno, FailedAt::kDirectory, root_);
}

DiskFileSystem::~DiskFileSystem() {
  if (rootFd_ >= 0) ::close(rootFd_);
}

DiskFileSystem::Resolved DiskFileSystem::OpenParent(const std::string& path) const {
  std::vector<std::string> parts = ProgramPathParts(path);
  if (parts.empty()) throw RtvError(kErrBadFileName, path);
  Fd dir(rootFd_, false);
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    int next = OpenEntry(dir.get(), parts[i], kDirectoryFlags);
    if (next < 0) Throw(errno, FailedAt::kDirectory, path);
    dir = Fd(next, true);
  }
  return Resolved{std::move(dir), std::move(parts.back())};
}

DiskFileSystem::Resolved DiskFileSystem::ResolveParent(const std::string& path) const {
  Resolved r = OpenParent(path);
  r.name = FindEntry(r.dir.get(), r.name);
  return r;
}

DiskFileSystem::Resolved DiskFileSystem::ResolveDirectory(const std::string& path) const {
  std::vector<std::string> parts = ProgramPathParts(path);
  int fd = -1;
  if (parts.empty()) {
    fd = ::openat(rootFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    Resolved r = OpenParent(path);
    fd = OpenEntry(r.dir.get(), r.name, kDirectoryFlags);
  }
  if (fd < 0) Throw(errno, FailedAt::kDirectory, path);
  return Resolved{Fd(fd, true), std::string()};
}

std::unique_ptr<FileHandle> DiskFileSystem::Open(const std::string& path, OpenMode mode) {
  Resolved r = ResolveParent(path);
  // No link is followed, and a FIFO planted under a data file's name cannot
  // block the open.
  int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kExisting:
      break;
    case OpenMode::kCreate:
      flags |= O_CREAT;
      break;
    case OpenMode::kTruncate:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OpenMode::kExclusive:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  if (mode != OpenMode::kExisting) Step(FileStepKind::kOpen, path);
  if (mode == OpenMode::kTruncate) ++changes_;
  int fd = ::openat(r.dir.get(), r.name.c_str(), flags, 0600);
  int readOnlyErr = 0;
  if (fd < 0 && (errno == EACCES || errno == EROFS) &&
      (mode == OpenMode::kExisting || mode == OpenMode::kCreate)) {
    // Only to read: a file that is there is still worth reading.
    readOnlyErr = errno;
    fd = ::openat(r.dir.get(), r.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) errno = readOnlyErr;
  }
  if (fd < 0) {
    // With O_CREAT a missing entry can only be the directory, removed since
    // the path was resolved.
    const int err = errno;
    Throw(err, (flags & O_CREAT) && err == ENOENT ? FailedAt::kDirectory : FailedAt::kEntry, path);
  }
  auto handle = std::make_unique<DiskFileHandle>(fd, path, *this, readOnlyErr);
  struct stat st {};
  if (::fstat(fd, &st) != 0) Throw(errno, FailedAt::kEntry, path);
  if (!S_ISREG(st.st_mode)) ThrowNotAFile(st, path);
  return handle;
}

std::optional<std::string> DiskFileSystem::ReadWhole(const std::string& path) {
  std::optional<Resolved> r;
  try {
    r.emplace(OpenParent(path));
  } catch (const RtvError& e) {
    if (e.number() == kErrPathNotFound) return std::nullopt;
    throw;
  }
  return ReadEntry(r->dir.get(), r->name, path, true);
}

std::optional<std::string> DiskFileSystem::ReadEntry(int dir, std::string& name,
                                                     const std::string& path, bool toTheEnd) {
  // The name as written first, then by case: one call for the usual case.
  const int fd = OpenEntry(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Throw(errno, FailedAt::kEntry, path);
  }
  DiskFileHandle in(fd, path, *this);
  struct stat st {};
  if (::fstat(fd, &st) != 0) Throw(errno, FailedAt::kEntry, path);
  if (!S_ISREG(st.st_mode)) ThrowNotAFile(st, path);
  std::string data = in.ReadAt(0, static_cast<size_t>(st.st_size));
  // A file that grew since fstat is read on; the usual one ends where it
  // said, and the read that finds its end is kept small (a larger one
  // would fill memory with zeros only to find nothing).
  while (toTheEnd) {
    std::string chunk = in.ReadAt(data.size(), 4096);
    if (chunk.empty()) break;
    data += chunk;
  }
  return data;
}

EntryKind DiskFileSystem::Kind(const std::string& path) {
  std::vector<std::string> parts = ProgramPathParts(path);
  if (parts.empty()) return EntryKind::kDirectory;
  try {
    Resolved r = ResolveParent(path);
    struct stat st {};
    if (::fstatat(r.dir.get(), r.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return EntryKind::kNone;
      Throw(errno, FailedAt::kEntry, path);
    }
    return KindOf(st);
  } catch (const RtvError& e) {
    if (e.number() == kErrPathNotFound) return EntryKind::kNone;
    throw;
  }
}

void DiskFileSystem::Rename(const std::string& from, const std::string& to) {
  Resolved a = ResolveParent(from);
  Resolved b = ResolveParent(to);
  Step(FileStepKind::kRename, from);
  if (::renameat(a.dir.get(), a.name.c_str(), b.dir.get(), b.name.c_str()) != 0)
    Throw(errno, FailedAt::kEntry, from);
}

void DiskFileSystem::ReplaceWhole(const std::string& path, const std::string& bytes) {
  // The directory is resolved once for every step, where the operations one
  // by one would resolve it again for each.
  Resolved r = ResolveParent(path);
  ReplaceIn(r.dir.get(), r.name, path, bytes);
}

bool DiskFileSystem::EditWhole(const std::string& path,
                               const std::function<void(std::string&)>& edit) {
  std::optional<Resolved> r;
  try {
    r.emplace(OpenParent(path));
  } catch (const RtvError& e) {
    if (e.number() == kErrPathNotFound) return false;
    throw;
  }
  const int dir = r->dir.get();
  // The size it has now, in one read: the file is replaced from these
  // bytes, so whatever might be added after the read is lost either way.
  std::optional<std::string> bytes = ReadEntry(dir, r->name, path, false);
  if (!bytes) return false;
  edit(*bytes);
  ReplaceIn(dir, r->name, path, *bytes);
  return true;
}

std::optional<std::string> DiskFileSystem::ReadToReplace(const std::string& path, ReadMark& mark) {
  mark = ReadMark{path, ProgramPathParts(path), std::nullopt};
  if (mark.stored.empty()) throw RtvError(kErrBadFileName, path);
  // As EditWhole reads: each name tried as written first, then by case.
  Fd dir(rootFd_, false);
  for (size_t i = 0; i + 1 < mark.stored.size(); ++i) {
    const int next = OpenEntry(dir.get(), mark.stored[i], kDirectoryFlags);
    if (next < 0) {
      if (errno == ENOENT) return std::nullopt;
      Throw(errno, FailedAt::kDirectory, path);
    }
    dir = Fd(next, true);
  }
  // The size it has now, in one read: what is replaced from a mark is these
  // bytes.
  std::optional<std::string> bytes = ReadEntry(dir.get(), mark.stored.back(), path, false);
  if (bytes) mark.changes = changes_;
  return bytes;
}

bool DiskFileSystem::ReplaceRead(ReadMark& mark, const std::string& bytes) {
  if (!Unchanged(mark) || mark.stored.empty()) return false;
  mark.changes.reset();
  Fd dir(rootFd_, false);
  for (size_t i = 0; i + 1 < mark.stored.size(); ++i) {
    const int next = ::openat(dir.get(), mark.stored[i].c_str(), kDirectoryFlags);
    // Gone or renamed by someone else: the caller reads again.
    if (next < 0) return false;
    dir = Fd(next, true);
  }
  ReplaceIn(dir.get(), mark.stored.back(), mark.path, bytes);
  mark.changes = changes_;
  return true;
}

void DiskFileSystem::ReplaceIn(int dir, const std::string& name, const std::string& path,
                               const std::string& bytes) {
  const std::string temp = TemporaryPathOf(path);
  // The temporary has the name the program gives it; one left under another
  // case is removed when the department is next opened.
  const std::string tempName = ProgramPathParts(temp).back();
  // Created exclusively, so a link planted under its name is never written
  // through. Only when the name is taken (a temporary left by a crash, or
  // such a link) is it removed, the link itself only, and created again.
  constexpr int kTempFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  Step(FileStepKind::kOpen, temp);
  int fd = ::openat(dir, tempName.c_str(), kTempFlags, 0600);
  if (fd < 0 && errno == EEXIST) {
    Step(FileStepKind::kRemove, temp);
    if (::unlinkat(dir, tempName.c_str(), 0) != 0 && errno != ENOENT)
      Throw(errno, FailedAt::kEntry, temp);
    Step(FileStepKind::kOpen, temp);
    fd = ::openat(dir, tempName.c_str(), kTempFlags, 0600);
  }
  if (fd < 0) {
    const int err = errno;
    Throw(err, err == ENOENT ? FailedAt::kDirectory : FailedAt::kEntry, temp);
  }
  int open = fd;
  try {
    Step(FileStepKind::kWrite, temp);
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n =
          ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Throw(n < 0 ? errno : ENOSPC, FailedAt::kEntry, temp);
      done += static_cast<size_t>(n);
    }
    Step(FileStepKind::kFlush, temp);
    if (::fsync(fd) != 0) Throw(errno, FailedAt::kEntry, temp);
    open = -1;
    if (::close(fd) != 0) Throw(errno, FailedAt::kEntry, temp);
    Step(FileStepKind::kRename, temp);
    if (::renameat(dir, tempName.c_str(), dir, name.c_str()) != 0)
      Throw(errno, FailedAt::kEntry, temp);
  } catch (...) {
    // The failure that ended the save is the one to report; the next save
    // or the next opening of the directory removes what is left.
    if (open >= 0) ::close(open);
    ::unlinkat(dir, tempName.c_str(), 0);
    throw;
  }
  Step(FileStepKind::kFlushDir, DirectoryOf(path));
  // EINVAL: the file system keeps nothing to flush for a directory.
  if (::fsync(dir) != 0 && errno != EINVAL) Throw(errno, FailedAt::kEntry, DirectoryOf(path));
}

void DiskFileSystem::Remove(const std::string& path) {
  Resolved r = ResolveParent(path);
  Step(FileStepKind::kRemove, path);
  if (::unlinkat(r.dir.get(), r.name.c_str(), 0) != 0) Throw(errno, FailedAt::kEntry, path);
}

std::vector<std::string> DiskFileSystem::List(const std::string& dirPath,
                                              const std::string& pattern) {
  Resolved r = ResolveDirectory(dirPath);
  const int d = r.dir.get();
  std::vector<std::string> names;
  // The directory's entries read straight into a buffer: a listing is one
  // open, the reads and a close, with no call per entry.
  // On the heap and not cleared: only the part the reads fill is touched.
  constexpr size_t kBufferSize = 32768;
  const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  char* const buf = buffer.get();
  for (;;) {
    const ssize_t got = ::getdents64(d, buf, kBufferSize);
    if (got < 0) {
      if (errno == EINTR) continue;
      Throw(errno, FailedAt::kEntry, dirPath);
    }
    if (got == 0) break;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      unsigned short length = 0;
      unsigned char type = DT_UNKNOWN;
      std::memcpy(&length, buf + at + offsetof(struct dirent64, d_reclen), sizeof length);
      std::memcpy(&type, buf + at + offsetof(struct dirent64, d_type), sizeof type);
      const std::string_view name(buf + at + offsetof(struct dirent64, d_name));
      at += length;
      if (length == 0) break;
      if (name == "." || name == "..") continue;
      // A backslash would split the name into parts of a program path.
      if (name.find('\\') != std::string_view::npos) continue;
      if (!MatchesPattern(name, pattern)) continue;
      // The entry's type as the directory gives it; asked for only where
      // the file system leaves it out.
      EntryKind kind = EntryKind::kOther;
      if (type == DT_REG) {
        kind = EntryKind::kFile;
      } else if (type == DT_LNK) {
        kind = EntryKind::kLink;
      } else if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(d, name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0) kind = KindOf(st);
      }
      if (kind == EntryKind::kFile || kind == EntryKind::kLink) names.emplace_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

void DiskFileSystem::MakeDirectory(const std::string& path) {
  Resolved r = ResolveParent(path);
  Step(FileStepKind::kMakeDir, path);
  if (::mkdirat(r.dir.get(), r.name.c_str(), 0700) != 0) Throw(errno, FailedAt::kDirectory, path);
}

void DiskFileSystem::RemoveDirectory(const std::string& path) {
  Resolved r = ResolveParent(path);
  Step(FileStepKind::kRemoveDir, path);
  if (::unlinkat(r.dir.get(), r.name.c_str(), AT_REMOVEDIR) != 0) {
    int err = errno;
    if (err == EEXIST || err == ENOTEMPTY) throw RtvError(kErrPathFileAccess, path);
    Throw(err, FailedAt::kDirectory, path);
  }
}

void DiskFileSystem::FlushDirectory(const std::string& dir) {
  Resolved r = ResolveDirectory(dir);
  Step(FileStepKind::kFlushDir, dir);
  // EINVAL: the file system keeps nothing to flush for a directory.
  if (::fsync(r.dir.get()) != 0 && errno != EINVAL) Throw(errno, FailedAt::kEntry, dir);
}

bool DiskFileSystem::CanWrite(const std::string& path) {
  std::optional<Resolved> r;
  try {
    r.emplace(path.empty() || path == "\\" ? Resolved{Fd(rootFd_, false), "."}
                                           : ResolveParent(path));
  } catch (const RtvError&) {
    return false;
  }
  // Plain flags: the entry's kind is the caller's to check, and the flagged
  // form needs a newer system call that some systems lack or forbid.
  return ::faccessat(r->dir.get(), r->name.c_str(), W_OK, 0) == 0;
}

#ifndef F_OFD_SETLKW
#error \
    "the locks need open-file-description locks (F_OFD_SETLK): a classic record lock of \
a file is dropped when the process closes any descriptor of it, and the locked file is read \
and written while the lock is held"
#endif

namespace {

// Takes the lock of one byte; false when kTry finds it held.
bool SetLock(int fd, short type, int64_t offset, bool wait, const std::string& path) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = 1;
  fl.l_pid = 0;
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (!wait && (errno == EAGAIN || errno == EACCES)) return false;
    Throw(errno, FailedAt::kEntry, path);
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// The lock is taken on the file that is at the path once it is held: a file
// renamed over the path or deleted between the open and the lock would
// otherwise give a lock nobody else ever looks at. A file that this user
// may only read (a read-only disk, a colleague's share) gets a shared lock:
// it keeps out every copy that would write, and lets other readers in.
std::unique_ptr<FileLock> DiskFileSystem::Lock(const std::string& path, int64_t offset,
                                               LockWait wait) {
  for (;;) {
    Resolved r = ResolveParent(path);
    bool readOnly = false;
    int fd = ::openat(r.dir.get(), r.name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
      const int err = errno;
      fd = ::openat(r.dir.get(), r.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) errno = err;
      readOnly = true;
    }
    if (fd < 0) {
      const int err = errno;
      Throw(err, err == ENOENT ? FailedAt::kDirectory : FailedAt::kEntry, path);
    }
    auto lock = std::make_unique<DiskFileLock>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Throw(errno, FailedAt::kEntry, path);
    if (!S_ISREG(st.st_mode)) throw RtvError(kErrPathFileAccess, path);
    const short type = readOnly ? F_RDLCK : F_WRLCK;
    if (!SetLock(fd, type, offset, wait == LockWait::kWait, path)) return nullptr;
    struct stat now {};
    if (::fstatat(r.dir.get(), r.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, now))
      return lock;
    // Replaced or deleted meanwhile: the lock goes with this descriptor, and
    // the file now at the path is locked instead.
  }
}
