#pragma once
// Screen primitives over the in-memory cell pages, the window stack, and the
// few cursor-based console operations.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Ui.h"

void PrintAt(Ui& ui, const std::string& text, int page, int row, int col, uint8_t attr);
void PrintChars(Ui& ui, const std::string& text, int page, int row, int col);
void SetAttr(Ui& ui, int page, int row, int col, uint8_t attr, int count);
void DrawBox(Ui& ui, uint8_t fillAttr, int style, uint8_t frameAttr, int page, int top, int left,
             int bottom, int right);

// A rectangle of the screen, corners included, 1-based.
struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

void DrawBox(Ui& ui, uint8_t fillAttr, int style, uint8_t frameAttr, const Rect& rect);

enum class WindowAction {
  kInitialise = 0,  // slot: the number of slots; frameStyle: the capacity in bytes
  kSave = 1,        // and draws the frame
  kRestore = 2,
  kShrink = 3,  // the slot's reservation to the rectangle's size
  kFrame = 4,   // only draws the frame
};

// The window stack over `area`: 0, or the error code of the failure.
int WindowStack(Ui& ui, WindowAction action, int page, const Rect& rect, int slot, int frameStyle,
                std::vector<uint8_t>& area, uint8_t frameAttr = 0);
// The window stack of page 0 and Ui's area; a failure ends the program.
// Windows open and close through PopUp (ui/PopUp.h).
void WindowCall(Ui& ui, WindowAction action, const Rect& rect, int slot, int frameStyle);
// An empty stack of kWindowSlots slots, depth 0.
void ResetWindowStack(Ui& ui);

// True for a colour display.
bool DetectVideo(Ui& ui);

void SetColours(Ui& ui, int foreground, int background, int border);
void ClearScreen(Ui& ui);
// row or col 0 keeps the current value; visible, startLine, endLine -1 keep theirs.
void SetCursor(Ui& ui, int row, int col, int visible = -1, int startLine = -1, int endLine = -1);
void WriteAtCursor(Ui& ui, const std::string& text);

// Hands page 0 and the cursor to the console.
void FlushScreen(Ui& ui);

// Cell of page 0 for tests and screens that read back what is shown.
const Cell& CellAt(const Ui& ui, int row, int col);
std::string RowText(const Ui& ui, int row);
