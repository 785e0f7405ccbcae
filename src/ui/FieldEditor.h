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

#include <string>

// The settings of one field, for SetUpField. The defaults are the usual
// field: bracketed, trimmed on both sides, letters as typed, any character.
struct FieldSetup {
  int row = 0, col = 0, length = 0;
  int frame = 1;
  int align = 3;
  int caseMode = 0;
  int decimals = 0;
  std::string allowed{}, denied{};
};

// Fills the field editor block for one field with `text`, cursor on the
// first character.
void SetUpField(Ui& ui, const FieldSetup& setup, const std::string& text);

// EditField with attrInput and attrCompleted standing in for the edit, as
// windows do for fields in their own colours; both are put back after.
void EditFieldInColours(Ui& ui, uint8_t input, uint8_t completed);

// The usual movement between the fields 1..count of a screen by the key that
// ended a field: Home to the first, Up and Shift+Tab to the previous, Down,
// Tab and Enter to the next, each wrapping round. False (current unchanged)
// for any other key.
bool StepThroughFields(int fieldKey, int& current, int count);
