/*
 * Checks how a year's holiday dates travel between a HolidayList and its HOL<year>.DAT text file.
 * Tests fill slots by hand or write raw bytes, call SaveHolidays or LoadHolidays on the temporary
 * disk, then compare the file's bytes and the list. A successful save is expected to leave the
 * list as a load of the new file would: dates packed from slot 1, with count, months and days set.
 * The last argument picks day first (1) or month first (0) in memory, while the file stays month
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/Holidays.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV3DIR\\";
const char* const kFile = "RTV3DIR/HOL1994.DAT";

// Saving does not create a missing department directory, so one must exist beforehand. The member
// is built before the constructor body runs, so its path is ready there.
struct HolidayDir {
  TempWorkDir work;
  HolidayDir() { fs::create_directory(work.path() / "RTV3DIR"); }
};

std::vector<std::string> Filled(const HolidayList& list) {
  std::vector<std::string> dates;
  // Slots count from 1. Dates beyond holidayCount would go unnoticed here, so some tests check the
  // tail separately.
  for (int k = 1; k <= list.holidayCount; ++k) dates.push_back(list.holidayDates[k]);
  return dates;
}

}  // namespace

TEST(Holidays, GapsCloseUpInTheFileAndOnReload) {
  HolidayDir d;
  HolidayList list;
  // The count is left alone, so the save has to find dates by looking through the slots: 3 and 7
  // become 1 and 2.
  list.holidayDates[3] = "12-25-1994";
  list.holidayDates[7] = "07-04-1994";
  list.holidayDates[9] = "12-26";  // not a full date: left out
  SaveHolidays(d.work.disk, list, kDept, "1994", 0);

  EXPECT_EQ(ReadTestFile(d.work.path(), kFile), "12-25-1994\r\n07-04-1994\r\n");
  EXPECT_EQ(list.holidayCount, 2);
  EXPECT_EQ(Filled(list), (std::vector<std::string>{"12-25-1994", "07-04-1994"}));
  EXPECT_EQ(list.holidayMonth[1], 12);
  EXPECT_EQ(list.holidayDay[1], 25);
  EXPECT_EQ(list.holidayMonth[2], 7);
  EXPECT_EQ(list.holidayDay[2], 4);
  for (int k = 3; k <= 20; ++k) EXPECT_EQ(list.holidayDates[k], "") << k;
}

TEST(Holidays, DayFirstInMemoryMonthFirstInTheFile) {
  HolidayDir d;
  HolidayList list;
  list.holidayDates[1] = "25-12-1994";
  // Valid in both orders, so the setting alone decides: 1 May, written as 05-01-1994.
  list.holidayDates[2] = "01-05-1994";
  SaveHolidays(d.work.disk, list, kDept, "1994", 1);

  EXPECT_EQ(ReadTestFile(d.work.path(), kFile), "12-25-1994\r\n05-01-1994\r\n");
  EXPECT_EQ(Filled(list), (std::vector<std::string>{"25-12-1994", "01-05-1994"}));
  EXPECT_EQ(list.holidayMonth[1], 12);
  EXPECT_EQ(list.holidayDay[1], 25);
  EXPECT_EQ(list.holidayMonth[2], 5);
  EXPECT_EQ(list.holidayDay[2], 1);

  // The other setting reads the same file month first.
  HolidayList other;
  LoadHolidays(d.work.disk, other, kDept, "1994", 0);
  EXPECT_EQ(Filled(other), (std::vector<std::string>{"12-25-1994", "05-01-1994"}));
  EXPECT_EQ(other.holidayMonth[1], 12);
  EXPECT_EQ(ReadTestFile(d.work.path(), kFile), "12-25-1994\r\n05-01-1994\r\n");
}

TEST(Holidays, MissingFileEmptiesTheListAndEmptyListWritesEmptyFile) {
  HolidayDir d;
  HolidayList list;
  // Stale data that the load must clear even though there is no file to read.
  list.holidayDates[1] = "01-01-1994";
  list.holidayCount = 1;
  LoadHolidays(d.work.disk, list, kDept, "1994", 0);
  EXPECT_EQ(list.holidayCount, 0);
  EXPECT_EQ(list.holidayDates[1], "");

  SaveHolidays(d.work.disk, list, kDept, "1995", 0);
  ASSERT_TRUE(fs::exists(d.work.path() / "RTV3DIR/HOL1995.DAT"));
  EXPECT_EQ(fs::file_size(d.work.path() / "RTV3DIR/HOL1995.DAT"), 0u);
  EXPECT_FALSE(fs::exists(d.work.path() / kFile));
}

TEST(Holidays, ReaderKeepsDatesOnlyAndCompactsThem) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> dates;
  };
  // 24 dates, of which the first 20 are read.
  std::string many;
  std::vector<std::string> first20;
  for (int m = 1; m <= 12; ++m) {
    for (const char* day : {"01", "15"}) {
      std::string date = (m < 10 ? "0" : "") + std::to_string(m) + "-" + day + "-1994";
      many += date + "\r\n";
      // Two dates a month, so the twentieth and last one kept is 10-15-1994.
      if (first20.size() < 20) first20.push_back(date);
    }
  }
  // The damaged lines cover months 13 and 00, days 32 and 00, letters, slashes, missing zeros and
  // a five-digit year.
  const Case cases[] = {
      {"line ends",
       "01-01-1994\n07-04-1994\r12-25-1994",
       {"01-01-1994", "07-04-1994", "12-25-1994"}},
      {"blank lines", "\r\n01-01-1994\r\n   \r\n12-25-1994\r\n", {"01-01-1994", "12-25-1994"}},
      {"comma and blanks", "  01-01-1994  , note\r\n", {"01-01-1994"}},
      {"damaged lines",
       "13-01-1994\r\n00-10-1994\r\n02-32-1994\r\n02-00-1994\r\nab-cd-efgh\r\n12/25/1994\r\n"
       "1-5-1994\r\n12-25-19945\r\n05-01-1994\r\n",
       {"05-01-1994"}},
      {"at most 20", many, first20},
  };
  for (const Case& c : cases) {
    HolidayDir d;
    WriteTestFile(d.work.path(), kFile, c.file);
    HolidayList list;
    LoadHolidays(d.work.disk, list, kDept, "1994", 0);
    EXPECT_EQ(Filled(list), c.dates) << c.name;
    for (int k = list.holidayCount + 1; k <= 20; ++k) EXPECT_EQ(list.holidayDates[k], "") << c.name;
  }
}

TEST(Holidays, FailedSaveThrowsAndKeepsTheList) {
  HolidayDir d;
  WriteTestFile(d.work.path(), kFile, "01-01-1994\r\n");
  HolidayList list;
  // A reload would replace this odd state, a filled slot 3 with a count of 0, so finding it
  // unchanged shows that none ran.
  list.holidayDates[3] = "12-25-1994";
  list.holidayCount = 0;
  HolidayList before = list;

  // The year file's name is taken by a directory: the rename fails.
  fs::create_directory(d.work.path() / "RTV3DIR/HOL1995.DAT");
  EXPECT_THROW(SaveHolidays(d.work.disk, list, kDept, "1995", 0), RtvError);
  EXPECT_THROW(SaveHolidays(d.work.disk, list, "NODIR\\", "1994", 0), RtvError);
  EXPECT_EQ(list.holidayDates, before.holidayDates);
  EXPECT_EQ(list.holidayCount, 0);  // no reload took place
  EXPECT_EQ(ReadTestFile(d.work.path(), kFile), "01-01-1994\r\n");
}
