#pragma once
// Deleting an employee of the working year, with the employee's notes,
// after a Y/N confirmation.

#include "state/Program.h"

// Picks an employee and asks; N or Esc picks again, Esc at the picker
// returns.
void ConfirmDeleteEmployee(Program& prog);
