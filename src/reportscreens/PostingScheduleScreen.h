#pragma once
// The seven-day schedule of the reports menu: its options window and the
// report through the start date window and the printer prompt.

#include <optional>
#include <string>

#include "report/PostingSchedule.h"
#include "report/ReportOutput.h"
#include "state/Program.h"
#include "ui/Ui.h"

// The options window; nothing when the user leaves with Esc.
std::optional<PostingOptions> AskPostingOptions(Ui& ui);

// The report of the menu: the options window, the start date (message 15
// and the date window again for a start after December 25), then the
// week. What line 25 shows afterwards ("" when nothing was printed).
std::string PostingScheduleReport(Program& prog, ReportOutput& output);
