/*
 * Drives the holiday screen with scripted keys and compares three things: the screen, the list
 * held in the program and the HOL1994.DAT file. SaveDates puts the starting dates into the file
 * before EditHolidays is called. That call returns after a successful F10 or after Esc, and throws
 * ScriptEnded when the keys run out with the screen still open. BlockedSave sets up a save that
 * fails, for the tests of what happens then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/Holidays.h"
#include "prof/Holidays.h"
#include "prof/ManagerFixture.h"
#include "util/FileSystem.h"

namespace {

const std::string kEsc = "\x1b";

std::string HolidayFile(const ManagerFixture& f) {
  // The name is appended without a separator, so Dir(0) has to end in one.
  return f.Dir(0) + "HOL1994.DAT";
}

// Writes count dates running from January 1. The list is numbered from 1 and days below 10 get a
// leading zero, so three dates are 01-01-1994 to 01-03-1994.
void SaveDates(ManagerFixture& f, int count) {
  HolidayList list;
  for (int k = 1; k <= count; ++k)
    list.holidayDates[static_cast<size_t>(k)] =
        "01-" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "-1994";
  SaveHolidays(f.fs, list, f.Dir(0), "1994", 0);
}

}  // namespace

TEST(HolidayScreen, OpensOnTheFirstFreeLine) {
  struct Case {
    int dates;
    int line;
  };
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{19, 20}, Case{20, 1}}) {
    SCOPED_TRACE(c.dates);
    ManagerFixture f;
    SaveDates(f, c.dates);
    EXPECT_THROW(EditHolidays(f.prog), ScriptEnded);
    EXPECT_EQ(f.prog.ui.cursor.row, c.line + 3);
    EXPECT_EQ(f.prog.ui.cursor.col, 47);
    // An empty line shows the year its date will get.
    if (c.dates < 20) {
      EXPECT_EQ(f.At(c.line + 3, 53, 4), "1994");
    }
  }
}

TEST(HolidayScreen, TitleAndLabels) {
  ManagerFixture f;
  SaveDates(f, 2);
  EXPECT_THROW(EditHolidays(f.prog), ScriptEnded);
  const std::string title = "-- Nursing -- Scheduled Holidays 1994";
  // The title is 37 characters long and starts four columns left of centre, at 21 - 4 = 17.
  EXPECT_EQ(f.At(2, (80 - static_cast<int>(title.size())) / 2 - 4, static_cast<int>(title.size())),
            title);
  EXPECT_EQ(f.At(4, 1, 56), std::string(12, ' ') + "Scheduled Holiday number 1 -----: 01-01-1994");
  EXPECT_EQ(f.At(5, 1, 56), std::string(36, ' ') + " 2 -----: 01-02-1994");
  EXPECT_EQ(f.At(10, 36, 10), "  7 -----:");
  EXPECT_EQ(f.At(22, 36, 10), " 19 -----:");
  // The two-digit number makes this label one character longer. It starts one column further left,
  // so its colon still stands in column 45 like the others.
  EXPECT_EQ(f.At(23, 1, 45), std::string(11, ' ') + "Scheduled Holiday number 20 -----:");
  EXPECT_EQ(CellAt(f.prog.ui, 4, 47).attr, f.prog.ui.attrCompleted);
  EXPECT_EQ(CellAt(f.prog.ui, 4, 45).attr, f.prog.ui.attrNormal);
}

TEST(HolidayScreen, AMonthAndDayGetTheWorkingYearAndTheFileKeepsMonthFirst) {
  struct Case {
    int altDate;
    const char* typed;
    const char* shown;
    const char* stored;
  };
  // The typed part follows the date option and the year is added to it. The program's list keeps
  // the displayed order, so with the option on 25-12-1994 in memory is 12-25-1994 in the file.
  const Case cases[] = {
      {0, "12-25", "12-25-1994", "12-25-1994\r\n"},
      {0, "1/5", "01-05-1994", "01-05-1994\r\n"},
      {1, "25-12", "25-12-1994", "12-25-1994\r\n"},
      {1, "5/1", "05-01-1994", "01-05-1994\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ManagerFixture f;
    f.prog.options.optAltDate = c.altDate;
    f.keys().Type(c.typed);
    f.keys().Press(Key::Char(kCharEnter));
    f.keys().Ext(kScanF10);
    EditHolidays(f.prog);
    EXPECT_EQ(f.At(4, 47, 10), c.shown);
    EXPECT_EQ(f.fs.ReadWhole(HolidayFile(f)).value(), c.stored);
    EXPECT_EQ(f.prog.dept.holidays.holidayCount, 1);
    EXPECT_EQ(f.prog.dept.holidays.holidayDates[1], c.shown);
  }
}

TEST(HolidayScreen, ABadDateShowsMessageOneAndTheLineKeepsItsDate) {
  // A month 13, two days their months do not have, a month without a day, and one part too many.
  for (const char* typed : {"13-01", "2-30", "4-31", "12", "1-2-3"}) {
    SCOPED_TRACE(typed);
    ManagerFixture f;
    SaveDates(f, 3);
    f.keys().Ext(kScanUp);  // line 3 holds 01-03-1994
    f.Retype(typed);
    f.keys().Ext(kScanF10);  // a refused date is not saved either
    EXPECT_THROW(EditHolidays(f.prog), ScriptEnded);
    EXPECT_EQ(f.t.Row(25), f.MessageLine(Message::kBadDayMonth));
    // Edited again: the field shows the month and day, its closing bracket
    // stands on column 52, the year beside it.
    EXPECT_EQ(f.At(6, 47, 5), "01-03");
    EXPECT_EQ(f.At(6, 53, 4), "1994");
    EXPECT_EQ(f.prog.dept.holidays.holidayDates[3], "01-03-1994");
    EXPECT_EQ(f.prog.ui.cursor.row, 6);
    EXPECT_EQ(f.fs.ReadWhole(HolidayFile(f)).value(), "01-01-1994\r\n01-02-1994\r\n01-03-1994\r\n");
  }
}

TEST(HolidayScreen, AClearedLineIsGoneAfterF10AndTheOthersMoveUp) {
  ManagerFixture f;
  SaveDates(f, 3);
  f.keys().Ext(kScanHome);
  f.keys().Press(Key::Char(kCharEnter));
  f.keys().Ext(kScanCtrlEnd);  // line 2 emptied
  f.keys().Press(Key::Char(kCharTab));
  f.keys().Ext(kScanF10);
  EditHolidays(f.prog);
  EXPECT_EQ(f.fs.ReadWhole(HolidayFile(f)).value(), "01-01-1994\r\n01-03-1994\r\n");
  EXPECT_EQ(f.prog.dept.holidays.holidayCount, 2);
  // The third date has moved into the gap, in the program's list as well as in the file.
  EXPECT_EQ(f.prog.dept.holidays.holidayDates[2], "01-03-1994");
}

TEST(HolidayScreen, EscRestoresTheSavedDates) {
  ManagerFixture f;
  SaveDates(f, 2);
  f.keys().Type("7-4");
  f.keys().Ext(kScanUp);
  f.keys().Ext(kScanCtrlEnd);
  f.keys().Type(kEsc);
  EditHolidays(f.prog);
  EXPECT_EQ(f.prog.dept.holidays.holidayCount, 2);
  EXPECT_EQ(f.prog.dept.holidays.holidayDates[2], "01-02-1994");
  EXPECT_TRUE(f.prog.dept.holidays.holidayDates[3].empty());
  EXPECT_EQ(f.fs.ReadWhole(HolidayFile(f)).value(), "01-01-1994\r\n01-02-1994\r\n");
}

// The save writes a temporary file beside the list and renames it over the
// old one; a directory standing where the temporary must be created makes
// the save fail for real, also for root.
struct BlockedSave {
  ManagerFixture f;
  std::filesystem::path blocker;
  BlockedSave() {
    // The old list must be saved before the directory is created, or this save would fail too.
    SaveDates(f, 1);
    blocker = f.work.path() / TrimRight(f.departments[0].deptDir) / "HOL1994.DAT";
    // += extends the file name itself, whereas / would name something inside HOL1994.DAT.
    blocker += ".TMP";
    std::filesystem::create_directory(blocker);
    f.keys().Type("12-25");
    f.keys().Ext(kScanF10);
  }
};

TEST(HolidayScreen, AFailedSaveSaysSoAndKeepsTheTypedListAndTheOldFile) {
  BlockedSave b;
  EXPECT_THROW(EditHolidays(b.f.prog), ScriptEnded);  // still on the screen
  const std::string line25 = b.f.t.Row(25);
  EXPECT_NE(line25.find("Not saved: error "), std::string::npos) << line25;
  EXPECT_NE(line25.find("HOL1994.DAT"), std::string::npos) << line25;
  EXPECT_EQ(b.f.prog.dept.holidays.holidayDates[2], "12-25-1994");
  EXPECT_EQ(b.f.At(5, 47, 5), "12-25");
  EXPECT_EQ(b.f.At(5, 53, 4), "1994");
  EXPECT_EQ(b.f.prog.ui.cursor.row, 5);
  EXPECT_EQ(b.f.fs.ReadWhole(HolidayFile(b.f)).value(), "01-01-1994\r\n");
}

TEST(HolidayScreen, AfterAFailedSaveF10CanBeTriedAgain) {
  BlockedSave b;
  // The obstacle goes away while the message is shown.
  int creates = 0;
  // The first save meets the directory and fails. On the second one the hook removes the directory
  // just before the save needs the name, so that save goes through.
  b.f.work.disk.SetStepHook([&](FileStepKind kind, const std::string& path) {
    // Each save starts by clearing away what stands at the temporary's name.
    if (kind == FileStepKind::kRemove && path.ends_with(".TMP") && ++creates == 2)
      std::filesystem::remove(b.blocker);
  });
  b.f.keys().Ext(kScanF10);
  EditHolidays(b.f.prog);
  // The hook refers to the local counter, which is destroyed before b, so it is taken off while
  // the counter still exists.
  b.f.work.disk.SetStepHook(nullptr);
  EXPECT_EQ(creates, 2);
  EXPECT_EQ(b.f.fs.ReadWhole(HolidayFile(b.f)).value(), "01-01-1994\r\n12-25-1994\r\n");
}

TEST(HolidayScreen, AFailedSaveThenEscLeavesTheOldList) {
  BlockedSave b;
  // The typed date was kept after the failed save so that it could be tried again; Esc now gives
  // it up, and the list matches the file once more.
  b.f.keys().Type(kEsc);
  EditHolidays(b.f.prog);
  EXPECT_EQ(b.f.prog.dept.holidays.holidayCount, 1);
  EXPECT_TRUE(b.f.prog.dept.holidays.holidayDates[2].empty());
  EXPECT_EQ(b.f.fs.ReadWhole(HolidayFile(b.f)).value(), "01-01-1994\r\n");
}
