/*
 * Runs a column of Y/N fields, one field at a time, until F10 or Esc ends it. The result of an
 * edit goes straight into the caller's marks, so changes made before Esc remain there.
 */
#include "reportscreens/YesNoMarks.h"

#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

bool EditYesNoMarks(Ui& ui, const YesNoColumn& column, std::span<bool> marks, int& current) {
  // Element 0 is unused, so 13 elements give fields 1 to 12; current must start in that range.
  const int count = static_cast<int>(marks.size()) - 1;
  for (;;) {
    const int row = column.firstRow + current - 1;
    bool& mark = marks[static_cast<size_t>(current)];
    const FieldResult f = EditField(ui,
                                    {.row = row,
                                     .col = column.col,
                                     .length = 1,
                                     .frame = FieldFrame::kNone,
                                     .align = FieldAlign::kAsTyped,
                                     .letterCase = FieldCase::kUpper,
                                     .allowed = "YN"},
                                    mark ? "Y" : "N");
    // Stored before the key is looked at, so F10 pressed in a changed field takes the change
    // along.
    mark = f.text == "Y";
    // The blank after "No" wipes the last letter of an earlier "Yes".
    PrintAt(ui, mark ? "Yes" : "No ", 0, row, column.col, column.attr);
    if (StepThroughFields(f.key, current, count)) continue;
    if (IsChar(f.key, kCharEsc)) return false;
    if (IsExt(f.key, kScanF10)) return true;
    ErrorBeep(ui);
  }
}
