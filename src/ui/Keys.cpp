#include "ui/Keys.h"

#include "ui/Screen.h"

namespace {
Key Map(const Ui& ui, Key k) {
  if (ui.f1AsCaret && k.extended && k.code == kScanF1) return Key::Char('^');
  return k;
}
}  // namespace

Key WaitKey(Ui& ui) {
  FlushScreen(ui);
  return Map(ui, ui.platform.keyboard.Wait());
}

std::optional<Key> WaitKeyFor(Ui& ui, int milliseconds) {
  FlushScreen(ui);
  auto k = ui.platform.keyboard.WaitFor(milliseconds);
  if (k) return Map(ui, *k);
  return k;
}

std::optional<Key> PollKey(Ui& ui) {
  FlushScreen(ui);
  auto k = ui.platform.keyboard.Poll();
  if (k) return Map(ui, *k);
  return k;
}

void DiscardKeys(Ui& ui) {
  ui.platform.keyboard.Discard();
}
