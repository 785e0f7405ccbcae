// A save killed at any file step leaves the old file or the new one, whole.
// A child process runs the save and ends itself at its n-th file step, for
// n = 1, 2, ... until a run gets through; after every run the parent reads
// the file back.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/OptionsFile.h"
#include "support/TestProgram.h"
#include "util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The child reports its outcome through its exit status, so these values must differ from each
// other and from the usual 0 and 1.
constexpr int kKilled = 40;
constexpr int kCompleted = 41;
constexpr int kThrew = 42;

// The hook is set after the fork, so it counts steps in the child and the parent's own saves run
// undisturbed. The child leaves through _exit on each path, which skips destructors and exit
// handlers, as a real kill would. A child ended by a signal gives -1.
int RunKilledAtStep(int n, const std::function<void()>& save) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int steps = 0;
    SetFileStepHook([&](const char*) {
      if (++steps == n) ::_exit(kKilled);
    });
    try {
      save();
    } catch (...) {
      ::_exit(kThrew);
    }
    ::_exit(kCompleted);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file is kept apart from an empty one, because an empty file where there was none
// before would be a broken save.
std::optional<std::string> Contents(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return ReadTestFile(path);
}

void Restore(const std::string& path, const std::optional<std::string>& bytes) {
  if (bytes)
    WriteTestFile(path, *bytes);
  else
    fs::remove(path);
}

// Returns the number of kill points tried.
int CheckEveryKillPoint(const std::string& path, const std::optional<std::string>& oldBytes,
                        const std::function<void()>& save) {
  // Entry i holds what the run killed at step i + 1 left behind.
  std::vector<std::optional<std::string>> seen;
  for (int n = 1; n < 100; ++n) {
    // Only the target file is put back. Anything else a killed run leaves in the directory is
    // still there for the next run, which has to cope with it.
    Restore(path, oldBytes);
    int result = RunKilledAtStep(n, save);
    EXPECT_TRUE(result == kKilled || result == kCompleted) << "step " << n << " ended " << result;
    if (result != kKilled && result != kCompleted) return n - 1;
    std::optional<std::string> now = Contents(path);
    // The first run that gets through supplies the new contents, and the earlier results can then
    // be judged. If a save has five steps, runs 1 to 5 are killed, run 6 completes and 5 is
    // returned.
    if (result == kCompleted) {
      EXPECT_TRUE(now.has_value());
      EXPECT_NE(now, oldBytes) << "the save changes nothing: the test proves nothing";
      if (seen.empty()) {
        ADD_FAILURE() << path << ": the save took no file steps, so it cannot be killed";
        return 0;
      }
      for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i] == oldBytes || seen[i] == now)
            << path << " killed at step " << i + 1 << " holds a mix";
      }
      // The early steps come before the rename, the last one after it.
      EXPECT_EQ(seen.front(), oldBytes) << path;
      // This fails if no step is reported after the new file takes its place, since the kill after
      // the replacement would then go untested.
      EXPECT_EQ(seen.back(), now) << path;
      return n - 1;
    }
    seen.push_back(now);
  }
  ADD_FAILURE() << "the save never completed";
  return 0;
}

void Report(const char* what, int killPoints) {
  ::testing::Test::RecordProperty(what, killPoints);
  std::cout << what << ": " << killPoints << " kill points\n";
  EXPECT_GE(killPoints, 4) << "create, write, fsync and rename are all steps";
}

}  // namespace

TEST(SettingsCrash, ManagerSettingsSave) {
  TempWorkDir work;
  fs::create_directory("RTV3DIR");
  const std::string path = "RTV3DIR/RTV2MGR.DAT";
  ManagerSettings s;
  LoadManagerSettings(s, "RTV3DIR\\");

  // First save: no file before.
  Report("first settings save",
         CheckEveryKillPoint(path, std::nullopt, [&] { SaveManagerSettings(s, "RTV3DIR\\"); }));

  // Runs in the parent, with no hook set, to give the second round a complete file to start from.
  SaveManagerSettings(s, "RTV3DIR\\");
  std::string oldBytes = ReadTestFile(path);
  // The edits make the new file differ from the old one; with equal contents a mixed file could
  // not be told from a whole one.
  DayTypeRow(s, 5).code = "D";
  DayTypeRow(s, 5).name = "Day Shift";
  ClientType(s) = "Nurse";
  Report("settings save",
         CheckEveryKillPoint(path, oldBytes, [&] { SaveManagerSettings(s, "RTV3DIR\\"); }));
}

TEST(SettingsCrash, HolidaySave) {
  TempWorkDir work;
  fs::create_directory("RTV3DIR");
  const std::string path = "RTV3DIR/HOL1994.DAT";
  HolidayList list;
  list.holidayDates[1] = "12-25-1994";
  list.holidayDates[2] = "07-04-1994";
  // The old contents are a plain one-line file, put in place by Restore before each run, so no
  // earlier save is needed.
  Report("holiday save", CheckEveryKillPoint(path, std::string("01-01-1994\r\n"),
                                             [&] { SaveHolidays(list, "RTV3DIR\\", "1994", 0); }));
}

TEST(SettingsCrash, OptionsSave) {
  TempWorkDir work;
  Options o;
  LoadOptions(o);
  // The old file is spelled out in the format SaveOptions writes, with values 1, 1, 0, 0 and 0.
  // The two changes below alter its first and third values.
  std::string oldBytes = " 1 " + std::string(11, ' ') + " 1 " + std::string(11, ' ') + " 0 " +
                         std::string(11, ' ') + " 0 " + std::string(11, ' ') + " 0 \r\n";
  o.optPrinterType = 3;
  o.optSoundOff = 1;
  Report("options save", CheckEveryKillPoint("RTVATR.DAT", oldBytes, [&] { SaveOptions(o); }));
}
