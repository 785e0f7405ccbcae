#pragma once
// The program-wide state: one object, created at start-up and passed by
// reference to every screen and operation. The toolkit's part (screen,
// colours, field editor block, window stack, messages, help index) is the Ui
// base; the month tables of the working year are the MonthTables base; the
// current department's settings table and holiday list are the
// ManagerSettings and HolidayList bases.

#include <array>
#include <string>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/RecordFile.h"
#include "ui/Ui.h"
#include "util/Dates.h"

struct Program : Ui, MonthTables, ManagerSettings, HolidayList {
  Program(Platform& p, std::string installDirectory)
      : Ui(p), installDir(std::move(installDirectory)) {}

  std::string deptDir;
  std::string deptName;
  std::string currentYearText;
  std::string savedSystemDate;
  std::string todayText;
  std::array<std::string, 13> monthNames{};
  int departmentCount = 0;
  // Registry record of the department being entered or open (0: none).
  int currentDeptRecord = 0;
  // The employee year file of currentYearText; open while a department is
  // current, closed and reopened after every rewrite.
  RecordFile yearFile;

  // The date is confirmed once per run.
  bool dateConfirmed = false;
  // The sign-on menu's highlighted line, kept between passes.
  int signOnSelection = 1;

  // The menu line tables handed to the menu routine.
  std::array<std::string, 21> menuLines{};
  std::array<std::string, 21> menuTexts{};

  // Where the program was installed or built: the help files are looked for
  // here when the working directory has none.
  std::string installDir;
};
