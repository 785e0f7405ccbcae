#pragma once
// The full-screen menu routine shared by every menu of the program, with its
// screen blanker.

#include <array>
#include <cstdint>
#include <string>

#include "ui/Ui.h"

constexpr int kMenuMaxLines = 20;

// Everything a menu is drawn from. The routine writes back selection, width
// and leftCol; a caller that builds the same menu again keeps the computed
// width and column unless it sets them to 0.
struct MenuDescription {
  std::array<int, 41> colourTable{};  // screen colours restored after the blanker
  uint8_t attrText = 0x07;            // title box rows 1-3 and line 25
  int selection = 1;                  // in: first highlighted line (0 = last); out: chosen line
  uint8_t attrTitleBar = 0x70;
  int width = 0;  // inner width of the box; 0 = computed
  std::string topLine;
  std::string footLine;
  int leftCol = 0;  // column of the box's left edge; 0 = centred
  int lineCount = 0;
  int topRow = 8;
  uint8_t attrFrame = 0x07;
  uint8_t attrBar = 0x70;
  uint8_t attrUpper = 0x07;  // shade rows, and lines before splitLine
  uint8_t attrLower = 0x07;  // lines from splitLine on
  int splitLine = 1;
  std::string keys;                                    // one key character per line, in line order
  std::array<std::string, kMenuMaxLines + 1> lines{};  // entries 1..lineCount
  std::string menuTitle;
  int soundOff = 0;
  // F1 chooses the line whose key is '^' (the sign-on menu's help line).
  bool f1AsCaret = false;
  // A message that came just before the menu (drawn on line 25 in
  // attrMessage): shown over the foot line until the first key, which then
  // acts on the menu as usual.
  std::string message;
  uint8_t attrMessage = 0x70;
};

// A description with the colours every menu of the program uses: the
// current colour table, attrNormal, attrMenuTitle, attrMenuFrame,
// attrSelectBar, attrShade, attrMenuLine, and optSoundOff.
MenuDescription StandardMenu(const Ui& ui);

// Draws the menu screen and returns when a line is chosen (Enter or the
// line's key); the result is also left in menu.selection.
int ChooseFromMenu(Ui& ui, MenuDescription& menu);
