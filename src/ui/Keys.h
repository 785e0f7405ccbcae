#pragma once
// Reading keys. Every wait first hands the screen to the console, so what
// the user sees is always what the program has drawn.

#include <optional>

#include "ui/Ui.h"

Key WaitKey(Ui& ui);
std::optional<Key> WaitKeyFor(Ui& ui, int milliseconds);
std::optional<Key> PollKey(Ui& ui);
void DiscardKeys(Ui& ui);

inline bool IsChar(const Key& k, uint8_t c) {
  return !k.extended && k.code == c;
}
inline bool IsExt(const Key& k, uint8_t scan) {
  return k.extended && k.code == scan;
}
