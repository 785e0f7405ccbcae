#include "support/TestProgram.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "ui/Colours.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() {
  old_ = fs::current_path();
  std::string tmpl = (fs::temp_directory_path() / "rotavia-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  fs::current_path(dir_);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
  fs::remove_all(dir_, ec);
}

TestProgram::TestProgram() {
  hp.clock.Set(1994, 12, 21);
  prog.ui.enterSymbol =
      std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  LoadDefaultColours(prog.ui, 1);
}

std::string TestProgram::Row(int row) const {
  return RowText(prog.ui, row);
}

void WriteTestFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

std::string ReadTestFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
