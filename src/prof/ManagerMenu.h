#pragma once
// The Manager's Menu of the current department: adding, reviewing and
// deleting the working year's employees, and the department's settings.

#include "state/Program.h"

// Runs until Esc, then returns to the main menu.
void ManagerMenu(Program& prog);
