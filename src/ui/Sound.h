#pragma once
// The program's two beeps. Both are silent when soundOff is not 0.

#include "ui/Ui.h"

// 1000 Hz for one tick.
void ShortBeep(Ui& ui, int soundOff);
// 600 Hz for one tick, one tick of silence, 500 Hz for one tick.
void ErrorBeep(Ui& ui, int soundOff);

// The same with optSoundOff.
inline void ShortBeep(Ui& ui) {
  ShortBeep(ui, ui.options.optSoundOff);
}
inline void ErrorBeep(Ui& ui) {
  ErrorBeep(ui, ui.options.optSoundOff);
}
