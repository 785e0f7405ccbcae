#pragma once
// The program-wide error handler: recovers the few known situations and
// ends the program with the system-error line for everything else.

#include "state/Program.h"
#include "util/Errors.h"

// Returns when the error was recovered (the caller continues the sign-on
// loop from its start); otherwise ends the program.
void HandleError(Program& prog, const RtvError& error);
[[noreturn]] void SystemErrorExit(Program& prog, int number);
// The same for a run-time error: the screen shows its number, and the last
// line on standard error names the file and the system's reason.
[[noreturn]] void SystemErrorExit(Program& prog, const RtvError& error);
