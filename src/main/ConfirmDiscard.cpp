#include "main/ConfirmDiscard.h"

#include "ui/FieldEditor.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

std::string ConfirmDiscard(Program& prog) {
  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, 14, 23, 22, 59, prog.ui.windowDepth, 0);
  DrawBox(prog.ui, prog.ui.attrWindow3, 1, prog.ui.attrWindow3, 0, 14, 23, 22, 59);
  PrintAt(prog.ui, "You made changes.....", 0, 17, 29, prog.ui.attrWindow3);
  ShortBeep(prog.ui);
  PrintAt(prog.ui, "Throw away the changes?  (Y/N):", 0, 21, 25, prog.ui.attrWindow3);
  SetUpField(prog.ui, {.row = 21, .col = 57, .length = 1, .caseMode = 1, .allowed = "YN"}, "N");
  EditFieldInColours(prog.ui, prog.ui.attrWindowBar3, prog.ui.attrWindow3);
  // Esc means "leave the changes alone", whatever was typed before it.
  const bool discard = prog.ui.fieldText == "Y" && prog.ui.fieldKey != kCharEsc;
  WindowCall(prog.ui, 2, 14, 23, 22, 59, prog.ui.windowDepth, 0);
  --prog.ui.windowDepth;
  return discard ? "Y" : "N";
}
