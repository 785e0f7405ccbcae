#pragma once
// Whether the schedule editors offer their planning keys (F7 repeats a
// pattern, F9 undoes, F8 redoes): the choice kept in RTVPLN.DAT beside the
// options file, one line "Y" or "N" with a CR LF end. Off, the editors are
// exactly the plain ones: F7, F8 and F9 beep and their hints are not shown.

#include "util/FileSystem.h"

inline constexpr const char* kPlanningKeysFile = "RTVPLN.DAT";

// The choice in the file. A missing, unreadable or damaged file (anything
// but "Y" or "N" and one line end, CR LF or LF) gives the default: on.
bool LoadPlanningKeys(FileSystem& fs);

// Replaces the file whole. A failed write throws RtvError.
void SavePlanningKeys(FileSystem& fs, bool on);
