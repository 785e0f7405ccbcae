#pragma once
// The year switch: another year becomes the working year of the department.
// A year without employees can start with a copy of the working year's
// staff (names, addresses, pay and earned vacation; no schedules, notes or
// comments).

#include <string>

#include "state/Program.h"

// Main menu item S. On a switch currentYearText names the new year, its
// holidays and month tables are loaded and its employee year file is open;
// after Esc nothing has changed.
void SwitchYear(Program& prog);
