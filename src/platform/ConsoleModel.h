#pragma once
// The terminal console's decisions that need no terminal: which cells changed
// since the last show, how an attribute byte looks on a colour or a
// monochrome terminal, which cursor a cursor state asks for, and the notice
// for a terminal that is too small.

#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"

struct ColourCaps {
  bool colour = true;
  // 16 foreground colours available; without them 8-15 are the base colour in bold.
  bool bright = true;
};

struct CellLook {
  int foreground = 7;  // terminal colour, ANSI order (1 red, 4 blue), 8-15 bright
  int background = 0;  // terminal colour 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // foreground equals background: nothing to read
  bool operator==(const CellLook&) const = default;
};

// The terminal colour of a PC colour 0-7 (1 blue, 4 red, 6 brown).
int AnsiColour(int pcColour);
CellLook LookOf(uint8_t attr, ColourCaps caps);

enum class CursorLook { kHidden, kLow, kBlock };
// A cursor that fills more than half of its cell (the field editor's insert
// mode) is a block; the usual two or three scan lines at the bottom are low.
CursorLook LookOf(const CursorState& cursor);

// A run of changed cells on one row; row and column count from 0.
struct CellRun {
  int row = 0;
  int col = 0;
  int length = 0;
  bool operator==(const CellRun&) const = default;
};

// Rows `top` to `bottom` (from 0) moved one row up (`up`, as when a list
// moves on by one: the terminal's index at the region's foot) or down (its
// reverse index at the region's head).
struct RowScroll {
  int top = 0;
  int bottom = 0;
  bool up = true;
  bool operator==(const RowScroll&) const = default;
};

// What the terminal shows, so that a show sends only what changed.
class ShadowScreen {
 public:
  // The runs of `cells` (80 x 25) that differ from what was shown; from then
  // on they count as shown.
  std::vector<CellRun> Changes(const Cell* cells);
  // A one-row scroll of a band of rows that would leave far fewer cells to
  // send than drawing `cells` over what is shown, if there is one. The
  // terminal scrolls the band itself, and only the row it leaves empty and
  // the cells that differ besides are sent.
  std::optional<RowScroll> ScrollFor(const Cell* cells) const;
  // The terminal scrolled: what is shown moves with it, the row it emptied
  // is not known.
  void Scrolled(const RowScroll& scroll);
  // The terminal's contents are unknown (a resize, a cleared screen): the
  // next show draws every cell.
  void Forget() { rowKnown_.fill(false); }

 private:
  std::array<Cell, kScreenCells> shown_{};
  std::array<bool, kScreenRows> rowKnown_{};
};

// The terminal's own sequences, from its description, that the painter
// sends. An empty string is a capability the terminal does not have.
struct TerminalSequences {
  std::string resetAttributes;  // sgr0: also back to the default colours
  std::string bold, blink, reverse;
  std::string startLineDrawing, endLineDrawing;  // smacs, rmacs
  bool colour = false;
  std::array<std::string, 16> foreground;  // by CellLook::foreground
  std::array<std::string, 8> background;
  std::function<std::string(int row, int col)> moveTo;  // cup, from 0
  std::function<std::string(int columns)> forward;      // cuf; may be empty
  // cub, cuu and cud with the count, from the terminal's parameter strings
  // (cub1 where one column back is a single byte); each may be empty. A
  // one-row move down is never a line feed, which the line discipline would
  // turn into a carriage return as well.
  std::function<std::string(int columns)> back;
  std::function<std::string(int rows)> up, down;
  // csr, with the rows from 0; ind and ri. Scrolling is used only where all
  // three are there.
  std::function<std::string(int top, int bottom)> scrollRegion;
  std::string scrollForward, scrollReverse;
  // Writing the terminal's last cell scrolls it (auto margins without the
  // xterm pending wrap); the two switch auto margins off and on.
  bool lastCellScrolls = false;
  std::string marginsOff, marginsOn;
  // rep: what makes the terminal write the character it has just written
  // `count` more times; may be empty. Any character where `repeatAny`, else
  // only a plain ASCII one (tmux repeats no other).
  std::function<std::string(int count)> repeat;
  bool repeatAny = false;
};

// How a character byte of the pages goes to the terminal.
struct Glyph {
  std::string bytes;         // in the terminal's character set
  bool lineDrawing = false;  // a letter of the line-drawing set, sent between smacs and rmacs
};

// Appends one attribute sequence to `out`; two SGR sequences in a row
// ("ESC [ 33 m" "ESC [ 44 m") become one ("ESC [ 33;44 m").
void AppendSgr(std::string& out, std::string_view piece);

// Turns changed runs of a page into the bytes for the terminal. It knows
// what the terminal's cursor and attributes are after its own bytes, so it
// moves only where the next run does not follow on, and sends only the
// attributes and colours that change, as one sequence. A few changed
// pieces (a keystroke's) go out in the order that sends the fewest bytes,
// pieces of one look together; a run of one character is repeated by the
// terminal where it can. Nothing is reset at the end of a paint: the next
// one starts from where this one left off.
class Painter {
 public:
  Painter(TerminalSequences seq, ColourCaps caps, const std::array<Glyph, 256>& glyphs);
  // The terminal's size, for its last cell.
  void SetSize(int rows, int cols);
  // Appends the bytes that show `cells` (80 x 25) where `runs` say.
  void Paint(std::string& out, const Cell* cells, const std::vector<CellRun>& runs);
  void MoveTo(std::string& out, int row, int col);
  // Whether the terminal can scroll a band of rows.
  bool CanScroll() const;
  // Appends the bytes that scroll the band by one row, with the scroll
  // region put back to the whole screen afterwards.
  void Scroll(std::string& out, const RowScroll& scroll);
  // The scroll region as the whole screen: at the start, after a resize.
  void WholeScreenRegion(std::string& out);
  // Back to the terminal's plain attributes (before leaving, say).
  void ResetAttributes(std::string& out);
  // Somebody else wrote to the terminal: cursor and attributes are unknown.
  void Forget();

 private:
  struct State {
    bool known = false;
    int foreground = -1, background = -1;  // -1: the terminal's default
    bool bold = false, blink = false, reverse = false;
  };
  // Cells of one row in one look, glyphs of one character set.
  struct Piece {
    int row = 0, col = 0, length = 0;
  };
  // What the terminal has after the bytes so far, to try another way.
  struct Where {
    State state;
    bool lineDrawing = false;
    int row = -1, col = -1;
  };
  Where Here() const;
  void GoBack(const Where& where);
  // The steps by a count of rows or columns, and the repeats by a count,
  // worked out once each.
  using Steps = std::vector<std::optional<std::string>>;
  const std::string* Step(const std::function<std::string(int)>& f, Steps& known, int n) const;
  // Bytes of placing the cursor, worked out once each, and the bytes
  // themselves for the last places.
  size_t PlaceLength(int row, int col) const;
  const std::string& Place(int row, int col) const;
  // AttributeChange from the pen now to the look of `attr`, kept for the
  // pens and looks a screen has: the bytes and the pen after them.
  struct AttributeCost {
    uint32_t key = 0;  // the pen and the look, plus one; 0: empty
    std::string change;
    State pen;
    bool lineDrawing = false;
  };
  const AttributeCost& CostOf(uint8_t attr, bool lineDrawing) const;
  size_t AttributeLength(uint8_t attr, bool lineDrawing) const;
  // The shortest way to a cell: its bytes, and the steps where they are
  // shorter than placing the cursor (else the place is sent).
  struct Route {
    size_t length = SIZE_MAX;
    const std::string* rows = nullptr;
    const std::string* cols = nullptr;
  };
  Route RouteTo(int row, int col) const;
  size_t MoveLength(int row, int col) const;
  // Where the cursor stands on the piece's row a few cells before it, those
  // cells written again when they are cheaper than a move: from where to
  // write, and the bytes it takes to get there.
  std::pair<int, size_t> Approach(const Cell* cells, const Piece& piece) const;
  std::string AttributeChange(const CellLook& look, bool lineDrawing, State& now,
                              bool& lineDrawingNow) const;
  void Attributes(std::string& out, uint8_t attr, bool lineDrawing);
  void PaintPiece(std::string& out, const Cell* cells, const Piece& piece);
  bool Unwritable(int row, int col) const;
  // The bytes PaintPiece sends for `piece` besides its cells' own, from
  // where the terminal is now; and the same, leaving the cursor and the
  // attributes where PaintPiece would, without sending anything.
  size_t PassCost(const Cell* cells, const Piece& piece) const;
  size_t Pass(const Cell* cells, const Piece& piece);
  const Glyph& GlyphOf(const Cell& cell) const;
  bool SameLook(const Cell& cell) const;
  bool CanRepeat(const Glyph& glyph) const;

  TerminalSequences seq_;
  std::array<CellLook, 256> looks_{};
  std::array<Glyph, 256> glyphs_;
  State state_;
  bool lineDrawing_ = false;
  int row_ = -1, col_ = -1;  // -1: not known
  int rows_ = kScreenRows, cols_ = kScreenCols;
  bool resetEndsLineDrawing_ = false;
  mutable std::vector<int16_t> placeLength_;  // -1 until worked out
  struct Placed {
    uint32_t key = 0;  // row << 16 | col, plus one; 0: empty
    std::string bytes;
  };
  mutable std::array<Placed, 64> places_{};
  mutable std::array<AttributeCost, 64> attributeCosts_{};
  mutable Steps down_, up_, forward_, back_, repeat_;
};

extern const char* const kSizeNotice;
// The notice broken into lines of at most `width` characters, at word breaks
// where it can.
std::vector<std::string> WrapNotice(const std::string& text, int width);
