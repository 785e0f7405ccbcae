// The department-year store over the memory file system: what each
// operation writes. The save sweeps (SaveSweepTest.cpp) stop and fail every
// step of them.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "StoreFixture.h"
#include "schedule/DepartmentYear.h"
#include "util/Errors.h"

using namespace store_fixture;

namespace {

char CodeOf(const std::string& yearFile, int n, int dayIndex) {
  return yearFile[static_cast<size_t>(n - 1) * 768 + 327 + static_cast<size_t>(dayIndex - 1)];
}

int ErrorOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const RtvError& e) {
    return e.number();
  }
  return 0;
}

struct Store : testing::Test {
  MemoryFileSystem m;
  Store() { PlantYear(m); }
  DepartmentYear Open() { return DepartmentYear::Open(m, kDept, kYear); }
};

}  // namespace

TEST_F(Store, OpenRecoversRemovesTemporariesAndRepairsNoteFlags) {
  // An uncommitted rewrite, two temporaries of crashed saves, Adams's flag
  // lost after its pointer was written, Carter's flag left after its
  // pointer went.
  std::string year = *m.Peek(kYearDat);
  year[327] = 'D';
  year[2 * 768 + 327 + 1] = Flagged('S');
  m.Plant(kYearDat, year);
  m.Plant("RTV1DIR\\RTV1994.BAK", "half");
  m.Plant("RTV1DIR\\RTV2MGR.DAT.TMP", "half");
  m.Plant("RTV1DIR\\RTV1994.DAT.TMP", "half");
  DepartmentYear store = Open();
  EXPECT_EQ(m.List(kDept, "*.BAK").size() + m.List(kDept, "*.TMP").size(), 0u);
  const std::string after = *m.Peek(kYearDat);
  EXPECT_EQ(CodeOf(after, 1, 1), Flagged('D'));
  EXPECT_EQ(CodeOf(after, 3, 2), 'S');
  // Only flag bits change.
  std::string expected = year;
  expected[327] = Flagged('D');
  expected[2 * 768 + 327 + 1] = 'S';
  EXPECT_EQ(after, expected);

  EXPECT_EQ(store.RecordCount(), 3);
  ASSERT_EQ(store.Employees().size(), 3u);
  EXPECT_EQ(store.Employees()[1].displayName, "Brown FB");
  EXPECT_EQ(ErrorOf([&] { store.ReadEmployee(4); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { DepartmentYear::Open(m, "RTV7DIR\\", kYear); }), kErrPathNotFound);
}

TEST_F(Store, SaveDayCodesReplacesOnlyTheDayTypes) {
  DepartmentYear store = Open();
  const std::string before = *m.Peek(kYearDat) + "partial";
  m.Plant(kYearDat, before);
  // The editor's copy of Brown lost the note flags (it must not matter) and
  // changes days 1 and 2; Carter is cleared.
  store.SaveDayCodes({{2, YearCodes::FromStored("XY V")}, {3, YearCodes()}});
  std::string expected = before;
  expected.replace(768 + 327, 5, std::string("XY") + Flagged(' ') + "V" + Flagged(' '));
  expected.replace(2 * 768 + 327, 372, std::string(372, ' '));
  EXPECT_EQ(*m.Peek(kYearDat), expected);
  EXPECT_EQ(m.List(kDept, "*.TMP").size(), 0u);

  EXPECT_EQ(ErrorOf([&] {
              store.SaveDayCodes({{1, YearCodes::FromStored("ZZ")}, {4, YearCodes::FromStored("A")}});
            }),
            kErrBadRecordNumber);
  EXPECT_EQ(*m.Peek(kYearDat), expected);
}

// The editor reads the year (Employees), things happen, then F10. Whatever
// happened, the file after the save is the file just before it with only
// the named records' Day Types changed (their note flags as on disk). When
// nothing changed the files since the read, the save reads nothing.
TEST(SaveDayCodesAfterTheEditorsRead, KeepsEverythingElseAsOnDiskAndReadsOnlyWhenNeeded) {
  const std::vector<DepartmentYear::DayCodes> codes = {{1, YearCodes::FromStored("NNN")},
                                                       {2, YearCodes::FromStored("EEEEE")}};
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&, DepartmentYear&)> between;
    bool readsAgain;
  };
  const Case cases[] = {
      {"nothing", [](MemoryFileSystem&, DepartmentYear&) {}, false},
      {"a note added by the same store (Carter's day 2 flag)",
       [](MemoryFileSystem&, DepartmentYear& y) {
         y.SaveNote(3, 2, "Carter day 2", DayCode::FromStored('S'));
       },
       true},
      {"a note removed (Brown's day 3 flag goes)",
       [](MemoryFileSystem&, DepartmentYear& y) {
         y.SaveNote(2, 3, "", DayCode::FromStored('V'));
       },
       true},
      {"a review saved by another store of the same files",
       [](MemoryFileSystem& m, DepartmentYear&) {
         EmployeeRecord r = ParseEmployeeRecord(Employee("Adamson"));
         DepartmentYear::Open(m, kDept, kYear).Update(1, r);
       },
       true},
      {"a day code written at once",
       [](MemoryFileSystem&, DepartmentYear& y) { y.SetDayCode(2, 7, DayCode::FromStored('X')); },
       true},
      {"an employee added (a partial record's bytes planted after it)",
       [](MemoryFileSystem& m, DepartmentYear& y) {
         y.Add(ParseEmployeeRecord(Employee("Dunn", "DDD")));
         m.Plant(kYearDat, *m.Peek(kYearDat) + "partial");
       },
       true},
      {"an F10 that failed part-way (the disk full at the write)",
       [](MemoryFileSystem& m, DepartmentYear& y) {
         m.FailAt(1, ENOSPC, FileStepKind::kWrite);
         EXPECT_EQ(ErrorOf([&] { y.SaveDayCodes({{1, YearCodes::FromStored("ZZZ")}}); }),
                   kErrDiskFull);
         m.ClearFaults();
       },
       true},
      {"an F10 done", [&codes](MemoryFileSystem&, DepartmentYear& y) { y.SaveDayCodes(codes); },
       false},
  };
  for (const Case& c : cases) {
    MemoryFileSystem m;
    PlantYear(m);
    DepartmentYear year = DepartmentYear::Open(m, kDept, kYear);
    ASSERT_EQ(year.Employees().size(), 3u);
    c.between(m, year);
    const std::string before = *m.Peek(kYearDat);
    std::string expected = before;
    for (const auto& e : codes) {
      const size_t at = static_cast<size_t>(e.recordNumber - 1) * 768 + 327;
      const std::string given = e.dayCodes.Stored();
      for (size_t k = 0; k < given.size(); ++k)
        expected[at + k] = static_cast<char>((given[k] & 0x7F) | (before[at + k] & 0x80));
    }
    m.ClearFaults();
    year.SaveDayCodes(codes);
    EXPECT_EQ(*m.Peek(kYearDat), expected) << c.name;
    EXPECT_EQ(m.Steps(FileStepKind::kRead) > 0, c.readsAgain) << c.name;
    EXPECT_EQ(m.List(kDept, "*.TMP").size(), 0u) << c.name;
  }
}

TEST_F(Store, NotesAreWrittenWithTheirPointerFreeSlotAndFlag) {
  DepartmentYear store = Open();
  EXPECT_EQ(store.ReadNote(2, 5), Padded("Brown day 5", 120));
  EXPECT_EQ(store.ReadNote(3, 1), std::string(120, ' '));

  // A new note takes the listed free slot 3; the flag is set on disk on the
  // Day Type saved there ('S'), while the caller's unsaved 'N' only gets
  // the flag back.
  DepartmentYear::NoteSaved saved = store.SaveNote(3, 1, "Carter new", DayCode::FromStored('N'));
  EXPECT_TRUE(saved.created);
  EXPECT_FALSE(saved.removed);
  EXPECT_EQ(saved.dayCode.Stored(), Flagged('N'));
  EXPECT_EQ(m.Peek(kNoteDat)->substr(256, 128), Note("Carter new", ""));
  EXPECT_EQ(m.Peek(kIndexDat)->substr(2 * 768), Index({{1, 3}}));
  EXPECT_EQ(*m.Peek(kSlotDat), Slots({0}));
  EXPECT_EQ(CodeOf(*m.Peek(kYearDat), 3, 1), Flagged('S'));

  // Changed in place, its reserved bytes kept.
  saved = store.SaveNote(2, 3, "Brown changed", DayCode::FromStored(Flagged('V')));
  EXPECT_FALSE(saved.created || saved.removed);
  EXPECT_EQ(m.Peek(kNoteDat)->substr(128, 128), Note("Brown changed"));

  // Removed: pointer 0, text blank, slot listed, flag cleared (128 -> 0).
  saved = store.SaveNote(2, 5, "   ", DayCode::FromStored(Flagged('\0')));
  EXPECT_TRUE(saved.removed);
  EXPECT_EQ(saved.dayCode.Stored(), '\0');
  EXPECT_EQ(m.Peek(kIndexDat)->substr(768, 768), Index({{3, 2}}));
  EXPECT_EQ(m.Peek(kNoteDat)->substr(384, 128), Note(""));
  EXPECT_EQ(*m.Peek(kSlotDat), Slots({4}));
  EXPECT_EQ(CodeOf(*m.Peek(kYearDat), 2, 5), ' ');

  // A blank text where there is no note changes nothing.
  const auto files = m.Take();
  saved = store.SaveNote(1, 9, "", DayCode::FromStored('E'));
  EXPECT_FALSE(saved.created || saved.removed);
  EXPECT_EQ(saved.dayCode.Stored(), 'E');
  EXPECT_EQ(m.Take(), files);

  // The next new note takes the slot just freed; with none free it appends.
  store.SaveNote(1, 10, "reused", DayCode::FromStored(' '));
  EXPECT_EQ(m.Peek(kNoteDat)->substr(384, 128), Note("reused", ""));
  store.SaveNote(1, 11, "appended", DayCode::FromStored(' '));
  EXPECT_EQ(m.Peek(kNoteDat)->substr(512), Note("appended", ""));
  // SetDayCode writes exactly one byte.
  store.SetDayCode(1, 372, DayCode::FromStored('Q'));
  EXPECT_EQ(CodeOf(*m.Peek(kYearDat), 1, 372), 'Q');
  EXPECT_EQ(ErrorOf([&] { store.SetDayCode(1, 373, DayCode::FromStored('Q')); }), kErrBadRecordNumber);
}

TEST_F(Store, AddUpdateDeleteAndReorder) {
  DepartmentYear store = Open();
  EmployeeRecord dan = NewEmployeeRecord();
  dan.lastName = "Dane";
  EXPECT_EQ(store.Add(dan), 4);
  EXPECT_EQ(m.Peek(kYearDat)->size(), 4u * 768);
  EXPECT_EQ(m.Peek(kIndexDat)->substr(3 * 768), std::string(768, '\0'));

  // The review keeps the schedule and the reserved tail as on disk.
  EmployeeRecord review = ParseEmployeeRecord(Employee("Brownie", "ZZZZ"));
  review.reservedTail = std::string(66, 'x');
  store.Update(2, review);
  EmployeeRecord stored = store.ReadEmployee(2);
  EXPECT_EQ(stored.lastName, Padded("Brownie", 20));
  EXPECT_EQ(stored.dayCodes, ParseEmployeeRecord(Employee("B", std::string("DD") + Flagged('V') +
                                                                   "D" + Flagged(' ')))
                                 .dayCodes);
  EXPECT_EQ(stored.reservedTail, Padded("tail Brown", 66));

  store.RewriteInOrder({4, 3, 2, 1});
  EXPECT_EQ(store.Employees().front().displayName, "Dane ");
  EXPECT_EQ(m.Peek(kIndexDat)->substr(3 * 768), Index({{1, 1}}));
  store.Delete(4);  // Adams, with note 1
  EXPECT_EQ(store.RecordCount(), 3);
  EXPECT_EQ(m.Peek(kNoteDat)->substr(0, 128), Note(""));
  EXPECT_EQ(*m.Peek(kSlotDat), Slots({3, 1}));

  // The hundredth record is taken, the 101st refused with nothing written.
  while (store.RecordCount() < 100) ASSERT_TRUE(store.Add(dan).has_value());
  const auto full = m.Take();
  EXPECT_FALSE(store.Add(dan).has_value());
  EXPECT_EQ(m.Take(), full);
}

TEST_F(Store, ANewYearCarriesNamesAndPayButNoSchedulesOrNotes) {
  DepartmentYear store = Open();
  // The new year's file exists empty (the year switch opened it) and old
  // notes lie about: they must not become the new employees' notes.
  m.Plant("RTV1DIR\\RTV1995.DAT", "");
  m.Plant("RTV1DIR\\WIN1995.DAT", Note("stale"));
  store.CopyToNewYear("1995");
  DepartmentYear next = DepartmentYear::Open(m, kDept, "1995");
  ASSERT_EQ(next.RecordCount(), 3);
  for (int n = 1; n <= 3; ++n) {
    EmployeeRecord was = store.ReadEmployee(n), is = next.ReadEmployee(n);
    EXPECT_EQ(is.lastName, was.lastName);
    EXPECT_EQ(is.firstName, was.firstName);
    EXPECT_EQ(is.payRate, was.payRate);
    EXPECT_EQ(is.earnedVacation, was.earnedVacation);
    EXPECT_EQ(is.deferredDays, 0);
    EXPECT_EQ(is.comment1, std::string(60, ' '));
    EXPECT_EQ(is.dayCodes, YearCodes());
    EXPECT_EQ(is.reservedTail, std::string(66, ' '));
    for (int k = 1; k <= 372; ++k) ASSERT_EQ(next.ReadNote(n, k), std::string(120, ' '));
  }
  EXPECT_EQ(*m.Peek("RTV1DIR\\EIND1995.DAT"), std::string(3 * 768, '\0'));
  EXPECT_EQ(m.List(kDept, "*.TMP").size(), 0u);
  // A year that has employees is never overwritten.
  EXPECT_EQ(ErrorOf([&] { store.CopyToNewYear("1995"); }), kErrFileExists);
  EXPECT_EQ(ErrorOf([&] { store.CopyToNewYear("1994"); }), kErrFileExists);
}

TEST_F(Store, TransferAppendsTheNotesAndThenDeletesHere) {
  // The target has one employee, one note and a listed free slot, which the
  // transfer does not use.
  m.Plant("RTV2DIR\\RTV1994.DAT", Employee("Zed"));
  m.Plant("RTV2DIR\\EIND1994.DAT", Index({{7, 1}}));
  m.Plant("RTV2DIR\\WIN1994.DAT", Note("Zed") + Note(""));
  m.Plant("RTV2DIR\\OVER1994.DAT", Slots({2}));
  DepartmentYear store = Open();
  DepartmentYear target = DepartmentYear::Open(m, "RTV2DIR\\", kYear);
  ASSERT_EQ(store.TransferTo(target, 2), 2);  // Brown
  EXPECT_EQ(m.Peek("RTV2DIR\\WIN1994.DAT")->substr(256), Note("Brown day 3") + Note("Brown day 5"));
  EXPECT_EQ(m.Peek("RTV2DIR\\EIND1994.DAT")->substr(768), Index({{3, 3}, {5, 4}}));
  EXPECT_EQ(*m.Peek("RTV2DIR\\OVER1994.DAT"), Slots({2}));
  EXPECT_EQ(target.ReadEmployee(2).dayCodes.Stored().substr(0, 5),
            std::string("DD") + Flagged('V') + "D" + Flagged(' '));
  EXPECT_EQ(target.ReadNote(2, 5), Padded("Brown day 5", 120));
  // Gone here, its notes freed.
  ASSERT_EQ(store.RecordCount(), 2);
  EXPECT_EQ(store.Employees()[1].displayName, "Carter FC");
  EXPECT_EQ(*m.Peek(kSlotDat), Slots({3, 2, 4}));

  // A full target takes nobody and nothing changes.
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += Employee("Full");
  m.Plant("RTV2DIR\\RTV1994.DAT", hundred);
  const auto files = m.Take();
  EXPECT_FALSE(store.TransferTo(target, 1).has_value());
  EXPECT_EQ(m.Take(), files);
}

TEST_F(Store, RecordsAreEveryWholeRecordBlankOnesToo) {
  DepartmentYear store = Open();
  std::string year = *m.Peek(kYearDat);
  year.replace(768, 20, std::string(20, ' '));  // Brown's name blanked
  m.Plant(kYearDat, year + "partial");
  const std::vector<EmployeeRecord> records = store.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(IsBlankEmployee(records[1]));
  EXPECT_EQ(DisplayName(records[2]), DisplayName(store.ReadEmployee(3)));
  EXPECT_EQ(store.Employees().size(), 2u);
  // The directory gone since the store was opened: 76, as opening says.
  m.Remove(kYearDat);
  for (const std::string& name : m.List(kDept, "*")) m.Remove(kDept + name);
  m.RemoveDirectory(kDept);
  EXPECT_EQ(ErrorOf([&] { store.Records(); }), kErrPathNotFound);
}

TEST_F(Store, DeletingAnotherYearTakesItsFiveFilesOnly) {
  DepartmentYear store = Open();
  for (const char* p : {"EIND", "RTV", "HOL", "WIN", "OVER"})
    m.Plant(std::string(kDept) + p + "1993.DAT", "x");
  m.Plant(std::string(kDept) + "RTV1993.BAK", "x");
  const MemoryFileSystem::Snapshot before = m.Take();
  for (const char* bad : {"93", "1899", "2100", "19x3", "../1"})
    EXPECT_EQ(ErrorOf([&] { store.DeleteOtherYear(bad); }), kErrBadFileName) << bad;
  EXPECT_EQ(ErrorOf([&] { store.DeleteOtherYear(kYear); }), kErrFileAlreadyOpen);
  EXPECT_EQ(m.Take(), before);
  store.DeleteOtherYear("1993");
  EXPECT_EQ(m.List(kDept, "*1993.DAT").size(), 0u);
  EXPECT_TRUE(m.Peek(std::string(kDept) + "RTV1993.BAK"));
  EXPECT_TRUE(m.Peek(kYearDat));
  store.DeleteOtherYear("1992");  // nothing there: nothing to do
}
