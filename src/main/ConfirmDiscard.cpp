/*
 * Asks in a pop-up window whether to drop unsaved edits and turns the reply into a bool. The
 * window is a local PopUp, so it lasts until the function returns.
 */
#include "main/ConfirmDiscard.h"

#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

constexpr Rect kWindow{14, 23, 22, 59};
constexpr int kChangesRow = 17, kChangesCol = 29;
constexpr int kQuestionRow = 21, kQuestionCol = 25;
constexpr int kAnswerCol = 57;

}  // namespace

bool ConfirmDiscard(Ui& ui) {
  PopUp window(ui, kWindow, 0, ui.attrWindow3);
  PrintAt(ui, "You made changes.....", 0, kChangesRow, kChangesCol, ui.attrWindow3);
  ShortBeep(ui);
  PrintAt(ui, "Throw away the changes?  (Y/N):", 0, kQuestionRow, kQuestionCol, ui.attrWindow3);
  // The field starts with N in it, so Enter alone keeps the changes. Dropping them takes a Y in
  // the field and a closing key other than Esc.
  const FieldResult answer = EditField(ui,
                                       {.row = kQuestionRow,
                                        .col = kAnswerCol,
                                        .length = 1,
                                        .letterCase = FieldCase::kUpper,
                                        .allowed = "YN",
                                        .attrInput = ui.attrWindowBar3,
                                        .attrCompleted = ui.attrWindow3},
                                       "N");
  // Esc means "leave the changes alone", whatever was typed before it.
  return answer.text == "Y" && !IsChar(answer.key, kCharEsc);
}
