// The employee year schedule of an Example Department employee pinned as a
// golden screen (main/golden/), the department written by the rtv_example
// generator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "main/YearSchedule.h"
#include "state/Leaving.h"
#include "support/Golden.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"

namespace {

// Writes the Example Department into dir; false (with the reason) when the
// generator is missing or fails.
::testing::AssertionResult GenerateExample(const std::filesystem::path& dir) {
  const std::string binary = ROTAVIA_BINARY_DIR "/rtv_example";
  if (!std::filesystem::exists(binary))
    return ::testing::AssertionFailure() << binary << " is missing: build rtv_example";
  const std::string command = "'" + binary + "' '" + dir.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << command << " failed";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(EmployeeYearScheduleGolden, AnExampleDepartmentEmployeesYear) {
  TempWorkDir dir;
  ASSERT_TRUE(GenerateExample(dir.path()));
  TestProgram t{dir.disk};
  Program& prog = t.prog;
  // As entering the department leaves it, on Wednesday, June 15, 1994.
  t.hp.clock.Set(1994, 6, 15);
  prog.dept.deptDir = "RTV1DIR\\";
  prog.dept.deptName = "Example Department";
  prog.dept.currentYearText = "1994";
  OpenTestYear(prog);
  LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
  LoadHolidays(prog.fs, prog.dept.holidays, prog.dept.deptDir, "1994", prog.options.optAltDate);
  BuildTodayText(prog);
  BuildMonthTables(prog.calendar.months, "1994");
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
  ResetWindowStack(prog.ui);
  ASSERT_GT(prog.dept.holidays.holidayCount, 0);

  EXPECT_THROW(EmployeeYearSchedule(prog, 1), ScriptEnded);
  EXPECT_TRUE(MatchesGolden(t.screen(), "main/golden/year-schedule.golden"));
}
