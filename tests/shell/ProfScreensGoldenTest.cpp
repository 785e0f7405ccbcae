// The manager's employee and Day Type screens pinned as golden files
// (shell/golden/), each reached from the start of the program through its keys.

#include <gtest/gtest.h>

#include "support/FixtureDepartment.h"
#include "support/Golden.h"
#include "support/TestProgram.h"

namespace {

// The fixture department's Manager's Menu, reached from the title screen.
struct InManagersMenu {
  TempWorkDir dir;
  TestProgram t;
  InManagersMenu() {
    BuildFixtureDepartment();
    t.keys().Press(Key::Char(kCharEnter));  // the date
    t.keys().Type("M");
    t.keys().Press(Key::Char(kCharEnter));  // the only department
    t.keys().Type("M");                     // its Manager's Menu
  }
  const HeadlessConsole& Run() {
    EXPECT_EQ(RunProgram(t), -1) << "the script should leave the program waiting";
    return t.screen();
  }
};

}  // namespace

TEST(ProfScreensGolden, EmployeeRecordUnderReview) {
  InManagersMenu m;
  m.t.keys().Type("2");
  m.t.keys().Type("adams");  // the one match opens at once
  m.t.keys().Press(Key::Char(kCharEnter));
  EXPECT_TRUE(MatchesGolden(m.Run(), "shell/golden/employee-review.golden"));
}

TEST(ProfScreensGolden, DayTypePagesOneAndTwo) {
  InManagersMenu one;
  one.t.keys().Type("5");
  EXPECT_TRUE(MatchesGolden(one.Run(), "shell/golden/day-types-page1.golden"));

  InManagersMenu two;
  two.t.keys().Type("5");
  two.t.keys().Ext(kScanPgDn);
  EXPECT_TRUE(MatchesGolden(two.Run(), "shell/golden/day-types-page2.golden"));
}
