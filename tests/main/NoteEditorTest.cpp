/*
 * Checks the note editor by running EditNote against real files in a temporary work directory,
 * with key presses queued in advance. A test builds a Notes fixture, seeds note records or free
 * slots, queues the keys and then calls Edit, which runs until a key ends the editing. The results
 * are then read back from the returned NoteResult, the day's code byte, the files and the
 * simulated console. One note ties several places together: a flag in the day code, a pointer in
 * the employee's index record, the text record it points to, and the list of free slots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "main/NoteEditor.h"
#include "state/Leaving.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

// Added to a day's code byte when that day has a note: 'V' is 86, so a flagged 'V' is stored as
// 214.
constexpr uint8_t kNoteFlag = 128;
// Blanks on both sides are deliberate: the window test expects the leading one on screen and the
// trailing one dropped before the comma.
const std::string kWeekday = " Monday ";

// Fills with blanks up to n characters, but also cuts a longer string, because resize works both
// ways.
std::string Padded(const std::string& s, size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

// Builds the stored form of a note: the lines lie end to end at fixed width with no separators,
// and lines not given are blank. Two lines of 30 columns fill 60 characters, and the outer padding
// brings the text to 120.
std::string NoteText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += Padded(l, kNoteLineLength);
  return Padded(text, kNoteTextLength);
}

// A department of 1994 with two employees, and the window stack ready.
struct Notes {
  // Members are initialised in the order declared, so this order matters: t needs work.disk, and p
  // refers into t.
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& p = t.prog;
  const int k = DayIndex(1, 3);

  Notes() {
    // The directory and the department fields must be set before the files below are opened, since
    // their paths are made from them.
    fs::create_directory(work.path() / "RTV1DIR");
    p.dept.deptDir = "RTV1DIR\\";
    p.dept.deptName = "Sales";
    p.dept.currentYearText = "1994";
    BuildTodayText(p);
    ResetWindowStack(p.ui);
    OpenTestYear(p);
    RecordFile index = OpenNoteIndexFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
    // The order fixes the record numbers: Brown is added second and so is employee 2, the one
    // Edit, Pointer and ExistingNote use.
    for (const char* name : {"Adams", "Brown"}) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = name;
      AddTestRecord(p, index, r);
    }
  }

  // Note n of the note file with that text, listed in employee 2's index.
  void ExistingNote(int n, const std::string& text, const std::string& reserved = "RSVD1234") {
    RecordFile notes = OpenNoteFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
    // Fills the gap before record n with blank records, so with n = 2 and an empty file, record 1
    // is written first. An existing record below n is left alone.
    for (int i = notes.RecordCount() + 1; i < n; ++i) notes.Write(i, std::string(128, ' '));
    notes.Write(n, Padded(text, kNoteTextLength) + reserved);
    RecordFile index = OpenNoteIndexFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
    // Reads the whole index record and changes one day's pointer, so the employee's other days
    // keep theirs.
    NoteIndexRecord r = ParseNoteIndexRecord(index.Read(2));
    r.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(n);
    index.Write(2, SerialiseNoteIndexRecord(r));
  }
  void FreeSlots(const std::vector<int16_t>& slots) {
    RecordFile f = OpenFreeSlotFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
    for (size_t i = 0; i < slots.size(); ++i) {
      // Records are numbered from 1, so slots[0] goes to record 1. An entry of 0 stands for an
      // emptied place in the list.
      f.Write(static_cast<int>(i) + 1, SerialiseFreeSlotRecord(FreeSlotRecord{slots[i]}));
    }
  }

  // The day's code as its stored byte, before and after.
  NoteResult Edit(uint8_t& code) {
    // The byte is turned into a DayCode for the call and written back afterwards, so the caller's
    // variable shows whether the flag was set or cleared.
    DayCode day = DayCode::FromStored(static_cast<char>(code));
    const NoteResult r = EditNote(p, 2, day, kWeekday, "Brown Bob", 3, 1);
    code = static_cast<uint8_t>(day.Stored());
    return r;
  }

  // Opens the index file afresh, so it reports what the edit stored; 0 means the day has no note.
  int Pointer() const {
    return ParseNoteIndexRecord(
               OpenNoteIndexFile(p.fs, p.dept.deptDir, p.dept.currentYearText).Read(2))
        .pointer[static_cast<size_t>(k)];
  }
  NoteRecord Note(int n) const {
    return ParseNoteRecord(OpenNoteFile(p.fs, p.dept.deptDir, p.dept.currentYearText).Read(n));
  }
  // Keeps zero entries, so that tests can compare the position of each slot as well as its number.
  std::vector<int> FreeSlotList() const {
    RecordFile f = OpenFreeSlotFile(p.fs, p.dept.deptDir, p.dept.currentYearText);
    std::vector<int> slots;
    for (int i = 1; i <= f.RecordCount(); ++i) slots.push_back(ParseFreeSlotRecord(f.Read(i)).slot);
    return slots;
  }
  // Columns count from 1 here, while substr counts from 0, hence the col - 1.
  std::string Shown(int row, int col, size_t length) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), length);
  }
};

}  // namespace

TEST(NoteEditor, WindowShowsWhoseNoteAndTheKeys) {
  for (int alt : {0, 1}) {
    SCOPED_TRACE(alt);
    Notes n;
    n.p.options.optAltDate = alt;
    n.ExistingNote(1, NoteText({"first line", "", "", "fourth line"}));
    // Queued before the call, as Edit returns only once a key ends the editing; Esc does so
    // without saving.
    n.t.keys().Press(Key::Char(kCharEsc));
    const uint8_t input = n.p.ui.attrInput, completed = n.p.ui.attrCompleted;
    const auto before = n.p.ui.pages;
    uint8_t code = 'V' + kNoteFlag;
    n.Edit(code);

    // A dividing line is 1 + 32 + 1 = 34 characters wide. Starting at column 18 it ends at column
    // 51, where the bottom right corner is checked below.
    const std::string border = std::string(1, static_cast<char>(195)) +
                               std::string(32, static_cast<char>(196)) + static_cast<char>(180);
    EXPECT_EQ(static_cast<uint8_t>(n.Shown(8, 18, 1)[0]), 218);
    EXPECT_EQ(n.Shown(8, 29, 11), " Note for: ");
    EXPECT_EQ(n.Shown(9, 20, 9), "Brown Bob");
    EXPECT_EQ(n.Shown(10, 19, 24), alt ? " Monday, 3 January, 1994" : " Monday, January 3, 1994");
    EXPECT_EQ(n.Shown(11, 18, 34), border);
    EXPECT_EQ(n.Shown(16, 18, 34), border);
    EXPECT_EQ(n.Shown(12, 20, 30), Padded("first line", 30));
    EXPECT_EQ(n.Shown(13, 20, 30), std::string(30, ' '));
    EXPECT_EQ(n.Shown(15, 20, 30), Padded("fourth line", 30));
    EXPECT_EQ(n.Shown(17, 20, 30), "F1=Help       Esc or F3=Cancel");
    EXPECT_EQ(n.Shown(18, 20, 28), "F4=Clear            F10=Save");
    EXPECT_EQ(static_cast<uint8_t>(n.Shown(19, 51, 1)[0]), 217);
    // The line being edited and the window share the window's colour.
    EXPECT_EQ(n.t.hp.console.AttrAt(12, 20), n.p.ui.attrMessage);
    EXPECT_EQ(n.t.hp.console.AttrAt(17, 20), n.p.ui.attrMessage);

    // Colours, saved pages and window depth belong to the shared screen state, so the editor must
    // hand them back as it found them.
    EXPECT_EQ(n.p.ui.attrInput, input);
    EXPECT_EQ(n.p.ui.attrCompleted, completed);
    EXPECT_EQ(n.p.ui.pages, before);
    EXPECT_EQ(n.p.ui.windowDepth, 0);
  }
}

TEST(NoteEditor, NewNoteTakesTheFirstFreeSlotOrTheNextRecord) {
  struct Case {
    const char* what;
    int notesInFile;             // blank records already in the note file
    std::vector<int16_t> slots;  // the free-slot list before
    int expected;
    std::vector<int> slotsAfter;
  };
  // An entry of 0 is passed over. With {0, 2, 3} the note takes slot 2 and that entry becomes 0 in
  // place, without closing up the list. With {0, 0} nothing can be reused, so two existing records
  // lead to record 3.
  const Case cases[] = {
      {"empty files", 0, {}, 1, {}},
      {"no free slot", 2, {}, 3, {}},
      {"emptied entries only", 2, {0, 0}, 3, {0, 0}},
      {"first positive entry", 3, {0, 2, 3}, 2, {0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Notes n;
    if (c.notesInFile > 0) {
      RecordFile notes = OpenNoteFile(n.p.fs, n.p.dept.deptDir, n.p.dept.currentYearText);
      for (int i = 1; i <= c.notesInFile; ++i) notes.Write(i, std::string(128, ' '));
    }
    n.FreeSlots(c.slots);
    n.t.keys().Type("Dentist 9am");
    n.t.keys().Ext(kScanF10);
    uint8_t code = 'D';
    const NoteResult r = n.Edit(code);
    EXPECT_TRUE(r.created);
    EXPECT_FALSE(r.removed);
    EXPECT_EQ(code, 'D' + kNoteFlag);
    EXPECT_EQ(n.Pointer(), c.expected);
    // Read from the expected number, so this also shows that the text went to the record the index
    // points to.
    const NoteRecord note = n.Note(c.expected);
    EXPECT_EQ(note.noteText, NoteText({"Dentist 9am"}));
    EXPECT_EQ(note.reserved, std::string(8, ' '));
    EXPECT_EQ(n.FreeSlotList(), c.slotsAfter);
  }
}

TEST(NoteEditor, EditingANoteKeepsItsRecordAndFlag) {
  Notes n;
  n.ExistingNote(2, NoteText({"Old text", "second"}));
  // Typing starts at the first column and overwrites: "New" over "Old text" gives "New text".
  n.t.keys().Type("New");
  n.t.keys().Ext(kScanF10);
  uint8_t code = 'V' + kNoteFlag;
  const NoteResult r = n.Edit(code);
  EXPECT_FALSE(r.created);
  EXPECT_FALSE(r.removed);
  EXPECT_EQ(code, 'V' + kNoteFlag);
  EXPECT_EQ(n.Pointer(), 2);
  EXPECT_EQ(n.Note(2).noteText, NoteText({"New text", "second"}));
  // The eight bytes after the text must survive a save, so the record can't simply be rebuilt from
  // the text.
  EXPECT_EQ(n.Note(2).reserved, "RSVD1234");
  EXPECT_TRUE(n.FreeSlotList().empty());
}

TEST(NoteEditor, ClearedNoteIsRemovedAndItsSlotFreed) {
  struct Case {
    uint8_t codeBefore, codeAfter;
  };
  // A blank day with a note (128) becomes 0, which still reads as blank.
  const Case cases[] = {{'V' + kNoteFlag, 'V'}, {kNoteFlag, 0}, {' ' + kNoteFlag, ' '}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeBefore);
    Notes n;
    n.ExistingNote(2, NoteText({"Old text", "", "", "last"}));
    // The freed number goes into the first emptied entry instead of being appended, so {5, 0}
    // becomes {5, 2}.
    n.FreeSlots({5, 0});
    n.t.keys().Ext(kScanF4);
    n.t.keys().Ext(kScanF10);
    uint8_t code = c.codeBefore;
    const NoteResult r = n.Edit(code);
    EXPECT_FALSE(r.created);
    EXPECT_TRUE(r.removed);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(n.Pointer(), 0);
    // The record stays in the file with blank text, and its reserved bytes are kept; only the
    // pointer and the free-slot list mark it as reusable.
    EXPECT_EQ(n.Note(2).noteText, std::string(120, ' '));
    EXPECT_EQ(n.Note(2).reserved, "RSVD1234");
    EXPECT_EQ(n.FreeSlotList(), (std::vector<int>{5, 2}));
  }
}

TEST(NoteEditor, CancelLeavesNothingBehind) {
  for (const Key& cancel : {Key::Char(kCharEsc), Key::Ext(kScanF3)}) {
    SCOPED_TRACE(cancel.code);
    Notes n;
    n.ExistingNote(2, NoteText({"keep me"}));
    // Clearing and typing change nothing until F10.
    n.t.keys().Ext(kScanF4);
    n.t.keys().Type("changed");
    n.t.keys().Press(cancel);
    uint8_t code = 'V' + kNoteFlag;
    const NoteResult r = n.Edit(code);
    EXPECT_FALSE(r.created);
    EXPECT_FALSE(r.removed);
    EXPECT_EQ(code, 'V' + kNoteFlag);
    EXPECT_EQ(n.Pointer(), 2);
    EXPECT_EQ(n.Note(2).noteText, NoteText({"keep me"}));

    // The same key with no note beforehand: the typed text must leave no flag, no pointer and not
    // even the file checked below.
    Notes empty;
    empty.t.keys().Type("typed");
    empty.t.keys().Press(cancel);
    uint8_t blank = ' ';
    const NoteResult e = empty.Edit(blank);
    EXPECT_FALSE(e.created);
    EXPECT_EQ(blank, ' ');
    EXPECT_EQ(empty.Pointer(), 0);
    EXPECT_FALSE(fs::exists(empty.work.path() / "RTV1DIR/WIN1994.DAT"));
  }
}

TEST(NoteEditor, SavingAnEmptyNoteWhereNoneExistedOnlyBeeps) {
  Notes n;
  // F10 on a blank note doesn't end the editing, so the keys after it are still read and Esc is
  // needed to leave.
  n.t.keys().Ext(kScanF10);
  n.t.keys().Type("later");
  n.t.keys().Press(Key::Char(kCharEsc));
  uint8_t code = 'D';
  const NoteResult r = n.Edit(code);
  EXPECT_FALSE(r.created);
  EXPECT_EQ(code, 'D');
  EXPECT_EQ(n.t.hp.tone.beeps.size(), 1u);
  EXPECT_EQ(n.Pointer(), 0);
  // Editing went on after the beep: the line typed afterwards was shown.
  EXPECT_EQ(n.Shown(12, 20, 5), "later");
}

TEST(NoteEditor, LineKeysMoveAndWrapBetweenTheFourLines) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<std::string> lines;
  };
  const Key down = Key::Ext(kScanDown), up = Key::Ext(kScanUp);
  const Key a = Key::Char('a'), b = Key::Char('b'), c = Key::Char('c'), d = Key::Char('d');
  const Key e = Key::Char('e');
  const Case cases[] = {
      {"Down from line 4 to line 1", {a, down, b, down, c, down, d, down, e}, {"e", "b", "c", "d"}},
      {"Up from line 1 to line 4", {up, d, up, c}, {"", "", "c", "d"}},
      {"Enter and Tab go down",
       {a, Key::Char(kCharEnter), b, Key::Char(kCharTab), c},
       {"a", "b", "c", ""}},
      {"Shift+Tab goes up", {Key::Ext(kScanShiftTab), d}, {"", "", "", "d"}},
      {"Home goes to line 1", {down, down, b, Key::Ext(kScanHome), a}, {"a", "", "b", ""}},
      {"other keys beep and stay", {Key::Ext(kScanPgDn), a}, {"a", "", "", ""}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Notes n;
    for (const Key& k : t.keys) n.t.keys().Press(k);
    // Every case types at least one letter, since F10 on a wholly blank note would beep and save
    // nothing, leaving no record to compare.
    n.t.keys().Ext(kScanF10);
    uint8_t code = ' ';
    n.Edit(code);
    EXPECT_EQ(n.Note(n.Pointer()).noteText, NoteText(t.lines));
  }
}

TEST(NoteEditor, TheSaveSetsOnlyThatDaysNoteFlagOnDisk) {
  Notes n;
  EmployeeRecord r = ParseEmployeeRecord(YearRecordBytes(n.p, 2));
  // Another day's code and the pay rate get values of their own, so that a save touching more than
  // the one flag shows up in the byte comparison.
  r.dayCodes.Day(1) = DayCode::Of('X');
  r.dayCodes.Day(1, 3) = DayCode::Of('V');
  r.payRate = 1234;
  WriteYearRecord(n.p, 2, SerialiseEmployeeRecord(r));
  const std::string first = YearRecordBytes(n.p, 1);
  const std::string before = YearRecordBytes(n.p, 2);
  std::string flagged = before;
  // Day codes start at offset 327 of the record and the day index counts from 1, hence the - 1.
  // The expected bytes differ from the old ones in this single byte.
  flagged[327 + DayIndex(1, 3) - 1] = static_cast<char>('V' + kNoteFlag);

  // Created: the flag reaches the disk; the Day Type the editor holds (not
  // yet saved) stays the editor's.
  n.t.keys().Type("Dentist");
  n.t.keys().Ext(kScanF10);
  // Differs from the 'V' on disk on purpose: the editor's byte must become 'S' + 128 while the
  // disk gets 'V' + 128, so the flag is merged into the stored code and the held one isn't
  // written.
  uint8_t code = 'S';
  const NoteResult created = n.Edit(code);
  EXPECT_TRUE(created.created);
  EXPECT_EQ(code, 'S' + kNoteFlag);
  EXPECT_EQ(YearRecordBytes(n.p, 2), flagged);
  EXPECT_EQ(YearRecordBytes(n.p, 1), first);
  // Reads the file itself, to show that the change isn't merely held by the program; employee 2's
  // record runs from byte 768 to the end.
  EXPECT_EQ(ReadTestFile(n.work.path(), "RTV1DIR/RTV1994.DAT").substr(768), flagged);

  // Removed: the flag goes again.
  n.t.keys().Ext(kScanF4);
  n.t.keys().Ext(kScanF10);
  // Passes in the flagged code left by the first edit, so this call opens the note just saved, and
  // clearing it must restore the record byte for byte.
  const NoteResult removed = n.Edit(code);
  EXPECT_TRUE(removed.removed);
  EXPECT_EQ(code, 'S');
  EXPECT_EQ(YearRecordBytes(n.p, 2), before);
  EXPECT_EQ(n.Pointer(), 0);
}
