#pragma once
// The department picker of the sign-on menu, also used to choose the
// department an employee moves to.

#include <string>

#include "state/Program.h"

// The department picker; a registry record number, or 0 for Esc.
int PickDepartment(Program& prog, const std::string& prompt1, const std::string& prompt2,
                   const std::string& prompt3, bool excludeCurrent);
