#pragma once
// The question asked when a schedule editor is left with unsaved changes.

#include "ui/Ui.h"

// True when the user throws the changes away; false for N, an empty answer
// and Esc. The screen under the window is restored.
bool ConfirmDiscard(Ui& ui);
