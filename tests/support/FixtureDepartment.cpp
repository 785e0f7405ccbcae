/*
 * Fills a file system with one department by calling the data layer, so tests start from files in
 * the program's own formats. The department comes first because the later steps write into its
 * directory; settings and holidays follow, then the employees with their day codes and notes. A
 * failed ASSERT only returns from the builder and marks the test failed, so the caller still goes
 * on with a half-built department.
 */
#include "support/FixtureDepartment.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"

namespace {

struct Code {
  int month, day;
  char code;
  bool note = false;
};

// Each day flagged in codes gets its own note record, filled with this one text.
struct Employee {
  const char* last;
  const char* first;
  const char* job;
  int32_t payRate;
  int16_t earned, deferred;
  std::vector<Code> codes;
  const char* note = "";  // the text of the one noted day
};

// Times left at "00:00" mean an unused range: Vacation leaves both pairs, Third Shift sets only
// the first, and Day Shift uses both to leave a break from 11:00 to 11:30.
void SetDayType(ManagerSettings& s, int row, const char* code, const char* name,
                const char* s1 = "00:00", const char* e1 = "00:00", const char* s2 = "00:00",
                const char* e2 = "00:00") {
  auto r = DayTypeRow(s, row);
  r.code = code;
  r.name = name;
  r.start1 = s1;
  r.stop1 = e1;
  r.start2 = s2;
  r.stop2 = e2;
}

}  // namespace

void BuildFixtureDepartment(FileSystem& fs) {
  const NewDepartment d = AddDepartment(fs, "Sales");
  // Everything below writes to kFixtureDeptDir, so the build stops if the new department was given
  // another directory.
  ASSERT_EQ(d.deptDir + "\\", kFixtureDeptDir);

  ManagerSettings s;
  // Loaded first because the save writes the whole object; settings not touched here keep their
  // loaded values.
  LoadManagerSettings(fs, s, kFixtureDeptDir);
  SetDayType(s, 1, "V", "Vacation");
  SetDayType(s, 2, "2", "Second Shift", "15:00", "23:00");
  SetDayType(s, 3, "3", "Third Shift", "23:00", "07:00");
  SetDayType(s, 4, "S", "School");
  SetDayType(s, 5, "D", "Day Shift", "07:00", "11:00", "11:30", "15:30");
  SetDayType(s, 6, "E", "Early", "06:15", "14:45");
  SettingsEntry(s, kBlankDayStart1) = "09:00";
  // The stop time is the entry right after its start time.
  SettingsEntry(s, kBlankDayStart1 + 1) = "17:00";
  SaveManagerSettings(fs, s, kFixtureDeptDir);

  HolidayList holidays;
  // Adams also has a vacation code on this day, so a Special Event and an employee's code meet.
  holidays.holidayDates[1] = "12-26-1994";
  SaveHolidays(fs, holidays, kFixtureDeptDir, kFixtureYear, 0);

  const std::vector<Employee> employees = {
      {"Adams",
       "Ann",
       "RN",
       1250,
       150,
       25,
       {{1, 3, 'V'},
        {1, 4, 'V'},
        {12, 19, 'D'},
        {12, 20, 'D'},
        {12, 21, 'D', true},
        {12, 22, 'D'},
        {12, 26, 'V'},
        {12, 27, 'V'}},
       "Swapped with Baker"},
      {"Baker",
       "Bob",
       "LPN",
       1000,
       100,
       0,
       {{12, 19, '3'}, {12, 20, '3'}, {12, 21, '2'}, {12, 22, '2'}, {12, 28, 'S'}}},
      {"Clark", "Cy", "AID", 1100, 0, 0, {{12, 3, 'E'}, {12, 21, 'E'}, {12, 24, 'E'}}},
      {"Dunn", "Di", "AID", 900, 50, 10, {{12, 5, 'S'}, {12, 31, 'V'}}},
  };

  RecordFile yearFile = OpenYearFile(fs, kFixtureDeptDir, kFixtureYear);
  RecordFile noteIndexFile = OpenNoteIndexFile(fs, kFixtureDeptDir, kFixtureYear);
  RecordFile noteFile = OpenNoteFile(fs, kFixtureDeptDir, kFixtureYear);
  // Counts across all employees, since they share one note file; the first note becomes record 1.
  int noteRecord = 0;
  for (const Employee& e : employees) {
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = e.last;
    r.firstName = e.first;
    r.jobCode = e.job;
    r.payRate = e.payRate;
    r.earnedVacation = e.earned;
    r.deferredDays = e.deferred;
    // Compared as std::string, because == on two char pointers would compare addresses.
    if (std::string(e.last) == "Adams") {
      // One record with every field filled, for the employee screen.
      r.street = "12 Elm Street";
      r.cityStateZip = "Springfield, IL 62701";
      r.idText = "A-1001";
      r.referenceDate = "03-15-1990";
      r.phone = "2175550123";
      r.emergencyPhone = "2175550199";
      r.comment1 = "Prefers early shifts";
      r.comment2 = "CPR renewed 11-1994";
    }
    NoteIndexRecord index;
    for (const Code& c : e.codes) {
      // The same index serves the day code and the note pointer, which must agree on the day.
      const int k = DayIndex(c.month, c.day);
      const DayCode day = DayCode::Of(c.code).WithNote(c.note);
      if (c.note) {
        NoteRecord note;
        // Overwrites as many characters as the text has, 18 for Adams, so noteText keeps its
        // length.
        note.noteText.replace(0, std::string(e.note).size(), e.note);
        noteFile.Write(++noteRecord, SerialiseNoteRecord(note));
        index.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(noteRecord);
      }
      r.dayCodes.Day(k) = day;
    }
    ASSERT_TRUE(AddEmployee(yearFile, noteIndexFile, r, index).has_value());
  }
  noteFile.Sync();
}
