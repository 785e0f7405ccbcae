/*
 * Hands the platform's tone player short lists of frequency and tick pairs.
 */
#include "ui/Sound.h"

void ShortBeep(Ui& ui, int soundOff) {
  if (soundOff != 0) return;
  ui.platform.tone.Play({{1000, 1}});
}

void ErrorBeep(Ui& ui, int soundOff) {
  if (soundOff != 0) return;
  ui.platform.tone.Play({{600, 1}, {0, 1}, {500, 1}});
}
