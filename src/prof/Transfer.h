#pragma once
// Moving one employee of the working year, with the year's notes, to
// another department.

#include "state/Program.h"

// recordNumber: the employee in the current employee year file. The user
// picks the department and confirms; the employee moves whole, with its
// notes, or stays.
void TransferEmployee(Program& prog, int recordNumber);
