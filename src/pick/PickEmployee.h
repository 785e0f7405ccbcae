#pragma once
// Choosing one employee of the working year: by the first letters of the
// last name, or from the whole list.

#include "state/Program.h"

// The record number (1..100) of the chosen employee in the employee year
// file, or 0 when nothing was chosen.
int PickEmployee(Program& prog);
