#include "main/YearStore.h"

#include "data/EmployeeFile.h"
#include "util/FileSystem.h"

DepartmentYear OpenYearStore(const Program& prog, const std::string& year) {
  // The program does not hold its file system yet: the working directory's.
  return DepartmentYear::Open(DiskFileSystem::WorkingDirectory(), prog.dept.deptDir, year);
}

DepartmentYear OpenWorkingYearStore(const Program& prog) {
  return OpenYearStore(prog, prog.dept.currentYearText);
}

void ReopenYearFile(Program& prog) {
  prog.dept.yearFile.Close();
  prog.dept.yearFile = OpenYearFile(prog.dept.deptDir, prog.dept.currentYearText);
}
