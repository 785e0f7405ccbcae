#pragma once
// The three colour pages: the user moves a marker over the colour lines,
// steps the marked colour with Left and Right while the samples show the
// result, loads a built-in set with F2 to F4, and leaves with F10 (stored in
// the colour file) or Esc (kept until the program ends).

#include "state/Program.h"

// Runs the pages from page 1, line 1, and returns when the user leaves.
// Returns at once on a monochrome display, which has no colours to choose.
void EditColours(Program& prog);
