#pragma once
// The department-year store of the open department, as the screens of this
// layer reach it.

#include <string>

#include "schedule/DepartmentYear.h"
#include "state/Program.h"

// Year `year` of the open department.
DepartmentYear OpenYearStore(const Program& prog, const std::string& year);
// The working year of the open department.
DepartmentYear OpenWorkingYearStore(const Program& prog);
// The year file the program keeps open is opened again after the store
// has replaced it, so what is read through it is the file on disk.
void ReopenYearFile(Program& prog);
