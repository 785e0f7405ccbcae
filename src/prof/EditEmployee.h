#pragma once
// The employee screen, for adding new employees to the working year's file
// and for reviewing one employee's basic data.

#include <array>
#include <string>

#include "data/EmployeeFile.h"
#include "state/Program.h"

// The screen's texts, entries 1..17: the fifteen fields in screen order,
// then the record's day codes and reserved tail carried through unchanged.
// Texts 10 to 12 are whole numbers (hundredths of pay, tenths of a day).
inline constexpr int kEmployeeTexts = 17;
using EmployeeTexts = std::array<std::string, kEmployeeTexts + 1>;

EmployeeTexts EmployeeTextsOf(const EmployeeRecord& record);
// Numbers beyond what the record's fields hold are kept at the nearest
// value they can hold.
EmployeeRecord EmployeeRecordOf(const EmployeeTexts& texts);

enum class EmployeeScreenMode { kAdd = 1, kReview = 2 };

// Add mode takes one new employee per F10 until Esc (recordNumber unused);
// review mode shows record recordNumber and writes it back on F10.
void EditEmployee(Program& prog, EmployeeScreenMode mode, int recordNumber);
