/*
 * Asks one yes/no question in a pop-up and turns the answer into the planning-keys option. The
 * answer stays in a local string while the window is open, so nothing outside changes before F10.
 * Once the window's block has ended, the answer goes to SavePlanningKeys first and then into
 * prog.options as 1 or 0; Esc returns before both steps.
 */
#include "settings/PlanningChoice.h"

#include "data/PlanningKeys.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

// Over the selection window, at the options window's place.
constexpr Rect kWindow{11, 17, 19, 68};
constexpr int kCol = 19;
constexpr int kTitleRow = 12, kLineRow = 14, kExplainRow = 15, kSaveRow = 17, kEscRow = 18;
constexpr int kLabelCol = 27, kValueCol = 64, kAnswerCol = 65;

}  // namespace

void PlanningKeysWindow(Program& prog) {
  Ui& ui = prog.ui;
  const uint8_t a = ui.attrWindow4;
  // A stored value other than 1 is offered as "N".
  std::string answer = prog.options.optPlanningKeys == 1 ? "Y" : "N";
  bool save = false;
  {
    PopUp window(ui, kWindow, 1, a);
    PrintAt(ui, "Select...", 0, kTitleRow, kCol, a);
    PrintAt(ui, "Planning keys in the editors - Y/N --", 0, kLineRow, kLabelCol, a);
    PrintAt(ui, "F7= Repeat a pattern  F9= Undo  F8= Redo", 0, kExplainRow, kCol, a);
    PrintAt(ui, "Press F10 to save.", 0, kSaveRow, kCol, a);
    PrintAt(ui, "Press Esc for Menu.", 0, kEscRow, kCol, a);
    for (;;) {
      // The blank falls on column 64, so the letter stands on column 65, exactly where EditField
      // works.
      PrintAt(ui, " " + answer + " ", 0, kLineRow, kValueCol, a);
      const FieldResult f = EditField(ui,
                                      {.row = kLineRow,
                                       .col = kAnswerCol,
                                       .length = 1,
                                       .letterCase = FieldCase::kUpper,
                                       .allowed = "YN",
                                       .attrInput = ui.attrWindowBar4,
                                       .attrCompleted = a},
                                      answer);
      // An empty answer keeps the choice.
      if (f.text == "Y" || f.text == "N") answer = f.text;
      if (IsExt(f.key, kScanF10)) {
        save = true;
        break;
      }
      if (IsChar(f.key, kCharEsc)) break;
      // The one line is offered again (also after a full field's advance).
      int line = 1;
      // line is made anew on each pass, so only the false result matters here: a key that cannot
      // step is answered with a beep.
      if (!StepThroughFields(f.key, line, 1)) ErrorBeep(ui);
    }
  }
  if (!save) return;
  SavePlanningKeys(prog.fs, answer == "Y");
  prog.options.optPlanningKeys = answer == "Y" ? 1 : 0;
}
