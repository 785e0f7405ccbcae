#include "pick/PickDepartment.h"

#include <vector>

#include "data/Registry.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

std::string Rule(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(196));
}

}  // namespace

int PickDepartment(Program& prog, const std::string& prompt1, const std::string& prompt2,
                   const std::string& prompt3, bool excludeCurrent) {
  int present = 0;
  std::vector<int> list = ListDepartments(excludeCurrent, prog.dept.deptDir, present);
  prog.dept.departmentCount = present;
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  const int v = n < 4 ? n : 4;
  const int bottom = v + 11;
  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, 5, 25, bottom, 60, prog.ui.windowDepth, 1);
  DrawBox(prog.ui, prog.ui.attrWindow2, 1, prog.ui.attrWindow2, 0, 5, 25, bottom, 60);
  PrintAt(prog.ui, prompt1, 0, 6, 27, prog.ui.attrWindow2);
  PrintAt(prog.ui, prompt2, 0, 7, 27, prog.ui.attrWindow2);
  PrintAt(prog.ui, prompt3, 0, 8, 27, prog.ui.attrWindow2);
  const std::string separator =
      std::string(1, static_cast<char>(195)) + Rule(34) + static_cast<char>(180);
  PrintAt(prog.ui, separator, 0, 8, 25, prog.ui.attrWindow2);
  PrintAt(prog.ui, separator, 0, v + 9, 25, prog.ui.attrWindow2);
  PrintAt(prog.ui, "Esc= Menu", 0, v + 10, 27, prog.ui.attrWindow2);
  PrintAt(prog.ui, prog.ui.enterSymbol + "= Select", 0, v + 11, 27, prog.ui.attrWindow2);

  std::vector<std::string> names;
  for (int r : list) names.push_back(FitWidth(ReadDepartment(r).name, 23));

  int first = 1, bar = 1;
  auto drawPage = [&] {
    for (int i = 0; i < v; ++i)
      PrintAt(prog.ui, names[static_cast<size_t>(first - 1 + i)] + " ", 0, 9 + i, 28,
              prog.ui.attrWindow2);
    if (first > 1)
      PrintAt(prog.ui, " Page Up for more ", 0, 8, 33, prog.ui.attrWindow2);
    else
      PrintAt(prog.ui, Rule(22), 0, 8, 31, prog.ui.attrWindow2);
    if (first + v - 1 < n)
      PrintAt(prog.ui, " Page Down for more ", 0, v + 9, 33, prog.ui.attrWindow2);
    else
      PrintAt(prog.ui, Rule(22), 0, v + 9, 31, prog.ui.attrWindow2);
  };
  auto drawEntry = [&](uint8_t attr) {
    PrintAt(prog.ui, " " + names[static_cast<size_t>(first + bar - 2)] + std::string(8, ' '), 0,
            8 + bar, 27, attr);
  };
  drawPage();
  int chosen = 0;
  for (;;) {
    drawEntry(prog.ui.attrWindowBar2);
    DiscardKeys(prog.ui);
    Key k = WaitKey(prog.ui);
    // A stray character only beeps: the bar stays and the next key is read
    // without throwing away what was typed after it.
    while (!k.extended && !IsChar(k, kCharEnter) && !IsChar(k, kCharEsc)) {
      ShortBeep(prog.ui);
      k = WaitKey(prog.ui);
    }
    drawEntry(prog.ui.attrWindow2);
    if (IsChar(k, kCharEnter)) {
      chosen = list[static_cast<size_t>(first + bar - 2)];
      break;
    }
    if (IsChar(k, kCharEsc)) break;
    if (IsExt(k, kScanUp)) {
      if (bar > 1) {
        --bar;
      } else if (first > 1) {
        --first;
        drawPage();
      }
    } else if (IsExt(k, kScanDown)) {
      if (bar < v) {
        ++bar;
      } else if (first + v - 1 < n) {
        ++first;
        drawPage();
      }
    } else if (IsExt(k, kScanPgUp)) {
      first = first - v < 1 ? 1 : first - v;
      drawPage();
    } else if (IsExt(k, kScanPgDn)) {
      first = first + v > n - v + 1 ? n - v + 1 : first + v;
      drawPage();
    } else {
      ShortBeep(prog.ui);
    }
  }
  WindowCall(prog.ui, 2, 5, 25, bottom, 60, prog.ui.windowDepth, 1);
  --prog.ui.windowDepth;
  return chosen;
}
