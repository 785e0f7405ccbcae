#pragma once
// The question asked when a schedule editor is left with unsaved changes.

#include <string>

#include "state/Program.h"

// "Y" when the user throws the changes away, else "N" (also for an empty
// answer and for Esc). The screen under the window is restored.
std::string ConfirmDiscard(Program& prog);
