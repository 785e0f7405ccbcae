// The transfer's intent record, the directories it may name, the settling
// of a record that is not what a move left, and the reclaiming of notes no
// pointer names.

#include <gtest/gtest.h>

#include "data/EmployeeFile.h"
#include "data/EmployeeMove.h"
#include "data/Registry.h"
#include "util/MemoryFileSystem.h"

namespace {

MoveIntent Sample() {
  MoveIntent m;
  m.year = "1994";
  m.fromDept = 1;
  m.fromRecord = 2;
  m.fromCount = 3;
  m.fromHash = 0x0123456789abcdefULL;
  m.toDept = 2;
  m.toCount = 1;
  m.toNotes = 0;
  m.toHash = 0xfedcba9876543210ULL;
  return m;
}

TEST(MoveIntent, ReadsOnlyWhatItWrites) {
  const std::string line = SerialiseMoveIntent(Sample());
  EXPECT_EQ(line, "1994,1,2,3,0123456789abcdef,2,1,0,fedcba9876543210\r\n");
  EXPECT_EQ(ParseMoveIntent(line), Sample());
  const char* refused[] = {
      "1994,1,2,3,0123456789abcdef,2,1,0,fedcba9876543210",        // no line end
      "1994,01,2,3,0123456789abcdef,2,1,0,fedcba9876543210\r\n",   // leading zero
      "1994,1,2,3,0123456789ABCDEF,2,1,0,fedcba9876543210\r\n",    // upper-case hex
      "1899,1,2,3,0123456789abcdef,2,1,0,fedcba9876543210\r\n",    // year
      "1994,1,2,3,0123456789abcdef,1,1,0,fedcba9876543210\r\n",    // into itself
      "1994,1,4,3,0123456789abcdef,2,1,0,fedcba9876543210\r\n",    // record past the count
      "1994,1,2,3,0123456789abcdef,2,100,0,fedcba9876543210\r\n",  // a full target
      "1994,1,2,3,0123456789abcdef,2,1,0,fedcba9876543210,9\r\n",  // a field more
      "1994,1,2,3,0123456789abcdef,0,1,0,fedcba9876543210\r\n",    // no such department
      "",
  };
  for (const char* text : refused) EXPECT_FALSE(ParseMoveIntent(text).has_value()) << text;
}

TEST(MoveIntent, NamesOnlyTheDirectoriesTheProgramWrites) {
  const struct {
    const char* dir;
    int number;  // 0: none
  } cases[] = {{"RTV1DIR\\", 1},  {"rtv12dir\\", 12},  {"RTV100DI\\", 100}, {"RTV12345\\", 12345},
               {"RTV01DIR\\", 0}, {"RTV1DIR", 0},      {"RTV1DIRX\\", 0},   {"XYZ\\", 0},
               {"RTV0DIR\\", 0},  {"..\\RTV1DIR\\", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(DepartmentNumberOfDir(c.dir).value_or(0), c.number) << c.dir;
}

// Records that no move of these two departments left are never acted on.
TEST(MoveIntent, SettlingARecordThatIsNoMoveChangesNoData) {
  const std::string intent = SerialiseMoveIntent(Sample());
  const struct {
    const char* what;
    std::string bytes;
    bool partnerLocked;
    bool intentStays;
  } cases[] = {
      {"damaged", "garbage", false, false},
      {"a move of two other departments",
       [] {
         MoveIntent m = Sample();
         m.fromDept = 3;
         m.toDept = 4;
         return SerialiseMoveIntent(m);
       }(),
       false, false},
      {"the other department open in another copy", intent, true, true},
  };
  for (const auto& c : cases) {
    MemoryFileSystem m;
    m.Plant("RTV1DIR\\RTV1994.DAT", std::string(3 * 768, 'x'));
    m.Plant("RTV2DIR\\RTV1994.DAT", std::string(768, 'y'));
    m.Plant("RTV1DIR\\RTVMOVE.DAT", c.bytes);
    m.Plant("RTV2DIR\\RTVMOVE.DAT", c.bytes);
    MemoryFileSystem::Snapshot before = m.Take();
    std::unique_ptr<FileLock> other;
    if (c.partnerLocked) other = TryLockDepartment(m, 2);
    SettleInterruptedMove(m, "RTV1DIR\\");
    if (!c.intentStays) before.erase("RTV1DIR\\RTVMOVE.DAT");
    EXPECT_EQ(m.Take(), before) << c.what;
  }
}

std::string NoteBytes(const std::string& text) {
  std::string b = text;
  b.resize(120, ' ');
  return b + "resv    ";
}

std::string Pointers(std::initializer_list<std::pair<int, int>> pointers) {
  NoteIndexRecord r;
  for (auto [k, p] : pointers) r.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(p);
  return SerialiseNoteIndexRecord(r);
}

TEST(ReclaimUnnamedNotes, BlanksAndListsOnlyWhatNothingNames) {
  MemoryFileSystem m;
  // One employee; a second index record past the year file's end names note 5.
  m.Plant("RTV1DIR\\RTV1994.DAT", std::string(768, ' '));
  m.Plant("RTV1DIR\\EIND1994.DAT", Pointers({{1, 1}}) + Pointers({{9, 5}}));
  m.Plant("RTV1DIR\\WIN1994.DAT", NoteBytes("named") + NoteBytes("leaked text") + NoteBytes("") +
                                      NoteBytes("") + NoteBytes("past the end"));
  // Note 3 is listed already, note 4 is blank but not listed.
  m.Plant("RTV1DIR\\OVER1994.DAT", std::string("\x03\x00\x00\x00", 4));
  ReclaimUnnamedNotes(m, "RTV1DIR\\", "1994");
  EXPECT_EQ(m.Peek("RTV1DIR\\WIN1994.DAT"), NoteBytes("named") + NoteBytes("") + NoteBytes("") +
                                                NoteBytes("") + NoteBytes("past the end"));
  EXPECT_EQ(m.Peek("RTV1DIR\\OVER1994.DAT"), std::string("\x03\x00\x02\x00\x04\x00", 6));
  // Nothing left to reclaim: nothing is written.
  m.ClearFaults();
  ReclaimUnnamedNotes(m, "RTV1DIR\\", "1994");
  EXPECT_EQ(m.Steps(FileStepKind::kWrite), 0);
  // A year without a note file: nothing made.
  ReclaimUnnamedNotes(m, "RTV1DIR\\", "1995");
  EXPECT_FALSE(m.Peek("RTV1DIR\\WIN1995.DAT").has_value());
}

// A move cut short before the target took the employee: the copies of
// the notes it appended there go, unless the target was used before the
// move was settled and names one of them now.
TEST(MoveIntent, AMoveThatDidNotCommitCutsBackOnlyNotesNothingNames) {
  const struct {
    const char* what;
    std::string targetIndex;
    bool notesStay;
  } cases[] = {
      {"nothing names the appended note", Pointers({}), false},
      {"the target wrote a note there since", Pointers({{40, 1}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem m;
    const std::string intent = SerialiseMoveIntent(Sample());  // target had 1 employee, 0 notes
    m.Plant("RTV1DIR\\RTV1994.DAT", std::string(3 * 768, 'x'));
    m.Plant("RTV2DIR\\RTV1994.DAT", std::string(768, ' '));
    m.Plant("RTV2DIR\\EIND1994.DAT", c.targetIndex);
    m.Plant("RTV2DIR\\WIN1994.DAT", NoteBytes("the target's own"));
    m.Plant("RTV1DIR\\RTVMOVE.DAT", intent);
    m.Plant("RTV2DIR\\RTVMOVE.DAT", intent);
    SettleInterruptedMove(m, "RTV1DIR\\");
    EXPECT_FALSE(m.Peek("RTV1DIR\\RTVMOVE.DAT").has_value());
    EXPECT_FALSE(m.Peek("RTV2DIR\\RTVMOVE.DAT").has_value());
    if (c.notesStay)
      EXPECT_EQ(m.Peek("RTV2DIR\\WIN1994.DAT"), NoteBytes("the target's own"));
    else
      EXPECT_FALSE(m.Peek("RTV2DIR\\WIN1994.DAT").has_value());
  }
}

}  // namespace
