#include "pick/PickDepartment.h"

#include <vector>

#include "data/Registry.h"
#include "pick/PickList.h"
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
// The rule piece covers columns 31 to 52, just far enough to wipe the longer hint, whose 20
// characters run from 33 to 52.
constexpr int kMoreCol = 33, kRuleCol = 31, kRuleWidth = 22;
constexpr int kMaxShown = 4;

std::string Rule(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(196));
}

// The window's text around the names, for `visible` names.
void DrawFrame(Ui& ui, const std::string& prompt1, const std::string& prompt2,
               const std::string& prompt3, int visible) {
  PrintAt(ui, prompt1, 0, kPromptRow1, kPromptCol, ui.attrWindow2);
  PrintAt(ui, prompt2, 0, kPromptRow2, kPromptCol, ui.attrWindow2);
  PrintAt(ui, prompt3, 0, kPromptRow3, kPromptCol, ui.attrWindow2);
  const std::string separator =
      std::string(1, static_cast<char>(195)) + Rule(34) + static_cast<char>(180);
  PrintAt(ui, separator, 0, kUpperRuleRow, kLeft, ui.attrWindow2);
  PrintAt(ui, separator, 0, kFirstNameRow + visible, kLeft, ui.attrWindow2);
  PrintAt(ui, "Esc= Menu", 0, kFirstNameRow + visible + 1, kPromptCol, ui.attrWindow2);
  PrintAt(ui, ui.enterSymbol + "= Select", 0, kFirstNameRow + visible + 2, kPromptCol,
          ui.attrWindow2);
}

// The names shown from `place`, and whether there are more above or below.
void DrawNames(Ui& ui, const std::vector<std::string>& names, const ListPlace& place) {
  const int v = place.visible;
  for (int i = 0; i < v; ++i)
    PrintAt(ui, names[static_cast<size_t>(place.first - 1 + i)] + " ", 0, kFirstNameRow + i,
            kNameCol, ui.attrWindow2);
  if (place.MoreAbove())
    PrintAt(ui, " Page Up for more ", 0, kUpperRuleRow, kMoreCol, ui.attrWindow2);
  else
    PrintAt(ui, Rule(kRuleWidth), 0, kUpperRuleRow, kRuleCol, ui.attrWindow2);
  if (place.MoreBelow())
    PrintAt(ui, " Page Down for more ", 0, kFirstNameRow + v, kMoreCol, ui.attrWindow2);
  else
    PrintAt(ui, Rule(kRuleWidth), 0, kFirstNameRow + v, kRuleCol, ui.attrWindow2);
}

// The name under the bar, in `attr`: the bar's or the window's.
void DrawCurrent(Ui& ui, const std::vector<std::string>& names, const ListPlace& place,
                 uint8_t attr) {
  PrintAt(ui, " " + names[static_cast<size_t>(place.Current() - 1)] + std::string(8, ' '), 0,
          kFirstNameRow - 1 + place.bar, kBarCol, attr);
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
    names.push_back(FitWidth(d.name, kNameWidth));
  }
  prog.session.departmentCount = present;
  const int n = static_cast<int>(list.size());
  if (n == 0) return 0;
  const int v = n < kMaxShown ? n : kMaxShown;
  const int bottom = v + kBottomBelowNames;
  PopUp window(prog.ui, {kTop, kLeft, bottom, kRight}, 1, prog.ui.attrWindow2);
  DrawFrame(prog.ui, prompt1, prompt2, prompt3, v);

  ListPlace place{.count = n, .visible = v};
  DrawNames(prog.ui, names, place);
  int chosen = 0;
  for (;;) {
    DrawCurrent(prog.ui, names, place, prog.ui.attrWindowBar2);
    DiscardKeys(prog.ui);
    Key k = WaitKey(prog.ui);
    // A stray character only beeps: the bar stays and the next key is read
    // without throwing away what was typed after it.
    while (!k.extended && !IsChar(k, kCharEnter) && !IsChar(k, kCharEsc)) {
      ShortBeep(prog.ui);
      k = WaitKey(prog.ui);
    }
    DrawCurrent(prog.ui, names, place, prog.ui.attrWindow2);
    if (IsChar(k, kCharEnter)) {
      chosen = list[static_cast<size_t>(place.Current() - 1)];
      break;
    }
    if (IsChar(k, kCharEsc)) break;
    const ListMove move = MoveInList(place, k, false);
    if (move == ListMove::kList)
      DrawNames(prog.ui, names, place);
    else if (move == ListMove::kNotAMove)
      ShortBeep(prog.ui);
  }
  return chosen;
}
