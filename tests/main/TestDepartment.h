#pragma once
// A department for the listing order, year switch and year schedule tests:
// "Test Dept" with the given staff in its working year, built through the
// data layer in a fresh working directory, the program's state as the main
// menu leaves it before an item runs.

#include <functional>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "support/TestProgram.h"

struct Staff {
  std::string last, first = "First", referenceDate = "";
};

struct TestDepartment {
  TempWorkDir dir;
  TestProgram t;
  Program& prog = t.prog;

  // The clock says year-month-day; the working year is workingYear (the
  // clock's year when 0).
  explicit TestDepartment(const std::vector<Staff>& staff, int year = 1994, int month = 12,
                          int day = 21, int workingYear = 0);

  // A note with `text` on the day, its flag in the employee's day code.
  void AddNote(int record, int month, int day, const std::string& text);
  // The text of an employee's note on a day, "" when there is none.
  std::string NoteText(int record, int month, int day);

  EmployeeRecord Record(int n);
  void WriteRecord(int n, const EmployeeRecord& r);
  uint8_t Code(int record, int month, int day);
  void SetCode(int record, int month, int day, uint8_t code);
  // Trimmed last names in file order.
  std::vector<std::string> LastNames();
  std::string FileBytes(const std::string& name) const;
  std::string DeptFile(const std::string& prefix, const std::string& year) const;

  // Runs a screen over the key script: true when it returned, false when it
  // still waited for a key at the end of the script.
  bool Run(const std::function<void()>& screen);

  std::string Row(int r) const { return t.hp.console.Row(r); }
  uint8_t Attr(int r, int c) const { return t.hp.console.AttrAt(r, c); }
  size_t Beeps() const { return t.hp.tone.beeps.size(); }
};
