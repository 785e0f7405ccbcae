#pragma once
// Where a command's result goes: standard output, or a file that is
// replaced as one step (a nightly job never leaves half a file behind for
// the program that picks it up).

#include <filesystem>
#include <string>
#include <string_view>

// A result written out as it is made, so it is never held whole: to
// standard output when `path` is empty, else to a temporary file beside
// `path` that takes its place (flushed, renamed over it) only on Finish().
// Left unfinished, as when the command fails half way, the temporary file
// goes and `path` stays as it was. Every failure throws CliError with the
// one line to show.
class OutputStream {
 public:
  explicit OutputStream(const std::filesystem::path& path);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Write(std::string_view bytes);
  void Finish();

 private:
  [[noreturn]] void Fail(int err);

  std::filesystem::path path_;
  std::filesystem::path temp_;
  int fd_ = -1;
};

// Writes `bytes` to standard output when `path` is empty, else to the file
// (written beside it under a temporary name, flushed, renamed over it).
// Throws CliError with the one line to show.
void WriteOutput(const std::filesystem::path& path, const std::string& bytes);

// True when writing `path` would replace one of Rotavia's own files in the
// working directory `dataDir` or in a department directory below it: a .DAT
// or .BAK file, or the help files.
bool IsDataFile(const std::filesystem::path& path, const std::filesystem::path& dataDir);
