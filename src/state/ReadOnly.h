#pragma once
// A department this user may only read is open for viewing (see
// schedule/OpenDepartment.h): each save says so once on line 25 and keeps
// the edits.

#include "state/Program.h"

// For a save of the open department: true, after the read-only message on
// line 25, when it cannot be changed; the screen keeps its edits.
bool RefusedAsReadOnly(Program& prog);
