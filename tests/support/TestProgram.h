#pragma once
// A Program over the headless platform, for screen and file tests: on a
// fresh temporary working directory's file system, or on a memory one of its
// own when the test needs no files.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "data/EmployeeFile.h"
#include "platform/Headless.h"
#include "state/Program.h"
#include "util/FileSystem.h"
#include "util/MemoryFileSystem.h"

// A temporary directory, removed with everything in it at the end, and the
// program's file system on it. The process's current directory is left
// alone.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;

 public:
  DiskFileSystem disk{dir_};
};

struct TestProgram {
  // Over a memory file system of its own.
  TestProgram();
  // Over the given file system (a TempWorkDir's disk, or a memory one).
  explicit TestProgram(FileSystem& files);

  std::unique_ptr<MemoryFileSystem> ownFiles;
  HeadlessPlatform hp;
  Program prog;
  HeadlessKeyboard& keys() { return hp.keyboard; }
  HeadlessConsole& screen() { return hp.console; }
  // Row of the program's own page 0 (what the next flush will show).
  std::string Row(int row) const;
  // What the console shows: after a script has run out, the screen the
  // program was waiting on (windows left through the exception have
  // already given back the program's own page).
  std::string ShownRow(int row) const { return hp.console.Row(row); }
  const Cell& ShownCell(int row, int col) const {
    return hp.console.cells[static_cast<size_t>((row - 1) * kScreenCols + col - 1)];
  }

 private:
  TestProgram(std::unique_ptr<MemoryFileSystem> own, FileSystem* files);
};

// Runs the whole program over the key script (tests of the shell only): the exit status, or -1 when
// the script ran out (the screen then shows where the program waits).
int RunProgram(TestProgram& t);
// The same with reports printed through `reports` (the shell's tests only;
// the plain form records them in t.hp.printer).
class ReportOutput;
int RunProgram(TestProgram& t, ReportOutput& reports);

// Writes or reads a file below dir by its native relative path ("RTV1DIR/RTV1994.DAT").
void WriteTestFile(const std::filesystem::path& dir, const std::string& name,
                   const std::string& bytes);
std::string ReadTestFile(const std::filesystem::path& dir, const std::string& name);

// Opens department deptDir's year as entering it does, for screen tests that
// start inside a department.
void OpenTestYear(Program& prog);

// Record n of the open year's employee file as stored, and writing one
// there, for tests that set up or check bytes the screens never see.
std::string YearRecordBytes(Program& prog, int n);
void WriteYearRecord(Program& prog, int n, const std::string& bytes);
// AddEmployee on the open year's employee file.
std::optional<int> AddTestRecord(Program& prog, RecordFile& noteIndexFile,
                                 const EmployeeRecord& record,
                                 const NoteIndexRecord& noteIndex = NoteIndexRecord{});
