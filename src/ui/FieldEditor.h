#pragma once
// The one field input editor. The caller describes the field in the field
// editor block of Ui (fieldText, fieldRow, fieldCol, fieldLength,
// fieldCursor, fieldFrame, fieldAlign, fieldCase, fieldAllowed, fieldDenied,
// fieldDecimals), calls EditField, and reads back fieldText and fieldKey.
//
// fieldDecimals > 0 makes an amount field: fieldText holds digits with an
// implied decimal point ("1250" is 12.50 with 2 decimals), optionally led by
// "-", and empty means zero. EditField sets fieldDecimals back to 0.
//
// fieldKey on return: 13 Enter (or auto field advance), 27 Esc, 9 Tab,
// 10 Ctrl+Enter, 75 Left at the first position, or the scan code of any
// other extended key.

#include "ui/Ui.h"

void EditField(Ui& ui);
