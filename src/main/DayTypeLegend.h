#pragma once
// The Day Type legend under the schedule grids: "code=name" entries of the
// department's Day Types, four to a row.

#include "state/Program.h"

// Writes the legend from row firstRow, column 13, one entry every 17
// columns; it takes legendRows rows.
void DrawDayTypeLegend(Program& prog, int firstRow);
