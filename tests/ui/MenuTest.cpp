/*
 * Runs ChooseFromMenu against a scripted keyboard and clock, then checks the screen cells, the
 * returned line, the selection field and the beeps. The tests start from SampleMenu, change a few
 * fields and queue their keys and pauses before the call, because the call itself runs until a key
 * chooses a line. When the script runs dry the keyboard throws ScriptEnded, which leaves the
 * screen as it was last drawn; the tests that look at an unfinished menu or at the blanker depend
 * on that. Rows and columns count from 1, but the strings from Row are indexed from 0, so column c
 * is character c - 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestProgram.h"
#include "ui/Menu.h"
#include "ui/Screen.h"

namespace {

// The codes come in as int because a value above 127, such as 214, would be a narrowing error in a
// braced list of char where char is signed.
std::string Chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

std::string Times(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}

// A three-line menu in the program's colours; with its short texts the box
// takes the minimum width.
MenuDescription SampleMenu(const Program& p) {
  MenuDescription m = StandardMenu(p.ui);
  m.topLine = "Rotavia, Version 2.00";
  m.footLine = "Choose wisely";
  m.menuTitle = "Test Menu";
  m.lineCount = 3;
  m.lines[1] = "   A - Alpha.";
  m.lines[2] = "   B - Beta.";
  m.lines[3] = " Esc - Back.";
  m.keys = "AB\x1b";
  m.topRow = 8;
  m.splitLine = 3;
  m.selection = 1;
  return m;
}

int BarRow(const MenuDescription& m, int line) {
  return m.topRow + line + 2;
}

}  // namespace

// Width and column 0 ask the menu to work them out, and it writes the results back into the
// description. The remainder beside the title must be even so that both halves of the bar match:
// 45 - 10 leaves 35 for "Sign-on Me", so the width becomes 46 and each side gets 18. The expected
// left columns equal (80 - width) / 2 rounded down, for example (80 - 53) / 2 = 13.
TEST(Menu, GeometryOfWidthAndLeftEdge) {
  struct Case {
    const char* what;
    std::string title;
    std::string longLine;
    int width, leftCol;  // given
    int expectWidth, expectLeft;
  };
  const Case cases[] = {
      {"short texts take the minimum 45", "Test Menu", "", 0, 0, 45, 17},
      {"an odd remainder beside the title grows by one", "Sign-on Me", "", 0, 0, 46, 17},
      {"a long line sets the width", "Test Menu", std::string(50, 'x'), 0, 0, 53, 13},
      {"a long title sets the width", std::string(47, 'T'), "", 0, 0, 51, 14},
      {"a given width and column are kept", "Sign-on Me", "", 60, 5, 60, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    MenuDescription m = SampleMenu(t.prog);
    m.menuTitle = c.title;
    if (!c.longLine.empty()) m.lines[2] = c.longLine;
    m.width = c.width;
    m.leftCol = c.leftCol;
    // Enter ends the call at once with the menu still on the screen, so the drawing can be
    // examined afterwards.
    t.keys().Type("\r");
    ChooseFromMenu(t.prog.ui, m);
    EXPECT_EQ(m.width, c.expectWidth);
    EXPECT_EQ(m.leftCol, c.expectLeft);

    // These are read after the call, when the menu has filled in the width and the left column.
    // With three lines the box runs from top to top + 8.
    const int top = m.topRow, l = m.leftCol, w = m.width,
              pad = (w - static_cast<int>(c.title.size())) / 2;
    // The frame stands outside the given width: it takes column l and column l + w + 1, which
    // makes w + 2 characters in all.
    EXPECT_EQ(t.Row(top).substr(static_cast<size_t>(l - 1), static_cast<size_t>(w + 2)),
              Chars({214}) + Times(220, w) + Chars({183}));
    EXPECT_EQ(t.Row(top + 1).substr(static_cast<size_t>(l - 1), static_cast<size_t>(w + 2)),
              Chars({186}) + Times(219, pad) + c.title + Times(219, pad) + Chars({186}));
    EXPECT_EQ(t.Row(top + 8).substr(static_cast<size_t>(l - 1), static_cast<size_t>(w + 2)),
              Chars({200}) + Times(205, w) + Chars({188}));
    // The shadow: a column right of the frame and a row under it.
    for (int r = top + 1; r <= top + 9; ++r)
      EXPECT_EQ(CellAt(t.prog.ui, r, l + w + 2).attr, 0) << r;
    // The shadow row starts one column to the right of the frame's left edge, so column l still
    // shows the shade character 178, as the last check confirms.
    for (int col = l + 1; col <= l + w + 2; ++col)
      EXPECT_EQ(CellAt(t.prog.ui, top + 9, col).attr, 0);
    EXPECT_EQ(CellAt(t.prog.ui, top + 9, l).ch, 178);
  }
}

// Checks one complete drawing with fixed numbers. The centred texts can be worked out by hand: the
// product line has 21 characters, (80 - 21) / 2 = 29 blanks come before it and it starts at column
// 30.
TEST(Menu, DrawsTheWholeScreen) {
  TestProgram t;
  Program& p = t.prog;
  MenuDescription m = SampleMenu(p);
  t.keys().Type("\r");
  ChooseFromMenu(p.ui, m);
  const int top = 8, l = 17, w = 45;

  // Title box, product line, shade and foot line.
  EXPECT_EQ(CellAt(p.ui, 1, 1).ch, 218);
  EXPECT_EQ(CellAt(p.ui, 3, 80).ch, 217);
  EXPECT_EQ(t.Row(2).substr(29, 21), "Rotavia, Version 2.00");
  EXPECT_EQ(CellAt(p.ui, 2, 30).attr, p.ui.attrNormal);
  EXPECT_EQ(t.Row(5), Times(178, 80));
  EXPECT_EQ(CellAt(p.ui, 5, 1).attr, p.ui.attrShade);
  EXPECT_EQ(t.Row(25), std::string(33, ' ') + "Choose wisely" + std::string(34, ' '));
  EXPECT_EQ(CellAt(p.ui, 25, 1).attr, p.ui.attrNormal);

  // Title bar, separator and instruction line.
  EXPECT_EQ(t.Row(top + 1).substr(l + 18, 9), "Test Menu");
  // The title starts after the left frame and 18 filler cells: 17 + 1 + 18 = 36, which is l + 19.
  EXPECT_EQ(CellAt(p.ui, top + 1, l + 19).attr, p.ui.attrMenuTitle);
  EXPECT_EQ(CellAt(p.ui, top + 1, l + 1).attr, p.ui.attrMenuFrame);
  EXPECT_EQ(t.Row(top + 6).substr(l - 1, w + 2), Chars({199}) + Times(196, w) + Chars({182}));
  EXPECT_EQ(t.Row(top + 7).substr(l + 2, 43), "Make selection, use " + Chars({24}) + " or " +
                                                  Chars({25}) + ", then press " +
                                                  Chars({17, 196, 217}) + " ");
  EXPECT_EQ(CellAt(p.ui, top + 7, l + 3).attr, p.ui.attrMenuFrame);
  EXPECT_EQ(CellAt(p.ui, top + 2, l + 1).ch, ' ');

  // Lines from column L+2: before splitLine in the shade colour, from it on
  // in the menu line colour; the bar is the padded line.
  EXPECT_EQ(t.Row(BarRow(m, 1)).substr(l + 1, w - 2), "   A - Alpha." + std::string(30, ' '));
  // The bar covers w - 2 = 43 columns, 19 to 61, so one blank column stays free between it and the
  // frame on either side.
  for (int col = l + 2; col <= l + w - 1; ++col)
    EXPECT_EQ(CellAt(p.ui, BarRow(m, 1), col).attr, p.ui.attrSelectBar) << col;
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 2), l + 2).attr, p.ui.attrShade);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 3), l + 2).attr, p.ui.attrMenuLine);
  EXPECT_EQ(t.Row(BarRow(m, 3)).substr(l + 1, 12), " Esc - Back.");
  // A line the bar never touched is written without padding: the box's
  // blanks after it keep the frame colour.
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 2), l + 14).attr, p.ui.attrMenuFrame);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 3), l + 14).attr, p.ui.attrMenuFrame);
  EXPECT_FALSE(p.ui.cursor.visible);
}

// Each case queues its keys, and the last of them must choose a line, or ScriptEnded would escape
// from the call. The result has to agree with the selection left in the description, and the
// script must be used up, which shows that the choice did not come before the last key.
TEST(Menu, KeysChooseLines) {
  struct Case {
    const char* what;
    int start;
    std::vector<Key> keys;
    int chosen;
    size_t beeps;
  };
  // Arrow keys arrive as extended keys with a scan code, letters as characters. Extended code 66
  // has the same number as the letter B, so the last case fails if only the number is compared.
  const Key up = Key::Ext(kScanUp), down = Key::Ext(kScanDown), enter = Key::Char(13);
  const Case cases[] = {
      {"Enter takes the first highlighted line", 2, {enter}, 2, 0},
      {"Down moves the bar", 1, {down, enter}, 2, 0},
      {"Up on line 1 wraps to the last line", 1, {up, enter}, 3, 0},
      {"Down on the last line wraps to line 1", 3, {down, enter}, 1, 0},
      {"a key letter chooses at once", 1, {Key::Char('B')}, 2, 0},
      {"a lower-case key letter chooses as upper case", 1, {Key::Char('b')}, 2, 0},
      {"Esc is a key like any other", 1, {Key::Char(27)}, 3, 0},
      {"selection 0 starts on the last line", 0, {enter}, 3, 0},
      {"a selection past the end starts on line 1", 9, {enter}, 1, 0},
      {"a stray key beeps and changes nothing", 2, {Key::Char('x'), enter}, 2, 1},
      {"an extended key never matches a letter", 1, {Key::Ext(66), enter}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    MenuDescription m = SampleMenu(t.prog);
    m.selection = c.start;
    for (const Key& k : c.keys) t.keys().Press(k);
    EXPECT_EQ(ChooseFromMenu(t.prog.ui, m), c.chosen);
    EXPECT_EQ(m.selection, c.chosen);
    EXPECT_EQ(t.hp.tone.beeps.size(), c.beeps);
    EXPECT_TRUE(t.keys().Empty());
  }
}

TEST(Menu, StrayKeyIsSilentWithSoundOff) {
  TestProgram t;
  MenuDescription m = SampleMenu(t.prog);
  m.soundOff = 1;
  t.keys().Type("x\r");
  ChooseFromMenu(t.prog.ui, m);
  EXPECT_TRUE(t.hp.tone.beeps.empty());
}

TEST(Menu, BarMovesAndOldLineGetsItsColourBack) {
  TestProgram t;
  Program& p = t.prog;
  MenuDescription m = SampleMenu(p);
  t.keys().Ext(kScanDown);
  t.keys().Ext(kScanDown);
  EXPECT_THROW(ChooseFromMenu(p.ui, m), ScriptEnded);
  EXPECT_EQ(m.selection, 3);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 3), 19).attr, p.ui.attrSelectBar);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 3), 60).attr, p.ui.attrSelectBar);
  // The padded line rewritten in its own colour, the padding included.
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 1), 19).attr, p.ui.attrShade);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 1), 60).attr, p.ui.attrShade);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 2), 19).attr, p.ui.attrShade);
}

// The idle time passes only inside the keyboard's timed waits (Pause), so
// these tests would hang if the menu polled without waiting.
TEST(Menu, SixtySecondsIdleDoNotBlankTheScreen) {
  TestProgram t;
  MenuDescription m = SampleMenu(t.prog);
  t.keys().Pause(60000);
  t.keys().Type("\r");
  EXPECT_EQ(ChooseFromMenu(t.prog.ui, m), 1);
  EXPECT_EQ(t.Row(2).substr(29, 21), "Rotavia, Version 2.00");
}

// The box appears after 61 idle seconds and moves four seconds later. Its new place is only
// checked against limits: it is 8 rows by 51 columns, so at the largest column, 30, it ends
// exactly at column 80.
TEST(Menu, BlankerAfterSixtyOneSecondsMovesItsBox) {
  struct Case {
    const char* what;
    long extraMillis;
    bool moved;
  };
  const Case cases[] = {
      {"first box at row 10, column 20", 0, false},
      {"still there after 3 more seconds", 3000, false},
      {"somewhere else after 4 more seconds", 4000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    Program& p = t.prog;
    MenuDescription m = SampleMenu(p);
    t.keys().Pause(61000);
    if (c.extraMillis > 0) t.keys().Pause(c.extraMillis);
    EXPECT_THROW(ChooseFromMenu(p.ui, m), ScriptEnded);

    EXPECT_EQ(p.ui.screenForeground, 7);
    EXPECT_EQ(p.ui.screenBackground, 0);
    int boxRow = 0, boxCol = 0, boxes = 0;
    for (int r = 1; r <= 25; ++r) {
      // The box is found by its first text line, which stands one row below the top edge and two
      // columns right of the left edge; the corner is worked back from there.
      size_t at = t.Row(r).find("Application: Rotavia.");
      if (at == std::string::npos) continue;
      ++boxes;
      boxRow = r - 1;
      boxCol = static_cast<int>(at) + 1 - 2;
    }
    ASSERT_EQ(boxes, 1);
    if (!c.moved) {
      EXPECT_EQ(boxRow, 10);
      EXPECT_EQ(boxCol, 20);
    } else {
      EXPECT_GE(boxRow, 2);
      EXPECT_LE(boxRow, 14);
      EXPECT_GE(boxCol, 2);
      EXPECT_LE(boxCol, 30);
    }
    const int r = boxRow, col = boxCol;
    EXPECT_EQ(CellAt(p.ui, r, col).ch, 218);
    EXPECT_EQ(CellAt(p.ui, r + 7, col + 50).ch, 217);
    EXPECT_EQ(t.Row(r + 3).substr(static_cast<size_t>(col + 1), 44),
              "The screen is blanked to prevent burn-in....");
    EXPECT_EQ(t.Row(r + 6).substr(static_cast<size_t>(col + 1), 36),
              "Press any key to return to the menu.");
    EXPECT_EQ(CellAt(p.ui, r + 1, col + 2).attr, 7);
    // Nothing of the menu is left outside the box.
    for (int row = 1; row <= 25; ++row) {
      if (row >= r && row <= r + 7) continue;
      EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
    }
  }
}

TEST(Menu, KeyAfterBlankerBringsBackTheSameMenu) {
  TestProgram t;
  Program& p = t.prog;
  MenuDescription m = SampleMenu(p);
  t.keys().Ext(kScanDown);
  t.keys().Pause(61000);
  t.keys().Pause(9000);  // the box moves twice meanwhile
  t.keys().Type("A");    // wakes the screen and chooses nothing
  EXPECT_THROW(ChooseFromMenu(p.ui, m), ScriptEnded);

  EXPECT_EQ(m.selection, 2);
  EXPECT_EQ(p.ui.screenForeground, p.ui.colourTable[1]);
  EXPECT_EQ(p.ui.screenBackground, p.ui.colourTable[2]);
  EXPECT_EQ(t.Row(2).substr(29, 21), "Rotavia, Version 2.00");
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 2), 19).attr, p.ui.attrSelectBar);
  EXPECT_EQ(CellAt(p.ui, BarRow(m, 1), 19).attr, p.ui.attrShade);
  // From column 17 this reads the frame, the free column and the 13 characters of the line, 15 in
  // all.
  EXPECT_EQ(t.Row(BarRow(m, 1)).substr(16, 15), Chars({186}) + "    A - Alpha.");
}

// If B were taken as a choice the result would be 2. If the idle time before the blanker still
// counted, the screen would blank again and Enter would only wake it, so the call would end in
// ScriptEnded.
TEST(Menu, IdleCountStartsAgainAfterTheBlanker) {
  TestProgram t;
  MenuDescription m = SampleMenu(t.prog);
  t.keys().Pause(61000);
  t.keys().Type("B");
  t.keys().Pause(60000);
  t.keys().Type("\r");
  EXPECT_EQ(ChooseFromMenu(t.prog.ui, m), 1);
}

// Only the time since the last key counts: 40.5 s twice makes 81 s, yet neither part passes 60.
// From 23:59:30, 61 seconds lead to 00:00:31 on the next day, where a plain difference of the
// times of day would be negative.
TEST(Menu, IdleSecondsCountedFromTheLastKeyAndOverMidnight) {
  struct Case {
    const char* what;
    int hour, minute, second;  // the clock when the menu starts
    long beforeKey;            // idle before a Down arrow (0: no key)
    long idle;                 // idle after it
    bool blanked;
  };
  const Case cases[] = {
      {"59 s, a key, 60 s: not yet", 9, 0, 0, 59000, 60000, false},
      {"59 s, a key, 61 s: blanked", 9, 0, 0, 59000, 61000, true},
      {"a key between two idle halves", 9, 0, 0, 40500, 40500, false},
      {"61 s across midnight", 23, 59, 30, 0, 61000, true},
      {"60 s across midnight", 23, 59, 30, 0, 60000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.hp.clock.Set(2026, 12, 31, c.hour, c.minute, c.second);
    MenuDescription m = SampleMenu(t.prog);
    if (c.beforeKey > 0) {
      t.keys().Pause(c.beforeKey);
      t.keys().Ext(kScanDown);
    }
    t.keys().Pause(c.idle);
    EXPECT_THROW(ChooseFromMenu(t.prog.ui, m), ScriptEnded);
    // The product line on row 2 tells the two screens apart, since the blanker clears it and first
    // puts its box at row 10.
    const bool menuShown = t.Row(2).substr(29, 21) == "Rotavia, Version 2.00";
    EXPECT_EQ(menuShown, !c.blanked);
  }
}

// An idle menu sleeps until the blanker is due, and the blanker until its box
// moves: a wake-up each second would cost the machine a timer and a system
// call each second for nothing.
TEST(Menu, IdleMenuAndBlankerWakeOnlyWhenSomethingIsDue) {
  struct Case {
    const char* what;
    long idle;
    int waits;
  };
  const Case cases[] = {
      {"60.5 idle seconds are one wait", 60500, 1},
      // The menu's wait, two box moves, and the wait the script ends in.
      {"8.5 s into the blanker", 61000 + 8500, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    MenuDescription m = SampleMenu(t.prog);
    t.keys().Pause(c.idle);
    EXPECT_THROW(ChooseFromMenu(t.prog.ui, m), ScriptEnded);
    EXPECT_EQ(t.keys().timedWaits, c.waits);
  }
}
