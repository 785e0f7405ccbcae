#pragma once
// The one field editor through which every value is typed. The caller
// describes the field in the field editor block of Ui, puts the value in
// fieldText and gets back the edited text and, in fieldKey, the key that
// ended editing.

#include "ui/Ui.h"

void EditField(Ui& ui);
