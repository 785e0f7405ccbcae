/*
 * Moves an employee with its notes from the entered department to another and compares the files
 * of both afterwards. A test sets up the files, queues the answers for the department list and the
 * question, and then runs TransferEmployee or the whole manager's menu. Where the move is given up
 * or refused, the bytes taken before and after have to be equal. Record numbers and note slots
 * count from 1, and the expected slots follow from the order in which the fixture adds the notes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "prof/ManagerFixture.h"
#include "prof/ManagerMenu.h"
#include "prof/Transfer.h"
#include "util/FileSystem.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kYear = "1994";

// Every file of the year in a directory, for "nothing changed".
std::vector<std::string> YearBytes(FileSystem& fs, const std::string& dir) {
  // A file that does not exist is noted as "(none)", so one that was newly made or deleted shows
  // up as a change too.
  std::vector<std::string> bytes;
  for (const char* p : {"RTV", "EIND", "WIN", "OVER"})
    bytes.push_back(fs.ReadWhole(dir + p + kYear + ".DAT").value_or("(none)"));
  return bytes;
}

// Nursing (entered) with Baker, who has three notes, between Adams and
// Clark; Ward with one employee of its own, two notes, and a free-slot file
// that lists its note 1 as free.
struct TwoDepartments : ManagerFixture {
  std::string nursing, ward;
  std::string bakerRecord;
  TwoDepartments() : ManagerFixture({"Nursing", "Ward"}) {
    nursing = Dir(0);
    ward = Dir(1);
    // The notes go into the slots in this order: Adams has 1, Baker 2 to 4 and Clark 5. In Ward,
    // slots 1 and 2 are taken.
    AddTestEmployee(fs, nursing, kYear, "Adams", "Ann", {{1, 2, "Adams note"}});
    AddTestEmployee(fs, nursing, kYear, "Baker", "Bob",
                    {{1, 1, "New year"}, {5, 5, "Fifth of May"}, {12, 31, "Last day"}});
    AddTestEmployee(fs, nursing, kYear, "Clark", "Cy", {{3, 3, "Clark note"}});
    AddTestEmployee(fs, ward, kYear, "Ward", "Wes", {{2, 2, "Ward one"}, {2, 3, "Ward two"}});
    RecordFile freeSlots = OpenFreeSlotFile(fs, ward, kYear);
    // Slot 1 is listed as free although it still holds "Ward one"; a transfer that filled free
    // slots would overwrite it.
    ReleaseNoteSlot(freeSlots, 1);
    // Raw bytes of record 2, for the byte comparison after the move.
    bakerRecord = OpenYearFile(fs, nursing, kYear).Read(2);
  }
  // Picks Ward (the only other department) and answers the question.
  void Answer(const std::string& keys) {
    t.keys().Press(Key::Char(kCharEnter));
    t.keys().Type(keys);
  }
  std::string NoteText(const std::string& dir, int n) {
    // Notes are padded to a fixed length, and a freed note reads back as an empty text.
    return TrimRight(ParseNoteRecord(OpenNoteFile(fs, dir, kYear).Read(n)).noteText);
  }
};

}  // namespace

TEST(Transfer, MovesTheEmployeeWithItsNotesAppendedToTheOtherDepartment) {
  TwoDepartments d;
  const std::vector<std::string> wardOver = {d.fs.ReadWhole(d.ward + "OVER1994.DAT").value()};
  d.Answer("Y\r");
  TransferEmployee(d.prog, 2);
  EXPECT_TRUE(d.keys().Empty());

  // Ward: Baker appended as record 2, byte for byte, day codes and note
  // flags included; three notes appended after Ward's own two, whatever its
  // free-slot file says.
  RecordFile wardYear = OpenYearFile(d.fs, d.ward, kYear);
  ASSERT_EQ(RecordCount(wardYear), 2);
  EXPECT_EQ(wardYear.Read(2), d.bakerRecord);
  RecordFile wardIndex = OpenNoteIndexFile(d.fs, d.ward, kYear);
  ASSERT_EQ(RecordCount(wardIndex), 2);
  const NoteIndexRecord index = ParseNoteIndexRecord(wardIndex.Read(2));
  EXPECT_EQ(index.pointer[DayIndex(1, 1)], 3);
  EXPECT_EQ(index.pointer[DayIndex(5, 5)], 4);
  EXPECT_EQ(index.pointer[DayIndex(12, 31)], 5);
  int pointers = 0;
  // Counts the days with a pointer, so that a stray one on another day would be noticed.
  for (int k = 1; k <= kDayIndexCount; ++k) pointers += index.pointer[static_cast<size_t>(k)] > 0;
  EXPECT_EQ(pointers, 3);
  EXPECT_EQ(RecordCount(OpenNoteFile(d.fs, d.ward, kYear)), 5);
  EXPECT_EQ(d.NoteText(d.ward, 3), "New year");
  EXPECT_EQ(d.NoteText(d.ward, 4), "Fifth of May");
  EXPECT_EQ(d.NoteText(d.ward, 5), "Last day");
  EXPECT_EQ(d.NoteText(d.ward, 1), "Ward one");
  EXPECT_EQ(d.fs.ReadWhole(d.ward + "OVER1994.DAT").value(), wardOver[0]);

  // Nursing: Baker gone, Clark moved up with his note, Baker's notes freed.
  const std::vector<YearEntry> left = d.prog.dept.year->Employees();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].displayName, "Adams Ann");
  EXPECT_EQ(left[1].displayName, "Clark Cy");
  const NoteIndexRecord clark =
      ParseNoteIndexRecord(OpenNoteIndexFile(d.fs, d.nursing, kYear).Read(2));
  // The text is reached through the pointer in record 2, which shows that the index moved up
  // together with the year file.
  EXPECT_EQ(d.NoteText(d.nursing, clark.pointer[DayIndex(3, 3)]), "Clark note");
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(d.NoteText(d.nursing, n), "") << n;
  RecordFile freeSlots = OpenFreeSlotFile(d.fs, d.nursing, kYear);
  EXPECT_EQ(RecordCount(freeSlots), 3);
}

TEST(Transfer, TheQuestionNamesBothDepartmentsAndOnlyYOrEscEndIt) {
  TwoDepartments d;
  // These bytes also serve for the second fixture e below, which is set up in exactly the same
  // way.
  const auto nursing = YearBytes(d.fs, d.nursing), ward = YearBytes(d.fs, d.ward);
  d.Answer("N\r\r");  // asked again twice
  EXPECT_THROW(TransferEmployee(d.prog, 2), ScriptEnded);
  EXPECT_EQ(d.Seen(10, 9, 36), "Transfer: Bob Baker   Id: ID-Baker  ");
  EXPECT_EQ(d.Seen(12, 9, 13), "From: Nursing");
  EXPECT_EQ(d.Seen(13, 9, 29), "  To: Ward                   ");
  EXPECT_EQ(d.Seen(15, 57, 12), "Sure? (Y/N):");
  EXPECT_EQ(d.t.hp.console.cursor.row, 15);
  // The question ends in column 68, and the answer is typed in column 70.
  EXPECT_EQ(d.t.hp.console.cursor.col, 70);

  TwoDepartments e;
  e.Answer("N\r" + kEsc);
  TransferEmployee(e.prog, 2);
  EXPECT_TRUE(e.keys().Empty());
  EXPECT_EQ(YearBytes(e.fs, e.nursing), nursing);
  EXPECT_EQ(YearBytes(e.fs, e.ward), ward);
}

TEST(Transfer, EscInTheDepartmentListChangesNothing) {
  TwoDepartments d;
  const auto nursing = YearBytes(d.fs, d.nursing), ward = YearBytes(d.fs, d.ward);
  d.keys().Type(kEsc);
  TransferEmployee(d.prog, 2);
  EXPECT_EQ(YearBytes(d.fs, d.nursing), nursing);
  EXPECT_EQ(YearBytes(d.fs, d.ward), ward);
}

TEST(Transfer, ADepartmentHoldingAHundredIsRefusedWithMessageSix) {
  TwoDepartments d;
  // Ward already has one employee, so starting at 2 brings it to exactly kMaxEmployeeRecords.
  for (int i = 2; i <= kMaxEmployeeRecords; ++i)
    AddTestEmployee(d.fs, d.ward, kYear, "Staff" + std::to_string(i), "X");
  const auto nursing = YearBytes(d.fs, d.nursing), ward = YearBytes(d.fs, d.ward);
  d.Answer("Y\r");
  d.keys().Type(" ");  // ends the pause after the message
  TransferEmployee(d.prog, 2);
  EXPECT_EQ(d.t.Row(25), d.MessageLine(Message::kTooManyRecords));
  EXPECT_EQ(YearBytes(d.fs, d.nursing), nursing);
  EXPECT_EQ(YearBytes(d.fs, d.ward), ward);
}

TEST(Transfer, AMissingDirectoryOfTheOtherDepartmentIsReportedAndNothingChanges) {
  TwoDepartments d;
  // The directory goes after the department was registered, so the registry still lists Ward and
  // it can be picked.
  std::filesystem::remove_all(d.work.path() / TrimRight(d.departments[1].deptDir));
  const auto nursing = YearBytes(d.fs, d.nursing);
  d.Answer("Y\r");
  d.keys().Type(" ");
  TransferEmployee(d.prog, 2);
  EXPECT_EQ(d.t.Row(25), d.MessageLine(Message::kPathMissing, d.ward));
  EXPECT_EQ(YearBytes(d.fs, d.nursing), nursing);
  // Both departments stay registered.
  int present = 0;
  ListDepartments(d.fs, false, "", present);
  EXPECT_EQ(present, 2);
}

TEST(Transfer, AnInterruptedRewriteInTheOtherDepartmentIsUndoneFirst) {
  TwoDepartments d;
  // A rewrite of Ward stopped before its commit: the .BAK files hold a
  // shorter year that must not become the target.
  d.fs.ReplaceWhole(d.ward + "RTV1994.BAK", "");
  d.fs.ReplaceWhole(d.ward + "EIND1994.BAK", "");
  d.Answer("Y\r");
  TransferEmployee(d.prog, 2);
  EXPECT_FALSE(d.fs.IsFile(d.ward + "RTV1994.BAK"));
  EXPECT_FALSE(d.fs.IsFile(d.ward + "EIND1994.BAK"));
  RecordFile wardYear = OpenYearFile(d.fs, d.ward, kYear);
  // Ward's own employee and Baker. Had the empty backup become the year file, Baker would be the
  // only record.
  ASSERT_EQ(RecordCount(wardYear), 2);
  EXPECT_EQ(ParseEmployeeRecord(wardYear.Read(1)).lastName.substr(0, 4), "Ward");
}

TEST(Transfer, TheManagersMenuOffersItOnlyWithAnotherDepartment) {
  ManagerFixture one;
  EXPECT_THROW(ManagerMenu(one.prog), ScriptEnded);
  // With one registered department there is no target, so the line is left out.
  EXPECT_FALSE(one.Shows("M - Move a 1994 Employee to another Department."));

  TwoDepartments d;
  d.keys().Type("M");
  // Typed in lower case, the name still finds Baker.
  d.keys().Type("baker");
  d.keys().Press(Key::Char(kCharEnter));  // the one match is chosen
  d.Answer("Y\r");
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);  // back in the menu
  EXPECT_TRUE(d.Shows(" M - Move a 1994 Employee to another Department."));
  EXPECT_EQ(RecordCount(OpenYearFile(d.fs, d.ward, kYear)), 2);
  EXPECT_EQ(d.prog.dept.year->RecordCount(), 2);
}

TEST(Transfer, NotesPointersBeyondTheNoteFileAreNotCopied) {
  TwoDepartments d;
  // Baker's index also names note 40, which the note file does not hold.
  RecordFile index = OpenNoteIndexFile(d.fs, d.nursing, kYear);
  NoteIndexRecord baker = ParseNoteIndexRecord(index.Read(2));
  // Nursing has five notes, so 40 points past the end of the file.
  baker.pointer[static_cast<size_t>(DayIndex(6, 6))] = 40;
  index.Write(2, SerialiseNoteIndexRecord(baker));
  // The transfer opens the index by itself, so the change has to be written out first.
  index.Sync();
  d.Answer("Y\r");
  TransferEmployee(d.prog, 2);
  const NoteIndexRecord moved =
      ParseNoteIndexRecord(OpenNoteIndexFile(d.fs, d.ward, kYear).Read(2));
  // A copied 40 would point to an unrelated note once Ward's file had grown that long.
  EXPECT_EQ(moved.pointer[DayIndex(6, 6)], 0);
  EXPECT_EQ(RecordCount(OpenNoteFile(d.fs, d.ward, kYear)), 5) << "only the three real notes";
  const EmployeeRecord there = ParseEmployeeRecord(OpenYearFile(d.fs, d.ward, kYear).Read(2));
  EXPECT_FALSE(there.dayCodes.Day(DayIndex(6, 6)).HasNote());
}

TEST(Transfer, ADepartmentAnotherCopyHasOpenIsNotWritten) {
  TwoDepartments d;
  const auto nursing = YearBytes(d.fs, d.nursing), ward = YearBytes(d.fs, d.ward);
  // The lock is held until other goes out of scope at the end of the test, so the transfer finds
  // the department taken.
  const std::unique_ptr<FileLock> other = TryLockDepartment(d.fs, d.departments[1].recordNumber);
  ASSERT_TRUE(other);
  d.Answer("Y\r");
  d.keys().Type(" ");  // answers the message
  TransferEmployee(d.prog, 2);
  // The last key was used, so the message did wait for an answer.
  EXPECT_TRUE(d.keys().Empty());
  EXPECT_EQ(d.t.Row(25), d.MessageLine(Message::kDepartmentInUse, "Ward"));
  EXPECT_EQ(YearBytes(d.fs, d.nursing), nursing);
  EXPECT_EQ(YearBytes(d.fs, d.ward), ward);
}
