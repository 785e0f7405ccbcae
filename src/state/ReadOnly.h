#pragma once
// A department this user may only read (a mounted backup, a colleague's
// share) is opened for viewing: its years are read as they are, through a
// file system on which a missing file reads as empty and every change is
// refused, and each save says so once on line 25 and keeps the edits.

#include <memory>
#include <string>

#include "schedule/DepartmentYear.h"
#include "state/Program.h"

// The view of `inner` a read-only department's years are read through:
// every read as inner's, a missing file opened to be created reads as
// empty, every change is error 70.
std::unique_ptr<FileSystem> MakeViewOnlyFileSystem(FileSystem& inner);

// True when the department in deptDir ("RTV3DIR\") exists and this user
// may not change it: its directory or its year file cannot be written.
bool DepartmentIsReadOnly(FileSystem& fs, const std::string& deptDir, const std::string& year);

// Year `year` of the open department: opened as usual, or, read-only, read
// as it is.
DepartmentYear OpenDepartmentYear(Program& prog, const std::string& year);

// For a save of the open department: true, after the read-only message on
// line 25, when it cannot be changed; the screen keeps its edits.
bool RefusedAsReadOnly(Program& prog);
