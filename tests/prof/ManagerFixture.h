#pragma once
// Departments of their own in a fresh working directory for the manager's
// screens: the first is entered as the sign-on menu enters one, the others
// are only registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "support/TestProgram.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "util/Text.h"

struct ManagerFixture {
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& prog = t.prog;
  FileSystem& fs = prog.fs;
  std::vector<NewDepartment> departments;

  explicit ManagerFixture(std::vector<std::string> names = {"Nursing"},
                          const std::string& year = "1994") {
    for (const std::string& n : names) departments.push_back(AddDepartment(fs, n));
    prog.dept.deptDir = Dir(0);
    prog.dept.deptName = departments[0].deptName;
    prog.dept.currentYearText = year;
    prog.session.departmentCount = static_cast<int>(names.size());
    prog.dept.currentDeptRecord = departments[0].recordNumber;
    OpenTestYear(prog);
    LoadManagerSettings(fs, prog.dept.settings, prog.dept.deptDir);
    prog.options.optAutoAdvance = 0;
    prog.ui.enterSymbol = "<-";
    prog.ui.editorKeyLine = "F1=Help   F10=Save changes  Esc=Cancel changes";
    ResetWindowStack(prog.ui);  // as the Manager's Menu leaves it
  }

  // deptDir of department i (0 is the one entered): "RTV1DIR\".
  std::string Dir(size_t i) const { return departments[i].deptDir + "\\"; }
  HeadlessKeyboard& keys() { return t.keys(); }

  std::string At(int row, int col, int n) const {
    return t.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  // What the console showed last: a window is still there when the script
  // ended while it waited (the program's page has it put back by then).
  std::string Seen(int row, int col, int n) const {
    return t.ShownRow(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  bool Sees(const std::string& text) const {
    return t.hp.console.Text().find(text) != std::string::npos;
  }
  bool Shows(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (t.Row(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Line 25 as ShowMessage leaves it.
  std::string MessageLine(Message m, const std::string& param = "") const {
    const std::string text = MessageText(prog.ui, m, param);
    std::string line(80, ' ');
    line.replace(static_cast<size_t>(std::max(0, 40 - static_cast<int>(text.size()) / 2)),
                 text.size(), text);
    return line.substr(0, 80);
  }
  size_t ErrorBeeps() const {
    return static_cast<size_t>(
        std::count_if(t.hp.tone.beeps.begin(), t.hp.tone.beeps.end(),
                      [](const auto& b) { return b.size() == 3 && b[0].frequency == 600; }));
  }
  // Empties the field under the cursor and types a new value.
  void Retype(const std::string& text) {
    keys().Ext(kScanCtrlEnd);
    keys().Type(text);
  }
};

struct TestNote {
  int month, day;
  std::string text;
};

// Adds an employee with notes to a department year through the data layer:
// each note appended to the note file, its pointer in the index and the
// note flag on its day code. Returns the record number.
inline int AddTestEmployee(FileSystem& fs, const std::string& deptDir, const std::string& year,
                           const std::string& last, const std::string& first,
                           const std::vector<TestNote>& notes = {}) {
  RecordFile yearFile = OpenYearFile(fs, deptDir, year);
  RecordFile indexFile = OpenNoteIndexFile(fs, deptDir, year);
  RecordFile noteFile = OpenNoteFile(fs, deptDir, year);
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = last;
  r.firstName = first;
  r.idText = "ID-" + last;
  NoteIndexRecord index;
  for (const TestNote& n : notes) {
    const int k = DayIndex(n.month, n.day);
    const int slot = noteFile.RecordCount() + 1;
    NoteRecord note;
    note.noteText = PadRight(n.text, kNoteTextLength);
    noteFile.Write(slot, SerialiseNoteRecord(note));
    index.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(slot);
    r.dayCodes.Day(k) = DayCode::Of('D').WithNote(true);
  }
  return AddEmployee(yearFile, indexFile, r, index).value();
}
