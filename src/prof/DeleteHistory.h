#pragma once
// Deleting the files of one past year of the current department, after the
// user has typed the year and then "DELETE" and the year to confirm.

#include "state/Program.h"

void DeleteHistory(Program& prog);
