#include "util/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

std::function<void(const char*)>& StepHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

[[noreturn]] void ThrowErrno(int err, const std::string& where) {
  throw RtvError(ErrorNumberFromErrno(err), where);
}

}  // namespace

void SetFileStepHook(std::function<void(const char*)> hook) {
  StepHook() = std::move(hook);
}

void FileStep(const char* step) {
  if (StepHook()) StepHook()(step);
}

fs::path NativePath(const std::string& programPath) {
  fs::path result = ".";
  std::string part;
  auto take = [&](const std::string& name) {
    if (name.empty() || name == ".") return;
    if (name == "..") throw RtvError(kErrBadFileName, programPath);
    fs::path exact = result / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) {
      result = exact;
      return;
    }
    for (fs::directory_iterator it(result, ec), end; !ec && it != end; it.increment(ec)) {
      if (SameIgnoringCase(it->path().filename().string(), name)) {
        result = it->path();
        return;
      }
    }
    result = exact;
  };
  if (!programPath.empty() && (programPath[0] == '\\' || programPath[0] == '/'))
    throw RtvError(kErrBadFileName, programPath);
  if (programPath.size() > 1 && programPath[1] == ':') throw RtvError(kErrBadFileName, programPath);
  for (char c : programPath) {
    if (c == '\\' || c == '/') {
      take(part);
      part.clear();
    } else {
      part += c;
    }
  }
  take(part);
  return result;
}

bool FileExists(const std::string& programPath) {
  std::error_code ec;
  return fs::is_regular_file(NativePath(programPath), ec);
}

bool DirectoryExists(const std::string& programPath) {
  std::error_code ec;
  return fs::is_directory(NativePath(programPath), ec);
}

std::optional<std::string> ReadWholeFile(const std::string& programPath) {
  fs::path p = NativePath(programPath);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno(errno, programPath);
  }
  std::string data;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ThrowErrno(err, programPath);
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

void SyncDirectoryOf(const fs::path& nativeFile) {
  fs::path dir = nativeFile.parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FileStep("fsync-dir");
  ::fsync(fd);
  ::close(fd);
}

void WriteFileAtomic(const std::string& programPath, const std::string& bytes) {
  fs::path target = NativePath(programPath);
  fs::path temp = target;
  temp += ".TMP";
  FileStep("create");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno(errno, programPath);
  size_t done = 0;
  while (done < bytes.size()) {
    FileStep("write");
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      ThrowErrno(err, programPath);
    }
    done += static_cast<size_t>(n);
  }
  FileStep("fsync");
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    ThrowErrno(err, programPath);
  }
  ::close(fd);
  FileStep("rename");
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    ThrowErrno(err, programPath);
  }
  SyncDirectoryOf(target);
}

void SyncDirectory(const std::string& programDir) {
  // A file name inside the directory gives SyncDirectoryOf its parent.
  SyncDirectoryOf(NativePath(programDir) / "x");
}

void DeleteFile(const std::string& programPath) {
  fs::path p = NativePath(programPath);
  FileStep("delete");
  if (::unlink(p.c_str()) != 0) ThrowErrno(errno, programPath);
}

void RenameFile(const std::string& fromPath, const std::string& toPath) {
  fs::path from = NativePath(fromPath);
  fs::path to = NativePath(toPath);
  FileStep("rename");
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, fromPath);
}

void CreateDirectory(const std::string& programPath) {
  fs::path p = NativePath(programPath);
  FileStep("mkdir");
  if (::mkdir(p.c_str(), 0700) != 0) {
    int err = errno;
    if (err == ENOENT) throw RtvError(kErrPathNotFound, programPath);
    ThrowErrno(err, programPath);
  }
}

void RemoveDirectory(const std::string& programPath) {
  fs::path p = NativePath(programPath);
  FileStep("rmdir");
  if (::rmdir(p.c_str()) != 0) {
    int err = errno;
    if (err == ENOENT) throw RtvError(kErrPathNotFound, programPath);
    if (err == EEXIST) throw RtvError(kErrPathFileAccess, programPath);
    ThrowErrno(err, programPath);
  }
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Iterative match with one backtrack point for the last '*'.
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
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
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& programDir, const std::string& pattern) {
  fs::path dir = NativePath(programDir);
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    int err = ec.value();
    if (err == ENOENT || err == ENOTDIR) throw RtvError(kErrPathNotFound, programDir);
    ThrowErrno(err, programDir);
  }
  std::vector<std::string> names;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    std::error_code typeEc;
    // A symbolic link is not followed: it is not one of the program's files.
    if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
    std::string name = it->path().filename().string();
    // A backslash would split the name into parts of a program path.
    if (name.find('\\') != std::string::npos) continue;
    if (MatchesPattern(name, pattern)) names.push_back(name);
  }
  if (ec) ThrowErrno(ec.value(), programDir);
  std::sort(names.begin(), names.end());
  return names;
}
