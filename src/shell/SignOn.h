#pragma once
// The sign-on menu and department maintenance: pick, create, rename and
// remove departments.

#include <string>

#include "pick/PickDepartment.h"
#include "report/ReportOutput.h"
#include "state/Program.h"

enum class SignOnResult { kContinueLoop, kEnterDepartment };

// One pass of the sign-on menu. kEnterDepartment: deptDir, deptName and
// currentDeptRecord name the department to enter. The set-up choices list
// the print queues of `output`.
SignOnResult ShowSignOnMenu(Program& prog, ReportOutput& output);

// The name entry window; false for Esc, else `name` holds the accepted name.
bool EnterDepartmentName(Program& prog, const std::string& caption, const std::string& currentName,
                         std::string& name);
