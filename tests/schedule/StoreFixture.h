#pragma once
// Small department years in a MemoryFileSystem for the store's tests and
// the save sweeps, built byte by byte at the documented offsets.

#include <initializer_list>
#include <string>
#include <utility>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "util/MemoryFileSystem.h"

namespace store_fixture {

inline const std::string kDept = "RTV1DIR\\";
inline const std::string kYear = "1994";
inline const std::string kYearDat = "RTV1DIR\\RTV1994.DAT";
inline const std::string kIndexDat = "RTV1DIR\\EIND1994.DAT";
inline const std::string kNoteDat = "RTV1DIR\\WIN1994.DAT";
inline const std::string kSlotDat = "RTV1DIR\\OVER1994.DAT";

inline std::string Padded(const std::string& s, size_t width) {
  std::string r = s.substr(0, width);
  r.resize(width, ' ');
  return r;
}

// An employee with the given day codes from day index 1 on.
inline std::string Employee(const std::string& last, const std::string& codes = "") {
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = last;
  r.firstName = "F" + last.substr(0, 1);
  r.comment1 = "comment of " + last;
  r.payRate = 1250;
  r.deferredDays = 15;
  r.earnedVacation = 100;
  r.reservedTail = Padded("tail " + last, 66);
  r.dayCodes = YearCodes::FromStored(codes);
  return SerialiseEmployeeRecord(r);
}

inline std::string Index(std::initializer_list<std::pair<int, int>> pointers) {
  NoteIndexRecord r;
  for (auto [k, p] : pointers) r.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(p);
  return SerialiseNoteIndexRecord(r);
}

inline std::string Note(const std::string& text, const std::string& reserved = "resv") {
  return Padded(text, kNoteTextLength) + Padded(reserved, 8);
}

inline std::string Slots(std::initializer_list<int> slots) {
  std::string b;
  for (int s : slots) {
    b += static_cast<char>(s & 0xFF);
    b += static_cast<char>((s >> 8) & 0xFF);
  }
  return b;
}

inline char Flagged(char c) {
  return static_cast<char>(static_cast<unsigned char>(c) | 0x80);
}

// Three employees with notes: Adams note 1 on day 1; Brown notes 2 (day 3)
// and 4 (day 5); Carter none. Note 3 is free and listed; the flags agree
// with the pointers.
inline void PlantYear(MemoryFileSystem& m) {
  m.Plant(kYearDat, Employee("Adams", std::string(1, Flagged('D')) + "EE") +
                        Employee("Brown", std::string("DD") + Flagged('V') + "D" + Flagged(' ')) +
                        Employee("Carter", "SSS"));
  m.Plant(kIndexDat, Index({{1, 1}}) + Index({{3, 2}, {5, 4}}) + Index({}));
  // The free note as a removed new note leaves it: blank, reserved bytes too.
  m.Plant(kNoteDat, Note("Adams day 1") + Note("Brown day 3") + Note("", "") + Note("Brown day 5"));
  m.Plant(kSlotDat, Slots({3}));
  m.Plant("RTV1DIR\\RTV2MGR.DAT", "settings");
}

}  // namespace store_fixture
