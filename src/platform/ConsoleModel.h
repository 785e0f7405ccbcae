#pragma once
// The terminal console's decisions that need no terminal: which cells changed
// since the last show, how an attribute byte looks on a colour or a
// monochrome terminal, which cursor a cursor state asks for, and the notice
// for a terminal that is too small.

#include <array>
#include <cstdint>
#include <string>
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
// Index 0-127 of a look's colour pair (foreground x 8 + background).
inline int PairIndex(const CellLook& look) {
  return look.foreground * 8 + look.background;
}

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

// What the terminal shows, so that a show sends only what changed.
class ShadowScreen {
 public:
  // The runs of `cells` (80 x 25) that differ from what was shown; from then
  // on they count as shown.
  std::vector<CellRun> Changes(const Cell* cells);
  // The terminal's contents are unknown (a resize, a cleared screen): the
  // next show draws every cell.
  void Forget() { known_ = false; }

 private:
  std::array<Cell, kScreenCells> shown_{};
  bool known_ = false;
};

extern const char* const kSizeNotice;
// The notice broken into lines of at most `width` characters, at word breaks
// where it can.
std::vector<std::string> WrapNotice(const std::string& text, int width);
