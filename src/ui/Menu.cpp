#include "ui/Menu.h"

#include <algorithm>
#include <functional>
#include <random>

#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The idle menu sleeps in the keyboard wait until the blanker is due, and
// the blanker until its box must move: the clock tells how many of its
// seconds went by, so nothing has to wake each second to count them.
constexpr int kIdleSecondsBeforeBlanker = 60;
constexpr int kSecondsBeforeBoxMoves = 3;
constexpr int kSecondsPerDay = 86400;

uint8_t UpperChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

int LineCount(const MenuDescription& m) {
  return std::clamp(m.lineCount, 1, kMenuMaxLines);
}

// Second of the day of an "HH:MM:SS" time.
int SecondOfDay(const std::string& t) {
  auto two = [&t](size_t at) {
    if (at + 1 >= t.size()) return 0;
    const int hi = t[at] - '0', lo = t[at + 1] - '0';
    return (hi >= 0 && hi <= 9 && lo >= 0 && lo <= 9) ? hi * 10 + lo : 0;
  };
  return (two(0) * 60 + two(3)) * 60 + two(6);
}

int LookAtClock(Ui& ui) {
  return SecondOfDay(ui.platform.clock.Time());
}

// Waits up to `seconds` whole seconds for a key. Without one, adds to
// `counted` the changes of the clock's seconds since `lastLook` and moves
// `lastLook` on. A wait of n seconds sees at most n + 1 of them, so a clock
// set back or forward meanwhile (or a change to summer time) counts as no
// more than that.
std::optional<Key> WaitCountingSeconds(Ui& ui, int seconds, int& lastLook, int& counted) {
  std::optional<Key> key = WaitKeyFor(ui, seconds * 1000);
  if (key) return key;
  const int now = LookAtClock(ui);
  const int passed = ((now - lastLook) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  counted += std::min(passed, seconds + 1);
  lastLook = now;
  return std::nullopt;
}

void ComputeGeometry(MenuDescription& m) {
  const int titleLen = Len(m.menuTitle);
  if (m.width <= 0) {
    m.width = titleLen + 4;
    for (int i = 1; i <= LineCount(m); ++i)
      m.width = std::max(m.width, Len(m.lines[static_cast<size_t>(i)]) + 2);
    m.width = std::max(m.width, 45);
  }
  if (m.leftCol == 0) m.leftCol = 39 - m.width / 2;
  // The title bar needs the same number of blocks on both sides.
  if ((m.width - titleLen) % 2 != 0) ++m.width;
}

uint8_t LineAttr(const MenuDescription& m, int i) {
  return i < m.splitLine ? m.attrUpper : m.attrLower;
}

void DrawLine(Ui& ui, const MenuDescription& m, int i, bool bar) {
  PrintAt(ui, PadRight(m.lines[static_cast<size_t>(i)], m.width - 2), 0, m.topRow + i + 2,
          m.leftCol + 2, bar ? m.attrBar : LineAttr(m, i));
}

void DrawMenu(Ui& ui, MenuDescription& m) {
  ClearScreen(ui);
  DrawBox(ui, m.attrText, 1, m.attrText, 0, 1, 1, 3, 80);
  PrintAt(ui, m.topLine, 0, 2, 40 - Len(m.topLine) / 2, m.attrText);
  for (int r = 4; r <= 25; ++r) PrintAt(ui, Repeat(178, 80), 0, r, 1, m.attrUpper);
  PrintAt(ui, Repeat(' ', 80), 0, 25, 1, m.attrText);
  PrintAt(ui, m.footLine, 0, 25, 40 - Len(m.footLine) / 2, m.attrText);

  ComputeGeometry(m);
  const int t = m.topRow, l = m.leftCol, w = m.width, n = LineCount(m);
  const int pad = (w - Len(m.menuTitle)) / 2;

  PrintAt(ui, Repeat(214, 1) + Repeat(220, w) + Repeat(183, 1), 0, t, l, m.attrFrame);
  for (int r = t + 1; r <= t + n + 4; ++r)
    PrintAt(ui, Repeat(186, 1) + Repeat(' ', w) + Repeat(186, 1), 0, r, l, m.attrFrame);
  PrintAt(ui, Repeat(200, 1) + Repeat(205, w) + Repeat(188, 1), 0, t + n + 5, l, m.attrFrame);
  PrintAt(ui, Repeat(219, pad) + Repeat(' ', Len(m.menuTitle)) + Repeat(219, pad), 0, t + 1, l + 1,
          m.attrFrame);
  PrintAt(ui, m.menuTitle, 0, t + 1, l + pad + 1, m.attrTitleBar);
  PrintAt(ui, Repeat(199, 1) + Repeat(196, w) + Repeat(182, 1), 0, t + n + 3, l, m.attrFrame);
  PrintAt(ui,
          "Make selection, use " + Repeat(24, 1) + " or " + Repeat(25, 1) + ", then press " +
              Repeat(17, 1) + Repeat(196, 1) + Repeat(217, 1) + " ",
          0, t + n + 4, l + 3, m.attrFrame);

  for (int r = t + 1; r <= t + n + 6; ++r) PrintAt(ui, " ", 0, r, l + w + 2, 0);
  PrintAt(ui, Repeat(' ', w + 2), 0, t + n + 6, l + 1, 0);

  // The lines go in as they are; only the bar and a line it leaves are
  // padded to the box's width.
  for (int i = 1; i <= n; ++i)
    PrintAt(ui, m.lines[static_cast<size_t>(i)], 0, t + i + 2, l + 2, LineAttr(m, i));
  if (m.selection < 1) m.selection = n;
  if (m.selection > n) m.selection = 1;
  DrawLine(ui, m, m.selection, true);
}

void DrawBlankerBox(Ui& ui, int r, int c) {
  SetColours(ui, 7, 0, 0);
  ClearScreen(ui);
  SetCursor(ui, 1, 1, 0);
  DrawBox(ui, 7, 1, 7, 0, r, c, r + 7, c + 50);
  PrintAt(ui, "Application: Rotavia.", 0, r + 1, c + 2, 7);
  PrintAt(ui, "The screen is blanked to prevent burn-in....", 0, r + 3, c + 2, 7);
  PrintAt(ui, "Press any key to return to the menu.", 0, r + 6, c + 2, 7);
}

// Runs until a key is pressed; the key is consumed.
void RunScreenBlanker(Ui& ui, const MenuDescription& m) {
  // Seeded from the program's clock: any uniform sequence will do, and a
  // test clock then gives a repeatable one.
  std::minstd_rand rng(static_cast<unsigned>(
      std::hash<std::string>{}(ui.platform.clock.Date() + ui.platform.clock.Time()) & 0x7FFFFFFF));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Nearest whole number of a value that is never negative: x + 0.5 is
  // exact in a double over the small ranges used here, so this is lround's
  // result without the maths library.
  auto nearest = [](double x) { return static_cast<int>(x + 0.5); };
  int r = 10, c = 20;
  for (;;) {
    DrawBlankerBox(ui, r, c);
    int lastLook = LookAtClock(ui);
    int changes = 0;
    while (changes <= kSecondsBeforeBoxMoves) {
      if (WaitCountingSeconds(ui, kSecondsBeforeBoxMoves + 1 - changes, lastLook, changes)) {
        SetColours(ui, m.colourTable[1], m.colourTable[2], m.colourTable[2]);
        return;
      }
    }
    r = nearest(12.0 * unit(rng) + 2.0);
    c = nearest(28.0 * unit(rng) + 2.0);
  }
}

}  // namespace

MenuDescription StandardMenu(const Ui& ui) {
  MenuDescription m;
  m.colourTable = ui.colourTable;
  m.attrText = ui.attrNormal;
  m.attrTitleBar = ui.attrMenuTitle;
  m.attrFrame = ui.attrMenuFrame;
  m.attrBar = ui.attrSelectBar;
  m.attrUpper = ui.attrShade;
  m.attrLower = ui.attrMenuLine;
  m.soundOff = ui.options.optSoundOff;
  return m;
}

int ChooseFromMenu(Ui& ui, MenuDescription& m) {
  DrawMenu(ui, m);
  if (!m.message.empty()) {
    PrintAt(ui, Repeat(' ', 80), 0, 25, 1, m.attrMessage);
    const int col = std::max(1, 41 - Len(m.message) / 2);
    PrintAt(ui, m.message.substr(0, static_cast<size_t>(81 - col)), 0, 25, col, m.attrMessage);
  }
  const int n = LineCount(m);
  int lastLook = LookAtClock(ui);
  int idleSeconds = 0;
  for (;;) {
    SetCursor(ui, 1, 1, 0);
    std::optional<Key> read =
        WaitCountingSeconds(ui, kIdleSecondsBeforeBlanker + 1 - idleSeconds, lastLook, idleSeconds);
    if (!read) {
      if (idleSeconds > kIdleSecondsBeforeBlanker) {
        RunScreenBlanker(ui, m);
        m.message.clear();
        DrawMenu(ui, m);
        idleSeconds = 0;
        lastLook = LookAtClock(ui);
      }
      continue;
    }
    if (!m.message.empty()) {
      m.message.clear();
      PrintAt(ui, Repeat(' ', 80), 0, 25, 1, m.attrText);
      PrintAt(ui, m.footLine, 0, 25, 40 - Len(m.footLine) / 2, m.attrText);
    }
    // The idle count starts again from the time of the key.
    idleSeconds = 0;
    lastLook = LookAtClock(ui);
    Key key = *read;
    if (m.f1AsCaret && IsExt(key, kScanF1)) key = Key::Char('^');
    if (IsExt(key, kScanUp) || IsExt(key, kScanDown)) {
      DrawLine(ui, m, m.selection, false);
      if (IsExt(key, kScanUp))
        m.selection = m.selection == 1 ? n : m.selection - 1;
      else
        m.selection = m.selection == n ? 1 : m.selection + 1;
      DrawLine(ui, m, m.selection, true);
      continue;
    }
    if (IsChar(key, kCharEnter)) return m.selection;
    if (!key.extended) {
      const uint8_t typed = UpperChar(key.code);
      for (int k = 1; k <= std::min(n, Len(m.keys)); ++k) {
        if (UpperChar(static_cast<uint8_t>(m.keys[static_cast<size_t>(k - 1)])) != typed) continue;
        if (k != m.selection) {
          DrawLine(ui, m, m.selection, false);
          m.selection = k;
          DrawLine(ui, m, m.selection, true);
        }
        FlushScreen(ui);
        return m.selection;
      }
    }
    ErrorBeep(ui, m.soundOff);
  }
}
