#pragma once
// The place in a picker's list, which a window shows a few entries at a
// time, and the keys that move it. The pickers draw from the place and move
// it by the keys; neither needs the other.

#include "ui/Keys.h"

struct ListPlace {
  int count = 0;    // entries, numbered 1..count
  int visible = 0;  // rows of the window, 1..count
  int first = 1;    // the entry on the window's first row
  int bar = 1;      // the window's row the bar is on, 1..visible

  // The entry under the bar.
  int Current() const { return first + bar - 1; }
  bool MoreAbove() const { return first > 1; }
  bool MoreBelow() const { return first + visible - 1 < count; }
};

// What a key did: nothing, for a movement key at the end of the list; moved
// the bar within the window; moved the list in the window (the window's
// names are to be drawn again); or it is not a movement key.
enum class ListMove { kStill, kBar, kList, kNotAMove };

// Up and Down move the bar, and the list by one when the bar is at the
// window's edge; Page Up and Page Down move the list by a window, stopping
// at either end, the bar staying on its row. Ctrl+Home, in a list that
// takes it, goes back to the first entry.
ListMove MoveInList(ListPlace& place, Key key, bool takesCtrlHome);
