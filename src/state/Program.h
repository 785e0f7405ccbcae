#pragma once
// The program-wide state: one object, created at start-up and passed by
// reference to the screens. It is made of named parts so that a function can
// take just the parts it uses: the toolkit's screen, colours, window stack
// and message line (ui), the options, the open department (its directory,
// lock, working year, settings and holiday list), the calendar of the
// working year, and the sign-on session.
// Every file is reached through its file system (fs), whose root is the
// working directory.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "schedule/OpenDepartment.h"
#include "ui/Ui.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Options.h"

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
  // Whether the registry holds a department (0 or at least 1), and once the
  // department list has been read, how many.
  int departmentCount = 0;
  // The date is confirmed once per run.
  bool dateConfirmed = false;
  // A refusal shown on line 25 of the next sign-on menu until its first
  // key, which then acts on the menu.
  std::string signOnMessage;
};

struct Program {
  Program(Platform& p, FileSystem& files, std::string installDirectory)
      : platform(p),
        fs(files),
        ui(p, options),
        dept(files),
        installDir(std::move(installDirectory)) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  FileSystem& fs;
  Options options;  // before ui, which reads them
  Ui ui;
  // The department being entered or open, with its settings and holidays.
  OpenDepartment dept;
  Calendar calendar;
  Session session;

  // Where the program was installed or built: the help files are looked for
  // here when the working directory has none.
  std::string installDir;
};
