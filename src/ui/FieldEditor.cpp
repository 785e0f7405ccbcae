/*
 * Lets the user edit one field on the screen, either plain text or an amount with a fixed number
 * of decimals. EditField builds an Editor, calls Entry to prepare and draw the text, passes each
 * key to one of its methods and finishes with ExitText or ExitAmount. The editing methods share
 * the text, the 1-based cursor and the insert flag, and return false for a refused key, upon which
 * EditField beeps. Amounts come in and go out as digits without a separator; it exists only during
 * the edit.
 */
#include "ui/FieldEditor.h"

#include <algorithm>
#include <string>

#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

constexpr char kBracketOpen = static_cast<char>(221);
constexpr char kBracketClose = static_cast<char>(222);

int Len(const std::string& s) {
  return static_cast<int>(s.size());
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The old numeric reading of a text: blanks are skipped, a sign and a run of
// digits with at most one point are read, anything else ends the number.
bool IsZeroValue(const std::string& s) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  skipBlanks();
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool point = false;
  for (;; ++i) {
    skipBlanks();
    if (i >= s.size()) break;
    char c = s[i];
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      if (c != '0') return false;
    } else {
      break;
    }
  }
  return true;
}

// For a field of 10, "abc" gets 5 - 1 = 4 blanks in front when centred and 7 when set right. A
// text longer than the field gets none, and is not cut here.
std::string Aligned(const std::string& text, FieldAlign align, int length) {
  switch (align) {
    case FieldAlign::kTrimLeft:
      return TrimLeft(text);
    case FieldAlign::kTrimRight:
      return TrimRight(text);
    case FieldAlign::kTrimBoth:
      return TrimLeft(TrimRight(text));
    case FieldAlign::kCentre: {
      std::string t = TrimLeft(TrimRight(text));
      int front = std::max(0, length / 2 - Len(t) / 2);
      return std::string(static_cast<size_t>(front), ' ') + t;
    }
    case FieldAlign::kRight: {
      std::string t = TrimLeft(TrimRight(text));
      int front = std::max(0, length - Len(t));
      return std::string(static_cast<size_t>(front), ' ') + t;
    }
    default:
      return text;
  }
}

// One edit in progress: the field as described (its length may grow for an
// amount), the text and the cursor.
struct Editor {
  Ui& ui;
  FieldDescription f;
  std::string value;
  // 1-based; len() + 1 is the place just after the text, where typing adds to it.
  int pos = 1;
  uint8_t attrInput, attrCompleted;
  char sep;
  bool numeric;
  int decimals;
  bool insert = false;

  Editor(Ui& u, const FieldDescription& field, const std::string& text)
      : ui(u),
        f(field),
        value(text),
        pos(field.cursor),
        attrInput(field.attrInput.value_or(u.attrInput)),
        attrCompleted(field.attrCompleted.value_or(u.attrCompleted)),
        sep(u.options.optAltCurrency == 1 ? ',' : '.'),
        numeric(field.decimals > 0),
        decimals(std::max(0, field.decimals)) {}

  std::string& text() { return value; }
  int len() const { return Len(value); }
  int& cursor() { return pos; }
  // 1-based position of the separator, 0 when there is none.
  int sepPos() const {
    size_t p = value.find(sep);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
  }
  // The character under the cursor, 0 when the cursor is past the text.
  char under() const {
    int c = pos;
    return c >= 1 && c <= len() ? value[static_cast<size_t>(c - 1)] : '\0';
  }

  // Padded to the field length, so characters of a longer earlier text are wiped from the screen.
  void Draw(const std::string& shown, uint8_t attr) {
    PrintAt(ui, PadRight(shown, f.length), 0, f.row, f.col, attr);
  }
  void Redraw() { Draw(value, attrInput); }

  void InsertAtCursor(char c) {
    int at = std::clamp(cursor() - 1, 0, len());
    text().insert(static_cast<size_t>(at), 1, c);
    ++cursor();
    Redraw();
  }

  void Entry();
  bool Backspace();
  bool Del();
  bool Right();
  void CtrlEnd();
  bool TypeText(char c);
  bool TypeAmount(char c);
  void ExitText();
  void ExitAmount();
  void BlankBrackets();
};

// Brings text, length and cursor into a state the other methods rely on: text no longer than the
// field, cursor no further than one place after it. Keys pressed before the field was drawn are
// dropped.
void Editor::Entry() {
  std::string& t = text();
  if (numeric) {
    // TypeAmount has its own rule for the characters it takes, so the caller's lists are not used
    // for amounts.
    f.allowed.clear();
    f.denied.clear();
    // An amount is never cut to the field: it widens instead, so that no
    // digit of the value is lost.
    if (IsZeroValue(t)) {
      // A zero amount is shown as an empty field, the counterpart of ExitAmount, which returns
      // zero as an empty text.
      t.clear();
    } else {
      // Puts the separator into the digits, with zeros added in front where needed. With 2
      // decimals "5" becomes "005" and then "0.05", and "-1250" becomes "-12.50"; the sign is set
      // aside so that the zeros go behind it.
      t = TrimLeft(TrimRight(t));
      bool negative = !t.empty() && t[0] == '-';
      if (negative) t.erase(0, 1);
      while (Len(t) < decimals + 1) t.insert(0, 1, '0');
      if (negative) t.insert(0, 1, '-');
      t.insert(t.size() - static_cast<size_t>(decimals), 1, sep);
      if (Len(t) > f.length) f.length = Len(t);
    }
  } else if (Len(t) > std::max(0, f.length)) {
    t.resize(static_cast<size_t>(std::max(0, f.length)));
  }

  insert = false;
  if (pos <= 0 || pos > f.length) pos = 1;
  // Done before the cursor is limited below, since aligning can change the length of the text.
  if (!numeric && f.align != FieldAlign::kAsTyped) t = Aligned(t, f.align, f.length);
  // A cursor left further right by an earlier field would stand where
  // nothing can be typed; it starts just after the text instead.
  pos = std::min(pos, len() + 1);

  if (f.frame == FieldFrame::kBrackets) {
    std::string frame =
        kBracketOpen + std::string(static_cast<size_t>(std::max(0, f.length)), ' ') + kBracketClose;
    PrintAt(ui, frame, 0, f.row, f.col - 1, attrInput);
    PrintAt(ui, t, 0, f.row, f.col, attrInput);
  } else {
    Redraw();
  }
  DiscardKeys(ui);
}

bool Editor::Backspace() {
  int c = cursor();
  if (c <= 1) return false;
  int sp = sepPos();
  // With length 6 and 2 decimals, "123.45" and the cursor at 5, the 3 is taken out: "12.45" is
  // left with the cursor on the separator.
  if (numeric && sp > 0 && c == sp + 1 && f.length - len() < decimals) {
    // Taking the separator out of a full amount would leave too many
    // digits before the point: the digit in front of it goes instead.
    if (c == 2) return false;
    text().erase(static_cast<size_t>(sp - 2), 1);
    cursor() = sp - 1;
  } else {
    if (c - 1 <= len()) text().erase(static_cast<size_t>(c - 2), 1);
    --cursor();
  }
  Redraw();
  return true;
}

bool Editor::Del() {
  int c = cursor();
  if (c > len()) return false;
  // Without the separator, all remaining digits are whole ones, and a new separator with its
  // decimals must still fit. "12.50" in a field of 6 is refused, because "1250.00" needs 7 places;
  // in a field of 8 it is allowed.
  if (numeric && under() == sep) {
    int sp = sepPos();
    if (sp + decimals >= f.length || len() + decimals - 1 >= f.length) return false;
  }
  text().erase(static_cast<size_t>(c - 1), 1);
  Redraw();
  return true;
}

bool Editor::Right() {
  // Stops at the last place of the field, or just after a shorter text. Moving also ends insert
  // mode, as Left and End do.
  if (cursor() > len() || cursor() >= f.length) return false;
  ++cursor();
  insert = false;
  return true;
}

// Cuts the text from the cursor on; at position 1 nothing is left. In an amount the separator may
// go too, and ExitAmount puts it back.
void Editor::CtrlEnd() {
  if (cursor() - 1 < len()) text().resize(static_cast<size_t>(std::max(0, cursor() - 1)));
  insert = false;
  Redraw();
}

bool Editor::TypeText(char c) {
  const std::string& allowed = f.allowed;
  const std::string& denied = f.denied;
  // A list of allowed characters decides alone about control characters; without one, codes below
  // the blank are refused.
  if (!allowed.empty() && allowed.find(c) == std::string::npos) return false;
  if (!denied.empty() && denied.find(c) != std::string::npos) return false;
  if (allowed.empty() && static_cast<unsigned char>(c) < ' ') return false;

  int cur = cursor();
  // Overwriting replaces the character under the cursor or adds one at the end, up to the field
  // length. Insert mode needs a free place, since the text behind the cursor moves right.
  if (!insert) {
    if (cur <= len()) {
      text()[static_cast<size_t>(cur - 1)] = c;
    } else if (cur == len() + 1 && cur <= f.length) {
      text() += c;
    } else {
      return false;
    }
    ++cursor();
    Redraw();
    return true;
  }
  if (len() >= f.length) return false;
  InsertAtCursor(c);
  return true;
}

// Keeps the text a valid amount after every key: at most one minus, in front, at most one
// separator, and no more digits on either side of it than fit. The general refusals come first,
// then overwriting, then inserting, which is split by whether the cursor is behind the separator,
// there is none yet, or the cursor is before it.
bool Editor::TypeAmount(char c) {
  int cur = cursor();
  int length = len();
  int sp = sepPos();
  int fieldLength = f.length;

  // Typing the separator where it already stands just steps over it.
  if (c == sep && under() == sep) {
    ++cursor();
    insert = false;
    return true;
  }
  if (!IsDigit(c) && c != '-' && c != sep) return false;
  if (c == '-' && (cur != 1 || text().find('-') != std::string::npos)) return false;
  if (!insert && under() == sep) {
    // The typed character is lost, but the cursor moves on to the decimals.
    ++cursor();
    ErrorBeep(ui);
    return true;
  }
  if (c == sep) {
    // A new separator must not leave too many digits behind it. With 2 decimals and "1234",
    // overwriting at 2 gives "1.34" and is allowed, at 1 it would leave three decimals. Inserting
    // pushes the digit under the cursor back, so there the first place allowed is 3, giving
    // "12.34".
    if (sp > 0) return false;
    if (!insert && length - decimals > cur) return false;
    if (insert && length - decimals + 1 > cur) return false;
  }

  if (!insert) {
    // The whole part is full, so the separator is supplied. In a field of 6 with 2 decimals, "123"
    // and a typed 4 become "123.4", with the cursor at 6.
    if (sp == 0 && IsDigit(c) && cur == fieldLength - decimals && cur == length + 1) {
      ShortBeep(ui);
      text() += sep;
      text() += c;
      cursor() = fieldLength - decimals + 2;
      Redraw();
      return true;
    }
    if (cur <= length) {
      text()[static_cast<size_t>(cur - 1)] = c;
    } else if (cur == length + 1 && cur <= fieldLength) {
      // More decimals than the field keeps would be dropped on the way out.
      if (sp > 0 && length - sp >= decimals) return false;
      text() += c;
    } else {
      return false;
    }
    ++cursor();
    Redraw();
    return true;
  }

  // Inserting among the decimals, as long as one is still free.
  if (sp > 0 && cur > sp && length - sp < decimals && length < fieldLength) {
    InsertAtCursor(c);
    return true;
  }
  // Nothing may be put in front of a minus sign, nor into a full field.
  if (under() == '-' || length >= fieldLength) return false;
  // In a field of 8 with 2 decimals the whole part has 5 places. Up to four characters the new one
  // is inserted; at five, "12345" becomes "12345." with the cursor at 7, and the typed character
  // is not taken in.
  if (sp == 0) {
    if (length + decimals + 1 < fieldLength) {
      InsertAtCursor(c);
      return true;
    }
    // The whole part is full: the point goes in, the cursor to the decimals.
    // A minus sign would need one more place than there is.
    if (length + decimals + 1 == fieldLength && c != '-') {
      text() += sep;
      cursor() = length + 2;
      Redraw();
      ShortBeep(ui);
      return true;
    }
    return false;
  }
  // Inserting before the separator, which may move no further right than leaves room for the
  // decimals: position 6 in a field of 8 with 2 decimals.
  if (sp < fieldLength - decimals && length < fieldLength && cur <= sp) {
    InsertAtCursor(c);
    return true;
  }
  return false;
}

// Takes the brackets off the screen when the field is left; they stand one place outside it on
// either side.
void Editor::BlankBrackets() {
  if (f.frame != FieldFrame::kBrackets) return;
  PrintAt(ui, " ", 0, f.row, f.col - 1, attrCompleted);
  PrintAt(ui, " ", 0, f.row, f.col + f.length, attrCompleted);
}

void Editor::ExitText() {
  if (f.align != FieldAlign::kAsTyped) text() = Aligned(text(), f.align, f.length);
  Draw(text(), attrCompleted);
  BlankBrackets();
}

// Completes the amount for the screen and then strips it for the caller. With 2 decimals "-7" is
// drawn as "-7.00" and returned as "-700", the form Entry expects. An entry of "." is drawn as
// "0.00" and returned empty.
void Editor::ExitAmount() {
  std::string s = text();
  bool negative = !s.empty() && s[0] == '-';
  if (negative) s.erase(0, 1);
  if (s.find(sep) == std::string::npos) s += sep;
  // Takes off leading zeros and blanks; the separator, present by now, stops the search at the
  // latest.
  s.erase(0, std::min(s.size(), s.find_first_not_of("0 ")));
  s = TrimRight(s);
  size_t p = s.find(sep);
  while (Len(s) - static_cast<int>(p) - 1 < decimals) s += '0';
  if (Len(s) < decimals + 2) s.insert(0, 1, '0');
  if (negative) s.insert(0, 1, '-');

  Draw(s, attrCompleted);
  BlankBrackets();

  if (negative) s.erase(0, 1);
  p = s.find(sep);
  std::string r = s.substr(0, p) + s.substr(s.size() - static_cast<size_t>(decimals));
  r.erase(0, std::min(r.size(), r.find_first_not_of('0')));
  if (negative) r.insert(0, 1, '-');
  // Also turns a lone "-", left over from a negative zero, into an empty text.
  if (IsZeroValue(r)) r.clear();
  text() = r;
}

}  // namespace

// The text goes through the exit step and is returned whichever key ended the edit, Esc included,
// so the caller must look at the key before using it. The cursor is returned as well, for offering
// the same text again.
FieldResult EditField(Ui& ui, const FieldDescription& field, const std::string& text) {
  Editor e(ui, field, text);
  e.Entry();
  Key ending;

  // The advance test waits for the first key: a field is never skipped
  // before the user has typed anything.
  bool testAdvance = false;
  for (;;) {
    if (testAdvance && ui.options.optAutoAdvance == 1) {
      int sp = e.sepPos();
      // An amount is full once the cursor is behind its last decimal: in "12.50" with 2 decimals,
      // at 3 + 2 + 1 = 6. A text is full once the cursor has passed the field length. The caller
      // then sees an Enter.
      bool full = e.numeric ? sp > 0 && e.pos == sp + e.decimals + 1 : e.pos > e.f.length;
      if (full) {
        ending = Key::Char(kCharEnter);
        break;
      }
    }
    testAdvance = true;

    SetCursor(ui, e.f.row, e.f.col + e.pos - 1, 1,
              e.insert ? ui.cursorInsertStartLine : ui.cursorStartLine, ui.cursorEndLine);
    Key key = WaitKey(ui);

    // A message on row 25 stays until the next key in a field, and that key is still carried out.
    if (ui.messageNumber >= 1) {
      PrintAt(ui, std::string(80, ' '), 0, 25, 1, ui.attrNormal);
      ui.messageNumber = 0;
    }

    if (!key.extended) {
      char c = static_cast<char>(key.code);
      // The full stop key serves as the separator when amounts use a comma.
      if (c == '.' && ui.options.optAltCurrency == 1) c = ',';
      switch (key.code) {
        case kCharBackspace:
          if (!e.Backspace()) ErrorBeep(ui);
          continue;
        case kCharTab:
        case kCharCtrlEnter:
        case kCharEnter:
        case kCharEsc:
          ending = key;
          break;
        default: {
          SetCursor(ui, 0, 0, 0);
          if (e.f.letterCase == FieldCase::kUpper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
          if (e.f.letterCase == FieldCase::kLower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
          if (!(e.numeric ? e.TypeAmount(c) : e.TypeText(c))) ErrorBeep(ui);
          continue;
        }
      }
      // Reached by the ending keys alone; the cases that edit the text continue the loop instead.
      break;
    }

    bool done = false;
    switch (key.code) {
      case kScanLeft:
        if (e.pos > 1) {
          --e.pos;
          e.insert = false;
        } else {
          // Left from the first place ends the field, so that the caller can act on the key.
          done = true;
        }
        break;
      case kScanRight:
        if (!e.Right()) ErrorBeep(ui);
        break;
      case kScanEnd:
        if (!e.numeric && !e.value.empty()) {
          e.pos = e.len() + 1;
          e.insert = false;
          // The cursor may now be behind a full text; without this the advance test would end the
          // field at once.
          testAdvance = false;
        }
        break;
      case kScanIns:
        e.insert = !e.insert;
        break;
      case kScanDel:
        if (!e.Del()) ErrorBeep(ui);
        break;
      case kScanCtrlEnd:
        e.CtrlEnd();
        break;
      // Keys with no meaning inside a field, such as F1, Up or Down, end it and are passed to the
      // caller.
      default:
        done = true;
        break;
    }
    if (done) {
      ending = key;
      break;
    }
  }

  if (e.numeric) {
    e.ExitAmount();
  } else {
    e.ExitText();
  }
  return {e.value, ending, e.pos};
}

// Moves a 1-based field number and wraps at both ends: of 5 fields, Up from 1 leads to 5 and Enter
// on 5 leads to 1. For other keys it returns false and leaves `current` alone, so the caller can
// treat them itself.
bool StepThroughFields(const Key& key, int& current, int count) {
  if (key == Key::Ext(kScanHome)) {
    current = 1;
    return true;
  }
  if (key == Key::Ext(kScanUp) || key == Key::Ext(kScanShiftTab)) {
    current = current == 1 ? count : current - 1;
    return true;
  }
  if (key == Key::Ext(kScanDown) || key == Key::Char(kCharTab) || key == Key::Char(kCharEnter)) {
    current = current == count ? 1 : current + 1;
    return true;
  }
  return false;
}
