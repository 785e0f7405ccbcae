#pragma once
// Time texts as the settings hold them: "HH:MM", exactly two digits, a colon
// and two digits; hours 00 to 24, minutes 00, 15, 30 or 45, and "24:00" only
// as a stop. This is the one check of a time text: the Day Type screen
// refuses what it refuses, and the working-time arithmetic counts anything
// else read from a file as "00:00", so a damaged entry can never feed huge
// or negative numbers into it.

#include <string_view>

enum class TimeRole { kStart, kStop };

enum class TimeTextFault {
  kNone,
  kMalformed,  // not "HH:MM", hours above 24 or minutes off the quarter hours
  kAfter24,    // hour 24 with minutes other than "00"
  kStartAt24,  // "24:00" given as a start
};

TimeTextFault CheckTimeText(std::string_view text, TimeRole role);

// Minutes after midnight (0 to 1440) of a sound time text; 0 for anything
// CheckTimeText refuses.
int TimeTextMinutes(std::string_view text, TimeRole role);
