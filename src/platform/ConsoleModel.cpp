#include "platform/ConsoleModel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// PC colours keep blue in bit 0 and red in bit 2, ANSI colours the other way round, so the table
// swaps those two bits: 3 (cyan, 011) becomes 6 (110).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Brightness of the 16 PC colours (the VGA palette), to decide on a
// monochrome terminal whether a cell is light-on-dark or dark-on-light.
int Brightness(int pc) {
  static constexpr std::array<std::array<int, 3>, 16> kRgb = {{
      {0, 0, 0},
      {0, 0, 170},
      {0, 170, 0},
      {0, 170, 170},
      {170, 0, 0},
      {170, 0, 170},
      {170, 85, 0},
      {170, 170, 170},
      {85, 85, 85},
      {85, 85, 255},
      {85, 255, 85},
      {85, 255, 255},
      {255, 85, 85},
      {255, 85, 255},
      {255, 255, 85},
      {255, 255, 255},
  }};
  const auto& c = kRgb[static_cast<size_t>(pc & 15)];
  return 299 * c[0] + 587 * c[1] + 114 * c[2];
}

}  // namespace

int AnsiColour(int pcColour) {
  return kAnsiOfPc[static_cast<size_t>(pcColour & 7)];
}

CellLook LookOf(uint8_t attr, ColourCaps caps) {
  // Bit 7 is blink, so the background has three bits and no bright half. 0x1E is colour 14 on 1:
  // with bright colours that gives foreground 3 + 8 = 11 on background 4.
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  if (caps.colour) {
    look.foreground = AnsiColour(fg) + (fg >= 8 && caps.bright ? 8 : 0);
    look.bold = fg >= 8 && !caps.bright;
    look.background = AnsiColour(bg);
    return look;
  }
  look.bold = fg >= 8;
  // Without colour, text in its own background colour would become readable, so GlyphOf sends a
  // space for a blank cell. 0x77 is blank and reverse (170000 against 85000 for colour 8); 0x11 is
  // blank and not reverse.
  look.blank = fg == bg;
  // Dark text on a light ground is reverse video; a blank area on a light
  // ground stays visible as a reverse area.
  look.reverse = look.blank ? Brightness(bg) > Brightness(8) : Brightness(bg) > Brightness(fg);
  return look;
}

CursorLook LookOf(const CursorState& c) {
  if (!c.visible) return CursorLook::kHidden;
  // Start below end wraps round on the PC: the cursor covers most of the cell.
  if (c.startLine > c.endLine) return CursorLook::kBlock;
  const int cellHeight = c.endLine >= 8 ? 14 : 8;
  const int height = c.endLine - c.startLine + 1;
  return height * 2 > cellHeight ? CursorLook::kBlock : CursorLook::kLow;
}

namespace {

bool SameRow(const Cell* a, const Cell* b) {
  static_assert(sizeof(Cell) == 2, "a row compares as its bytes");
  return std::memcmp(a, b, sizeof(Cell) * kScreenCols) == 0;
}

}  // namespace

std::vector<CellRun> ShadowScreen::Changes(const Cell* cells) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kScreenRows; ++row) {
    const bool known = rowKnown_[static_cast<size_t>(row)];
    // Most rows of a keystroke are as they were.
    if (known && SameRow(&shown_[static_cast<size_t>(row * kScreenCols)], cells + row * kScreenCols))
      continue;
    int col = 0;
    while (col < kScreenCols) {
      const size_t at = static_cast<size_t>(row * kScreenCols + col);
      if (known && shown_[at] == cells[at]) {
        ++col;
        continue;
      }
      CellRun run{row, col, 0};
      while (col < kScreenCols) {
        const size_t i = static_cast<size_t>(row * kScreenCols + col);
        if (known && shown_[i] == cells[i]) break;
        shown_[i] = cells[i];
        ++run.length;
        ++col;
      }
      runs.push_back(run);
    }
    rowKnown_[static_cast<size_t>(row)] = true;
  }
  return runs;
}

namespace {

// Cells of row `want` of `cells` that differ from row `have` of `shown`; a
// row not known counts as wholly different.
int RowDifference(const Cell* cells, int want, const std::array<Cell, kScreenCells>& shown,
                  const std::array<bool, kScreenRows>& known, int have) {
  if (!known[static_cast<size_t>(have)]) return kScreenCols;
  const Cell* a = cells + want * kScreenCols;
  const Cell* b = &shown[static_cast<size_t>(have * kScreenCols)];
  if (SameRow(a, b)) return 0;
  // Four cells at a time: a cell that differs leaves a lane of the two
  // words' difference that is not 0, and each such lane is counted once.
  static_assert(kScreenCols % 4 == 0, "a row is whole words of four cells");
  int n = 0;
  for (int c = 0; c < kScreenCols; c += 4) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, a + c, sizeof x);
    std::memcpy(&y, b + c, sizeof y);
    uint64_t lanes = x ^ y;
    lanes = (lanes | (lanes >> 8)) & 0x00FF00FF00FF00FFull;
    lanes = (lanes + 0x00FF00FF00FF00FFull) & 0x0100010001000100ull;
    n += __builtin_popcountll(lanes);
  }
  return n;
}

}  // namespace

std::optional<RowScroll> ShadowScreen::ScrollFor(const Cell* cells) const {
  // Below this many cells saved, a scroll's own bytes and the emptied row's
  // attributes are not worth it.
  constexpr int kWorthIt = 3 * kScreenCols;
  std::array<int, kScreenRows> same{}, fromBelow{}, fromAbove{};
  // A scroll saves at most the cells that differ now: where they are few
  // (a key's usual change) there is nothing more to look at.
  int differing = 0;
  for (int r = 0; r < kScreenRows; ++r) {
    same[static_cast<size_t>(r)] = RowDifference(cells, r, shown_, rowKnown_, r);
    differing += same[static_cast<size_t>(r)];
  }
  if (differing < kWorthIt + kScreenCols) return std::nullopt;
  for (int r = 0; r < kScreenRows; ++r) {
    fromBelow[static_cast<size_t>(r)] =
        r + 1 < kScreenRows ? RowDifference(cells, r, shown_, rowKnown_, r + 1) : kScreenCols;
    fromAbove[static_cast<size_t>(r)] =
        r > 0 ? RowDifference(cells, r, shown_, rowKnown_, r - 1) : kScreenCols;
  }
  std::optional<RowScroll> best;
  int bestSaving = kWorthIt - 1;
  for (int top = 0; top < kScreenRows; ++top) {
    int plain = same[static_cast<size_t>(top)];
    int up = 0;    // rows top..bottom-1 taken from the row below them
    int down = 0;  // rows top+1..bottom taken from the row above them
    for (int bottom = top + 1; bottom < kScreenRows; ++bottom) {
      plain += same[static_cast<size_t>(bottom)];
      up += fromBelow[static_cast<size_t>(bottom - 1)];
      down += fromAbove[static_cast<size_t>(bottom)];
      // The emptied row is drawn whole.
      if (const int saving = plain - (up + kScreenCols); saving > bestSaving) {
        bestSaving = saving;
        best = RowScroll{top, bottom, true};
      }
      if (const int saving = plain - (down + kScreenCols); saving > bestSaving) {
        bestSaving = saving;
        best = RowScroll{top, bottom, false};
      }
    }
  }
  return best;
}

void ShadowScreen::Scrolled(const RowScroll& s) {
  auto row = [this](int r) { return shown_.begin() + r * kScreenCols; };
  if (s.up) {
    std::copy(row(s.top + 1), row(s.bottom + 1), row(s.top));
    std::copy(rowKnown_.begin() + s.top + 1, rowKnown_.begin() + s.bottom + 1,
              rowKnown_.begin() + s.top);
    rowKnown_[static_cast<size_t>(s.bottom)] = false;
  } else {
    std::copy_backward(row(s.top), row(s.bottom), row(s.bottom + 1));
    std::copy_backward(rowKnown_.begin() + s.top, rowKnown_.begin() + s.bottom,
                       rowKnown_.begin() + s.bottom + 1);
    rowKnown_[static_cast<size_t>(s.top)] = false;
  }
}

namespace {

// The parameters of `s` when it is one SGR sequence, ESC [ digits and ; m.
bool SgrParameters(std::string_view s, std::string_view& params) {
  if (s.size() < 3 || s[0] != '\033' || s[1] != '[' || s.back() != 'm') return false;
  params = s.substr(2, s.size() - 3);
  for (char c : params)
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

}  // namespace

void AppendSgr(std::string& out, std::string_view piece) {
  if (piece.empty()) return;
  // The piece's leading SGR sequence joins one that ends `out`.
  const size_t start = out.rfind("\033[");
  std::string_view before, first;
  size_t firstEnd = piece.find('m');
  // Joining needs an SGR sequence at the very end of out. Text or a character-set switch after it
  // makes SgrParameters fail, and the piece is appended as it stands.
  if (start != std::string::npos && firstEnd != std::string_view::npos &&
      SgrParameters(std::string_view(out).substr(start), before) &&
      SgrParameters(piece.substr(0, firstEnd + 1), first)) {
    // An empty parameter list is a reset, 0.
    const std::string joined =
        std::string(before.empty() ? "0" : before) + ";" + std::string(first.empty() ? "0" : first);
    // The view in before points into out, so joined has to be built before out is cut.
    out.resize(start);
    out += "\033[";
    out += joined;
    out += 'm';
    piece.remove_prefix(firstEnd + 1);
  }
  out += piece;
}

Painter::Painter(TerminalSequences seq, ColourCaps caps, const std::array<Glyph, 256>& glyphs)
    : seq_(std::move(seq)), glyphs_(glyphs) {
  for (int a = 0; a < 256; ++a)
    looks_[static_cast<size_t>(a)] = LookOf(static_cast<uint8_t>(a), caps);
  seq_.colour = seq_.colour && caps.colour;
  // Attributes can be set only where they can be taken off again.
  if (seq_.resetAttributes.empty()) seq_.bold = seq_.blink = seq_.reverse = "";
  // sgr0 may contain rmacs; Attributes then has to note that a reset has also left the
  // line-drawing set.
  resetEndsLineDrawing_ = !seq_.endLineDrawing.empty() &&
                          seq_.resetAttributes.find(seq_.endLineDrawing) != std::string::npos;
}

void Painter::SetSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
}

void Painter::Forget() {
  state_.known = false;
  row_ = col_ = -1;
  // Whatever was written meanwhile started from the plain character set.
  lineDrawing_ = false;
}

const Glyph& Painter::GlyphOf(const Cell& cell) const {
  return glyphs_[looks_[cell.attr].blank ? ' ' : cell.ch];
}

bool Painter::SameLook(const Cell& cell) const {
  const CellLook& l = looks_[cell.attr];
  return state_.known &&
         (!seq_.colour ||
          (l.foreground == state_.foreground && l.background == state_.background)) &&
         l.bold == state_.bold && l.blink == state_.blink && l.reverse == state_.reverse &&
         GlyphOf(cell).lineDrawing == lineDrawing_;
}

std::string Painter::AttributeChange(const CellLook& look, bool lineDrawing, State& now,
                                     bool& lineDrawingNow) const {
  const bool bold = look.bold && !seq_.bold.empty();
  const bool blink = look.blink && !seq_.blink.empty();
  const bool reverse = look.reverse && !seq_.reverse.empty();
  std::string change;
  if (!now.known || (now.bold && !bold) || (now.blink && !blink) || (now.reverse && !reverse)) {
    if (!seq_.resetAttributes.empty()) {
      AppendSgr(change, seq_.resetAttributes);
      if (resetEndsLineDrawing_) lineDrawingNow = false;
    }
    now = State{};
  }
  if (bold && !now.bold) AppendSgr(change, seq_.bold);
  if (blink && !now.blink) AppendSgr(change, seq_.blink);
  if (reverse && !now.reverse) AppendSgr(change, seq_.reverse);
  if (seq_.colour) {
    if (look.foreground != now.foreground)
      AppendSgr(change, seq_.foreground[static_cast<size_t>(look.foreground & 15)]);
    if (look.background != now.background)
      AppendSgr(change, seq_.background[static_cast<size_t>(look.background & 7)]);
    now.foreground = look.foreground;
    now.background = look.background;
  }
  if (lineDrawing != lineDrawingNow) {
    change += lineDrawing ? seq_.startLineDrawing : seq_.endLineDrawing;
    lineDrawingNow = lineDrawing;
  }
  now.known = true;
  now.bold = bold;
  now.blink = blink;
  now.reverse = reverse;
  return change;
}

const Painter::AttributeCost& Painter::CostOf(uint8_t attr, bool lineDrawing) const {
  // The pen and what it is to become, as one number.
  const State& now = state_;
  const uint32_t key = (now.known ? 1u : 0u) | (now.bold ? 2u : 0u) | (now.blink ? 4u : 0u) |
                       (now.reverse ? 8u : 0u) | (lineDrawing_ ? 16u : 0u) |
                       (lineDrawing ? 32u : 0u) |
                       (static_cast<uint32_t>(now.foreground + 1) & 31u) << 6 |
                       (static_cast<uint32_t>(now.background + 1) & 15u) << 11 |
                       static_cast<uint32_t>(attr) << 15;
  AttributeCost& cost = attributeCosts_[(key * 2654435761u) >> 26];
  if (cost.key != key + 1) {
    cost.key = key + 1;
    cost.pen = state_;
    cost.lineDrawing = lineDrawing_;
    cost.change = AttributeChange(looks_[attr], lineDrawing, cost.pen, cost.lineDrawing);
  }
  return cost;
}

size_t Painter::AttributeLength(uint8_t attr, bool lineDrawing) const {
  return CostOf(attr, lineDrawing).change.size();
}

void Painter::Attributes(std::string& out, uint8_t attr, bool lineDrawing) {
  const AttributeCost& cost = CostOf(attr, lineDrawing);
  out += cost.change;
  state_ = cost.pen;
  lineDrawing_ = cost.lineDrawing;
}

const std::string* Painter::Step(const std::function<std::string(int)>& f, Steps& known,
                                 int n) const {
  static const std::string kNone;
  if (n == 0) return &kNone;
  if (!f) return nullptr;
  if (known.size() <= static_cast<size_t>(n)) known.resize(static_cast<size_t>(n) + 1);
  std::optional<std::string>& step = known[static_cast<size_t>(n)];
  if (!step) step = f(n);
  return step->empty() ? nullptr : &*step;
}

const std::string& Painter::Place(int row, int col) const {
  // The places a screen's keys go to again and again, kept.
  const uint32_t key = static_cast<uint32_t>(row) << 16 | static_cast<uint32_t>(col);
  Placed& placed = places_[(key * 2654435761u) >> 26];
  if (placed.key != key + 1) {
    placed.key = key + 1;
    placed.bytes = seq_.moveTo(row, col);
  }
  return placed.bytes;
}

size_t Painter::PlaceLength(int row, int col) const {
  if (!seq_.moveTo) return SIZE_MAX;
  if (row >= kScreenRows || col >= kScreenCols) {
    const size_t n = seq_.moveTo(row, col).size();
    return n == 0 ? SIZE_MAX : n;
  }
  if (placeLength_.empty()) placeLength_.assign(kScreenCells, -1);
  int16_t& length = placeLength_[static_cast<size_t>(row * kScreenCols + col)];
  if (length < 0) length = static_cast<int16_t>(seq_.moveTo(row, col).size());
  return length == 0 ? SIZE_MAX : static_cast<size_t>(length);
}

// From where the cursor is, a row and a column step may be shorter than
// placing it; both are looked at only where the cursor's place is known.
Painter::Route Painter::RouteTo(int row, int col) const {
  Route route;
  if (row == row_ && col == col_) {
    route.length = 0;
    return route;
  }
  route.length = PlaceLength(row, col);
  if (row_ < 0 || col_ < 0) return route;
  const std::string* rows = row > row_ ? Step(seq_.down, down_, row - row_)
                                       : Step(seq_.up, up_, row_ - row);
  const std::string* cols = col > col_ ? Step(seq_.forward, forward_, col - col_)
                                       : Step(seq_.back, back_, col_ - col);
  if (rows && cols && rows->size() + cols->size() < route.length) {
    route.length = rows->size() + cols->size();
    route.rows = rows;
    route.cols = cols;
  }
  return route;
}

size_t Painter::MoveLength(int row, int col) const {
  return RouteTo(row, col).length;
}

void Painter::MoveTo(std::string& out, int row, int col) {
  const Route route = RouteTo(row, col);
  if (route.rows) {
    out += *route.rows;
    out += *route.cols;
  } else if (route.length != 0 && seq_.moveTo) {
    out += Place(row, col);
  }
  row_ = row;
  col_ = col;
}

Painter::Where Painter::Here() const {
  return {state_, lineDrawing_, row_, col_};
}

void Painter::GoBack(const Where& where) {
  state_ = where.state;
  lineDrawing_ = where.lineDrawing;
  row_ = where.row;
  col_ = where.col;
}

std::pair<int, size_t> Painter::Approach(const Cell* cells, const Piece& piece) const {
  const size_t move = MoveLength(piece.row, piece.col);
  // A short gap on the same row is cheaper to write again than to jump:
  // those cells are unchanged, so writing them shows nothing new.
  if (row_ == piece.row && col_ >= 0 && col_ < piece.col && piece.col - col_ <= 4) {
    size_t bytes = 0;
    for (int c = col_; c < piece.col; ++c) {
      const Cell& cell = cells[piece.row * kScreenCols + c];
      if (!SameLook(cell)) return {piece.col, move};
      bytes += GlyphOf(cell).bytes.size();
    }
    if (bytes < move) return {col_, bytes};
  }
  return {piece.col, move};
}

bool Painter::CanRepeat(const Glyph& glyph) const {
  if (!seq_.repeat || glyph.lineDrawing || glyph.bytes.empty()) return false;
  if (seq_.repeatAny) return true;
  return glyph.bytes.size() == 1 && glyph.bytes[0] >= 0x20 && glyph.bytes[0] < 0x7F;
}

// The cell the terminal cannot be written to without scrolling (its last,
// where writing it scrolls and that cannot be switched off).
bool Painter::Unwritable(int row, int col) const {
  return row == rows_ - 1 && col == cols_ - 1 && seq_.lastCellScrolls && seq_.marginsOff.empty();
}

size_t Painter::PassCost(const Cell* cells, const Piece& piece) const {
  if (piece.length == 1 && Unwritable(piece.row, piece.col)) return 0;
  const size_t move = Approach(cells, piece).second;
  if (move == SIZE_MAX) return SIZE_MAX;
  const Cell& first = cells[piece.row * kScreenCols + piece.col];
  return move + AttributeLength(first.attr, GlyphOf(first).lineDrawing);
}

size_t Painter::Pass(const Cell* cells, const Piece& piece) {
  const size_t cost = PassCost(cells, piece);
  if (piece.length == 1 && Unwritable(piece.row, piece.col)) return cost;
  // The cursor and the attributes as PaintPiece leaves them.
  const Cell& first = cells[piece.row * kScreenCols + piece.col];
  const AttributeCost& look = CostOf(first.attr, GlyphOf(first).lineDrawing);
  state_ = look.pen;
  lineDrawing_ = look.lineDrawing;
  const int end = piece.col + piece.length;
  if (Unwritable(piece.row, end - 1)) {
    row_ = piece.row;
    col_ = end - 1;
  } else if (end >= cols_) {
    row_ = col_ = -1;
  } else {
    row_ = piece.row;
    col_ = end;
  }
  return cost;
}

void Painter::PaintPiece(std::string& out, const Cell* cells, const Piece& piece) {
  const int from = Approach(cells, piece).first;
  const int end = piece.col + piece.length;
  for (int c = from; c < end; ++c) {
    const Cell& cell = cells[piece.row * kScreenCols + c];
    const bool last = piece.row == rows_ - 1 && c == cols_ - 1;
    if (Unwritable(piece.row, c)) continue;
    const Glyph& glyph = GlyphOf(cell);
    if (row_ != piece.row || col_ != c) MoveTo(out, piece.row, c);
    // A gap written again has the attributes already there; the piece's
    // are set at its first cell and hold for the rest of it.
    if (c == from || c == piece.col) Attributes(out, cell.attr, glyph.lineDrawing);
    // The same character again and again: the terminal repeats it, short
    // of the last column, where terminals differ on what writing does.
    int same = 1;
    if (CanRepeat(glyph)) {
      while (c + same < end && c + same < cols_ - 1 &&
             cells[piece.row * kScreenCols + c + same] == cell)
        ++same;
    }
    // The repeat is at least ESC [ n b, four bytes.
    if (glyph.bytes.size() * static_cast<size_t>(same - 1) > 4) {
      const std::string* again = Step(seq_.repeat, repeat_, same - 1);
      if (again && again->size() < glyph.bytes.size() * static_cast<size_t>(same - 1)) {
        out += glyph.bytes;
        out += *again;
        col_ += same;
        c += same - 1;
        continue;
      }
    }
    if (last && seq_.lastCellScrolls) out += seq_.marginsOff;
    out += glyph.bytes;
    if (last && seq_.lastCellScrolls) out += seq_.marginsOn;
    // At the right edge the terminal's cursor is where each terminal
    // thinks it should be: not known.
    if (++col_ >= cols_) row_ = col_ = -1;
  }
}

void Painter::Paint(std::string& out, const Cell* cells, const std::vector<CellRun>& runs) {
  // The runs cut where the look changes.
  std::vector<Piece> pieces;
  for (const CellRun& run : runs) {
    Piece piece{run.row, run.col, 0};
    for (int c = run.col; c < run.col + run.length; ++c) {
      const Cell& cell = cells[run.row * kScreenCols + c];
      if (piece.length > 0) {
        const Cell& first = cells[run.row * kScreenCols + piece.col];
        if (!(looks_[cell.attr] == looks_[first.attr]) ||
            GlyphOf(cell).lineDrawing != GlyphOf(first).lineDrawing) {
          pieces.push_back(piece);
          piece = Piece{run.row, c, 0};
        }
      }
      ++piece.length;
    }
    if (piece.length > 0) pieces.push_back(piece);
  }
  // A keystroke changes a few pieces. Besides screen order they are tried
  // in the order where each next piece is the one that costs the fewest
  // bytes to get to from where the last left the cursor and the attributes
  // (the first in screen order of those that cost the same); the shorter
  // goes out. More pieces (a new screen) go in screen order.
  constexpr size_t kOrdered = 16;
  if (pieces.size() < 2 || pieces.size() > kOrdered) {
    for (const Piece& piece : pieces) PaintPiece(out, cells, piece);
    return;
  }
  // The orders are compared by what they cost besides the pieces' own
  // cells (which are the same whichever order they go in); only the
  // cheaper is painted.
  const Where start = Here();
  size_t inOrder = 0;
  for (const Piece& piece : pieces) {
    const size_t cost = Pass(cells, piece);
    inOrder = cost == SIZE_MAX ? SIZE_MAX : inOrder + cost;
    if (inOrder == SIZE_MAX) break;  // no way there: screen order, as it may
  }
  GoBack(start);
  std::array<size_t, kOrdered> order{};
  std::array<bool, kOrdered> done{};
  size_t cheapest = 0, placed = 0;
  while (placed < pieces.size() && cheapest < inOrder) {
    size_t best = pieces.size(), bestCost = SIZE_MAX;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (done[i]) continue;
      const size_t cost = PassCost(cells, pieces[i]);
      if (cost < bestCost) {
        bestCost = cost;
        best = i;
      }
    }
    if (best == pieces.size()) break;  // nowhere to go from here
    done[best] = true;
    order[placed++] = best;
    cheapest += Pass(cells, pieces[best]);
  }
  GoBack(start);
  const bool reordered = placed == pieces.size() && cheapest < inOrder;
  for (size_t i = 0; i < pieces.size(); ++i)
    PaintPiece(out, cells, pieces[reordered ? order[i] : i]);
}

bool Painter::CanScroll() const {
  return seq_.scrollRegion && !seq_.scrollForward.empty() && !seq_.scrollReverse.empty() &&
         seq_.moveTo;
}

void Painter::Scroll(std::string& out, const RowScroll& s) {
  // Setting the region homes the cursor on most terminals.
  out += seq_.scrollRegion(s.top, s.bottom);
  row_ = col_ = -1;
  MoveTo(out, s.up ? s.bottom : s.top, 0);
  out += s.up ? seq_.scrollForward : seq_.scrollReverse;
  WholeScreenRegion(out);
}

void Painter::WholeScreenRegion(std::string& out) {
  if (!seq_.scrollRegion) return;
  out += seq_.scrollRegion(0, rows_ - 1);
  row_ = col_ = -1;
}

void Painter::ResetAttributes(std::string& out) {
  if (lineDrawing_) out += seq_.endLineDrawing;
  lineDrawing_ = false;
  out += seq_.resetAttributes;
  state_ = State{};
  // Without a reset sequence nothing was taken off, so the state stays unknown.
  state_.known = !seq_.resetAttributes.empty();
}

const char* const kSizeNotice = "Rotavia needs a terminal of at least 80 x 25 characters.";

std::vector<std::string> WrapNotice(const std::string& text, int width) {
  std::vector<std::string> lines;
  // A width of 0 would not move pos forward, and the loop would not end.
  if (width < 1) return lines;
  const size_t w = static_cast<size_t>(width);
  size_t pos = 0;
  while (pos < text.size()) {
    if (text.size() - pos <= w) {
      lines.push_back(text.substr(pos));
      break;
    }
    // The search may land on pos + w itself, so a word can fill the line exactly. At width 2, "at
    // least" gives "at", then "le", "as" and "t", since a word longer than the line is cut.
    size_t cut = text.rfind(' ', pos + w);
    if (cut == std::string::npos || cut <= pos) cut = pos + w;
    lines.push_back(text.substr(pos, cut - pos));
    pos = cut;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  return lines;
}
