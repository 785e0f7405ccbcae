// The department profile and the Special Event dates pinned as golden files
// (shell/golden/), each reached from the start of the program through the
// Manager's Menu.

#include <gtest/gtest.h>

#include "support/FixtureDepartment.h"
#include "support/Golden.h"
#include "support/TestProgram.h"

namespace {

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

TEST(ProfScreensGolden, DepartmentProfile) {
  InManagersMenu m;
  m.t.keys().Type("4");
  EXPECT_TRUE(MatchesGolden(m.Run(), "shell/golden/department-profile.golden"));
}

TEST(ProfScreensGolden, SpecialEventDates) {
  InManagersMenu m;
  m.t.keys().Type("7");
  EXPECT_TRUE(MatchesGolden(m.Run(), "shell/golden/special-event-dates.golden"));
}
