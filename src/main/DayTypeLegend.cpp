/*
 * Prints the department's Day Types as a grid of codes and names, passing over rows without a code
 * so they leave no gap.
 */
#include "main/DayTypeLegend.h"

#include "ui/Screen.h"

namespace {

constexpr int kFirstCol = 13;
constexpr int kEntryWidth = 17;
constexpr int kLastEntryCol = 64;

}  // namespace

void DrawDayTypeLegend(Ui& ui, const ManagerSettings& settings, int firstRow) {
  int row = firstRow, col = kFirstCol;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    const auto dayType = DayTypeRow(settings, r);
    if (dayType.code.empty()) continue;
    PrintAt(ui, dayType.code, 0, row, col, ui.attrDayType);
    PrintAt(ui, "=" + dayType.name, 0, row, col + static_cast<int>(dayType.code.size()),
            ui.attrNormal);
    col += kEntryWidth;
    // Entries start at columns 13, 30, 47 and 64; the next step gives 81, which wraps to a new
    // row.
    if (col > kLastEntryCol) {
      col = kFirstCol;
      ++row;
    }
  }
}
