/*
 * Forks a child that counts file steps through a hook and leaves with _exit, which skips
 * destructors and stream flushing much as a crash would; the parent turns the exit status into the
 * answer.
 */
#include "support/ForkedCrash.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr int kCrashed = 0, kCompleted = 3, kThrew = 4;

}  // namespace

bool EndsAtStep(const std::filesystem::path& root, int n,
                const std::function<void(FileSystem&)>& op) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int steps = 0;
    DiskFileSystem disk(root);
    disk.SetStepHook([&steps, n](FileStepKind, const std::string&) {
      // Counting starts at 1, so n = 0 never matches and op runs to its end.
      if (++steps == n) ::_exit(kCrashed);
    });
    try {
      op(disk);
    } catch (...) {
      ::_exit(kThrew);
    }
    ::_exit(kCompleted);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  const int code = WEXITSTATUS(status);
  EXPECT_NE(code, kThrew) << "step " << n;
  return code == kCrashed;
}
