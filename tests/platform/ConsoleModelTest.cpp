#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ConsoleModel.h"

namespace {

std::string Show(const CellLook& l) {
  std::string s = "fg " + std::to_string(l.foreground) + " bg " + std::to_string(l.background);
  if (l.bold) s += " bold";
  if (l.blink) s += " blink";
  if (l.reverse) s += " reverse";
  if (l.blank) s += " blank";
  return s;
}

CellLook Look(int fg, int bg, bool bold = false, bool blink = false) {
  CellLook l;
  l.foreground = fg;
  l.background = bg;
  l.bold = bold;
  l.blink = blink;
  return l;
}

CellLook Mono(bool bold, bool reverse, bool blink = false, bool blank = false) {
  CellLook l;
  l.bold = bold;
  l.reverse = reverse;
  l.blink = blink;
  l.blank = blank;
  return l;
}

}  // namespace

TEST(ConsoleModel, PcColoursInAnsiOrder) {
  // PC: black, blue, green, cyan, red, magenta, brown, light grey.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(ConsoleModel, ColourAttributes) {
  struct Case {
    uint8_t attr;
    CellLook sixteen;  // on a terminal with 16 colours
    CellLook eight;    // on one with 8: bright foregrounds are bold
  };
  const Case cases[] = {
      {0x07, Look(7, 0), Look(7, 0)},
      {0x17, Look(7, 4), Look(7, 4)},                            // light grey on blue
      {0x1E, Look(11, 4), Look(3, 4, true)},                     // yellow on blue
      {0x4F, Look(15, 1), Look(7, 1, true)},                     // white on red
      {0x60, Look(0, 3), Look(0, 3)},                            // black on brown
      {0x78, Look(8, 7), Look(0, 7, true)},                      // dark grey on light grey
      {0x35, Look(5, 6), Look(5, 6)},                            // magenta on cyan
      {0x8A, Look(10, 0, false, true), Look(2, 0, true, true)},  // blinking light green
      {0xF9, Look(12, 7, false, true), Look(4, 7, true, true)},  // light blue, blinking
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(LookOf(c.attr, {true, true})), Show(c.sixteen)) << std::hex << int{c.attr};
    EXPECT_EQ(Show(LookOf(c.attr, {true, false})), Show(c.eight)) << std::hex << int{c.attr};
  }
}

TEST(ConsoleModel, MonochromeAttributes) {
  struct Case {
    uint8_t attr;
    CellLook look;
  };
  const Case cases[] = {
      {0x07, Mono(false, false)},
      {0x0F, Mono(true, false)},  // intense
      {0x0A, Mono(true, false)},  // the bright colour of the monochrome set
      {0x70, Mono(false, true)},  // reverse
      {0xF0, Mono(false, true, true)},
      {0x78, Mono(true, true)},
      {0x1F, Mono(true, false)},                // white on blue: light on dark
      {0x30, Mono(false, true)},                // black on cyan: dark on light
      {0x00, Mono(false, false, false, true)},  // black on black: nothing shows
      {0x77, Mono(false, true, false, true)},   // a light area, blank
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(LookOf(c.attr, {false, false})), Show(c.look)) << std::hex << int{c.attr};
}

TEST(ConsoleModel, CursorLooks) {
  struct Case {
    bool visible;
    int start, end;
    CursorLook look;
  };
  const Case cases[] = {
      {false, 5, 7, CursorLook::kHidden},
      {true, 5, 7, CursorLook::kLow},     // colour display, overwrite
      {true, 3, 7, CursorLook::kBlock},   // colour display, insert
      {true, 10, 13, CursorLook::kLow},   // monochrome display, overwrite
      {true, 2, 13, CursorLook::kBlock},  // monochrome display, insert
      {true, 6, 7, CursorLook::kLow},
      {true, 0, 7, CursorLook::kBlock},
      {true, 7, 0, CursorLook::kBlock},
  };
  for (const Case& c : cases) {
    CursorState s;
    s.visible = c.visible;
    s.startLine = c.start;
    s.endLine = c.end;
    EXPECT_EQ(LookOf(s), c.look) << c.visible << " " << c.start << "-" << c.end;
  }
}

TEST(ConsoleModel, ShadowSendsOnlyChangedCells) {
  std::array<Cell, kScreenCells> page{};
  ShadowScreen shadow;

  // The first show draws everything, one run per row.
  auto runs = shadow.Changes(page.data());
  ASSERT_EQ(runs.size(), 25u);
  EXPECT_EQ(runs[24], (CellRun{24, 0, 80}));

  EXPECT_TRUE(shadow.Changes(page.data()).empty());

  // One typed character.
  page[9 * 80 + 4].ch = 'X';
  EXPECT_EQ(shadow.Changes(page.data()), (std::vector<CellRun>{{9, 4, 1}}));

  // A selection bar moved: attributes alone count; two runs on one row and
  // one on the next.
  for (int c = 10; c < 20; ++c) page[static_cast<size_t>(3 * 80 + c)].attr = 0x70;
  page[3 * 80 + 30].ch = '*';
  page[4 * 80 + 79].ch = '*';
  EXPECT_EQ(shadow.Changes(page.data()),
            (std::vector<CellRun>{{3, 10, 10}, {3, 30, 1}, {4, 79, 1}}));

  // Changing a cell back is a change too.
  page[9 * 80 + 4].ch = ' ';
  EXPECT_EQ(shadow.Changes(page.data()), (std::vector<CellRun>{{9, 4, 1}}));

  // After a resize nothing on the terminal is known.
  shadow.Forget();
  EXPECT_EQ(shadow.Changes(page.data()).size(), 25u);
  EXPECT_TRUE(shadow.Changes(page.data()).empty());
}

TEST(ConsoleModel, SizeNoticeWraps) {
  EXPECT_EQ(WrapNotice(kSizeNotice, 80), (std::vector<std::string>{kSizeNotice}));
  for (int width : {59, 40, 20, 12}) {
    const auto lines = WrapNotice(kSizeNotice, width);
    std::string joined;
    for (const std::string& l : lines) {
      EXPECT_LE(l.size(), static_cast<size_t>(width)) << l;
      EXPECT_FALSE(l.empty());
      joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, kSizeNotice) << "width " << width;
  }
  // Words longer than the width are cut.
  EXPECT_EQ(WrapNotice("Rotavia needs", 4), (std::vector<std::string>{"Rota", "via", "need", "s"}));
  EXPECT_TRUE(WrapNotice(kSizeNotice, 0).empty());
}
