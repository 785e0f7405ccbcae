#pragma once
// The register of the reports menu: the marking window, and the report
// through the printer prompt while the window stays on screen.

#include <functional>
#include <string>

#include "data/ManagerSettings.h"
#include "report/RegisterReport.h"
#include "report/ReportOutput.h"
#include "state/Program.h"
#include "ui/Ui.h"

// The marking window. When the user goes on with F10 (at least one mark
// set), `print` runs while the window stays on screen; Esc runs nothing.
void WithRegisterMarks(Ui& ui, const ManagerSettings& settings,
                       const std::function<void(const RegisterMarks&)>& print);

// The report of the menu: the marking window, which stays on screen while
// the register prints. What line 25 shows afterwards ("" when nothing was
// printed).
std::string RegisterReport(Program& prog, ReportOutput& output);
