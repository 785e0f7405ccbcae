#include "pick/PickDepartment.h"

#include <vector>

#include "data/Registry.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// The window grows with the list, up to four names shown; v is that number.
constexpr int kTop = 5, kLeft = 25, kRight = 60;
constexpr int kBottomBelowNames = 11;  // bottom row: v + 11
constexpr int kPromptCol = 27;
constexpr int kPromptRow1 = 6, kPromptRow2 = 7, kPromptRow3 = 8;
constexpr int kUpperRuleRow = 8;  // and the lower one on row v + 9
constexpr int kFirstNameRow = 9, kNameCol = 28, kBarCol = 27, kNameWidth = 23;
constexpr int kMoreCol = 33, kRuleCol = 31, kRuleWidth = 22;
constexpr int kMaxShown = 4;

std::string Rule(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(196));
}

}  // namespace

int PickDepartment(Program& prog, const std::string& prompt1, const std::string& prompt2,
                   const std::string& prompt3, bool excludeCurrent) {
  int present = 0;
  // One read of the registry for the list and the names.
  std::vector<int> list;
  std::vector<std::string> names;
  for (const ListedDepartment& d :
       ListDepartmentRecords(prog.fs, excludeCurrent, prog.dept.deptDir, present)) {
    list.push_back(d.recordNumber);
    names.push_back(FitWidth(d.record.name, kNameWidth));
  }
  prog.session.departmentCount = present;
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  const int v = n < kMaxShown ? n : kMaxShown;
  const int bottom = v + kBottomBelowNames;
  PopUp window(prog.ui, {kTop, kLeft, bottom, kRight}, 1, prog.ui.attrWindow2);
  PrintAt(prog.ui, prompt1, 0, kPromptRow1, kPromptCol, prog.ui.attrWindow2);
  PrintAt(prog.ui, prompt2, 0, kPromptRow2, kPromptCol, prog.ui.attrWindow2);
  PrintAt(prog.ui, prompt3, 0, kPromptRow3, kPromptCol, prog.ui.attrWindow2);
  const std::string separator =
      std::string(1, static_cast<char>(195)) + Rule(34) + static_cast<char>(180);
  PrintAt(prog.ui, separator, 0, kUpperRuleRow, kLeft, prog.ui.attrWindow2);
  PrintAt(prog.ui, separator, 0, kFirstNameRow + v, kLeft, prog.ui.attrWindow2);
  PrintAt(prog.ui, "Esc= Menu", 0, kFirstNameRow + v + 1, kPromptCol, prog.ui.attrWindow2);
  PrintAt(prog.ui, prog.ui.enterSymbol + "= Select", 0, kFirstNameRow + v + 2, kPromptCol,
          prog.ui.attrWindow2);

  int first = 1, bar = 1;
  auto drawPage = [&] {
    for (int i = 0; i < v; ++i)
      PrintAt(prog.ui, names[static_cast<size_t>(first - 1 + i)] + " ", 0, kFirstNameRow + i,
              kNameCol, prog.ui.attrWindow2);
    if (first > 1)
      PrintAt(prog.ui, " Page Up for more ", 0, kUpperRuleRow, kMoreCol, prog.ui.attrWindow2);
    else
      PrintAt(prog.ui, Rule(kRuleWidth), 0, kUpperRuleRow, kRuleCol, prog.ui.attrWindow2);
    if (first + v - 1 < n)
      PrintAt(prog.ui, " Page Down for more ", 0, kFirstNameRow + v, kMoreCol, prog.ui.attrWindow2);
    else
      PrintAt(prog.ui, Rule(kRuleWidth), 0, kFirstNameRow + v, kRuleCol, prog.ui.attrWindow2);
  };
  auto drawEntry = [&](uint8_t attr) {
    PrintAt(prog.ui, " " + names[static_cast<size_t>(first + bar - 2)] + std::string(8, ' '), 0,
            kFirstNameRow - 1 + bar, kBarCol, attr);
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
  return chosen;
}
