#pragma once
// The one field input editor. The caller describes the field and gives the
// starting text; EditField returns the edited text and the key that ended
// the edit.
//
// decimals > 0 makes an amount field: the text holds digits with an implied
// decimal point ("1250" is 12.50 with 2 decimals), optionally led by "-",
// and empty means zero.

#include <cstdint>
#include <optional>
#include <string>

#include "ui/Ui.h"

enum class FieldFrame {
  kNone = 0,
  kBrackets = 1,  // the field is drawn between two half blocks while edited
};

// How the text is trimmed and placed, on entry and again on exit.
enum class FieldAlign {
  kAsTyped = 0,
  kTrimLeft = 1,
  kTrimRight = 2,
  kTrimBoth = 3,
  kCentre = 4,
  kRight = 5,
};

enum class FieldCase {
  kAsTyped = 0,
  kUpper = 1,  // letters typed are made capitals
  kLower = 2,
};

// The usual field is bracketed, trimmed on both sides, letters as typed,
// any character, the cursor on its first place.
struct FieldDescription {
  int row = 0, col = 0, length = 0;
  FieldFrame frame = FieldFrame::kBrackets;
  FieldAlign align = FieldAlign::kTrimBoth;
  FieldCase letterCase = FieldCase::kAsTyped;
  int decimals = 0;
  std::string allowed{};  // empty: any character from the blank up
  std::string denied{};
  int cursor = 1;  // 1-based starting place
  // Windows edit their fields in their own colours; unset: attrInput while
  // editing and attrCompleted after.
  std::optional<uint8_t> attrInput{}, attrCompleted{};
};

// key: Enter (also for auto field advance), Esc, Tab, Ctrl+Enter, Left at
// the first place, or any other extended key. cursor: where the cursor was
// left, for a caller that offers the same field again.
struct FieldResult {
  std::string text;
  Key key;
  int cursor = 1;
};

FieldResult EditField(Ui& ui, const FieldDescription& field, const std::string& text);

// The usual movement between the fields 1..count of a screen by the key that
// ended a field: Home to the first, Up and Shift+Tab to the previous, Down,
// Tab and Enter to the next, each wrapping round. False (current unchanged)
// for any other key.
bool StepThroughFields(const Key& key, int& current, int count);
