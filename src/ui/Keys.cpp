/*
 * Passes key requests on to the platform's keyboard; the calls that read a key flush the screen
 * first, DiscardKeys does not.
 */
#include "ui/Keys.h"

#include "ui/Screen.h"

Key WaitKey(Ui& ui) {
  FlushScreen(ui);
  return ui.platform.keyboard.Wait();
}

std::optional<Key> WaitKeyFor(Ui& ui, int milliseconds) {
  FlushScreen(ui);
  return ui.platform.keyboard.WaitFor(milliseconds);
}

std::optional<Key> PollKey(Ui& ui) {
  FlushScreen(ui);
  return ui.platform.keyboard.Poll();
}

void DiscardKeys(Ui& ui) {
  ui.platform.keyboard.Discard();
}
