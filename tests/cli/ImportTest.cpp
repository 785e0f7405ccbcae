// The command line's changes of a year: import csv (all or nothing, every
// problem with its line and column, a round trip that changes no byte, a
// crash at any step leaving the year file old or new) and fill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Csv.h"
#include "cli/Import.h"
#include "cli/ReadOnlyFileSystem.h"
#include "cli/YearSnapshot.h"
#include "data/Registry.h"
#include "schedule/DepartmentYear.h"
#include "util/MemoryFileSystem.h"

namespace {

// Runs csv import, fill, their date helpers and the argument parser, the first two on an in-memory
// disk with one small department. Those tests build a Ward, let ApplyToYear read the year and pass
// it to PlanImport or PlanFill, then check the returned plan together with the bytes of the year
// file. A plan with errors must leave the disk as it was. Record numbers follow the order in which
// Ward adds people, and the expected bytes depend on it: 1 is Adams Ann, 2 and 3 are the two Brown
// Bobs.
const std::string kYearFile = "RTV1DIR\\RTV1994.DAT";

// A disk whose department directory can be made read-only (a mounted
// backup, a colleague's share).
class ShareDisk final : public MemoryFileSystem {
 public:
  bool readOnlyDept = false;
  // rfind with position 0 is a prefix test, so the flag blocks only paths that start with the
  // department directory; other paths still get the base class's answer.
  bool CanWrite(const std::string& path) override {
    return !(readOnlyDept && path.rfind("RTV1DIR", 0) == 0) && MemoryFileSystem::CanWrite(path);
  }
};

// "Ward" with Adams Ann (V on March 1, a note on March 2), Brown Bob and a
// second Brown Bob; the default Day Types (V, 2, 3, S).
struct Ward {
  ShareDisk fs;
  FoundDepartment dept;

  Ward() {
    const NewDepartment d = AddDepartment(fs, "Ward");
    dept = {d.recordNumber, d.deptDir + "\\", d.deptName};
    DepartmentYear year = DepartmentYear::Open(fs, dept.deptDir, "1994");
    for (const char* last : {"Adams", "Brown", "Brown"}) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = last;
      r.firstName = last[0] == 'A' ? "Ann" : "Bob";
      year.Add(r);
    }
    std::vector<DepartmentYear::DayCodes> codes{{1, YearCodes()}};
    codes[0].dayCodes.Day(3, 1) = DayCode::Of('V');
    year.SaveDayCodes(codes);
    // The empty DayCode gives March 2 a note but no code, so later tests can tell a lost note from
    // a lost code.
    year.SaveNote(1, DayIndex(3, 2), "Dentist", DayCode());
    fs.ClearFaults();
  }
  std::string YearBytes() const { return fs.Peek(kYearFile).value_or(""); }
  // The year grid as `export csv` writes it.
  std::string Export(const ExportDays& days = {}) {
    ReadOnlyFileSystem ro(fs);
    return YearGridCsv(ReadYearSnapshot(ro, dept, "1994"), days);
  }
  ImportPlan Import(const std::string& csv) {
    return ApplyToYear(fs, dept, "1994",
                       [&](const std::vector<YearEntry>& e, const ManagerSettings& s,
                           const MonthTables& m) { return PlanImport(csv, e, s, m, "1994"); });
  }
  // Records are 768 bytes and numbered from 1, and the day codes start at offset 327; day index 1
  // of record 2 is byte 768 + 327 = 1095. The record must exist, since the string index is
  // unchecked. The unsigned result lets a noted day compare equal to a code with its high bit set,
  // such as 'D' | 0x80 = 196, where a signed char would be negative.
  uint8_t Code(int record, int month, int day) const {
    return static_cast<uint8_t>(YearBytes()[static_cast<size_t>(record - 1) * 768 + 327 +
                                            static_cast<size_t>(DayIndex(month, day) - 1)]);
  }
};

const std::string kHeader = "Name,1994-03-01,1994-03-02,1994-03-03\r\n";

}  // namespace

TEST(CliImport, BadFilesAreRefusedWithTheirPlaceAndNothingChanges) {
  struct Case {
    const char* what;
    std::string csv;
    // Both count from 1, and the column counts fields, not characters: the DE in "Adams
    // Ann,D,DE,D" is column 3 although it starts at character 13.
    int line, column;
    // Looked for as a part of the problem's text, so the control character case can leave out the
    // unprintable code itself.
    std::string message;
  };
  const Case cases[] = {
      {"an unknown employee", kHeader + "Carter Cy,D,D,D\r\n", 2, 1, "no employee \"Carter Cy\""},
      {"a code of two characters", kHeader + "Adams Ann,D,DE,D\r\n", 2, 3,
       "\"DE\" is no code of one character"},
      {"a date outside the year", "Name,1994-03-01,1995-01-01\r\nAdams Ann,D,D\r\n", 1, 3,
       "\"1995-01-01\" is no date of 1994"},
      {"a day the month lacks", "Name,1994-02-30\r\nAdams Ann,D\r\n", 1, 2,
       "\"1994-02-30\" is no date of 1994"},
      {"a date twice", "Name,1994-03-01,1994-03-01\r\nAdams Ann,D,D\r\n", 1, 3,
       "the date 1994-03-01 is there twice"},
      {"a row twice", kHeader + "Adams Ann,D,D,D\r\nadams  ann,E,E,E\r\n", 3, 1,
       "a second row for \"adams  ann\""},
      {"a third row for two of a name",
       kHeader + "Brown Bob,D,,\r\nBrown Bob,,D,\r\nBrown Bob,,,D\r\n", 4, 1,
       "a second row for \"Brown Bob\""},
      {"a row of another width", kHeader + "Adams Ann,D,D\r\n", 2, 1,
       "the row has 3 fields, the header 4"},
      {"no header", "Adams Ann,D,D,D\r\n", 1, 1, "the first row must start with \"Name\""},
      {"not CSV: an open quote", kHeader + "\"Adams Ann,D,D,D\r\n", 2, 1,
       "this is no CSV file: a quoted field is not closed"},
      {"not CSV: a quote inside", kHeader + "Ad\"ams Ann,D,D,D\r\n", 2, 1,
       "this is no CSV file: a quote inside a field"},
      {"not CSV: binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 3, 1, "this is no CSV file"},
      {"a control character as a code", kHeader + "Adams Ann,D,\x01,D\r\n", 2, 3,
       "is no code of one character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ward w;
    // Taken after Ward has set up the department, so only what the import does can make a
    // difference.
    const auto before = w.fs.Take();
    const ImportPlan plan = w.Import(c.csv);
    ASSERT_FALSE(plan.errors.empty());
    EXPECT_TRUE(plan.changes.empty());
    const ImportProblem& e = plan.errors.front();
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.column, c.column);
    EXPECT_NE(e.text.find(c.message), std::string::npos) << e.text;
    EXPECT_EQ(w.fs.Take(), before);
  }
  // Every problem is said, not only the first.
  Ward w;
  const ImportPlan plan = w.Import(kHeader + "Nobody,D,D,D\r\nAdams Ann,D,XY,D\r\n");
  EXPECT_EQ(plan.errors.size(), 2u);
}

TEST(CliImport, TheRoundTripChangesNoByteAndAMonthAloneComesBackToo) {
  Ward w;
  const auto before = w.fs.Take();
  const std::string csv = w.Export();
  const ImportPlan plan = w.Import(csv);
  EXPECT_TRUE(plan.errors.empty());
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_EQ(w.fs.Take(), before);

  // March alone, exported, edited and imported: only March's cells given.
  MonthTables months;
  BuildMonthTables(months, "1994");
  std::string error;
  // Empty from and to set no limit, so the month list alone picks the days.
  const std::optional<ExportDays> march = ReadExportDays("", "", "3", "1994", months, error);
  ASSERT_TRUE(march);
  std::string month = w.Export(*march);
  // "Name," is 5 characters and "1994-03-01," is 11, together 16: March 1 must come straight after
  // the name column.
  EXPECT_EQ(month.substr(0, 16), "Name,1994-03-01,");
  EXPECT_EQ(month.find("1994-04-01"), std::string::npos);
  // The second Brown Bob's March 1 becomes N; Ann's noted
  // March 2 becomes D and keeps its note.
  const size_t bob2 = month.rfind("Brown Bob,");
  // "Brown Bob," is 10 characters, so the N lands in the empty March 1 cell. rfind takes the last
  // such row, which belongs to record 3.
  month.insert(bob2 + 10, "N");
  const size_t ann = month.find("Adams Ann,V,");
  // Skips the 12 characters of "Adams Ann,V," to fill the empty March 2 cell.
  month.insert(ann + 12, "D");
  const ImportPlan changed = w.Import(month);
  ASSERT_TRUE(changed.errors.empty());
  EXPECT_EQ(changed.changes.size(), 2u);
  EXPECT_EQ(w.Code(3, 3, 1), 'N');
  EXPECT_EQ(w.Code(2, 3, 1), ' ');
  EXPECT_EQ(w.Code(1, 3, 2), 'D' | 0x80);
  EXPECT_EQ(w.Code(1, 3, 1), 'V');
}

TEST(CliImport, AByteOrderMarkBeforeTheHeaderIsSkipped) {
  Ward w;
  // Were the mark left in place, the first field would not be "Name" and the header would be
  // refused.
  const ImportPlan plan = w.Import("\xEF\xBB\xBF" + kHeader + "Adams Ann,D,D,D\r\n");
  ASSERT_TRUE(plan.errors.empty()) << plan.errors[0].text;
  // Three of Ann's days change, but there is one entry: changes are counted by employee, not by
  // day.
  EXPECT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(w.Code(1, 3, 1), 'D');
}

TEST(CliImport, CodesThatAreNoDayTypeAreTakenWithAWarning) {
  Ward w;
  const ImportPlan plan = w.Import(kHeader + "Adams Ann,V,x,x\r\n\"Brown Bob\",S,\"Q\",\r\n");
  ASSERT_TRUE(plan.errors.empty());
  // One warning for a code, not for a cell: x stands on two days and is reported once, with its
  // count.
  ASSERT_EQ(plan.warnings.size(), 2u);
  EXPECT_EQ(plan.warnings[0].line, 3);  // Q, then x in code order
  EXPECT_NE(plan.warnings[0].text.find("\"Q\" is no Day Type"), std::string::npos);
  EXPECT_NE(plan.warnings[1].text.find("(2 days)"), std::string::npos);
  EXPECT_EQ(w.Code(1, 3, 2), 'x' | 0x80);  // as given, the note kept
  EXPECT_EQ(w.Code(2, 3, 2), 'Q');
}

TEST(CliImport, AnotherCopyHoldingTheDepartmentIsRefused) {
  Ward w;
  const auto before = w.fs.Take();
  const std::unique_ptr<FileLock> held = TryLockDepartment(w.fs, w.dept.recordNumber);
  ASSERT_TRUE(held);
  try {
    w.Import(kHeader + "Adams Ann,D,D,D\r\n");
    // Reached only when Import returns without throwing; an exception of another type would escape
    // the catch and fail the test too.
    ADD_FAILURE() << "no refusal";
  } catch (const CliError& e) {
    EXPECT_NE(std::string(e.what()).find("in use by another copy of Rotavia"), std::string::npos);
  }
  // The lock is still held here but was taken after the first snapshot, so the comparison also
  // relies on the lock itself not showing in Take.
  EXPECT_EQ(w.fs.Take(), before);
}

TEST(CliImport, ADepartmentThatCanOnlyBeReadIsRefusedByName) {
  Ward w;
  // Set only after the constructor has written the department.
  w.fs.readOnlyDept = true;
  const auto before = w.fs.Take();
  try {
    w.Import(kHeader + "Adams Ann,D,D,D\r\n");
    ADD_FAILURE() << "no refusal";
  } catch (const CliError& e) {
    EXPECT_STREQ(e.what(), "\"Ward\" can only be read here: nothing was changed");
  }
  EXPECT_EQ(w.fs.Take(), before);
}

TEST(CliImport, AKillAtEveryStepLeavesTheYearFileOldOrNew) {
  const std::string csv = kHeader + "Adams Ann,D,D,D\r\nBrown Bob,E,E,E\r\n";
  // An undisturbed run supplies the two permitted contents. This works because Ward builds the
  // same bytes each time.
  Ward done;
  const std::string old = done.YearBytes();
  ASSERT_TRUE(done.Import(csv).errors.empty());
  const std::string fresh = done.YearBytes();
  // If the import changed nothing, the old-or-new check below could not tell the two states apart.
  ASSERT_NE(fresh, old);

  int crashes = 0;
  // Has no upper bound: the sweep ends at the first step number beyond the import's last step,
  // when no fault is hit.
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    Ward w;
    w.fs.CrashAt(step);
    try {
      w.Import(csv);
    } catch (const SimulatedCrash&) {
    }
    if (!w.fs.FaultHit()) break;
    ++crashes;
    w.fs.Restart();
    // The next run opens the year as the program does.
    DepartmentYear::Open(w.fs, w.dept.deptDir, "1994");
    const std::string after = w.YearBytes();
    EXPECT_TRUE(after == old || after == fresh);
    EXPECT_FALSE(w.fs.Peek("RTV1DIR\\RTV1994.TMP").has_value());
  }
  // Guards against a sweep that ends at once and so proves nothing.
  EXPECT_GT(crashes, 3);
}

TEST(CliFill, RepeatsAPatternForOneOrEveryEmployee) {
  Ward w;
  MonthTables months;
  BuildMonthTables(months, "1994");
  // Fills five days, as 1994 has no February 29. The pattern has three places, the last a blank,
  // so the days get D, E, blank, D, E. With keep, days that already hold a code are left alone.
  auto fill = [&](std::vector<std::string> keys, bool keep) {
    FillCommand f{std::move(keys), DayIndex(2, 27), DayIndex(3, 3), "DE ", keep};
    return ApplyToYear(w.fs, w.dept, "1994",
                       [&](const std::vector<YearEntry>& e, const ManagerSettings&,
                           const MonthTables& m) { return PlanFill(f, e, m); });
  };
  const ImportPlan one = fill({"ADAMS ANN"}, true);
  ASSERT_TRUE(one.errors.empty());
  ASSERT_EQ(one.changes.size(), 1u);
  // February 27 D, 28 E, March 1 kept (V, its place used), 2 D, 3 E.
  EXPECT_EQ(w.Code(1, 2, 27), 'D');
  EXPECT_EQ(w.Code(1, 2, 28), 'E');
  EXPECT_EQ(w.Code(1, 3, 1), 'V');
  // The note alone does not make the day count as taken: keep still fills it, and the note bit
  // stays.
  EXPECT_EQ(w.Code(1, 3, 2), 'D' | 0x80);
  EXPECT_EQ(w.Code(1, 3, 3), 'E');
  EXPECT_EQ(w.Code(2, 3, 3), ' ');

  // No keys means all employees. Without keep, the pattern's blank falls on March 1 and clears
  // Ann's V.
  const ImportPlan all = fill({}, false);
  EXPECT_EQ(all.changes.size(), 3u);
  EXPECT_EQ(w.Code(1, 3, 1), ' ');
  EXPECT_EQ(w.Code(3, 3, 2), 'D');
  // The same fill again changes nothing.
  EXPECT_TRUE(fill({}, false).changes.empty());

  const auto before = w.fs.Take();
  const ImportPlan nobody = fill({"CARTER CY"}, false);
  ASSERT_EQ(nobody.errors.size(), 1u);
  EXPECT_EQ(w.fs.Take(), before);
}

TEST(CliFill, DaysOfTheCommandLine) {
  MonthTables months;
  BuildMonthTables(months, "1994");
  struct Case {
    std::string text;
    // 0 stands for text that is no date of the year: another year, February 29 in 1994, single
    // digits or month 13.
    int dayIndex;
  };
  const Case cases[] = {{"1994-03-01", DayIndex(3, 1)},
                        {"03-01", DayIndex(3, 1)},
                        {"12-31-1994", DayIndex(12, 31)},
                        {"1995-03-01", 0},
                        {"02-29", 0},
                        {"3-1", 0},
                        {"1994-13-01", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ReadDayOfYear(c.text, "1994", months), c.dayIndex) << c.text;
  std::string error;
  EXPECT_FALSE(ReadExportDays("03-05", "03-01", "", "1994", months, error));
  EXPECT_EQ(error, "--to is before --from");
  // The start date and the month list both apply, leaving February 20 to 28 and April. March 1 is
  // after the start but its month is not listed.
  const std::optional<ExportDays> days = ReadExportDays("02-20", "", "2,4", "1994", months, error);
  ASSERT_TRUE(days);
  EXPECT_FALSE(Covers(*days, DayIndex(2, 19)));
  EXPECT_TRUE(Covers(*days, DayIndex(2, 20)));
  EXPECT_FALSE(Covers(*days, DayIndex(3, 1)));
  EXPECT_TRUE(Covers(*days, DayIndex(4, 30)));
}

TEST(CliArguments, ImportAndFill) {
  auto parse = [](std::vector<std::string> words) {
    // ParseArguments expects the program's name as the first word, as in argv.
    words.insert(words.begin(), "rotavia");
    return ParseArguments(words);
  };
  const ParsedArguments import =
      parse({"import", "csv", "plan.csv", "-d", "Ward", "-y", "1994", "--dry-run"});
  ASSERT_TRUE(import.ok) << import.error;
  EXPECT_EQ(import.args.command, CliCommand::kImportCsv);
  EXPECT_EQ(import.args.inputFile, "plan.csv");
  EXPECT_TRUE(import.args.dryRun);
  const ParsedArguments fill = parse({"fill", "-d", "Ward", "-y", "1994", "--all", "--from",
                                      "03-01", "--to", "03-31", "--pattern", "DDE..", "--keep"});
  ASSERT_TRUE(fill.ok) << fill.error;
  EXPECT_EQ(fill.args.toDate, "03-31");
  EXPECT_EQ(fill.args.pattern, "DDE..");
  EXPECT_TRUE(fill.args.keep);
  const ParsedArguments month =
      parse({"export", "csv", "-d", "Ward", "-y", "1994", "--from", "03-01", "--to", "03-31"});
  ASSERT_TRUE(month.ok) << month.error;
  EXPECT_EQ(month.args.fromDate, "03-01");

  struct Refused {
    std::vector<std::string> words;
    std::string error;
  };
  // The first five each lack or misname one thing the command needs; the last gives export an
  // option that is accepted for fill above. The whole error text is compared, so a change of
  // wording must be made here too.
  const Refused refused[] = {
      {{"import", "csv", "-d", "Ward", "-y", "1994"}, "import csv needs the FILE to read"},
      {{"import", "xls", "f", "-d", "Ward", "-y", "1994"}, "import needs a format: csv"},
      {{"fill", "-d", "Ward", "-y", "1994", "--from", "03-01", "--to", "03-02", "--pattern", "D"},
       "fill needs --employee \"LAST FIRST\" or --all"},
      {{"fill", "-d", "Ward", "-y", "1994", "--all", "--pattern", "D"},
       "fill needs --from DATE and --to DATE"},
      {{"fill", "-d", "Ward", "-y", "1994", "--all", "--from", "03-01", "--to", "03-02"},
       "fill needs --pattern CODES"},
      {{"export", "csv", "-d", "Ward", "-y", "1994", "--keep"},
       "option '--keep' does not belong to this command"},
  };
  for (const Refused& r : refused) {
    const ParsedArguments p = parse(r.words);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, r.error);
  }
}
