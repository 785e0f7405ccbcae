#include "ui/FieldEditor.h"

#include <cctype>

#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

constexpr char kBracketLeft = static_cast<char>(221);
constexpr char kBracketRight = static_cast<char>(222);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A numeric field's value is zero when no digit other than 0 is present.
bool IsZeroAmount(const std::string& text) {
  for (char c : text)
    if (IsDigit(c) && c != '0') return false;
  return true;
}

std::string TrimLeft(std::string s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Align(const std::string& text, int align, int length) {
  switch (align) {
    case 1: return TrimLeft(text);
    case 2: return TrimRight(text);
    case 3: return TrimLeft(TrimRight(text));
    case 4: {
      std::string t = TrimLeft(TrimRight(text));
      int pad = length / 2 - static_cast<int>(t.size()) / 2;
      return std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ') + t;
    }
    case 5: {
      std::string t = TrimLeft(TrimRight(text));
      int pad = length - static_cast<int>(t.size());
      return std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ') + t;
    }
    default: return text;
  }
}

std::string Padded(const std::string& text, int length) {
  std::string s = text;
  if (static_cast<int>(s.size()) < length) s.resize(static_cast<size_t>(length), ' ');
  return s;
}

// The amount as shown: digits with the separator before the last decimals.
std::string AmountForDisplay(std::string text, int decimals, char sep, int& length) {
  if (IsZeroAmount(text)) return "";
  text = TrimLeft(TrimRight(text));
  if (static_cast<int>(text.size()) > length - 1) length = static_cast<int>(text.size()) + 1;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  while (static_cast<int>(text.size()) < decimals + 1) text.insert(0, "0");
  if (negative) text.insert(0, "-");
  text.insert(text.size() - static_cast<size_t>(decimals), 1, sep);
  return text;
}

// The shown form a numeric field leaves on screen.
std::string AmountOnExit(std::string text, int decimals, char sep) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  if (text.find(sep) == std::string::npos) text += sep;
  size_t b = text.find_first_not_of("0 ");
  text = b == std::string::npos ? "" : text.substr(b);
  text = TrimRight(text);
  size_t s = text.find(sep);
  while (static_cast<int>(text.size() - s - 1) < decimals) text += '0';
  if (static_cast<int>(text.size()) < decimals + 2) text.insert(0, "0");
  if (negative) text.insert(0, "-");
  return text;
}

// The returned form: digits only with the implied decimal point.
std::string AmountReturned(std::string text, int decimals, char sep) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  size_t s = text.find(sep);
  if (s != std::string::npos) {
    std::string after = text.substr(s + 1);
    if (static_cast<int>(after.size()) > decimals)
      after = after.substr(after.size() - static_cast<size_t>(decimals));
    text = text.substr(0, s) + after;
  }
  size_t b = text.find_first_not_of('0');
  text = b == std::string::npos ? "" : text.substr(b);
  if (negative) text.insert(0, "-");
  if (IsZeroAmount(text)) text.clear();
  return text;
}

class Editor {
 public:
  explicit Editor(Ui& ui) : ui_(ui) {}

  void Run() {
    Enter();
    bool skipAdvance = false;
    for (;;) {
      if (!skipAdvance && ui_.optAutoAdvance == 1 && ShouldAdvance()) {
        Finish(kCharEnter);
        return;
      }
      skipAdvance = false;
      SetCursor(ui_, ui_.fieldRow, ui_.fieldCol + cursor_ - 1, 1,
                insert_ ? ui_.cursorInsertStartLine : ui_.cursorStartLine, ui_.cursorEndLine);
      Key key = WaitKey(ui_);
      if (ui_.messageNumber >= 1) {
        PrintAt(ui_, std::string(80, ' '), 0, 25, 1, ui_.attrNormal);
        ui_.messageNumber = 0;
      }
      int code;
      bool typed = false;
      if (key.extended) {
        code = key.code;
      } else {
        char c = static_cast<char>(key.code);
        if (c == '.' && ui_.optAltCurrency == 1) c = ',';
        code = static_cast<unsigned char>(c);
        if (code != 13 && code != 10 && code != 8 && code != 27 && code != 9) {
          typed = true;
          SetCursor(ui_, 0, 0, 0);
          if (ui_.fieldCase == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          if (ui_.fieldCase == 2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (numeric_ ? !TypeNumeric(c) : !TypeText(c)) ErrorBeep(ui_);
          Draw(ui_.attrInput);
          continue;
        }
      }
      if (!typed && !IsEditingKey(key)) {
        Finish(code);
        return;
      }
      if (!EditKey(key, skipAdvance)) ErrorBeep(ui_);
      Draw(ui_.attrInput);
    }
  }

 private:
  int Length() const { return ui_.fieldLength; }
  int TextLength() const { return static_cast<int>(text_.size()); }
  int SeparatorPos() const {
    size_t p = text_.find(sep_);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
  }
  char At(int pos) const {
    return pos >= 1 && pos <= TextLength() ? text_[static_cast<size_t>(pos - 1)] : '\0';
  }

  void Enter() {
    sep_ = ui_.optAltCurrency == 1 ? ',' : '.';
    decimals_ = ui_.fieldDecimals;
    numeric_ = decimals_ > 0;
    text_ = ui_.fieldText;
    if (TextLength() > Length()) text_.resize(static_cast<size_t>(Length()));
    if (numeric_) {
      ui_.fieldAllowed.clear();
      ui_.fieldDenied.clear();
      text_ = AmountForDisplay(text_, decimals_, sep_, ui_.fieldLength);
    }
    insert_ = false;
    cursor_ = ui_.fieldCursor;
    if (cursor_ <= 0 || cursor_ > Length()) cursor_ = 1;
    if (!numeric_ && ui_.fieldAlign > 0) text_ = Align(text_, ui_.fieldAlign, Length());
    if (ui_.fieldFrame == 1) {
      PrintAt(ui_, kBracketLeft + std::string(static_cast<size_t>(Length()), ' ') + kBracketRight, 0,
              ui_.fieldRow, ui_.fieldCol - 1, ui_.attrInput);
    }
    Draw(ui_.attrInput);
    DiscardKeys(ui_);
  }

  void Draw(uint8_t attr) {
    PrintAt(ui_, Padded(text_, Length()), 0, ui_.fieldRow, ui_.fieldCol, attr);
  }

  bool ShouldAdvance() const {
    if (!numeric_) return cursor_ > Length();
    int s = SeparatorPos();
    return s > 0 && cursor_ == s + decimals_ + 1;
  }

  bool IsEditingKey(const Key& k) const {
    if (!k.extended) return k.code == kCharBackspace;
    switch (k.code) {
      case kScanLeft: return cursor_ > 1;  // at the first position Left ends editing
      case kScanRight:
      case kScanEnd:
      case kScanIns:
      case kScanDel:
      case kScanCtrlEnd: return true;
      default: return false;
    }
  }

  bool EditKey(const Key& k, bool& skipAdvance) {
    if (!k.extended) return Backspace();
    switch (k.code) {
      case kScanIns: insert_ = !insert_; return true;
      case kScanEnd:
        if (numeric_ || text_.empty()) return true;
        cursor_ = TextLength() + 1;
        insert_ = false;
        skipAdvance = true;
        return true;
      case kScanLeft:
        --cursor_;
        insert_ = false;
        return true;
      case kScanRight:
        if (cursor_ > TextLength() || cursor_ >= Length()) return false;
        ++cursor_;
        insert_ = false;
        return true;
      case kScanDel:
        if (cursor_ > TextLength()) return false;
        if (numeric_ && At(cursor_) == sep_ &&
            (SeparatorPos() + decimals_ >= Length() || TextLength() + decimals_ - 1 >= Length()))
          return false;
        text_.erase(static_cast<size_t>(cursor_ - 1), 1);
        return true;
      case kScanCtrlEnd:
        if (cursor_ <= TextLength()) text_.erase(static_cast<size_t>(cursor_ - 1));
        insert_ = false;
        return true;
      default: return false;
    }
  }

  bool Backspace() {
    if (cursor_ == 1) return false;
    if (numeric_ && At(cursor_ - 1) == sep_ && Length() - TextLength() < decimals_) {
      if (cursor_ == 2) return false;
      // The digit before the separator goes; the separator stays.
      text_.erase(static_cast<size_t>(cursor_ - 3), 1);
      cursor_ = SeparatorPos();
      return true;
    }
    if (cursor_ - 1 <= TextLength()) text_.erase(static_cast<size_t>(cursor_ - 2), 1);
    --cursor_;
    return true;
  }

  bool Overwrite(char c) {
    if (cursor_ <= TextLength()) {
      text_[static_cast<size_t>(cursor_ - 1)] = c;
      ++cursor_;
      return true;
    }
    if (cursor_ == TextLength() + 1 && cursor_ <= Length()) {
      text_ += c;
      ++cursor_;
      return true;
    }
    return false;
  }

  bool InsertAtCursor(char c) {
    text_.insert(static_cast<size_t>(cursor_ - 1), 1, c);
    ++cursor_;
    return true;
  }

  bool TypeText(char c) {
    const std::string& allowed = ui_.fieldAllowed;
    const std::string& denied = ui_.fieldDenied;
    if (!allowed.empty() && allowed.find(c) == std::string::npos) return false;
    if (!denied.empty() && denied.find(c) != std::string::npos) return false;
    if (allowed.empty() && static_cast<unsigned char>(c) < 32) return false;
    if (!insert_) return Overwrite(c);
    if (TextLength() < Length()) return InsertAtCursor(c);
    return false;
  }

  bool TypeNumeric(char c) {
    const int len = TextLength(), s = SeparatorPos();
    if (c == sep_ && At(cursor_) == sep_) {
      ++cursor_;
      insert_ = false;
      return true;
    }
    if (!IsDigit(c) && c != '-' && c != sep_) return false;
    if (c == '-' && (cursor_ != 1 || text_.find('-') != std::string::npos)) return false;
    if (!insert_ && At(cursor_) == sep_) {
      // The cursor steps past the separator; the character is dropped.
      ++cursor_;
      return false;
    }
    if (c == sep_) {
      if (s > 0) return false;
      if (!insert_ && len - decimals_ > cursor_) return false;
      if (insert_ && len - decimals_ + 1 > cursor_) return false;
    }
    if (!insert_) {
      if (s == 0 && IsDigit(c) && cursor_ == Length() - decimals_ && cursor_ == len + 1) {
        ShortBeep(ui_);
        text_ += sep_;
        text_ += c;
        cursor_ = Length() - decimals_ + 2;
        return true;
      }
      return Overwrite(c);
    }
    if (s > 0 && cursor_ > s && len - s < decimals_) return InsertAtCursor(c);
    if (At(cursor_) == '-' || len >= Length()) return false;
    if (s == 0) {
      if (c == sep_) return InsertAtCursor(c);
      if (len + decimals_ + 1 < Length()) return InsertAtCursor(c);
      if (len + decimals_ + 1 == Length()) {
        text_ += sep_;
        cursor_ = TextLength() + 1;
        ShortBeep(ui_);
        return true;
      }
      return false;
    }
    if (s < Length() - decimals_ && len < Length() && cursor_ <= s) return InsertAtCursor(c);
    return false;
  }

  void Finish(int code) {
    ui_.fieldKey = code;
    if (numeric_) {
      text_ = AmountOnExit(text_, decimals_, sep_);
      Draw(ui_.attrCompleted);
      text_ = AmountReturned(text_, decimals_, sep_);
      ui_.fieldDecimals = 0;
    } else {
      if (ui_.fieldAlign > 0) text_ = Align(text_, ui_.fieldAlign, Length());
      Draw(ui_.attrCompleted);
    }
    if (ui_.fieldFrame == 1) {
      PrintAt(ui_, " ", 0, ui_.fieldRow, ui_.fieldCol - 1, ui_.attrCompleted);
      PrintAt(ui_, " ", 0, ui_.fieldRow, ui_.fieldCol + Length(), ui_.attrCompleted);
    }
    ui_.fieldText = text_;
    ui_.fieldCursor = cursor_;
  }

  Ui& ui_;
  std::string text_;
  int cursor_ = 1;
  bool insert_ = false;
  bool numeric_ = false;
  int decimals_ = 0;
  char sep_ = '.';
};

}  // namespace

void EditField(Ui& ui) { Editor(ui).Run(); }
