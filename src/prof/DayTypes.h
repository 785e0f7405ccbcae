#pragma once
// The Day Type screen: the department's 24 Day Types (code, name, two
// working periods) on two pages, and the hours of a blank day. The screen
// edits the settings table in place; F10 saves it, Esc reloads it.

#include <string>

#include "state/Program.h"
#include "ui/Messages.h"

// A typed time brought to "HH:MM" (8 -> 08:00, 8:3 -> 08:30, :15 -> 00:15,
// 12: -> 12:00). message is kNone when the time is good, kBadTime for a
// malformed time and kLaterThan24 for one later than 24:00; text is the time
// as far as it was brought, whatever the outcome.
struct NormalisedTime {
  std::string text;
  Message message = Message::kNone;
};
NormalisedTime NormaliseTime(const std::string& typed);

// The F10 check of one row's two periods. A lone stop 2 moves to stop 1 and
// a lone second period becomes the first; those exchanges are made in place
// whatever the result.
enum class PeriodCheck {
  kConsistent,
  kStartOrStopMissing,  // a start without its stop, or the like
  kOver24Hours,
};
PeriodCheck CheckPeriods(std::string& start1, std::string& stop1, std::string& start2,
                         std::string& stop2);

void EditDayTypes(Program& prog);
