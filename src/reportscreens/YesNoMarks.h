#pragma once
// The report windows' lists of Y/N marks (which months, which columns,
// which parts to print): one field a line, moved through like any other
// fields, ended by F10 or Esc.

#include <cstdint>
#include <span>

#include "ui/Ui.h"

// Mark i's one-character field stands on row firstRow + i - 1 in column col.
struct YesNoColumn {
  int firstRow = 0;
  int col = 0;
  uint8_t attr = 0;
};

// Edits marks 1 to marks.size() - 1 (marks[0] is unused) from mark current:
// Y or N, shown as "Yes" or "No " once the field is left; a beep for a key
// that neither moves nor ends. True for F10, false for Esc; current is the
// mark the cursor was on.
bool EditYesNoMarks(Ui& ui, const YesNoColumn& column, std::span<bool> marks, int& current);
