#pragma once
// A Program over the headless platform in a fresh temporary working
// directory, for screen and file tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Headless.h"
#include "state/Program.h"

class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

struct TestProgram {
  TestProgram();
  HeadlessPlatform hp;
  Program prog{hp.platform, ROTAVIA_TEST_INSTALL_DIR};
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
};

// Runs the whole program over the key script (tests of the shell only): the exit status, or -1 when
// the script ran out (the screen then shows where the program waits).
int RunProgram(TestProgram& t);
// The same with reports printed through `reports` (the shell's tests only;
// the plain form records them in t.hp.printer).
class ReportOutput;
int RunProgram(TestProgram& t, ReportOutput& reports);

// Writes bytes to a file in the working directory.
void WriteTestFile(const std::string& name, const std::string& bytes);
std::string ReadTestFile(const std::string& name);
