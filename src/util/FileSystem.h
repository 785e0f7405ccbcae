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
#include <vector>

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
// The same for a program path of a directory ("RTV3DIR\\" or "" for the
// working directory).
void SyncDirectory(const std::string& programDir);

// Every operation below throws RtvError with the mapped error number.

// Deletes a file; 53 when there is none.
void DeleteFile(const std::string& programPath);
// Renames a file, replacing the target in one step when it exists (no
// delete first, so a crash leaves one of the two whole).
void RenameFile(const std::string& fromPath, const std::string& toPath);
// Creates a directory readable by the user only; 58 when the name exists.
void CreateDirectory(const std::string& programPath);
// Removes an empty directory; 75 when it still holds files, 76 when missing.
void RemoveDirectory(const std::string& programPath);
// Names, as stored on disk, of the regular files in a directory whose names
// match a DOS wildcard pattern ("*.DAT", "RTV????.BAK") ignoring case, in
// sorted order; 76 when the directory does not exist.
std::vector<std::string> ListFiles(const std::string& programDir, const std::string& pattern);
// DOS wildcard match ignoring case: '*' any run, '?' any one character.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Test hook for crash-safety tests: called before every write, flush,
// rename and delete that the file layer performs, with a short name of the
// step. A test installs a hook that ends the process at the n-th step.
void SetFileStepHook(std::function<void(const char* step)> hook);
void FileStep(const char* step);
