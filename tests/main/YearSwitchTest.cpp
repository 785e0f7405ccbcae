/*
 * Runs SwitchYear over key scripts and checks the working year, the files of both years and the
 * screen. The switch asks for a year and, when that year has no staff but the present one has,
 * whether to copy the names. TypeYear and Answer queue the keys for those two questions, so they
 * are called in that order and before RunSwitch. The last test makes the file layer fail at one
 * step after another to show that a copy arrives whole or not at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/NoteFiles.h"
#include "main/TestDepartment.h"
#include "main/YearSwitch.h"
#include "schedule/DepartmentYear.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "util/Errors.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

const Key kEnter = Key::Char(kCharEnter);
const Key kEsc = Key::Char(kCharEsc);
const Key kTab = Key::Char(kCharTab);
const Key kCtrlEnd = Key::Ext(kScanCtrlEnd);

struct Switch : TestDepartment {
  using TestDepartment::TestDepartment;
  // The year field starts with the working year; Ctrl+End clears it.
  void TypeYear(const std::string& year) {
    t.keys().Press(kCtrlEnd);
    t.keys().Type(year);
    t.keys().Press(kEnter);
  }
  // The answer field starts as Y, so it is cleared first, like the year field.
  void Answer(const std::string& answer) {
    t.keys().Press(kCtrlEnd);
    t.keys().Type(answer);
    t.keys().Press(kEnter);
  }
  bool RunSwitch() {
    return Run([this] { SwitchYear(prog); });
  }
  // Staff written straight into another year's files.
  void AddStaffTo(const std::string& year, const std::string& last) {
    // The year file and its note index are opened together because AddEmployee takes both. The
    // working year in prog stays as it is.
    RecordFile years = OpenYearFile(prog.fs, prog.dept.deptDir, year);
    RecordFile index = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, year);
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = last;
    AddEmployee(years, index, r);
  }
  // Opening the year through the store, as the program does, finishes or
  // undoes what a failure left.
  int StaffIn(const std::string& year) {
    return DepartmentYear::Open(prog.fs, prog.dept.deptDir, year).RecordCount();
  }
  // Temporaries and rewrite files left in the department's directory.
  std::vector<std::string> Leftovers() {
    FileSystem& fs = prog.fs;
    std::vector<std::string> left = fs.List(prog.dept.deptDir, "*.TMP");
    for (const std::string& name : fs.List(prog.dept.deptDir, "*.BAK")) left.push_back(name);
    return left;
  }
  bool Exists(const std::string& prefix, const std::string& year) {
    return prog.fs.IsFile(DeptFile(prefix, year));
  }
  bool Shows(const std::string& text) const {
    return t.hp.console.Text().find(text) != std::string::npos;
  }
};

std::vector<Staff> TwoStaff() {
  return {{"Abel", "Ann"}, {"Baker", "Bo"}};
}

}  // namespace

TEST(YearSwitch, AsksForAFourDigitYearStartingWithTheWorkingYear) {
  Switch s(TwoStaff());
  EXPECT_FALSE(s.RunSwitch());
  EXPECT_EQ(s.Row(15).substr(26, 23), "Year to switch to: 1994");
  EXPECT_EQ(s.Row(19).substr(26, 34), "Press Esc to return to the Menu...");
  // 218 and 217 are the upper left and lower right box corners of code page 437. The cast is
  // needed because a plain char may be signed, which would make them negative.
  EXPECT_EQ(static_cast<uint8_t>(s.Row(11)[24]), 218) << "the window's corner";
  EXPECT_EQ(static_cast<uint8_t>(s.Row(20)[67]), 217);
  EXPECT_EQ(s.Attr(15, 27), s.prog.ui.attrWindow1);
  EXPECT_EQ(s.t.hp.console.cursor.row, 15);
  // The prompt starts at column 27 and takes 19 characters, so the year begins at 27 + 19 = 46.
  // The cursor waits on its first digit.
  EXPECT_EQ(s.t.hp.console.cursor.col, 46);
}

TEST(YearSwitch, AYearWithStaffBecomesTheWorkingYearWithoutAQuestion) {
  Switch s(TwoStaff());
  s.AddStaffTo("1995", "Later");
  HolidayList h;
  h.holidayDates[1] = "07-04-1995";
  SaveHolidays(s.prog.fs, h, s.prog.dept.deptDir, "1995", 0);
  s.TypeYear("1995");
  EXPECT_TRUE(s.RunSwitch());
  EXPECT_EQ(s.prog.dept.currentYearText, "1995");
  EXPECT_EQ(YearFilePath(s.prog.dept.deptDir, s.prog.dept.year->Year()), s.DeptFile("RTV", "1995"));
  EXPECT_TRUE(s.prog.dept.year.has_value());
  EXPECT_EQ(s.LastNames(), std::vector<std::string>{"Later"});
  ASSERT_EQ(s.prog.dept.holidays.holidayCount, 1);
  EXPECT_EQ(s.prog.dept.holidays.holidayMonth[1], 7);
  // January 1, 1995 was a Sunday.
  EXPECT_EQ(s.prog.calendar.months.firstSundayDay[1], 1);
  EXPECT_EQ(s.Beeps(), 0u);
  EXPECT_FALSE(s.Shows("Duplicate all the"));
}

TEST(YearSwitch, TheQuestionForAYearWithoutStaff) {
  Switch s(TwoStaff());
  s.prog.dept.deptName = "Ward 5";
  s.TypeYear("1995");
  EXPECT_FALSE(s.RunSwitch());
  EXPECT_EQ(s.Row(13).substr(9, 36), "No Employee file exists for 1995....");
  EXPECT_EQ(s.Row(15).substr(9, 42), "Duplicate all the Employee names from the ");
  EXPECT_EQ(s.Row(16).substr(9, 29), "Ward 5 1994 to the 1995 file?");
  EXPECT_EQ(s.Row(18).substr(9, 8), "F1= Help");
  EXPECT_EQ(s.Row(19).substr(9, 34), "Press Esc to return to the Menu...");
  EXPECT_EQ(s.Row(19).substr(52, 13), "Enter Y or N:");
  EXPECT_EQ(s.Row(19)[66], 'Y') << "the answer starts as Y";
  EXPECT_EQ(s.Attr(13, 10), s.prog.ui.attrWindow2);
  // Index 66 of the row is column 67, so the cursor stands on the Y that is already filled in.
  EXPECT_EQ(s.t.hp.console.cursor.col, 67);
}

TEST(YearSwitch, NoGivesAnEmptyYear) {
  Switch s(TwoStaff());
  s.TypeYear("1995");
  s.Answer("n");
  EXPECT_TRUE(s.RunSwitch());
  EXPECT_EQ(s.prog.dept.currentYearText, "1995");
  EXPECT_TRUE(s.Exists("RTV", "1995"));
  EXPECT_EQ(s.StaffIn("1995"), 0);
  EXPECT_EQ(s.StaffIn("1994"), 2);
}

TEST(YearSwitch, YesCopiesTheStaffWithoutSchedulesNotesOrComments) {
  Switch s({{"Abel", "Ann", "03-15-1990"}, {""}, {"Baker", "Bo"}});
  EmployeeRecord r = s.Record(1);
  r.street = "1 Main St";
  r.cityStateZip = "Springfield";
  r.idText = "ID-7";
  r.phone = "4045551234";
  r.emergencyPhone = "4045550000";
  r.payRate = 1250;
  r.deferredDays = 25;
  r.earnedVacation = 150;
  r.comment1 = "first comment";
  r.comment2 = "second";
  r.comment3 = "third";
  r.jobCode = "RN1";
  r.reservedTail = std::string(66, 'x');
  r.dayCodes = YearCodes::FromStored(std::string(kDayIndexCount, 'D'));
  // The record is written before the notes are added: r was read earlier and holds plain day
  // codes, so writing it afterwards would wipe out the note flags.
  s.WriteRecord(1, r);
  s.AddNote(1, 3, 4, "a note of 1994");
  s.AddNote(3, 12, 31, "another");
  // Both files are read after the set-up and before the switch, to be compared byte for byte at
  // the end.
  const std::string years = s.FileBytes(s.DeptFile("RTV", "1994"));
  const std::string index = s.FileBytes(s.DeptFile("EIND", "1994"));

  s.TypeYear("1995");
  s.Answer("y");
  EXPECT_TRUE(s.RunSwitch());
  ASSERT_EQ(s.prog.dept.currentYearText, "1995");
  // Copying the unnamed record keeps the record numbers the same in both years: Baker is still
  // number 3.
  ASSERT_EQ(s.StaffIn("1995"), 3) << "every record, the unnamed one too";
  const EmployeeRecord c = s.Record(1);
  EXPECT_EQ(c.lastName, r.lastName);
  EXPECT_EQ(c.firstName, r.firstName);
  // Text fields come back from the file padded with blanks, while r still holds the short text
  // assigned above.
  EXPECT_EQ(TrimRight(c.street), r.street);
  EXPECT_EQ(TrimRight(c.cityStateZip), r.cityStateZip);
  EXPECT_EQ(TrimRight(c.idText), r.idText);
  EXPECT_EQ(c.referenceDate, r.referenceDate);
  EXPECT_EQ(c.phone, r.phone);
  EXPECT_EQ(c.emergencyPhone, r.emergencyPhone);
  EXPECT_EQ(c.payRate, 1250);
  EXPECT_EQ(c.earnedVacation, 150);
  EXPECT_EQ(c.jobCode, "RN1");
  // From here on come the fields that start afresh in the new year, though the old record had a
  // value in each: deferred days, comments, the reserved tail and the day codes. Earned vacation,
  // checked above, is carried over.
  EXPECT_EQ(c.deferredDays, 0);
  EXPECT_EQ(c.comment1, std::string(60, ' '));
  EXPECT_EQ(c.comment2, std::string(60, ' '));
  EXPECT_EQ(c.comment3, std::string(60, ' '));
  EXPECT_EQ(c.reservedTail, std::string(66, ' '));
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(s.Record(n).dayCodes, YearCodes()) << "record " << n;
  EXPECT_EQ(s.LastNames(), (std::vector<std::string>{"Abel", "", "Baker"}));

  // No notes: three empty index records.
  RecordFile newIndex = OpenNoteIndexFile(s.prog.fs, s.prog.dept.deptDir, "1995");
  // The index needs a record for each employee even without notes, and one filled with zero bytes
  // means that there are none.
  ASSERT_EQ(RecordCount(newIndex), 3);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(newIndex.Read(n), std::string(kNoteIndexRecordLength, '\0')) << "record " << n;
  EXPECT_EQ(s.NoteText(1, 3, 4), "");

  // The old year as it was, and nothing left over from the copy.
  EXPECT_EQ(s.FileBytes(s.DeptFile("RTV", "1994")), years);
  EXPECT_EQ(s.FileBytes(s.DeptFile("EIND", "1994")), index);
  EXPECT_TRUE(s.Leftovers().empty());
}

TEST(YearSwitch, TwoEmptyYearsSwitchWithoutAQuestion) {
  // With nobody in 1994 either there are no names to copy, so the script holds no answer and the
  // switch must still finish.
  Switch s(std::vector<Staff>{});
  s.TypeYear("1995");
  EXPECT_TRUE(s.RunSwitch());
  EXPECT_EQ(s.prog.dept.currentYearText, "1995");
  EXPECT_EQ(s.StaffIn("1995"), 0);
  EXPECT_FALSE(s.Shows("Duplicate all the"));
}

TEST(YearSwitch, EscAtTheQuestionRemovesTheNewYearOnlyWhileItIsEmpty) {
  Switch s(TwoStaff());
  s.TypeYear("1995");
  s.t.keys().Press(kEsc);
  EXPECT_TRUE(s.RunSwitch());
  EXPECT_EQ(s.prog.dept.currentYearText, "1994");
  EXPECT_EQ(YearFilePath(s.prog.dept.deptDir, s.prog.dept.year->Year()), s.DeptFile("RTV", "1994"));
  // Typing the year had already created its file when the question appeared, so Esc has to take it
  // away again.
  EXPECT_FALSE(s.Exists("RTV", "1995"));

  // A file shorter than a record holds nobody, but it is not empty: it stays.
  Switch odd(TwoStaff());
  WriteTestFile(odd.dir.path(), "RTV1DIR/RTV1995.DAT", std::string(100, 'z'));
  odd.TypeYear("1995");
  odd.t.keys().Press(kEsc);
  EXPECT_TRUE(odd.RunSwitch());
  EXPECT_EQ(odd.FileBytes(odd.DeptFile("RTV", "1995")), std::string(100, 'z'));
}

TEST(YearSwitch, TheWorkingYearItselfOrAnotherEndingKeyAsksAgain) {
  // Three entries that do not count as a choice: the working year typed again, the field left with
  // Tab, and a single digit. TypeYear then starts with Ctrl+End, so nothing of the first entry
  // mixes with 1995.
  for (const std::vector<Key>& first :
       {std::vector<Key>{kCtrlEnd, Key::Char('1'), Key::Char('9'), Key::Char('9'), Key::Char('4'),
                         kEnter},
        std::vector<Key>{kTab}, std::vector<Key>{kCtrlEnd, Key::Char('5'), kEnter}}) {
    Switch s(TwoStaff());
    for (Key k : first) s.t.keys().Press(k);
    // Asked again: a year typed now is taken.
    s.TypeYear("1995");
    s.Answer("n");
    EXPECT_TRUE(s.RunSwitch());
    EXPECT_EQ(s.prog.dept.currentYearText, "1995");
    EXPECT_FALSE(s.Shows(MessageText(s.prog.ui, Message::kBadDate, "")));
  }
}

TEST(YearSwitch, YearsTheProgramCanWorkInAndTwoDigitYears) {
  // The years taken run from 1900 to 2099. Two digits are completed to a full year: with the clock
  // in 2026, 30 becomes 2030 but 50 becomes 1950. Three digits are refused.
  const struct {
    int clockYear;
    const char* typed;
    const char* year;  // nullptr: refused with the date message
  } cases[] = {
      {1994, "2026", "2026"},  {1994, "2099", "2099"},  {1994, "1900", "1900"},
      {1994, "95", "1995"},    {2026, "30", "2030"},    {2026, "50", "1950"},
      {1994, "2100", nullptr}, {1994, "1899", nullptr}, {1994, "199", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clockYear << ": " << c.typed);
    Switch s(TwoStaff(), c.clockYear);
    s.TypeYear(c.typed);
    if (c.year != nullptr) {
      // None of these years has staff yet, so the copy question always follows and needs an
      // answer.
      s.Answer("n");
      EXPECT_TRUE(s.RunSwitch());
      EXPECT_EQ(s.prog.dept.currentYearText, c.year);
      EXPECT_TRUE(s.Exists("RTV", c.year));
      continue;
    }
    EXPECT_FALSE(s.RunSwitch());
    EXPECT_NE(s.Row(25).find(MessageText(s.prog.ui, Message::kBadDate, "")), std::string::npos)
        << s.Row(25);
    EXPECT_EQ(s.t.hp.console.cursor.row, 15) << "the year is edited again";
    // Esc from there leaves the working year as it was.
    s.t.keys().Press(kEsc);
    EXPECT_TRUE(s.RunSwitch());
    EXPECT_EQ(s.prog.dept.currentYearText, std::to_string(c.clockYear));
  }
}

TEST(YearSwitch, AFailedCopyIsReportedAndLeavesNoPartOfTheStaff) {
  // The file layer fails at each of its steps in turn, as a full disk would.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(testing::Message() << "failing at step " << failAt);
    // Three employees, so that a partial copy would show up as a count of 1 or 2.
    Switch s({{"Abel"}, {"Baker"}, {"Cole"}});
    const std::string years = s.FileBytes(s.DeptFile("RTV", "1994"));
    s.TypeYear("1995");
    s.Answer("y");
    int steps = 0;
    DiskFileSystem& fs = s.dir.disk;
    // The hook is set after the department is built, so only the steps of the switch are counted.
    // It throws when the count equals failAt and not on later steps, which lets any clean-up after
    // the failure do its own file work.
    fs.SetStepHook([&steps, failAt](FileStepKind, const std::string& path) {
      if (++steps == failAt) throw RtvError(kErrDiskFull, path);
    });
    bool failed = false;
    try {
      s.RunSwitch();
    } catch (const RtvError& e) {
      failed = true;
      EXPECT_EQ(e.number(), kErrDiskFull);
    }
    // The hook refers to the local steps and could still throw, so it is removed before the files
    // are read and before steps goes out of scope.
    fs.SetStepHook(nullptr);
    EXPECT_EQ(s.FileBytes(s.DeptFile("RTV", "1994")), years);
    // Without a failure, failAt has passed the number of steps in the whole switch, and the loop
    // is done. The check on failAt makes sure that the hook was really reached several times
    // before that.
    if (!failed) {
      EXPECT_EQ(s.prog.dept.currentYearText, "1995");
      EXPECT_EQ(s.StaffIn("1995"), 3);
      EXPECT_GT(failAt, 5) << "the copy has more steps than that";
      break;
    }
    // A failure after the copy's last rename leaves the whole staff in
    // 1995; before it, nobody.
    EXPECT_EQ(s.prog.dept.currentYearText, "1994");
    EXPECT_EQ(YearFilePath(s.prog.dept.deptDir, s.prog.dept.year->Year()),
              s.DeptFile("RTV", "1994"));
    EXPECT_TRUE(s.prog.dept.year.has_value());
    // StaffIn comes before Leftovers because opening the year is what completes or undoes an
    // interrupted copy. Looking for temporary files first could find some that are still to be
    // dealt with.
    const int staff = s.StaffIn("1995");
    EXPECT_TRUE(staff == 0 || staff == 3) << staff << " of 3 copied";
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(s.Leftovers().empty()) << s.Leftovers().front();
    // Keeps the loop from running without end if the switch should fail at whatever step is
    // chosen.
    ASSERT_LT(failAt, 200);
  }
}
