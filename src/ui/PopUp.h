#pragma once
// A window over the screen: opening it saves the rectangle under it on the
// window stack, one level deeper; leaving its scope puts the rectangle back
// and goes up a level again, also when an exception passes.

#include <cstdint>

#include "ui/Screen.h"
#include "ui/Ui.h"

class PopUp {
 public:
  // frameStyle as for WindowCall: 0 none, 1 single, else double, drawn in
  // attribute 0 over the saved rectangle (windows then draw their own box).
  PopUp(Ui& ui, const Rect& rect, int frameStyle = 1);
  // Also draws a filled single-line box over the rectangle in `boxAttr`.
  PopUp(Ui& ui, const Rect& rect, int frameStyle, uint8_t boxAttr);
  ~PopUp() noexcept(false);
  PopUp(const PopUp&) = delete;
  PopUp& operator=(const PopUp&) = delete;

  const Rect& rect() const { return rect_; }

 private:
  Ui& ui_;
  Rect rect_;
  int frameStyle_;
  int slot_;
  int uncaught_;  // exceptions in flight when it opened
};
