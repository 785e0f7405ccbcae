#pragma once
// A department for the report screens, built through the data layer in a
// fresh working directory and entered as the sign-on menu enters one:
// "Nursing" in 1994, the initial Day Types plus D "Day Shift", Special Event
// days on Saturday June 4 and Wednesday June 15. The reports print to the
// headless recorder unless a test gives another output. The keyboard can
// run a test's hook before each wait and poll: the user fixing a printer
// while message 14 is shown, a queue stopped while a report prints.

#include <functional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "report/ReportOutput.h"
#include "state/Leaving.h"
#include "support/TestProgram.h"
#include "ui/Colours.h"
#include "ui/Screen.h"
#include "util/Dates.h"

struct FixtureEmployee {
  std::string lastName, firstName;
  // Day codes by "MM-DD" of 1994.
  std::vector<std::pair<std::string, char>> codes{};
};

// Four listed employees and a blank record between them: a name longer than
// 16 characters, a code on the Special Event Saturday, a code with its note
// flag on a Sunday, an employee without a first name.
inline std::vector<FixtureEmployee> FourEmployees() {
  return {
      {"Adams",
       "Ann",
       {{"06-01", 'D'},
        {"06-04", 'V'},
        {"06-05", static_cast<char>('S' | 0x80)},
        {"01-03", '2'},
        {"12-31", '3'}}},
      {"", "Nobody", {{"06-02", 'D'}}},
      {"Bartholomew-Smythe", "Alexander", {{"06-30", 'V'}, {"02-28", 'S'}}},
      {"Chen", "Li"},
      {"Diaz", "", {{"06-15", 'D'}}},
  };
}

inline std::vector<FixtureEmployee> ManyEmployees(int n) {
  std::vector<FixtureEmployee> list;
  for (int i = 1; i <= n; ++i) {
    std::string name = "Employee" + std::to_string(100 + i);
    list.push_back({name, "E", {{"01-0" + std::to_string(1 + i % 9), 'V'}, {"06-15", 'D'}}});
  }
  return list;
}

class HookedKeyboard final : public Keyboard {
 public:
  explicit HookedKeyboard(HeadlessKeyboard& keys) : keys_(keys) {}
  std::optional<Key> Poll() override {
    if (beforePoll) beforePoll();
    return keys_.Poll();
  }
  Key Wait() override {
    if (beforeWait) beforeWait();
    return keys_.Wait();
  }
  std::optional<Key> WaitFor(int milliseconds) override {
    if (beforeWait) beforeWait();
    return keys_.WaitFor(milliseconds);
  }
  void Discard() override { keys_.Discard(); }
  std::function<void()> beforePoll, beforeWait;

 private:
  HeadlessKeyboard& keys_;
};

struct ReportScreenFixture {
  TempWorkDir work;
  HeadlessPlatform hp;
  HookedKeyboard keyboard{hp.keyboard};
  Platform platform{hp.console, keyboard, hp.clock, hp.tone};
  Program prog{platform, work.disk, ROTAVIA_TEST_INSTALL_DIR};
  ChannelReportOutput recorder{hp.printer};

  explicit ReportScreenFixture(const std::vector<FixtureEmployee>& employees = FourEmployees()) {
    hp.clock.Set(1994, 12, 21);
    prog.ui.enterSymbol =
        std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
    LoadDefaultColours(prog.ui, 1);
    const NewDepartment d = AddDepartment(prog.fs, "Nursing");
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.deptName = d.deptName;
    prog.dept.currentYearText = "1994";
    prog.session.departmentCount = 1;
    prog.dept.currentDeptRecord = d.recordNumber;
    {
      ManagerSettings s;
      LoadManagerSettings(prog.fs, s, prog.dept.deptDir);
      DayTypeRow(s, 5).code = "D";
      DayTypeRow(s, 5).name = "Day Shift";
      SaveManagerSettings(prog.fs, s, prog.dept.deptDir);
    }
    {
      HolidayList h;
      h.holidayDates[1] = "06-04-1994";
      h.holidayDates[2] = "06-15-1994";
      SaveHolidays(prog.fs, h, prog.dept.deptDir, "1994", 0);
    }
    RecordFile yearFile = OpenYearFile(prog.fs, prog.dept.deptDir, "1994");
    RecordFile noteIndex = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, "1994");
    for (const FixtureEmployee& e : employees) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = e.lastName;
      r.firstName = e.firstName;
      for (const auto& [date, code] : e.codes) {
        const int month = std::stoi(date.substr(0, 2)), day = std::stoi(date.substr(3, 2));
        r.dayCodes.Day(month, day) = DayCode::FromStored(code);
      }
      AddEmployee(yearFile, noteIndex, r);
    }
    yearFile.Close();
    OpenTestYear(prog);
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    LoadHolidays(prog.fs, prog.dept.holidays, prog.dept.deptDir, "1994", 0);
    BuildTodayText(prog);
    BuildMonthTables(prog.calendar.months, "1994");
    ResetWindowStack(prog.ui);
  }

  HeadlessKeyboard& keys() { return hp.keyboard; }
  const std::string& Printed() const { return hp.printer.bytes; }
  std::string Row(int row) const { return RowText(prog.ui, row); }
  size_t ErrorBeeps() const {
    size_t n = 0;
    for (const auto& b : hp.tone.beeps) n += b.size() == 3 && b[0].frequency == 600;
    return n;
  }
  // The program's page 0 now, and what the console last showed (a window
  // left by an exception is already gone from page 0).
  std::string At(int row, int col, int n) const {
    return Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  std::string Shown(int row, int col, int n) const {
    return hp.console.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  // Marks the months (1..12) on the month screen and leaves it with F10.
  void MarkMonths(const std::vector<int>& months) {
    int at = 1;
    for (int m : months) {
      for (; at < m; ++at) keys().Ext(kScanDown);
      keys().Type("Y");  // auto advance moves on
      at = m == 12 ? 1 : m + 1;
    }
    keys().Ext(kScanF10);
  }
  // Any key at the printer prompt, then no key while printing.
  void ReadyAndPrint() {
    keys().Type("\r");
    keys().Pause(1000);
  }
};
