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

int WindowStack(Ui& ui, int action, int page, int top, int left, int bottom, int right, int slot,
                int frameStyle, std::vector<uint8_t>& area, uint8_t frameAttr = 0);
// Every window of the program goes through this; a failure ends the program.
void WindowCall(Ui& ui, int action, int top, int left, int bottom, int right, int slot,
                int frameStyle);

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
