// The department's main screens pinned as golden files (shell/golden/),
// each reached from the start of the program through its keys.

#include <gtest/gtest.h>

#include "support/FixtureDepartment.h"
#include "support/Golden.h"
#include "support/TestProgram.h"

namespace {

// The fixture department entered from the title screen, its main menu
// waiting. The clock says Wednesday, December 21, 1994.
struct InSales {
  TempWorkDir dir;
  TestProgram t;
  InSales() {
    BuildFixtureDepartment();
    t.keys().Press(Key::Char(kCharEnter));  // the date
    t.keys().Type("M");
    t.keys().Press(Key::Char(kCharEnter));  // the only department
  }
  // The monthly editor on December (the month window starts on the clock's).
  void OpenDecember() {
    t.keys().Type("1");
    t.keys().Press(Key::Char(kCharEnter));
  }
  const HeadlessConsole& Run() {
    EXPECT_EQ(RunProgram(t), -1) << "the script should leave the program waiting";
    return t.screen();
  }
};

}  // namespace

TEST(MainScreensGolden, MainMenu) {
  InSales s;
  EXPECT_TRUE(MatchesGolden(s.Run(), "shell/golden/main-menu.golden"));
}

TEST(MainScreensGolden, MonthlyEditorOnDecember) {
  InSales s;
  s.OpenDecember();
  EXPECT_TRUE(MatchesGolden(s.Run(), "shell/golden/monthly-editor.golden"));
}

TEST(MainScreensGolden, StatisticsWindowOverTheEditor) {
  InSales s;
  s.OpenDecember();
  s.t.keys().Ext(kScanF2);
  EXPECT_TRUE(MatchesGolden(s.Run(), "shell/golden/statistics.golden"));
}

TEST(MainScreensGolden, DayViewWithANightShiftFromTheDayBefore) {
  InSales s;
  s.OpenDecember();
  s.t.keys().Ext(kScanF5);
  EXPECT_TRUE(MatchesGolden(s.Run(), "shell/golden/day-view.golden"));
}
