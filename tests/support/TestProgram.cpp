/*
 * Sets up a program over a headless platform for tests and gives them file helpers of two kinds.
 * WriteTestFile and ReadTestFile go straight to the disk through POSIX calls, while the
 * year-record helpers go through prog.fs, so a program built with the default in-memory file
 * system does not share files with the first kind.
 */
#include "support/TestProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "data/EmployeeFile.h"
#include "ui/Colours.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

fs::path MakeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "rotavia-test-XXXXXX").string();
  // mkdtemp overwrites the X's in tmpl itself, so the string returned below is the name of the
  // folder just created.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

}  // namespace

TempWorkDir::TempWorkDir() : dir_(MakeTempDir()) {}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which in a destructor would end
  // the test run.
  fs::remove_all(dir_, ec);
}

TestProgram::TestProgram() : TestProgram(std::make_unique<MemoryFileSystem>(), nullptr) {}

TestProgram::TestProgram(FileSystem& files) : TestProgram(nullptr, &files) {}

// One of own and files is null. ownFiles must be initialised before prog, which is handed
// *ownFiles when files is null.
TestProgram::TestProgram(std::unique_ptr<MemoryFileSystem> own, FileSystem* files)
    : ownFiles(std::move(own)),
      prog(hp.platform, files ? *files : *ownFiles, ROTAVIA_TEST_INSTALL_DIR) {
  // A fixed date keeps dated output the same on every run.
  hp.clock.Set(1994, 12, 21);
  prog.ui.enterSymbol =
      std::string{static_cast<char>(17), static_cast<char>(196), static_cast<char>(217)};
  LoadDefaultColours(prog.ui, 1);
}

std::string TestProgram::Row(int row) const {
  return RowText(prog.ui, row);
}

void WriteTestFile(const fs::path& dir, const std::string& name, const std::string& bytes) {
  const fs::path file = dir / name;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + file.string());
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part: if 4 of 10 bytes go, the next call starts at offset 4 with 6 left.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::string ReadTestFile(const fs::path& dir, const std::string& name) {
  const fs::path file = dir / name;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened reads the same as an empty one.
  if (fd < 0) return "";
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void OpenTestYear(Program& prog) {
  prog.dept.year = prog.dept.OpenYear(prog.dept.currentYearText);
}

std::string YearRecordBytes(Program& prog, int n) {
  return OpenYearFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText).Read(n);
}

void WriteYearRecord(Program& prog, int n, const std::string& bytes) {
  RecordFile yearFile = OpenYearFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText);
  yearFile.Write(n, bytes);
  yearFile.Sync();
}

std::optional<int> AddTestRecord(Program& prog, RecordFile& noteIndexFile,
                                 const EmployeeRecord& record, const NoteIndexRecord& noteIndex) {
  // The year file is opened for this call alone; the note index file stays the caller's.
  RecordFile yearFile = OpenYearFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText);
  return AddEmployee(yearFile, noteIndexFile, record, noteIndex);
}
