// A run ended by a system error: the screen shows the program's number, and
// the last line left on standard error names the file and the system's
// reason.

#include <gtest/gtest.h>

#include <cerrno>

#include "shell/ErrorHandler.h"
#include "support/TestProgram.h"
#include "ui/Keys.h"
#include "util/Errors.h"

namespace {

TEST(SystemError, TheFarewellNamesTheSystemsReasonAndTheScreenTheNumber) {
  const struct {
    int err;
    const char* screen;
    const char* farewell;
  } cases[] = {
      {ENOSPC, " System error: 61, press any key to return to DOS. ",
       "System error 61 in RTV1DIR\\RTV1994.DAT: No space left on device"},
      {EROFS, " System error: 70, press any key to return to DOS. ",
       "System error 70 in RTV1DIR\\RTV1994.DAT: Read-only file system"},
      {EIO, " System error: 57, press any key to return to DOS. ",
       "System error 57 in RTV1DIR\\RTV1994.DAT: Input/output error"},
  };
  for (const auto& c : cases) {
    const RtvError error = RtvError::FromErrno(c.err, FailedAt::kEntry, "RTV1DIR\\RTV1994.DAT");
    {
      // The screen while the key is awaited.
      TestProgram t;
      EXPECT_THROW(HandleError(t.prog, error), ScriptEnded);
      EXPECT_NE(t.hp.console.Row(25).find(c.screen), std::string::npos) << c.farewell;
      EXPECT_EQ(t.hp.console.Row(25).find("space"), std::string::npos) << c.farewell;
    }
    TestProgram t;
    t.keys().Press(Key::Char('x'));
    try {
      HandleError(t.prog, error);
      ADD_FAILURE() << c.farewell << ": the program went on";
    } catch (const ProgramEnds& end) {
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.farewell, c.farewell);
    }
  }
}

}  // namespace
