/*
 * Delivers finished bytes to standard output or to a file, and tells whether a path names one of
 * the program's own files. For a file, the bytes first go to a temporary name in the same
 * directory, since a rename can replace the target in one step only within one file system. The
 * target keeps its old content until that last step, and a failed write removes the temporary
 * file.
 */
#include "cli/Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/YearSnapshot.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from what is done; a call broken
    // off by a signal is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void WriteOutput(const fs::path& path, const std::string& bytes) {
  if (path.empty()) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
      throw CliError(std::string("cannot write to standard output: ") + std::strerror(errno));
    return;
  }
  const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw CliError("cannot write " + path.string() + ": " + std::strerror(errno));
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Kept before close, which may set errno anew.
  const int err = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temp.c_str());
    throw CliError("cannot write " + path.string() + ": " + std::strerror(written ? errno : err));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErr = errno;
    ::unlink(temp.c_str());
    throw CliError("cannot write " + path.string() + ": " + std::strerror(renameErr));
  }
}

bool IsDataFile(const fs::path& path, const fs::path& dataDir) {
  std::error_code ec;
  // Both paths are resolved first, so one with links or .. parts compares equal to the plain one;
  // the file itself need not exist yet.
  const fs::path file = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path dir = fs::weakly_canonical(dataDir, ec);
  if (ec) return false;
  const fs::path parent = file.parent_path();
  const bool inData = parent == dir || parent.parent_path() == dir;
  if (!inData) return false;
  const std::string name = Upper(file.filename().string());
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  return ext == ".DAT" || ext == ".BAK" || name == "RTVHELP.IND" || name == "RTVHELP.DOC";
}
