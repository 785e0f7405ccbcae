#pragma once
// Where a command's result goes: standard output, or a file that is
// replaced as one step (a nightly job never leaves half a file behind for
// the program that picks it up).

#include <filesystem>
#include <string>

// Writes `bytes` to standard output when `path` is empty, else to the file
// (written beside it under a temporary name, flushed, renamed over it).
// Throws CliError with the one line to show.
void WriteOutput(const std::filesystem::path& path, const std::string& bytes);

// True when writing `path` would replace one of Rotavia's own files in the
// working directory `dataDir` or in a department directory below it: a .DAT
// or .BAK file, or the help files.
bool IsDataFile(const std::filesystem::path& path, const std::filesystem::path& dataDir);
