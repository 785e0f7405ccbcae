/*
 * Applies one key to a ListPlace, then compares it with a copy taken beforehand, so a movement key
 * that had no effect is reported as kStill.
 */
#include "pick/PickList.h"

#include <algorithm>

ListMove MoveInList(ListPlace& p, Key key, bool takesCtrlHome) {
  const ListPlace before = p;
  if (IsExt(key, kScanUp)) {
    if (p.bar > 1)
      --p.bar;
    else if (p.MoreAbove())
      --p.first;
  } else if (IsExt(key, kScanDown)) {
    if (p.bar < p.visible)
      ++p.bar;
    else if (p.MoreBelow())
      ++p.first;
  } else if (IsExt(key, kScanPgUp)) {
    p.first = std::max(1, p.first - p.visible);
  } else if (IsExt(key, kScanPgDn)) {
    // With 20 entries, 9 visible and first = 9, min(12, 18) gives 12: the last window stays full.
    p.first = std::min(p.count - p.visible + 1, p.first + p.visible);
  } else if (takesCtrlHome && IsExt(key, kScanCtrlHome)) {
    p.first = 1;
    p.bar = 1;
  } else {
    return ListMove::kNotAMove;
  }
  if (p.first != before.first) return ListMove::kList;
  if (p.bar != before.bar) return ListMove::kBar;
  return ListMove::kStill;
}
