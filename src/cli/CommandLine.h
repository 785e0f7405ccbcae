#pragma once
// rotavia with arguments: the exports (and the reports printed without the
// screen), each reading a department's year without writing any data file.

// Runs the command line and returns the exit status: 0 done, 1 a failure of
// the data or of the output (one line on standard error), 2 wrong arguments.
int RunCommandLine(int argc, char** argv);
