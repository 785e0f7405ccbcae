#pragma once
// The program-wide state: one object, created at start-up and passed by
// reference to the screens. It is made of named parts so that a function can
// take just the parts it uses: the toolkit's screen, colours, window stack
// and message line (ui), the options, the open department, its settings and
// holiday list, the calendar of the working year, and the sign-on session.
// Every file is reached through its file system (fs), whose root is the
// working directory.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "schedule/DepartmentYear.h"
#include "ui/Ui.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Options.h"

// The department being entered or open.
struct Department {
  std::string deptDir;  // "RTV3DIR\"
  std::string deptName;
  std::string currentYearText;  // the working year
  int departmentCount = 0;
  // Registry record of the department being entered or open (0: none).
  int currentDeptRecord = 0;
  // The open department can only be read (a read-only disk, a colleague's
  // share): it is open for viewing and printing, and every save is refused
  // with one message. Its years are read through viewFiles.
  bool readOnly = false;
  std::unique_ptr<FileSystem> viewFiles;
  // The store of currentYearText's files while the department is open.
  std::optional<DepartmentYear> year;
  // Held while the department is open, so another copy of the program on
  // the same working directory neither enters nor removes it meanwhile.
  std::unique_ptr<FileLock> lock;
};

// The working year's calendar and the program's dates.
struct Calendar {
  MonthTables months;
  MonthNames monthNames{};  // entries 1..12
  std::string todayText;
  // The machine's date at start-up, given back on leaving.
  std::string savedSystemDate;
};

// What the sign-on loop keeps from one pass to the next.
struct Session {
  // The sign-on menu's highlighted line.
  int signOnSelection = 1;
  // The date is confirmed once per run.
  bool dateConfirmed = false;
  // A refusal shown on line 25 of the next sign-on menu until its first
  // key, which then acts on the menu.
  std::string signOnMessage;
};

struct Program {
  Program(Platform& p, FileSystem& files, std::string installDirectory)
      : platform(p), fs(files), ui(p, options), installDir(std::move(installDirectory)) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  FileSystem& fs;
  Options options;  // before ui, which reads them
  Ui ui;
  Department dept;
  ManagerSettings settings;
  HolidayList holidays;
  Calendar calendar;
  Session session;

  // Where the program was installed or built: the help files are looked for
  // here when the working directory has none.
  std::string installDir;
};
