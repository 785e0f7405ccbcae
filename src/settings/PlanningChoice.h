#pragma once
// The set-up choices' window for the schedule editors' planning keys.

#include "state/Program.h"

// Asks Y or N for the planning keys; F10 saves the answer in
// RTVPLN.DAT and puts it in force, Esc keeps the choice as it was.
void PlanningKeysWindow(Program& prog);
