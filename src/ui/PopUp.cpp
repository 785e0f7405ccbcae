#include "ui/PopUp.h"

#include <exception>

PopUp::PopUp(Ui& ui, const Rect& rect, int frameStyle)
    : ui_(ui),
      rect_(rect),
      frameStyle_(frameStyle),
      slot_(ui.windowDepth + 1),
      uncaught_(std::uncaught_exceptions()) {
  WindowCall(ui_, WindowAction::kSave, rect_, slot_, frameStyle_);
  ui_.windowDepth = slot_;
}

PopUp::PopUp(Ui& ui, const Rect& rect, int frameStyle, uint8_t boxAttr)
    : PopUp(ui, rect, frameStyle) {
  DrawBox(ui_, boxAttr, 1, boxAttr, rect_);
}

PopUp::~PopUp() noexcept(false) {
  ui_.windowDepth = slot_ - 1;
  if (std::uncaught_exceptions() > uncaught_) {
    // On the way out of an error the screen is put back as well as it can
    // be; a second failure must not replace the first.
    WindowStack(ui_, WindowAction::kRestore, 0, rect_, slot_, frameStyle_, ui_.windowArea);
    return;
  }
  WindowCall(ui_, WindowAction::kRestore, rect_, slot_, frameStyle_);
}
