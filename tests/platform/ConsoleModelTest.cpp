#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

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

namespace {

// An xterm-like terminal: the sequences as its description gives them.
TerminalSequences Xterm(bool lastCellScrolls = false) {
  TerminalSequences seq;
  seq.resetAttributes = "\033(B\033[m";
  seq.bold = "\033[1m";
  seq.blink = "\033[5m";
  seq.reverse = "\033[7m";
  seq.startLineDrawing = "\033(0";
  seq.endLineDrawing = "\033(B";
  seq.colour = true;
  for (int c = 0; c < 16; ++c)
    seq.foreground[static_cast<size_t>(c)] =
        "\033[" + std::to_string(c < 8 ? 30 + c : 90 + c - 8) + "m";
  for (int c = 0; c < 8; ++c)
    seq.background[static_cast<size_t>(c)] = "\033[" + std::to_string(40 + c) + "m";
  seq.moveTo = [](int row, int col) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  };
  seq.forward = [](int n) { return "\033[" + std::to_string(n) + "C"; };
  seq.lastCellScrolls = lastCellScrolls;
  return seq;
}

std::array<Glyph, 256> AsciiGlyphs() {
  std::array<Glyph, 256> glyphs;
  for (int b = 0; b < 256; ++b) glyphs[static_cast<size_t>(b)].bytes = std::string(1, '?');
  for (int b = 32; b < 127; ++b)
    glyphs[static_cast<size_t>(b)].bytes = std::string(1, static_cast<char>(b));
  glyphs[196] = {"q", true};  // a frame's horizontal line, from the line-drawing set
  return glyphs;
}

struct PainterFixture {
  std::array<Cell, kScreenCells> page{};
  ShadowScreen shadow;
  Painter painter;

  explicit PainterFixture(ColourCaps caps = {true, true}, TerminalSequences seq = Xterm())
      : painter(std::move(seq), caps, AsciiGlyphs()) {
    shadow.Changes(page.data());  // the cleared screen is known
    painter.Forget();
  }
  void Put(int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
      page[static_cast<size_t>(row * kScreenCols + col) + i] = {static_cast<uint8_t>(text[i]),
                                                                attr};
  }
  std::string Paint() {
    std::string out;
    painter.Paint(out, page.data(), shadow.Changes(page.data()));
    return out;
  }
};

}  // namespace

TEST(Painter, SendsOnlyTheColoursThatChangeAsOneSequence) {
  PainterFixture f;
  f.Put(2, 10, "AB", 0x1E);  // yellow on blue
  f.Put(2, 12, "C", 0x1F);   // white on blue: only the foreground changes
  f.Put(2, 13, "D", 0x4F);   // white on red: only the background
  // The first paint after somebody else wrote starts from a reset.
  EXPECT_EQ(f.Paint(), "\033[3;11H\033(B\033[0;93;44mAB\033[97mC\033[41mD");
  // No reset at the end: the next key starts from white on red.
  f.Put(2, 13, "E", 0x4F);
  EXPECT_EQ(f.Paint(), "\033[3;14HE");
  f.Put(2, 13, "F", 0x0F);
  EXPECT_EQ(f.Paint(), "\033[3;14H\033[40mF");
}

TEST(Painter, AttributesTakenOffResetAndSetTheRestAgain) {
  PainterFixture f({true, false});  // 8 colours: bright is bold
  f.Put(0, 0, "A", 0x1E);           // yellow on blue: brown, bold
  f.Put(0, 1, "B", 0x9E);           // and blinking
  EXPECT_EQ(f.Paint(), "\033[1;1H\033(B\033[0;1;33;44mA\033[5mB");
  f.Put(0, 2, "C", 0x16);  // brown on blue, neither
  EXPECT_EQ(f.Paint(), "\033(B\033[0;33;44mC");
  // Where the three change at once, the plain one goes first and the others
  // add their attributes to it: no reset in between.
  f.Put(0, 0, "ab", 0x1E);
  f.page[1].attr = 0x9E;
  f.Put(0, 2, "c", 0x16);
  EXPECT_EQ(f.Paint(), "\033[1;3Hc\033[1;1H\033[1ma\033[5mb");

  PainterFixture mono({false, false});
  mono.Put(0, 0, "A", 0x70);   // reverse
  mono.Put(0, 1, "B", 0x0F);   // intense
  mono.Put(0, 2, "  ", 0x00);  // black on black: blank, plain
  EXPECT_EQ(mono.Paint(), "\033[1;1H\033(B\033[0;7mA\033(B\033[0;1mB\033(B\033[m  ");
}

TEST(Painter, MovesOnlyWhereTheNextRunDoesNotFollowOn) {
  PainterFixture f;
  f.Paint();
  f.Put(5, 10, "A", 0x07);
  f.Put(5, 13, "B", 0x07);  // two unchanged cells between: written again
  f.Put(5, 30, "C", 0x07);  // far: a forward move is shorter than placing
  f.Put(6, 0, "D", 0x07);   // another row: placed
  EXPECT_EQ(f.Paint(), "\033[6;11H\033(B\033[0;37;40mA  B\033[16CC\033[7;1HD");
  // A gap of another colour is not written again.
  f.page[7 * kScreenCols + 1].attr = 0x1F;
  f.Paint();
  f.Put(20, 0, "X", 0x07);
  f.Paint();
  f.Put(7, 0, "E", 0x07);
  f.Put(7, 2, "F", 0x07);
  // Both pieces cost the same from afar: they go in screen order.
  EXPECT_EQ(f.Paint(), "\033[8;1HE\033[1CF");
  // After the last column the cursor's place is not known: no guess that
  // it wrapped to the next row.
  f.Put(8, 79, "G", 0x07);
  f.Put(9, 0, "H", 0x07);
  EXPECT_EQ(f.Paint(), "\033[9;80HG\033[10;1HH");
}

TEST(Painter, LineDrawingAndTheLastCell) {
  PainterFixture f;
  f.Put(0, 0, "\xC4\xC4", 0x07);
  f.Put(0, 2, "x", 0x07);
  EXPECT_EQ(f.Paint(), "\033[1;1H\033(B\033[0;37;40m\033(0qq\033(Bx");

  // A terminal that scrolls when its last cell is written, without a way
  // to turn that off: the last cell is left alone.
  PainterFixture scrolls({true, true}, Xterm(true));
  scrolls.Put(24, 78, "YZ", 0x07);
  EXPECT_EQ(scrolls.Paint(), "\033[25;79H\033(B\033[0;37;40mY");
  TerminalSequences margins = Xterm(true);
  margins.marginsOff = "\033[?7l";
  margins.marginsOn = "\033[?7h";
  PainterFixture off({true, true}, margins);
  off.Put(24, 79, "Z", 0x07);
  EXPECT_EQ(off.Paint(), "\033[25;80H\033(B\033[0;37;40m\033[?7lZ\033[?7h");
}

TEST(Painter, SgrSequencesJoin) {
  struct Case {
    std::string out, piece, joined;
  };
  const Case cases[] = {
      {"", "\033[33m", "\033[33m"},
      {"\033[33m", "\033[44m", "\033[33;44m"},
      {"\033[m", "\033[1m", "\033[0;1m"},
      {"\033(B\033[m", "\033[38;5;100m", "\033(B\033[0;38;5;100m"},
      {"\033[33m", "\033(0", "\033[33m\033(0"},      // not an SGR sequence
      {"\033[?7l", "\033[1m", "\033[?7l\033[1m"},    // a private mode is no SGR
      {"\033[3;4H", "\033[1m", "\033[3;4H\033[1m"},  // nor is a move
      {"\033[1m", "\033[4m\017", "\033[1;4m\017"},   // sgr0 of some terminals
  };
  for (const Case& c : cases) {
    std::string out = c.out;
    AppendSgr(out, c.piece);
    EXPECT_EQ(out, c.joined);
  }
}

namespace {

// A page whose rows 4 to 19 are a list, row r showing item `first + r - 4`
// (a name and a month of day codes, different from item to item), framed
// by rows that stay.
void ListOn(std::array<Cell, kScreenCells>& page, int first) {
  for (int r = 0; r < kScreenRows; ++r) {
    const int item = first + r - 4;
    for (int c = 0; c < kScreenCols; ++c) {
      const bool listed = r >= 4 && r <= 19 && c > 0 && c < 79;
      const unsigned mix = (static_cast<unsigned>(item) * 2654435761u) ^ (static_cast<unsigned>(c) * 40503u);
      const char ch = listed ? "DEN. "[(mix >> 13) % 5] : '#';
      page[static_cast<size_t>(r * kScreenCols + c)] = {static_cast<uint8_t>(ch),
                                                        static_cast<uint8_t>(0x17 + (c % 3))};
    }
  }
}

}  // namespace

// A list that moves on by one row is scrolled by the terminal: only the row
// it empties (and a moved highlight) is sent, not every row of the list.
TEST(ConsoleModel, OneRowMovesAreScrolls) {
  std::array<Cell, kScreenCells> page{};
  ShadowScreen shadow;
  ListOn(page, 1);
  shadow.Changes(page.data());

  struct Case {
    int first;
    std::optional<RowScroll> scroll;
  };
  // Down past the last row, then Up past the first; a jump of a page or a
  // screen that stays is no scroll.
  const Case cases[] = {
      {2, RowScroll{4, 19, true}},
      {1, RowScroll{4, 19, false}},
      {17, std::nullopt},
      {17, std::nullopt},
  };
  for (const Case& c : cases) {
    ListOn(page, c.first);
    const std::optional<RowScroll> scroll = shadow.ScrollFor(page.data());
    EXPECT_EQ(scroll, c.scroll) << "list from " << c.first;
    if (scroll) shadow.Scrolled(*scroll);
    const std::vector<CellRun> runs = shadow.Changes(page.data());
    if (c.scroll) {
      // Only the emptied row is left to send.
      const int emptied = c.scroll->up ? c.scroll->bottom : c.scroll->top;
      EXPECT_EQ(runs, (std::vector<CellRun>{{emptied, 0, 80}})) << "list from " << c.first;
    }
    // Whatever way it went, the shadow now holds the page.
    EXPECT_TRUE(shadow.Changes(page.data()).empty());
  }

  // A highlight that moved with the scroll costs its cells, no more.
  ListOn(page, 2);
  page[19 * 80 + 30].attr = 0x70;
  shadow.Forget();
  ListOn(page, 1);
  page[19 * 80 + 30].attr = 0x70;
  shadow.Changes(page.data());
  ListOn(page, 2);
  page[19 * 80 + 30].attr = 0x70;
  const std::optional<RowScroll> scroll = shadow.ScrollFor(page.data());
  ASSERT_TRUE(scroll.has_value());
  shadow.Scrolled(*scroll);
  EXPECT_EQ(shadow.Changes(page.data()), (std::vector<CellRun>{{18, 30, 1}, {19, 0, 80}}));

  // Rows that differ only in their colours move as well: the attributes
  // count as much as the characters.
  auto coloured = [&page](int first) {
    ListOn(page, first);
    for (int r = 4; r <= 19; ++r)
      for (int c = 1; c < 79; ++c) {
        Cell& cell = page[static_cast<size_t>(r * kScreenCols + c)];
        cell.ch = 'D';
        cell.attr = static_cast<uint8_t>(0x10 + ((first + r) * 7 + c) % 15);
      }
  };
  ShadowScreen colours;
  coloured(1);
  colours.Changes(page.data());
  coloured(2);
  EXPECT_EQ(colours.ScrollFor(page.data()), (RowScroll{4, 19, true}));
}

TEST(Painter, ScrollsABandAndGivesTheWholeScreenBack) {
  TerminalSequences seq = Xterm();
  seq.scrollRegion = [](int top, int bottom) {
    return "\033[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
  };
  seq.scrollForward = "\n";
  seq.scrollReverse = "\033M";
  PainterFixture f({true, true}, seq);
  ASSERT_TRUE(f.painter.CanScroll());
  std::string out;
  f.painter.Scroll(out, RowScroll{4, 19, true});
  EXPECT_EQ(out, "\033[5;20r\033[20;1H\n\033[1;25r");
  out.clear();
  f.painter.Scroll(out, RowScroll{4, 19, false});
  EXPECT_EQ(out, "\033[5;20r\033[5;1H\033M\033[1;25r");
  // The region homed the cursor: the next paint moves before it writes.
  f.Put(0, 0, "A", 0x07);
  EXPECT_EQ(f.Paint().substr(0, 6), "\033[1;1H");
  // Without a scroll region there is no scrolling.
  PainterFixture plain;
  EXPECT_FALSE(plain.painter.CanScroll());
}

// From where the cursor is, a step by rows and columns is used when it is
// shorter than placing it; a step down is never a line feed.
TEST(Painter, StepsTheCursorWhereThatIsShorter) {
  TerminalSequences seq = Xterm();
  seq.back = [](int n) { return n <= 4 ? std::string(static_cast<size_t>(n), '\b') : "\033[" + std::to_string(n) + "D"; };
  seq.up = [](int n) { return "\033[" + std::to_string(n) + "A"; };
  seq.down = [](int n) { return "\033[" + std::to_string(n) + "B"; };
  struct Case {
    int fromRow, fromCol, row, col;
    const char* move;
  };
  const Case cases[] = {
      {3, 48, 4, 46, "\033[1B\b\b"},  // one row down, two back: 6 bytes, not 7
      {3, 48, 4, 45, "\033[5;46H"},    // three back: as long as placing it
      {22, 49, 4, 48, "\033[18A\b"},     // far up, one back
      {4, 49, 22, 45, "\033[23;46H"},    // the steps would be longer
      {10, 10, 10, 8, "\b\b"},
      {10, 10, 10, 10, ""},
  };
  for (const Case& c : cases) {
    PainterFixture f({true, true}, seq);
    std::string out;
    f.painter.MoveTo(out, c.fromRow, c.fromCol);
    out.clear();
    f.painter.MoveTo(out, c.row, c.col);
    EXPECT_EQ(out, c.move) << c.fromRow << "," << c.fromCol << " to " << c.row << "," << c.col;
  }
  // Where the cursor is not known, it is placed.
  PainterFixture f({true, true}, seq);
  std::string out;
  f.painter.MoveTo(out, 4, 45);
  EXPECT_EQ(out, "\033[5;46H");
}

namespace {

// The painter's bytes for Xterm() with the steps and the repeat, played on
// a model of the terminal: its cells (the character's bytes and the look)
// and its cursor.
struct PlayedCell {
  std::string bytes = " ";
  CellLook look;
  bool lineDrawing = false;
  bool operator==(const PlayedCell&) const = default;
};

class PlayedTerminal {
 public:
  std::array<PlayedCell, kScreenCells> cells;

  // Plays `out`; false where it holds something the model does not know.
  bool Play(const std::string& out) {
    for (size_t i = 0; i < out.size();) {
      const unsigned char b = static_cast<unsigned char>(out[i]);
      if (b == 0x1b && out.compare(i, 3, "\033(0") == 0) {
        lineDrawing_ = true;
        i += 3;
      } else if (b == 0x1b && out.compare(i, 3, "\033(B") == 0) {
        lineDrawing_ = false;
        i += 3;
      } else if (b == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
        size_t j = i + 2;
        std::vector<int> params{0};
        while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';')) {
          if (out[j] == ';') params.push_back(0);
          else params.back() = params.back() * 10 + (out[j] - '0');
          ++j;
        }
        if (j >= out.size() || !Csi(out[j], params)) return false;
        i = j + 1;
      } else if (b == '\b') {
        if (col_ > 0) --col_;
        ++i;
      } else if (b >= 0x20) {
        size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        Put(out.substr(i, n));
        i += n;
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  void Put(const std::string& bytes) {
    if (col_ >= kScreenCols) return;  // the model keeps off the wrap
    cells[static_cast<size_t>(row_ * kScreenCols + col_)] = {bytes, pen_, lineDrawing_};
    last_ = bytes;
    ++col_;
  }
  bool Csi(char final, const std::vector<int>& p) {
    const int n = std::max(p[0], 1);
    switch (final) {
      case 'H': row_ = std::max(p[0], 1) - 1; col_ = (p.size() > 1 ? std::max(p[1], 1) : 1) - 1; return true;
      case 'A': row_ -= n; return true;
      case 'B': row_ += n; return true;
      case 'C': col_ += n; return true;
      case 'D': col_ -= n; return true;
      case 'b': for (int k = 0; k < n; ++k) Put(last_); return true;
      case 'm':
        for (int v : p) {
          if (v == 0) pen_ = CellLook{7, 0};
          else if (v == 1) pen_.bold = true;
          else if (v == 5) pen_.blink = true;
          else if (v == 7) pen_.reverse = true;
          else if (v >= 30 && v <= 37) pen_.foreground = v - 30;
          else if (v >= 90 && v <= 97) pen_.foreground = v - 90 + 8;
          else if (v >= 40 && v <= 47) pen_.background = v - 40;
          else return false;
        }
        return true;
      default: return false;
    }
  }
  int row_ = 0, col_ = 0;
  CellLook pen_{7, 0};
  bool lineDrawing_ = false;
  std::string last_ = " ";
};

TerminalSequences SteppingXterm() {
  TerminalSequences seq = Xterm();
  seq.back = [](int n) { return n <= 4 ? std::string(static_cast<size_t>(n), '\b') : "\033[" + std::to_string(n) + "D"; };
  seq.up = [](int n) { return n == 1 ? std::string("\033[A") : "\033[" + std::to_string(n) + "A"; };
  seq.down = [](int n) { return n == 1 ? std::string("\033[B") : "\033[" + std::to_string(n) + "B"; };
  seq.repeat = [](int n) { return "\033[" + std::to_string(n) + "b"; };
  seq.repeatAny = true;
  return seq;
}

std::array<Glyph, 256> WideGlyphs() {
  std::array<Glyph, 256> glyphs = AsciiGlyphs();
  glyphs[178] = {"\xE2\x96\x93", false};  // the dark shade
  return glyphs;
}

}  // namespace

// Whatever order the pieces of a change go out in, and wherever runs are
// repeated, the terminal ends up showing the page: random keystroke-sized
// changes over a random page, played on a model of the terminal.
TEST(Painter, AnyOrderAndRepeatsShowThePage) {
  Painter painter(SteppingXterm(), {true, true}, WideGlyphs());
  ShadowScreen shadow;
  PlayedTerminal terminal;
  std::array<Cell, kScreenCells> page{};
  const uint8_t attrs[] = {0x07, 0x1E, 0x4F, 0x70, 0x9E, 0x17, 0x1F};
  const uint8_t chars[] = {'a', 'b', ' ', '5', 178, 196};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const std::array<Glyph, 256> glyphs = WideGlyphs();
  auto expect = [&](const Cell& cell) {
    const Glyph& g = glyphs[cell.ch];
    return PlayedCell{g.bytes, LookOf(cell.attr, {true, true}), g.lineDrawing};
  };
  for (int round = 0; round < 400; ++round) {
    // The first round draws the whole page; then a few runs change, some
    // of one repeated character.
    const int changes = round == 0 ? 300 : 1 + static_cast<int>(next(12));
    for (int k = 0; k < changes; ++k) {
      const int row = static_cast<int>(next(kScreenRows - 1));
      const int col = static_cast<int>(next(kScreenCols));
      const int length = std::min(1 + static_cast<int>(next(12)), kScreenCols - col);
      const uint8_t attr = attrs[next(std::size(attrs))];
      const bool same = next(2) == 0;
      const uint8_t ch = chars[next(std::size(chars))];
      for (int c = col; c < col + length; ++c)
        page[static_cast<size_t>(row * kScreenCols + c)] = {same ? ch : chars[next(std::size(chars))], attr};
    }
    std::string out;
    painter.Paint(out, page.data(), shadow.Changes(page.data()));
    ASSERT_TRUE(terminal.Play(out)) << "round " << round;
    for (int i = 0; i < kScreenCells - kScreenCols; ++i) {
      ASSERT_EQ(terminal.cells[static_cast<size_t>(i)], expect(page[static_cast<size_t>(i)]))
          << "round " << round << " row " << i / kScreenCols << " col " << i % kScreenCols;
    }
  }
}

// A run of one character is the character and the terminal's repeat where
// that is shorter; never into the last column, never a character of the
// line-drawing set, and no character but plain ASCII where the terminal
// repeats only those.
TEST(Painter, RepeatsRunsOfOneCharacter) {
  struct Case {
    const char* what;
    bool repeatAny;
    int col;
    std::string text;  // Latin-1 bytes of the page: \xB2 the shade, \xC4 a line
    std::string sent;
  };
  const Case cases[] = {
      {"ten x", false, 10, std::string(10, 'x'), "\033[1;11H\033(B\033[0;37;40mx\033[9b"},
      {"three x: as short written out", false, 10, "xxx", "\033[1;11H\033(B\033[0;37;40mxxx"},
      {"two runs", false, 0, "aaaaaabbbbbb", "\033[1;1H\033(B\033[0;37;40ma\033[5bb\033[5b"},
      {"to the last column", false, 70, std::string(10, 'x'), "\033[1;71H\033(B\033[0;37;40mx\033[8bx"},
      {"the shade, any repeated", true, 0, std::string(8, '\xB2'), "\033[1;1H\033(B\033[0;37;40m\xE2\x96\x93\033[7b"},
      {"the shade, ASCII only", false, 0, std::string(3, '\xB2'), "\033[1;1H\033(B\033[0;37;40m\xE2\x96\x93\xE2\x96\x93\xE2\x96\x93"},
      {"a line", true, 0, std::string(8, '\xC4'), "\033[1;1H\033(B\033[0;37;40m\033(0qqqqqqqq"},
  };
  for (const Case& c : cases) {
    TerminalSequences seq = SteppingXterm();
    seq.repeatAny = c.repeatAny;
    Painter painter(seq, {true, true}, WideGlyphs());
    ShadowScreen shadow;
    std::array<Cell, kScreenCells> page{};
    shadow.Changes(page.data());
    for (size_t i = 0; i < c.text.size(); ++i)
      page[static_cast<size_t>(c.col) + i] = {static_cast<uint8_t>(c.text[i]), 0x07};
    std::string out;
    painter.Paint(out, page.data(), shadow.Changes(page.data()));
    EXPECT_EQ(out, c.sent) << c.what;
  }
}
