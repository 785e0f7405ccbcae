#pragma once
// The work week screen: on which weekdays, and on Special Event days, a day
// with a blank Day Type is worked. F10 saves the settings, Esc reloads them.

#include "state/Program.h"

void EditWorkWeek(Program& prog);
