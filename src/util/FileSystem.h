#pragma once
// Files as the program names them: DOS-style paths below the working
// directory ("RTV3DIR\\RTV1994.DAT"). One function turns such a path into a
// native one; an existing file or directory is found without regard to case
// (data copied from older disks is often lower case), a new one gets the name
// as written.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Native path for a program path. A path that tries to leave the working
// directory (an absolute path or a ".." part) throws error 64.
std::filesystem::path NativePath(const std::string& programPath);

bool FileExists(const std::string& programPath);
bool DirectoryExists(const std::string& programPath);

// The whole content of a file; no value when it does not exist. Any other
// failure throws RtvError with the mapped error number.
std::optional<std::string> ReadWholeFile(const std::string& programPath);

// Replaces a file as one step: writes a temporary file beside it, flushes it
// to disk, renames it over the old one and flushes the directory, so a crash
// leaves either the old or the new file, whole. New files are created
// readable by the user only.
void WriteFileAtomic(const std::string& programPath, const std::string& bytes);

// Flushes a directory's entries to disk (after a rename or a delete).
void SyncDirectoryOf(const std::filesystem::path& nativeFile);

// Test hook for crash-safety tests: called before every write, flush,
// rename and delete that the file layer performs, with a short name of the
// step. A test installs a hook that ends the process at the n-th step.
void SetFileStepHook(std::function<void(const char* step)> hook);
void FileStep(const char* step);
