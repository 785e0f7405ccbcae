#include "platform/ConsoleModel.h"

namespace {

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

std::vector<CellRun> ShadowScreen::Changes(const Cell* cells) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kScreenRows; ++row) {
    int col = 0;
    while (col < kScreenCols) {
      const size_t at = static_cast<size_t>(row * kScreenCols + col);
      if (known_ && shown_[at] == cells[at]) {
        ++col;
        continue;
      }
      CellRun run{row, col, 0};
      while (col < kScreenCols) {
        const size_t i = static_cast<size_t>(row * kScreenCols + col);
        if (known_ && shown_[i] == cells[i]) break;
        shown_[i] = cells[i];
        ++run.length;
        ++col;
      }
      runs.push_back(run);
    }
  }
  known_ = true;
  return runs;
}

const char* const kSizeNotice = "Rotavia needs a terminal of at least 80 x 25 characters.";

std::vector<std::string> WrapNotice(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width < 1) return lines;
  const size_t w = static_cast<size_t>(width);
  size_t pos = 0;
  while (pos < text.size()) {
    if (text.size() - pos <= w) {
      lines.push_back(text.substr(pos));
      break;
    }
    size_t cut = text.rfind(' ', pos + w);
    if (cut == std::string::npos || cut <= pos) cut = pos + w;
    lines.push_back(text.substr(pos, cut - pos));
    pos = cut;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  return lines;
}
