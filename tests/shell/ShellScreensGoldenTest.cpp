// The title and sign-on screens pinned as golden files (shell/golden/).

#include <gtest/gtest.h>

#include "data/Registry.h"
#include "support/Golden.h"
#include "support/TestProgram.h"

TEST(ShellScreensGolden, TitleScreenAsksToConfirmTheDate) {
  TempWorkDir dir;
  TestProgram t;  // the clock says Wednesday, December 21, 1994
  EXPECT_EQ(RunProgram(t), -1);
  EXPECT_TRUE(MatchesGolden(t.screen(), "shell/golden/title.golden"));
}

TEST(ShellScreensGolden, SignOnMenuWithoutAndWithDepartments) {
  TempWorkDir dir;
  TestProgram none;
  none.keys().Press(Key::Char(kCharEnter));  // the date
  EXPECT_EQ(RunProgram(none), -1);
  EXPECT_TRUE(MatchesGolden(none.screen(), "shell/golden/signon-empty.golden"));

  AddDepartment("Sales");
  AddDepartment("Stores");
  TestProgram two;
  two.keys().Press(Key::Char(kCharEnter));
  EXPECT_EQ(RunProgram(two), -1);
  EXPECT_TRUE(MatchesGolden(two.screen(), "shell/golden/signon-departments.golden"));
}
