/*
 * Builds a department with its year and note files for the screen tests, and reads or changes
 * single days in it. The constructor must finish first, since the helpers find their files through
 * the directory and year it puts in prog.dept. Codes and notes go through the stored records
 * rather than a screen's own copies, so a test can prepare data before Run and check afterwards
 * what was really saved.
 */
#include "main/TestDepartment.h"

#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "state/Leaving.h"
#include "ui/Screen.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Text.h"

// A workingYear of 0 means the clock's own year; another value lets the year worked on differ from
// today's. Directory and year text are set before any file is opened, because the files are found
// by them.
TestDepartment::TestDepartment(const std::vector<Staff>& staff, int year, int month, int day,
                               int workingYear) {
  t.hp.clock.Set(year, month, day);
  prog.options.optAutoAdvance = 0;
  // The schedule editors as specified; the planning keys' tests turn them on.
  prog.options.optPlanningKeys = 0;
  NewDepartment d = AddDepartment(prog.fs, "Test Dept");
  // The closing backslash is part of deptDir: DeptFile appends the file name directly.
  prog.dept.deptDir = d.deptDir + "\\";
  prog.dept.deptName = d.deptName;
  prog.dept.currentDeptRecord = d.recordNumber;
  prog.dept.currentYearText = std::to_string(workingYear != 0 ? workingYear : year);
  OpenTestYear(prog);
  RecordFile noteIndex = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText);
  for (const Staff& s : staff) {
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = s.last;
    r.firstName = s.first;
    r.referenceDate = s.referenceDate;
    AddTestRecord(prog, noteIndex, r);
  }
  LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
  BuildTodayText(prog);
  BuildMonthTables(prog.calendar.months, prog.dept.currentYearText);
  SetColours(prog.ui, prog.ui.colourTable[1], prog.ui.colourTable[2], prog.ui.colourTable[2]);
  ResetWindowStack(prog.ui);
}

// A note lives in three places, all written here: its text in a slot, the slot number in the
// employee's index record, and bit 0x80 on the day's code. For V on March 15 the code becomes 0x56
// | 0x80 = 0xD6, and the slot goes to pointer[77], as each month takes 31 places.
void TestDepartment::AddNote(int record, int month, int day, const std::string& text) {
  const std::string& year = prog.dept.currentYearText;
  RecordFile noteFile = OpenNoteFile(prog.fs, prog.dept.deptDir, year);
  RecordFile freeSlots = OpenFreeSlotFile(prog.fs, prog.dept.deptDir, year);
  RecordFile indexFile = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, year);
  const int slot = AllocateNoteSlot(freeSlots, noteFile);
  NoteRecord note;
  note.noteText = FitWidth(text, kNoteTextLength);
  noteFile.Write(slot, SerialiseNoteRecord(note));
  NoteIndexRecord index = ParseNoteIndexRecord(indexFile.Read(record));
  index.pointer[static_cast<size_t>(DayIndex(month, day))] = static_cast<int16_t>(slot);
  indexFile.Write(record, SerialiseNoteIndexRecord(index));
  SetCode(record, month, day, static_cast<uint8_t>(Code(record, month, day) | 0x80));
}

// Follows the index alone and does not look at the 0x80 bit of the code. A pointer of 0 or less
// means no note and gives an empty text.
std::string TestDepartment::NoteText(int record, int month, int day) {
  const std::string& year = prog.dept.currentYearText;
  RecordFile indexFile = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, year);
  const int slot = ParseNoteIndexRecord(indexFile.Read(record))
                       .pointer[static_cast<size_t>(DayIndex(month, day))];
  if (slot <= 0) return "";
  RecordFile noteFile = OpenNoteFile(prog.fs, prog.dept.deptDir, year);
  return TrimRight(ParseNoteRecord(noteFile.Read(slot)).noteText);
}

EmployeeRecord TestDepartment::Record(int n) {
  return ParseEmployeeRecord(YearRecordBytes(prog, n));
}

void TestDepartment::WriteRecord(int n, const EmployeeRecord& r) {
  WriteYearRecord(prog, n, SerialiseEmployeeRecord(r));
}

// The stored byte with its note bit, unsigned so that it compares equal to 'V' | 0x80, which is
// 214.
uint8_t TestDepartment::Code(int record, int month, int day) {
  return static_cast<uint8_t>(Record(record).dayCodes.Day(month, day).Stored());
}

// Replaces the whole stored byte: a plain code also clears the note bit, while the index pointer
// stays. Codes are therefore set before AddNote.
void TestDepartment::SetCode(int record, int month, int day, uint8_t code) {
  EmployeeRecord r = Record(record);
  r.dayCodes.Day(month, day) = DayCode::FromStored(static_cast<char>(code));
  WriteRecord(record, r);
}

std::vector<std::string> TestDepartment::LastNames() {
  std::vector<std::string> names;
  // Record numbers start at 1, so the last one equals RecordCount.
  for (int n = 1; n <= prog.dept.year->RecordCount(); ++n)
    names.push_back(Trim(Record(n).lastName));
  return names;
}

// The marker keeps a file that does not exist apart from an empty one.
std::string TestDepartment::FileBytes(const std::string& name) const {
  return prog.fs.ReadWhole(name).value_or("<missing>");
}

std::string TestDepartment::DeptFile(const std::string& prefix, const std::string& year) const {
  return prog.dept.deptDir + prefix + year + ".DAT";
}

// True when the screen returned by itself, false when the scripted keys ran out while it still
// waited; the console can then be checked as it stood. Other exceptions pass through. The window
// stack is reset first because a run cut short may leave windows open.
bool TestDepartment::Run(const std::function<void()>& screen) {
  ResetWindowStack(prog.ui);
  try {
    screen();
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}
