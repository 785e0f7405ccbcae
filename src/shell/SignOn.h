#pragma once
// The sign-on menu and department maintenance: pick, create, rename and
// remove departments.

#include <string>

#include "state/Program.h"

enum class SignOnResult { kContinueLoop, kEnterDepartment };

// One pass of the sign-on menu. kEnterDepartment: deptDir, deptName and
// currentDeptRecord name the department to enter.
SignOnResult ShowSignOnMenu(Program& prog);

// The department picker; a registry record number, or 0 for Esc.
int PickDepartment(Program& prog, const std::string& prompt1, const std::string& prompt2,
                   const std::string& prompt3, bool excludeCurrent);
// The name entry window; false for Esc, else `name` holds the accepted name.
bool EnterDepartmentName(Program& prog, const std::string& caption, const std::string& currentName,
                         std::string& name);
