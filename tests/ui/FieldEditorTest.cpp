#include "ui/FieldEditor.h"

#include <gtest/gtest.h>

#include "support/TestProgram.h"
#include "ui/Screen.h"

namespace {

// Sets up a field at row 10, column 20 and runs the editor over a script.
struct Field {
  TestProgram t;
  Ui& ui = t.prog;
  Field(int length, const std::string& text, int decimals = 0) {
    ui.fieldRow = 10;
    ui.fieldCol = 20;
    ui.fieldLength = length;
    ui.fieldText = text;
    ui.fieldDecimals = decimals;
    ui.fieldCursor = 1;
    ui.fieldFrame = 0;
    ui.fieldAlign = 0;
    ui.fieldCase = 0;
    ui.fieldAllowed.clear();
    ui.fieldDenied.clear();
  }
  std::string Shown() const { return t.Row(10).substr(19, static_cast<size_t>(ui.fieldLength)); }
  size_t Beeps() const { return t.hp.tone.beeps.size(); }
  bool ErrorBeeped() const {
    for (const auto& b : t.hp.tone.beeps)
      if (b.size() == 3) return true;
    return false;
  }
  bool ShortBeeped() const {
    for (const auto& b : t.hp.tone.beeps)
      if (b.size() == 1 && b[0].frequency == 1000) return true;
    return false;
  }
  // Plays the keys, then Enter unless the editor already ended.
  void Run(const std::vector<Key>& keys, bool addEnter = true) {
    for (const Key& k : keys) t.keys().Press(k);
    if (addEnter) t.keys().Press(Key::Char(kCharEnter));
    EditField(ui);
  }
};

std::vector<Key> Typed(const std::string& s) {
  std::vector<Key> keys;
  for (unsigned char c : s) keys.push_back(Key::Char(c));
  return keys;
}

const Key kLeft = Key::Ext(kScanLeft), kRight = Key::Ext(kScanRight), kEnd = Key::Ext(kScanEnd),
          kIns = Key::Ext(kScanIns), kDel = Key::Ext(kScanDel), kCtrlEnd = Key::Ext(kScanCtrlEnd),
          kBack = Key::Char(kCharBackspace);

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(FieldEditor, TextEditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;
    std::string result;
    bool beep;
  } cases[] = {
      {"overwrite", "abcd", Typed("XY"), "XYcd", false},
      {"append after the text", "ab", {kEnd, Key::Char('c')}, "abc", false},
      {"insert", "abcd", {kRight, kIns, Key::Char('X')}, "aXbcd", false},
      {"insert refused when full", "abcdefgh", {kIns, Key::Char('X')}, "abcdefgh", true},
      {"backspace", "abcd", {kRight, kRight, kBack}, "acd", false},
      {"backspace at position 1", "abcd", {kBack}, "abcd", true},
      {"del", "abcd", {kRight, kDel}, "acd", false},
      {"del beyond the text", "ab", {kEnd, kDel}, "ab", true},
      {"ctrl+end", "abcdef", {kRight, kRight, kCtrlEnd}, "ab", false},
      {"right stops at the end of the text", "ab", {kRight, kRight, kRight}, "ab", true},
      {"left moves back", "abcd", {kRight, kRight, kLeft, Key::Char('Z')}, "aZcd", false},
      {"control characters refused", "ab", {Key::Char(1)}, "ab", true},
      {"overwrite refused past the length", "abcdefgh", {kEnd, Key::Char('x')}, "abcdefgh", true},
  };
  for (const auto& c : cases) {
    Field f(8, c.start);
    f.ui.optAutoAdvance = 0;
    f.Run(c.keys);
    EXPECT_EQ(f.ui.fieldText, c.result) << c.name;
    EXPECT_EQ(f.ui.fieldKey, kCharEnter) << c.name;
    EXPECT_EQ(f.ErrorBeeped(), c.beep) << c.name;
  }
}

TEST(FieldEditor, EndingKeys) {
  struct Case {
    Key key;
    int code;
  } cases[] = {{Key::Char(kCharEsc), 27},      {Key::Char(kCharTab), 9},
               {Key::Char(kCharCtrlEnter), 10}, {Key::Ext(kScanShiftTab), 15},
               {Key::Ext(kScanF1), 59},         {Key::Ext(kScanF10), 68},
               {Key::Ext(kScanUp), 72},         {Key::Ext(kScanPgDn), 81},
               {Key::Ext(kScanCtrlRight), 116}, {Key::Ext(kScanLeft), 75}};
  for (const auto& c : cases) {
    Field f(8, "ab");
    f.Run({c.key}, false);
    EXPECT_EQ(f.ui.fieldKey, c.code);
    EXPECT_EQ(f.ui.fieldText, "ab");
  }
}

TEST(FieldEditor, LeftAtPositionOneEndsAtThreeMovesBack) {
  Field f(8, "abcd");
  f.Run({kRight, kRight, kLeft, kLeft, kLeft}, false);
  EXPECT_EQ(f.ui.fieldKey, 75);
  EXPECT_EQ(f.ui.fieldCursor, 1);
}

TEST(FieldEditor, AutoAdvance) {
  Field on(2, "");
  on.ui.optAutoAdvance = 1;
  on.Run(Typed("ab"), false);
  EXPECT_EQ(on.ui.fieldKey, 13);
  EXPECT_EQ(on.ui.fieldText, "ab");

  Field off(2, "");
  off.ui.optAutoAdvance = 0;
  off.Run(Typed("abc"));
  EXPECT_EQ(off.ui.fieldText, "ab");
  EXPECT_TRUE(off.ErrorBeeped());
  // End on a full field does not advance at once.
  Field end(2, "ab");
  end.ui.optAutoAdvance = 1;
  end.Run({kEnd, Key::Ext(kScanUp)}, false);
  EXPECT_EQ(end.ui.fieldKey, 72);
}

TEST(FieldEditor, AllowedDeniedAndCase) {
  Field allowed(6, "");
  allowed.ui.fieldAllowed = "YN";
  allowed.ui.fieldCase = 1;
  allowed.ui.optAutoAdvance = 0;
  allowed.Run(Typed("xyn"));
  EXPECT_EQ(allowed.ui.fieldText, "YN");
  EXPECT_TRUE(allowed.ErrorBeeped());

  Field denied(6, "");
  denied.ui.fieldDenied = "\"";
  denied.ui.fieldCase = 2;
  denied.Run(Typed("A\"B"));
  EXPECT_EQ(denied.ui.fieldText, "ab");
}

TEST(FieldEditor, Alignment) {
  struct Case {
    int align;
    std::string start, result;
  } cases[] = {{0, " abc ", " abc "},          {1, "  abc ", "abc "},
               {2, " abc  ", " abc"},          {3, "  abc  ", "abc"},
               {4, " abc", "    abc"},         {5, "abc", "       abc"}};
  for (const auto& c : cases) {
    Field f(10, c.start);
    f.ui.fieldAlign = c.align;
    f.Run({});
    EXPECT_EQ(f.ui.fieldText, c.result) << c.align;
  }
}

TEST(FieldEditor, BracketsAndColours) {
  Field f(5, "ab");
  f.ui.fieldFrame = 1;
  f.t.keys().Press(Key::Ext(kScanF1));
  // While editing: brackets and the field in attrInput.
  f.t.keys().Press(Key::Char(kCharEnter));
  f.ui.fieldRow = 10;
  EditField(f.ui);  // ends on F1
  EXPECT_EQ(f.ui.fieldKey, 59);
  const Cell& left = CellAt(f.ui, 10, 19);
  EXPECT_EQ(left.ch, ' ');
  EXPECT_EQ(left.attr, f.ui.attrCompleted);
  EXPECT_EQ(CellAt(f.ui, 10, 25).attr, f.ui.attrCompleted);
  EXPECT_EQ(CellAt(f.ui, 10, 20).attr, f.ui.attrCompleted);
  // The screen shown while waiting for the key had the brackets.
  f.ui.fieldFrame = 1;
  f.ui.fieldText = "ab";
  EditField(f.ui);  // the Enter left in the script
  EXPECT_EQ(f.t.screen().Row(10)[18], static_cast<char>(221));
  EXPECT_EQ(f.t.screen().Row(10)[24], static_cast<char>(222));
  EXPECT_EQ(f.t.screen().AttrAt(10, 20), f.ui.attrInput);
}

TEST(FieldEditor, TypeAheadIsDiscardedAndMessageLineCleared) {
  Field f(6, "");
  f.t.keys().TypeAhead(Key::Char('z'));
  f.ui.messageNumber = 13;
  PrintAt(f.ui, "old message", 0, 25, 30, f.ui.attrError);
  f.Run(Typed("q"));
  EXPECT_EQ(f.ui.fieldText, "q");
  EXPECT_EQ(f.ui.messageNumber, 0);
  EXPECT_EQ(f.t.Row(25), std::string(80, ' '));
  EXPECT_EQ(CellAt(f.ui, 25, 30).attr, f.ui.attrNormal);
}

TEST(FieldEditor, NumericDisplayOnEntry) {
  struct Case {
    std::string start;
    int altCurrency;
    std::string shown;
  } cases[] = {{"1250", 0, "12.50"}, {"0", 0, ""},       {"", 0, ""},
               {"-5", 0, "-0.05"},   {"1250", 1, "12,50"}, {"-1250", 0, "-12.50"}};
  for (const auto& c : cases) {
    Field f(8, c.start, 2);
    f.ui.optAltCurrency = c.altCurrency;
    f.t.keys().Press(Key::Char(kCharEsc));
    EditField(f.ui);
    EXPECT_EQ(f.t.screen().Row(10).substr(19, 8), (c.shown + "        ").substr(0, 8)) << c.start;
    EXPECT_EQ(f.ui.fieldDecimals, 0);
  }
}

TEST(FieldEditor, NumericTypingAndReturnedForms) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;
    std::string shownOnExit, returned;
  } cases[] = {
      {"separator inserted automatically", "", Typed("123456"), "12345.60", "1234560"},
      {"typed separator", "", Typed("1.5"), "1.50", "150"},
      {"half", "", Typed(".5"), "0.50", "50"},
      {"negative half", "", Typed("-.5"), "-0.50", "-50"},
      {"only the separator", "", Typed("."), "0.00", ""},
      {"minus refused after position 1", "", Typed("1-2"), "12.00", "1200"},
      {"second separator refused", "", Typed("1.2.3"), "1.23", "123"},
      {"letters refused", "", Typed("1a"), "1.00", "100"},
      {"step over the separator", "1250", {kRight, kRight, Key::Char('.'), Key::Char('9')},
       "12.90", "1290"},
      {"overwrite on the separator drops the digit", "1250", {kRight, kRight, Key::Char('7')},
       "12.50", "1250"},
      {"backspace after the separator at capacity", "123456",
       {kRight, kRight, kRight, kRight, kRight, kBack, Key::Char('9')}, "123.56", "12356"},
      {"backspace after the separator with room", "", Typed("12.") + std::vector<Key>{kBack},
       "12.00", "1200"},
  };
  for (const auto& c : cases) {
    Field f(8, c.start, 2);
    f.ui.optAutoAdvance = 0;
    f.Run(c.keys);
    EXPECT_EQ(f.t.Row(10).substr(19, 8), (c.shownOnExit + "        ").substr(0, 8)) << c.name;
    EXPECT_EQ(f.ui.fieldText, c.returned) << c.name;
    EXPECT_EQ(f.ui.fieldDecimals, 0) << c.name;
  }
}

TEST(FieldEditor, NumericAutomaticSeparatorBeepsAndCursorOnLastPlace) {
  Field f(8, "", 2);
  f.ui.optAutoAdvance = 1;
  for (char c : std::string("123456")) f.t.keys().Press(Key::Char(static_cast<uint8_t>(c)));
  f.t.keys().Press(Key::Char(kCharEsc));
  EditField(f.ui);
  EXPECT_TRUE(f.ShortBeeped());
  EXPECT_FALSE(f.ErrorBeeped());
  EXPECT_EQ(f.ui.fieldCursor, 8);
  EXPECT_EQ(f.ui.fieldKey, 27);
  // With auto advance on, the last decimal ends the field.
  Field g(8, "", 2);
  g.ui.optAutoAdvance = 1;
  g.Run(Typed("12.34"), false);
  EXPECT_EQ(g.ui.fieldKey, 13);
  EXPECT_EQ(g.ui.fieldText, "1234");
}

TEST(FieldEditor, AlternateCurrencyTurnsPointIntoComma) {
  Field f(8, "", 2);
  f.ui.optAltCurrency = 1;
  f.ui.optAutoAdvance = 0;
  f.Run(Typed("3.25"));
  EXPECT_EQ(f.t.Row(10).substr(19, 4), "3,25");
  EXPECT_EQ(f.ui.fieldText, "325");
  // In a text field too.
  Field text(8, "");
  text.ui.optAltCurrency = 1;
  text.Run(Typed("a.b"));
  EXPECT_EQ(text.ui.fieldText, "a,b");
}

TEST(FieldEditor, NumericValueLongerThanTheFieldGrowsIt) {
  Field f(4, "123456", 2);
  f.t.keys().Press(Key::Char(kCharEsc));
  EditField(f.ui);
  EXPECT_EQ(f.ui.fieldLength, 5);
}
