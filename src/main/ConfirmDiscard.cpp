#include "main/ConfirmDiscard.h"

#include "ui/FieldEditor.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

std::string ConfirmDiscard(Program& prog) {
  ++prog.windowDepth;
  WindowCall(prog, 1, 14, 23, 22, 59, prog.windowDepth, 0);
  DrawBox(prog, prog.attrWindow3, 1, prog.attrWindow3, 0, 14, 23, 22, 59);
  PrintAt(prog, "You made changes.....", 0, 17, 29, prog.attrWindow3);
  ShortBeep(prog);
  PrintAt(prog, "Throw away the changes?  (Y/N):", 0, 21, 25, prog.attrWindow3);
  SetUpField(prog, {.row = 21, .col = 57, .length = 1, .caseMode = 1, .allowed = "YN"}, "N");
  EditFieldInColours(prog, prog.attrWindowBar3, prog.attrWindow3);
  // Esc means "leave the changes alone", whatever was typed before it.
  const bool discard = prog.fieldText == "Y" && prog.fieldKey != kCharEsc;
  WindowCall(prog, 2, 14, 23, 22, 59, prog.windowDepth, 0);
  --prog.windowDepth;
  return discard ? "Y" : "N";
}
