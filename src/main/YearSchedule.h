#pragma once
// The employee year schedule: one employee's whole working year on one
// screen, a row per month and a column per day. It edits the day codes of
// that one record as the monthly editor does; F10 writes them back.

#include "state/Program.h"

// Main menu item 2, for the employee year file's record `recordNumber` (from
// the employee picker). The caller has built the month tables of the working
// year. Returns after F10 (saved) or Esc.
void EmployeeYearSchedule(Program& prog, int recordNumber);
