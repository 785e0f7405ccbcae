/*
 * Draws text, attributes and boxes into the in-memory cells of Ui; the user sees none of it until
 * FlushScreen passes page 0 to the console. The window stack keeps the cells under open windows as
 * bytes in one area, a block per slot in slot order, so a block that grows or shrinks shifts those
 * after it. ResetWindowStack has to run before the first window opens, and slots are first saved
 * in rising order, since a slot gets its start from the save before it.
 */
#include "ui/Screen.h"

#include <algorithm>
#include <cstring>

#include "util/Errors.h"

namespace {

constexpr int kTotalCells = kPages * kPageCells;

int CellIndex(int page, int row, int col) {
  return page * kPageCells + (row - 1) * kScreenCols + (col - 1);
}

bool InRange(int index) {
  return index >= 0 && index < kTotalCells;
}

struct BoxChars {
  uint8_t tl, tr, bl, br, h, v;
};

// Styles 1 to 4 are line characters of code page 437: single, double, double across with single
// sides, single across with double sides. Another number is itself the character, so 42 draws
// asterisks.
BoxChars BoxStyle(int style) {
  switch (style) {
    case 1:
      return {218, 191, 192, 217, 196, 179};
    case 2:
      return {201, 187, 200, 188, 205, 186};
    case 3:
      return {213, 184, 212, 190, 205, 179};
    case 4:
      return {214, 183, 211, 189, 196, 186};
    default: {
      auto c = static_cast<uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

void Put(Ui& ui, int page, int row, int col, uint8_t ch, uint8_t attr) {
  int i = CellIndex(page, row, col);
  if (InRange(i)) ui.pages[static_cast<size_t>(i)] = Cell{ch, attr};
}

uint16_t Get16(const std::vector<uint8_t>& a, size_t off) {
  return static_cast<uint16_t>(a[off] | (a[off + 1] << 8));
}

void Put16(std::vector<uint8_t>& a, size_t off, int v) {
  a[off] = static_cast<uint8_t>(v & 0xFF);
  a[off + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The 16 in a foreground number becomes the top bit of the attribute: foreground 23 on background
// 1 gives 128 + 16 + 7 = 151.
uint8_t ColourAttr(int fg, int bg) {
  return static_cast<uint8_t>(((fg & 16) << 3) + ((bg & 7) << 4) + (fg & 15));
}

}  // namespace

// The index moves on over skipped cells too, so a text starting two cells before page 0 loses just
// its first two characters.
void PrintAt(Ui& ui, const std::string& text, int page, int row, int col, uint8_t attr) {
  if (text.empty() || page < 0 || page > 3) return;
  int i = CellIndex(page, row, col);
  for (unsigned char c : text) {
    if (InRange(i)) ui.pages[static_cast<size_t>(i)] = Cell{c, attr};
    ++i;
  }
}

void PrintChars(Ui& ui, const std::string& text, int page, int row, int col) {
  if (text.empty() || page < 0 || page > 3) return;
  int i = CellIndex(page, row, col);
  for (unsigned char c : text) {
    if (InRange(i)) ui.pages[static_cast<size_t>(i)].ch = c;
    ++i;
  }
}

void SetAttr(Ui& ui, int page, int row, int col, uint8_t attr, int count) {
  if (page < 0 || page > 3) return;
  int i = CellIndex(page, row, col);
  for (int k = 0; k < count; ++k, ++i) {
    if (InRange(i)) ui.pages[static_cast<size_t>(i)].attr = attr;
  }
}

void DrawBox(Ui& ui, uint8_t fillAttr, int style, uint8_t frameAttr, int page, int top, int left,
             int bottom, int right) {
  if (page < 0 || page > 3) return;
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  BoxChars b = BoxStyle(style);
  Put(ui, page, top, left, b.tl, frameAttr);
  if (right > left) {
    for (int c = left + 1; c < right; ++c) Put(ui, page, top, c, b.h, frameAttr);
    Put(ui, page, top, right, b.tr, frameAttr);
  }
  if (bottom == top) return;
  for (int r = top + 1; r < bottom; ++r) {
    Put(ui, page, r, left, b.v, frameAttr);
    if (right > left) {
      // A fillAttr of 0 leaves the inside as it is, which the window frames rely on.
      if (fillAttr != 0) {
        for (int c = left + 1; c < right; ++c) Put(ui, page, r, c, ' ', fillAttr);
      }
      Put(ui, page, r, right, b.v, frameAttr);
    }
  }
  Put(ui, page, bottom, left, b.bl, frameAttr);
  if (right > left) {
    for (int c = left + 1; c < right; ++c) Put(ui, page, bottom, c, b.h, frameAttr);
    Put(ui, page, bottom, right, b.br, frameAttr);
  }
}

void DrawBox(Ui& ui, uint8_t fillAttr, int style, uint8_t frameAttr, const Rect& r) {
  DrawBox(ui, fillAttr, style, frameAttr, 0, r.top, r.left, r.bottom, r.right);
}

// The area opens with capacity and slot count, 16 bits each, low byte first; slot n has its start
// offset and reserved size at byte 4 * n, start 0 meaning not placed yet. Errors: 1 not
// initialised, 2 bad slot number, 3 restoring more than was reserved, 4 slot without a start, 5 no
// room, 10 unknown action, 11 empty rectangle.
int WindowStack(Ui& ui, WindowAction action, int page, const Rect& rect, int slot, int frameStyle,
                std::vector<uint8_t>& area, uint8_t frameAttr) {
  const int top = rect.top, left = rect.left, bottom = rect.bottom, right = rect.right;
  if (area.size() < 4) return 5;
  if (action == WindowAction::kInitialise) {
    int slots = slot, capacity = frameStyle;
    if (capacity < 1024 || static_cast<size_t>(capacity) > area.size()) return 5;
    if (slots <= 0) return 2;
    if (4 + 4 * static_cast<size_t>(slots) + 4 > area.size()) return 5;
    Put16(area, 0, capacity);
    Put16(area, 2, slots);
    for (int n = 1; n <= slots; ++n) {
      Put16(area, 4 * static_cast<size_t>(n), 0);
      Put16(area, 4 * static_cast<size_t>(n) + 2, 0);
    }
    // The first block follows the table: with 6 slots it starts at byte 28.
    Put16(area, 4, 4 + 4 * slots);
    return 0;
  }
  const int capacity = Get16(area, 0);
  const int slots = Get16(area, 2);
  if (capacity == 0 || slots == 0) return 1;
  if (slot > slots || slot < 1) return 2;
  const int width = right - left + 1, height = bottom - top + 1;
  if (width <= 0 || height <= 0) return 11;
  // Two bytes a cell, character and attribute: 3 rows of 10 columns need 60.
  const int needed = width * height * 2;
  const size_t startOff = 4 * static_cast<size_t>(slot), sizeOff = startOff + 2;
  auto drawFrame = [&] {
    if (frameStyle != 0)
      DrawBox(ui, 0, frameStyle == 1 ? 1 : 2, frameAttr, page, top, left, bottom, right);
  };
  auto copyCells = [&](int start, bool save) {
    int off = start;
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c, off += 2) {
        int i = CellIndex(page, r, c);
        // The offset still advances for a skipped cell, so saving and restoring the same rectangle
        // stay in step.
        if (!InRange(i)) continue;
        Cell& cell = ui.pages[static_cast<size_t>(i)];
        if (save) {
          area[static_cast<size_t>(off)] = cell.ch;
          area[static_cast<size_t>(off) + 1] = cell.attr;
        } else {
          cell.ch = area[static_cast<size_t>(off)];
          cell.attr = area[static_cast<size_t>(off) + 1];
        }
      }
    }
  };
  switch (action) {
    case WindowAction::kSave: {
      int start = Get16(area, startOff);
      if (start == 0) return 4;
      if (start + needed - 1 > capacity) return 5;
      int reserved = Get16(area, sizeOff);
      // A reservation grows here but is not cut back for a smaller window. Growing slot 1, at byte
      // 28, from 60 to 100 bytes moves slot 2 from 88 to 128.
      if (needed > reserved) {
        int diff = needed - reserved;
        // The later slots' cells move up by the difference.
        int moveFrom = 0, moveTo = 0;
        // The later slots are checked before anything is written, so a return of 5 here leaves the
        // area as it was.
        for (int k = slot + 1; k <= slots; ++k) {
          int s = Get16(area, 4 * static_cast<size_t>(k));
          if (s == 0) continue;
          int size = Get16(area, 4 * static_cast<size_t>(k) + 2);
          if (s + diff + size - 1 > capacity) return 5;
          if (moveFrom == 0) moveFrom = s;
          moveTo = std::max(moveTo, s + std::max(size, 0));
        }
        if (moveFrom != 0 && moveTo > moveFrom) {
          std::memmove(area.data() + moveFrom + diff, area.data() + moveFrom,
                       static_cast<size_t>(moveTo - moveFrom));
        }
        for (int k = slot + 1; k <= slots; ++k) {
          size_t off = 4 * static_cast<size_t>(k);
          int s = Get16(area, off);
          if (s != 0) Put16(area, off, s + diff);
        }
        reserved = needed;
        Put16(area, sizeOff, reserved);
      }
      // The next slot is placed once, right behind this block; after that the moves above keep it
      // adjacent.
      if (slot < slots && Get16(area, startOff + 4) == 0)
        Put16(area, startOff + 4, start + reserved);
      // The cells are saved first, or the frame would be stored as part of the screen beneath.
      copyCells(start, true);
      drawFrame();
      return 0;
    }
    // The cells come back row by row, so the rectangle must be the one saved. The slot keeps its
    // start and reservation for the next window at that depth.
    case WindowAction::kRestore: {
      int reserved = Get16(area, sizeOff);
      if (needed > reserved) return 3;
      copyCells(Get16(area, startOff), false);
      return 0;
    }
    // The reverse of growing: cutting slot 1 from 100 to 60 bytes brings slot 2 from 128 back to
    // 88.
    case WindowAction::kShrink: {
      int start = Get16(area, startOff);
      int reserved = Get16(area, sizeOff);
      if (start == 0 || needed >= reserved) return 0;
      int diff = reserved - needed;
      int moveFrom = 0, moveTo = 0;
      for (int k = slot + 1; k <= slots; ++k) {
        int s = Get16(area, 4 * static_cast<size_t>(k));
        if (s == 0) continue;
        if (moveFrom == 0) moveFrom = s;
        moveTo = std::max(moveTo, s + Get16(area, 4 * static_cast<size_t>(k) + 2));
      }
      if (moveFrom != 0 && moveTo > moveFrom) {
        std::memmove(area.data() + moveFrom - diff, area.data() + moveFrom,
                     static_cast<size_t>(moveTo - moveFrom));
      }
      for (int k = slot + 1; k <= slots; ++k) {
        size_t off = 4 * static_cast<size_t>(k);
        int s = Get16(area, off);
        if (s != 0) Put16(area, off, s - diff);
      }
      Put16(area, sizeOff, needed);
      return 0;
    }
    case WindowAction::kFrame:
      drawFrame();
      return 0;
    default:
      return 10;
  }
}

// For kInitialise the last two arguments are slot count and capacity. A window still open cannot
// be restored afterwards, as its reservation is back to 0.
void ResetWindowStack(Ui& ui) {
  WindowCall(ui, WindowAction::kInitialise, {}, kWindowSlots, kWindowAreaBytes);
  ui.windowDepth = 0;
}

// Hides the cursor without moving it. A failure replaces the screen with the error code, flushes
// it and throws, which is why PopUp calls WindowStack directly while another exception is passing.
void WindowCall(Ui& ui, WindowAction action, const Rect& rect, int slot, int frameStyle) {
  SetCursor(ui, 0, 0, 0);
  int result = WindowStack(ui, action, 0, rect, slot, frameStyle, ui.windowArea);
  if (result == 0) return;
  ClearScreen(ui);
  std::string text = "Error code in WindowStack: " + std::to_string(result);
  WriteAtCursor(ui, text);
  FlushScreen(ui);
  throw ProgramEnds{1, text};
}

bool DetectVideo(Ui& ui) {
  return ui.platform.console.IsColour();
}

void SetColours(Ui& ui, int foreground, int background, int border) {
  ui.screenForeground = foreground;
  ui.screenBackground = background;
  ui.screenBorder = border;
}

void ClearScreen(Ui& ui) {
  uint8_t attr = ColourAttr(ui.screenForeground, ui.screenBackground);
  for (int i = 0; i < kScreenCells; ++i) ui.pages[static_cast<size_t>(i)] = Cell{' ', attr};
  ui.cursor.row = 1;
  ui.cursor.col = 1;
}

void SetCursor(Ui& ui, int row, int col, int visible, int startLine, int endLine) {
  if (row > 0) ui.cursor.row = row;
  if (col > 0) ui.cursor.col = col;
  if (visible >= 0) ui.cursor.visible = visible != 0;
  if (startLine >= 0) ui.cursor.startLine = startLine;
  if (endLine >= 0) ui.cursor.endLine = endLine;
}

// The cursor ends behind the text, wrapping to later rows, and stops at the last cell; nothing
// scrolls. Five characters from row 1, column 1 leave it at column 6.
void WriteAtCursor(Ui& ui, const std::string& text) {
  uint8_t attr = ColourAttr(ui.screenForeground, ui.screenBackground);
  PrintAt(ui, text, 0, ui.cursor.row, ui.cursor.col, attr);
  int pos = (ui.cursor.row - 1) * kScreenCols + ui.cursor.col - 1 + static_cast<int>(text.size());
  pos = std::min(pos, kScreenCells - 1);
  ui.cursor.row = pos / kScreenCols + 1;
  ui.cursor.col = pos % kScreenCols + 1;
}

void FlushScreen(Ui& ui) {
  ui.platform.console.Show(ui.pages.data(), ui.cursor);
}

const Cell& CellAt(const Ui& ui, int row, int col) {
  return ui.pages[static_cast<size_t>(CellIndex(0, row, col))];
}

std::string RowText(const Ui& ui, int row) {
  std::string s;
  for (int c = 1; c <= kScreenCols; ++c) s += static_cast<char>(CellAt(ui, row, c).ch);
  return s;
}
