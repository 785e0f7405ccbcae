#pragma once
// The Day Type legend under the schedule grids: "code=name" entries of the
// department's Day Types, four to a row.

#include "data/ManagerSettings.h"
#include "ui/Ui.h"

// Writes the legend from row firstRow, column 13, one entry every 17
// columns; it takes legendRows rows.
void DrawDayTypeLegend(Ui& ui, const ManagerSettings& settings, int firstRow);
