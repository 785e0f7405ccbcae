// The open department over the memory file system: what entering, leaving,
// the saves and reloads and the year switch read and write, and a
// department that can only be read.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "StoreFixture.h"
#include "data/Registry.h"
#include "schedule/OpenDepartment.h"
#include "util/Errors.h"

using namespace store_fixture;

namespace {

int ErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const RtvError& e) {
    return e.number();
  }
  return 0;
}

// The department directory RTV1DIR as a mounted backup: this user may not
// change anything in it (its files refuse writes through the view the
// department opens them with).
class BackupDisk final : public MemoryFileSystem {
 public:
  bool CanWrite(const std::string& path) override {
    return path.rfind("RTV1DIR", 0) != 0 && MemoryFileSystem::CanWrite(path);
  }
};

struct EnteredDepartment : testing::Test {
  MemoryFileSystem m;
  OpenDepartment dept{m};
  EnteredDepartment() {
    PlantYear(m);
    ManagerSettings saved;
    LoadManagerSettings(m, saved, kDept);
    SpecialEventName(saved) = "Festival";
    SaveManagerSettings(m, saved, kDept);
    m.Plant("RTV1DIR\\HOL1994.DAT", "12-25-1994\r\n01-02-1994\r\n");
    m.Plant("RTV1DIR\\HOL1995.DAT", "07-04-1995\r\n");
    m.Plant("RTVORG.DAT", "");
    dept.deptDir = "RTV1DIR";
    dept.deptName = "Sales";
    dept.currentDeptRecord = 1;
  }
  void Enter(int optAltDate = 0) {
    dept.Open(TryLockDepartment(m, 1), kYear, optAltDate);
  }
};

}  // namespace

TEST_F(EnteredDepartment, EnteringOpensTheYearSettingsAndHolidaysAndLeavingGivesBackTheLock) {
  Enter(1);
  EXPECT_EQ(dept.deptDir, kDept);
  EXPECT_EQ(dept.currentYearText, kYear);
  ASSERT_TRUE(dept.year.has_value());
  EXPECT_EQ(dept.year->DeptDir(), kDept);
  EXPECT_EQ(dept.year->RecordCount(), 3);
  EXPECT_FALSE(dept.ReadOnly());
  // The department's own settings.
  EXPECT_EQ(SpecialEventName(dept.settings), "Festival");
  // The working year's holidays, in the date order asked for.
  EXPECT_EQ(dept.holidays.holidayCount, 2);
  EXPECT_EQ(dept.holidays.holidayDates[1], "25-12-1994");
  EXPECT_TRUE(dept.HoldsLock());
  EXPECT_FALSE(TryLockDepartment(m, 1)) << "another copy stays out while it is open";

  dept.Close();
  EXPECT_FALSE(dept.year.has_value());
  EXPECT_FALSE(dept.HoldsLock());
  EXPECT_TRUE(TryLockDepartment(m, 1));
  // The error handling still names the department left.
  EXPECT_EQ(dept.deptDir, kDept);
  EXPECT_EQ(dept.deptName, "Sales");
}

TEST_F(EnteredDepartment, ADirectoryGivenWithItsBackslashKeepsOne) {
  // The command line names the department as the registry search found
  // it, with the backslash; the year's paths (and the errors naming them)
  // must not get a second one.
  dept.deptDir = "RTV1DIR\\";
  Enter();
  EXPECT_EQ(dept.deptDir, kDept);
  EXPECT_EQ(dept.year->DeptDir(), kDept);
}

TEST_F(EnteredDepartment, AMissingDirectoryFailsTheEntryWithItsLockHeldForClose) {
  dept.deptDir = "RTV9DIR\\";
  EXPECT_EQ(ErrorOf([&] { Enter(); }), kErrPathNotFound);
  EXPECT_TRUE(dept.HoldsLock());
  dept.Close();
  EXPECT_TRUE(TryLockDepartment(m, 1));
}

TEST_F(EnteredDepartment, SettingsAreSavedToTheDepartmentAndReloadThrowsAwayTheEdits) {
  Enter();
  SpecialEventName(dept.settings) = "Holiday";
  dept.ReloadSettings();
  EXPECT_EQ(SpecialEventName(dept.settings), "Festival");

  SpecialEventName(dept.settings) = "Holiday";
  dept.SaveSettings();
  EXPECT_NE(m.Peek("RTV1DIR\\RTV2MGR.DAT")->find("Holiday"), std::string::npos);
  SpecialEventName(dept.settings) = "Other";
  dept.ReloadSettings();
  EXPECT_EQ(SpecialEventName(dept.settings), "Holiday");
}

TEST_F(EnteredDepartment, HolidaysAreSavedAndReadInTheWorkingYearBeforeAndAfterASwitch) {
  Enter();
  dept.holidays.holidayDates[3] = "11-11-1994";
  dept.SaveHolidays(0);
  EXPECT_EQ(*m.Peek("RTV1DIR\\HOL1994.DAT"), "12-25-1994\r\n01-02-1994\r\n11-11-1994\r\n");

  dept.SwitchYear("1995", 0);
  EXPECT_EQ(dept.holidays.holidayCount, 1);
  EXPECT_EQ(dept.holidays.holidayDates[1], "07-04-1995");
  // Typed day first, saved month first, in the new year's file only.
  dept.holidays.holidayDates[2] = "11-11-1995";
  dept.holidays.holidayDates[3] = "24-12-1995";
  dept.SaveHolidays(1);
  EXPECT_EQ(*m.Peek("RTV1DIR\\HOL1995.DAT"), "04-07-1995\r\n11-11-1995\r\n12-24-1995\r\n");
  EXPECT_EQ(*m.Peek("RTV1DIR\\HOL1994.DAT"), "12-25-1994\r\n01-02-1994\r\n11-11-1994\r\n");

  dept.holidays.holidayDates[2] = "01-01-1995";
  dept.ReloadHolidays(0);
  EXPECT_EQ(dept.holidays.holidayCount, 3);
  EXPECT_EQ(dept.holidays.holidayDates[2], "11-11-1995");
  EXPECT_EQ(dept.holidays.holidayDates[3], "12-24-1995");
}

TEST_F(EnteredDepartment, AFailedSaveOfTheHolidaysLeavesTheListAndTheFile) {
  Enter();
  dept.holidays.holidayDates[3] = "11-11-1994";
  m.ClearFaults();
  m.FailAt(1, ENOSPC);
  EXPECT_EQ(ErrorOf([&] { dept.SaveHolidays(0); }), kErrDiskFull);
  m.ClearFaults();
  EXPECT_EQ(dept.holidays.holidayDates[3], "11-11-1994");
  EXPECT_EQ(*m.Peek("RTV1DIR\\HOL1994.DAT"), "12-25-1994\r\n01-02-1994\r\n");
}

TEST_F(EnteredDepartment, ASwitchThatCannotOpenTheYearChangesNothing) {
  Enter();
  // 1996 has no employee file; creating it fails.
  m.ClearFaults();
  m.FailAt(1, ENOSPC);
  EXPECT_NE(ErrorOf([&] { dept.SwitchYear("1996", 0); }), 0);
  m.ClearFaults();
  EXPECT_EQ(dept.currentYearText, kYear);
  EXPECT_EQ(dept.year->Year(), kYear);
  EXPECT_EQ(dept.holidays.holidayCount, 2);

  dept.SwitchYear("1995", 0);
  EXPECT_EQ(dept.currentYearText, "1995");
  EXPECT_EQ(dept.year->Year(), "1995");
  EXPECT_EQ(dept.holidays.holidayCount, 1);
  EXPECT_EQ(dept.holidays.holidayDates[1], "07-04-1995");
}

TEST_F(EnteredDepartment, AYearOfferedAndDeclinedGoesOnlyWhenNobodyIsInIt) {
  Enter();
  dept.OpenYear("1996");  // created empty
  ASSERT_TRUE(m.Peek("RTV1DIR\\RTV1996.DAT").has_value());
  dept.RemoveYearIfEmpty("1996");
  EXPECT_FALSE(m.Peek("RTV1DIR\\RTV1996.DAT").has_value());

  dept.RemoveYearIfEmpty(kYear);
  EXPECT_TRUE(m.Peek(kYearDat).has_value());
  EXPECT_EQ(dept.year->RecordCount(), 3);
}

TEST(ReadOnlyDepartment, OpensForViewingReadsMissingYearsAsEmptyAndRefusesEveryChange) {
  BackupDisk m;
  PlantYear(m);
  m.Plant("RTVORG.DAT", "");
  const std::string before = *m.Peek(kYearDat);
  OpenDepartment dept{m};
  dept.deptDir = "RTV1DIR";
  dept.Open(TryLockDepartment(m, 1), kYear, 0);
  EXPECT_TRUE(dept.ReadOnly());
  EXPECT_EQ(dept.year->RecordCount(), 3);
  EXPECT_EQ(dept.year->Employees()[0].displayName, "Adams FA");

  // Another year is read as it is: missing, it is empty and stays missing.
  EXPECT_EQ(dept.OpenYear("1995").RecordCount(), 0);
  dept.SwitchYear("1995", 0);
  EXPECT_EQ(dept.currentYearText, "1995");
  EXPECT_FALSE(m.Peek("RTV1DIR\\RTV1995.DAT").has_value());

  dept.SwitchYear(kYear, 0);
  EXPECT_EQ(ErrorOf([&] {
              dept.year->SaveDayCodes({{1, YearCodes::FromStored(std::string(372, 'S'))}});
            }),
            kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { dept.year->Delete(1); }), kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { dept.year->CopyToNewYear("1996"); }), kErrPermissionDenied);
  EXPECT_EQ(*m.Peek(kYearDat), before);

  dept.Close();
  EXPECT_FALSE(dept.ReadOnly());
}

TEST(ReadOnlyDepartment, OnlyADepartmentThisUserCannotChangeIsReadOnly) {
  struct Case {
    const char* what;
    bool backup;
    const char* dir;
    bool readOnly;
  };
  const Case cases[] = {
      {"a writable department", false, "RTV1DIR\\", false},
      {"a department on a backup", true, "RTV1DIR\\", true},
      {"a missing directory", true, "RTV7DIR\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<MemoryFileSystem> m =
        c.backup ? std::make_unique<BackupDisk>() : std::make_unique<MemoryFileSystem>();
    PlantYear(*m);
    EXPECT_EQ(DepartmentIsReadOnly(*m, c.dir, kYear), c.readOnly);
  }
}
