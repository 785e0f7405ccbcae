#include "main/DayTypeLegend.h"

#include "ui/Screen.h"

void DrawDayTypeLegend(Program& prog, int firstRow) {
  int row = firstRow, col = 13;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const auto dayType = DayTypeRow(static_cast<const ManagerSettings&>(prog), r);
    if (dayType.code.empty()) continue;
    PrintAt(prog, dayType.code, 0, row, col, prog.attrDayType);
    PrintAt(prog, "=" + dayType.name, 0, row, col + static_cast<int>(dayType.code.size()),
            prog.attrNormal);
    col += 17;
    if (col > 64) {
      col = 13;
      ++row;
    }
  }
}
