#pragma once
// The part of the program-wide state that the screen and input toolkit owns:
// the cell screen, the colours and attributes, the window stack, the message
// line and the help index. It reads the options it honours (sound off, auto
// advance, the date and currency forms of its texts) from the program's
// options.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "util/Options.h"

constexpr int kPageCells = 2048;  // a text page of 4096 bytes
constexpr int kPages = 4;
constexpr int kWindowAreaBytes = 12888;
constexpr int kWindowSlots = 6;

struct Ui {
  Ui(Platform& p, const Options& o) : platform(p), options(o) {}
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  Platform& platform;
  const Options& options;

  // Screen: four pages of cells; page 0 is the one shown.
  std::array<Cell, kPages * kPageCells> pages{};
  CursorState cursor;
  int screenForeground = 7, screenBackground = 0, screenBorder = 0;

  // Colours: the user's 40 colour numbers and the attributes computed from them.
  std::array<int, 41> colourTable{};
  bool monochrome = false;
  uint8_t attrNormal = 0x07, attrShade = 0x07, attrMenuLine = 0x07, attrMenuFrame = 0x07,
          attrMenuTitle = 0x70, attrSelectBar = 0x70, attrCompleted = 0x07, attrInput = 0x70,
          attrError = 0x70, attrHelp = 0x70, attrHeading = 0x07, attrMessage = 0x70,
          attrWindow1 = 0x70, attrWindow2 = 0x70, attrWindow3 = 0x70, attrWindow4 = 0x70,
          attrWindowBar1 = 0x07, attrWindowBar2 = 0x07, attrWindowBar3 = 0x07,
          attrWindowBar4 = 0x07, attrNameDay = 0x07, attrDateBar = 0x70, attrWeekend = 0x70,
          attrSpecialDay = 0x70, attrDayType = 0x07;
  int cursorStartLine = 5, cursorEndLine = 7, cursorInsertStartLine = 3;

  std::string enterSymbol;
  std::string editorKeyLine;

  // Window stack.
  int windowDepth = 0;
  std::vector<uint8_t> windowArea = std::vector<uint8_t>(kWindowAreaBytes, 0);

  // Message line.
  int messageNumber = 0;
  std::string messageText;

  // Help index.
  std::array<int, 51> helpTopic{}, helpFirstLine{}, helpLastLine{};
  int helpEntryCount = 0;
  std::string helpDocPath;  // native path of RTVHELP.DOC found at start-up
};
