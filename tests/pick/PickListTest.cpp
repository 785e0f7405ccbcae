/*
 * Checks how MoveInList applies one key to a ListPlace in place and which ListMove it reports.
 * Both `first` and `bar` count from 1, so the entry under the bar is first + bar - 1. A table
 * covers single keys from set positions, a walk then feeds each result into the next call, and the
 * last test checks the queries that read the same fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pick/PickList.h"

namespace {

const Key kUp = Key::Ext(kScanUp);
const Key kDown = Key::Ext(kScanDown);
const Key kPgUp = Key::Ext(kScanPgUp);
const Key kPgDn = Key::Ext(kScanPgDn);
const Key kCtrlHome = Key::Ext(kScanCtrlHome);

struct MoveCase {
  const char* what;
  ListPlace place;  // before the key
  Key key;
  // When false, Ctrl+Home gives kNotAMove and the place stays as it was.
  bool takesCtrlHome;
  int first, bar;  // after it
  // kStill is a movement key with nowhere to go, kNotAMove a key the list does not handle. kList
  // wins when both values change: Ctrl+Home from 5, 3 to 1, 1 is kList, but from 1, 3 it is kBar.
  ListMove move;
};

// Ten entries in a window of four rows unless a case says otherwise.
ListPlace At(int first, int bar, int count = 10, int visible = 4) {
  // With these defaults the last full window starts at 10 - 4 + 1 = 7, the largest `first` a move
  // may reach.
  return {.count = count, .visible = visible, .first = first, .bar = bar};
}

TEST(MoveInList, MovesTheBarAndTheListAndStopsAtTheEnds) {
  const std::vector<MoveCase> cases = {
      {"up within the window", At(3, 2), kUp, true, 3, 1, ListMove::kBar},
      {"up at the window's top scrolls", At(3, 1), kUp, true, 2, 1, ListMove::kList},
      {"up at the first entry", At(1, 1), kUp, true, 1, 1, ListMove::kStill},
      {"down within the window", At(3, 2), kDown, true, 3, 3, ListMove::kBar},
      {"down at the window's foot scrolls", At(3, 4), kDown, true, 4, 4, ListMove::kList},
      {"down at the last entry", At(7, 4), kDown, true, 7, 4, ListMove::kStill},
      {"page down keeps the bar's row", At(1, 3), kPgDn, true, 5, 3, ListMove::kList},
      {"page down stops at the last window", At(5, 2), kPgDn, true, 7, 2, ListMove::kList},
      {"page down at the last window", At(7, 2), kPgDn, true, 7, 2, ListMove::kStill},
      {"page up stops at the first entry", At(3, 4), kPgUp, true, 1, 4, ListMove::kList},
      {"page up at the first entry", At(1, 2), kPgUp, true, 1, 2, ListMove::kStill},
      {"page down when all are shown", At(1, 2, 3, 3), kPgDn, true, 1, 2, ListMove::kStill},
      {"down when all are shown", At(1, 3, 3, 3), kDown, true, 1, 3, ListMove::kStill},
      {"ctrl+home from further down", At(5, 3), kCtrlHome, true, 1, 1, ListMove::kList},
      {"ctrl+home on the first window", At(1, 3), kCtrlHome, true, 1, 1, ListMove::kBar},
      {"ctrl+home where it is not taken", At(5, 3), kCtrlHome, false, 5, 3, ListMove::kNotAMove},
      {"enter is not a move", At(5, 3), Key::Char(kCharEnter), true, 5, 3, ListMove::kNotAMove},
      {"a letter is not a move", At(5, 3), Key::Char('a'), true, 5, 3, ListMove::kNotAMove},
      {"home is not a move", At(5, 3), Key::Ext(kScanHome), true, 5, 3, ListMove::kNotAMove},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // MoveInList changes its argument, so it gets a copy and c.place stays available for the
    // comparisons below.
    ListPlace p = c.place;
    EXPECT_EQ(MoveInList(p, c.key, c.takesCtrlHome), c.move);
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.bar, c.bar);
    EXPECT_EQ(p.count, c.place.count);
    EXPECT_EQ(p.visible, c.place.visible);
  }
}

// Walking the whole list one key at a time reaches every entry once each
// way, and the bar never leaves the window.
TEST(MoveInList, DownThenUpVisitsEveryEntryInOrder) {
  ListPlace p = At(1, 1, 9, 4);
  // The loops record an entry only after a move, so the starting one is put in here.
  std::vector<int> down{p.Current()}, up;
  while (MoveInList(p, kDown, false) != ListMove::kStill) down.push_back(p.Current());
  // The walk up starts where the walk down stopped, at first 6, bar 4, which is entry 9.
  up.push_back(p.Current());
  while (MoveInList(p, kUp, false) != ListMove::kStill) up.push_back(p.Current());
  EXPECT_EQ(down, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(up, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(p.first, 1);
  EXPECT_EQ(p.bar, 1);
}

TEST(MoveInList, SaysWhetherMoreEntriesLieOutsideTheWindow) {
  EXPECT_FALSE(At(1, 1).MoreAbove());
  EXPECT_TRUE(At(1, 1).MoreBelow());
  // Only the window counts, not the bar: rows 7 to 10 are shown, leaving six entries above and
  // none below.
  EXPECT_TRUE(At(7, 1).MoreAbove());
  EXPECT_FALSE(At(7, 1).MoreBelow());
  EXPECT_FALSE(At(1, 1, 3, 3).MoreBelow());
  EXPECT_EQ(At(5, 3).Current(), 7);
}

}  // namespace
