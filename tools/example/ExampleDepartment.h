#pragma once
// Builds the Example Department from its readable source
// (examples/example-department.txt; the format is described at the top of
// that file) into a program working directory: the registry RTVORG.DAT with
// the department as its first record, the department's settings, Special
// Event dates and year files, and the options file when there is none.
//
// Everything is written through the program's own data layer, so the files
// are exactly what the program itself would write.

#include <filesystem>
#include <string>

// The source next to this tool in the source tree.
std::filesystem::path DefaultExampleSource();

// Reads and checks the whole source first, then writes into targetDir
// (created when missing). Nothing is written when the source has an error,
// when targetDir already holds a registry, or when the department's
// directory is already in use. Returns 0 with a one-line summary in message,
// or 1 with the reason in message (a source error names its line). The
// process's directory is never changed.
int GenerateExampleDepartment(const std::filesystem::path& targetDir,
                              const std::filesystem::path& sourceFile, std::string& message);
