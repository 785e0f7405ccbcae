/*
 * Drives EditField with scripted key presses on a headless program and checks the text, cursor,
 * colours and beeps that come out. A test describes a field with Field(), changes the description
 * or the options where it needs to, and then calls Edit(), which queues the keys and runs the
 * editor until it returns or the keys run out. Text() and Cursor() then read the returned result
 * if there is one, and otherwise the screen, so a half-finished edit can be checked as well as a
 * finished one. Screen contents, options and recorded beeps live in the fixture and carry over
 * from one edit to the next within a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/TestProgram.h"
#include "ui/FieldEditor.h"
#include "ui/Screen.h"
#include "util/Text.h"

namespace {

constexpr int kRow = 5;
constexpr int kCol = 10;

// Count() compares these with whole recorded beeps, so every note and its length must match. The
// two sequences differ, which lets a test tell a refused key from the notice that the point was
// put in.
const std::vector<ToneNote> kErrorBeep = {{600, 1}, {0, 1}, {500, 1}};
const std::vector<ToneNote> kShortBeep = {{1000, 1}};

// Keys in a compact form: plain characters are typed, names in braces are
// the editing and ending keys.
void Script(HeadlessKeyboard& k, const std::string& s) {
  // Every '{' needs its '}', and a brace cannot itself be typed through a script.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '{') {
      // The cast keeps codes above 127 as they are where char is signed: "\x81" must arrive as
      // 129, not as a negative number.
      k.Press(Key::Char(static_cast<uint8_t>(s[i])));
      continue;
    }
    size_t j = s.find('}', i);
    std::string n = s.substr(i + 1, j - i - 1);
    // Leaves i on the closing brace, so the loop's own step goes on to the character after it.
    i = j;
    if (n == "L")
      k.Ext(kScanLeft);
    else if (n == "R")
      k.Ext(kScanRight);
    else if (n == "E")
      k.Ext(kScanEnd);
    else if (n == "I")
      k.Ext(kScanIns);
    else if (n == "D")
      k.Ext(kScanDel);
    else if (n == "CE")
      k.Ext(kScanCtrlEnd);
    else if (n == "BS")
      k.Press(Key::Char(kCharBackspace));
    else if (n == "CR")
      k.Press(Key::Char(kCharEnter));
    else if (n == "ESC")
      k.Press(Key::Char(kCharEsc));
    else
      ADD_FAILURE() << "unknown key name " << n;
  }
}

class FieldEditorTest : public ::testing::Test {
 protected:
  // Must stay declared before ui, which is bound to a part of it when the fixture is built.
  TestProgram t;
  Ui& ui = t.prog.ui;

  // Off by default, so that filling a field does not end an edit that a test expects to go on.
  // Tests of the advance turn it on themselves.
  void SetUp() override { t.prog.options.optAutoAdvance = 0; }

  FieldDescription field;
  std::string start;
  std::optional<FieldResult> result;

  // Replaces the whole description, so an alignment, filter or cursor set for an earlier case is
  // gone. For the same reason such settings must be made after this call. Clearing the result
  // makes Text() and Cursor() read the screen until an edit ends.
  void Field(const std::string& text, int length, int decimals = 0) {
    field = FieldDescription{.row = kRow,
                             .col = kCol,
                             .length = length,
                             .frame = FieldFrame::kNone,
                             .align = FieldAlign::kAsTyped,
                             .decimals = decimals};
    start = text;
    result.reset();
  }

  // Runs the editor over the keys; false when it was still waiting for a
  // key when they ran out (Text and Cursor then tell the field mid-edit).
  bool Edit(const std::string& keys) {
    // Keys are added to what is already queued, so a test may press a key directly and then call
    // Edit("").
    Script(t.keys(), keys);
    try {
      // When the keys run out the exception skips this assignment, and the result stays empty as
      // Field() left it.
      result = EditField(ui, field, start);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // The result's text, or mid-edit what the field shows.
  std::string Text() const { return result ? result->text : TrimRight(Shown(field.length)); }
  // The result's cursor, or mid-edit the place of the cursor shown.
  int Cursor() { return result ? result->cursor : t.screen().cursor.col - kCol + 1; }

  // Columns count from 1 and string places from 0, so column 10 is place 9. A length greater than
  // the field's also takes in the cells to its right, which shows whether the editor wrote past
  // its end.
  std::string Shown(int length) const {
    return t.Row(kRow).substr(kCol - 1, static_cast<size_t>(length));
  }

  int Count(const std::vector<ToneNote>& beep) const {
    int n = 0;
    for (const auto& b : t.hp.tone.beeps) n += b == beep ? 1 : 0;
    return n;
  }
  int ErrorBeeps() const { return Count(kErrorBeep); }
  int ShortBeeps() const { return Count(kShortBeep); }
};

// ---------------------------------------------------------------- text fields

struct TextCase {
  const char* name;
  const char* text;
  int length;
  const char* keys;
  const char* result;  // fieldText afterwards (mid-edit when still editing)
  // Counted from 1. One more than the length of the text means just past it.
  int cursor;
  int errorBeeps;
  bool ended;  // true: the keys end with Enter
};

TEST_F(FieldEditorTest, TextEditingKeys) {
  // Right and End have different limits in a full field: with "abcd" in 4 places the fourth {R} is
  // refused at 4, while {E} goes to 5. In "Left turns insert off" the cursor goes 1, 2, 1, and X
  // then replaces the a instead of pushing it right.
  const TextCase cases[] = {
      {"overwrite replaces", "abc", 10, "{R}X{CR}", "aXc", 3, 0, true},
      {"overwrite appends after the text", "abc", 10, "{E}de{CR}", "abcde", 6, 0, true},
      {"insert pushes the rest right", "abc", 10, "{R}{I}XY{CR}", "aXYbc", 4, 0, true},
      {"insert refused in a full field", "abcd", 4, "{I}X", "abcd", 1, 1, false},
      {"overwrite refused past a full field", "abcd", 4, "{E}X", "abcd", 5, 1, false},
      {"Left turns insert off", "abc", 10, "{R}{I}{L}X{CR}", "Xbc", 2, 0, true},
      {"Right turns insert off", "abc", 10, "{I}{R}X{CR}", "aXc", 3, 0, true},
      {"Ins twice is overwrite again", "abc", 10, "{I}{I}X{CR}", "Xbc", 2, 0, true},
      {"Left at 3 moves to 2", "abc", 10, "{R}{R}{L}", "abc", 2, 0, false},
      {"Right stops just past the text", "ab", 10, "{R}{R}{R}", "ab", 3, 1, false},
      {"Right stops at the field's last place", "abcd", 4, "{R}{R}{R}{R}", "abcd", 4, 1, false},
      {"Del removes the character under the cursor", "abc", 10, "{R}{D}{CR}", "ac", 2, 0, true},
      {"Del past the text refused", "ab", 10, "{E}{D}", "ab", 3, 1, false},
      {"Backspace removes the character before", "abc", 10, "{E}{BS}{BS}{CR}", "a", 2, 0, true},
      {"Backspace in the middle", "abc", 10, "{R}{R}{BS}{CR}", "ac", 2, 0, true},
      {"Backspace at position 1 refused", "abc", 10, "{BS}", "abc", 1, 1, false},
      {"Ctrl+End cuts from the cursor", "abcdef", 10, "{R}{R}{CE}{CR}", "ab", 3, 0, true},
      {"End on an empty field does nothing", "", 10, "{E}", "", 1, 0, false},
      {"End goes just past the text", "abc", 10, "{E}", "abc", 4, 0, false},
      {"text longer than the field is cut", "abcdefgh", 5, "{CR}", "abcde", 1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one recorder, so without this the beeps of earlier cases would be counted
    // again.
    t.hp.tone.beeps.clear();
    Field(c.text, c.length);
    bool ended = Edit(c.keys);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(Text(), c.result);
    EXPECT_EQ(Cursor(), c.cursor);
    EXPECT_EQ(ErrorBeeps(), c.errorBeeps);
    if (ended) {
      EXPECT_EQ(result->key, Key::Char(kCharEnter));
    }
    // Catches an edit that ended early and left part of its script unread.
    EXPECT_TRUE(t.keys().Empty());
  }
}

TEST_F(FieldEditorTest, RedrawShowsTheEditedTextPaddedToTheField) {
  // The marks lie under the field and beyond it, so both missing padding and writing too far
  // become visible.
  PrintAt(ui, std::string(20, '#'), 0, kRow, kCol, ui.attrNormal);
  Field("abcdef", 8);
  // From "abcdef", {R} goes to 2, the two {D} take out b and c, {E} goes past "adef" and {BS}
  // takes the f. That leaves "ade", five blanks up to the field's 8 places, and the untouched mark
  // in the ninth.
  Edit("{R}{D}{D}{E}{BS}");
  EXPECT_EQ(Text(), "ade");
  EXPECT_EQ(Shown(9), "ade     #");
}

TEST_F(FieldEditorTest, EndingKeysAreReturned) {
  // Left is in this list because the cursor starts at position 1, where there is nowhere to go
  // inside the field. Further right it only moves the cursor.
  const Key keys[] = {
      Key::Char(kCharEnter),     Key::Char(kCharEsc), Key::Char(kCharTab),
      Key::Char(kCharCtrlEnter), Key::Ext(kScanLeft), Key::Ext(kScanF1),
      Key::Ext(kScanF10),        Key::Ext(kScanUp),   Key::Ext(kScanDown),
      Key::Ext(kScanShiftTab),   Key::Ext(kScanHome), Key::Ext(kScanPgDn),
      Key::Ext(kScanCtrlPgUp),
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(testing::Message() << key.extended << " " << int{key.code});
    Field("xy", 10);
    // Pressed directly, since many of these keys have no name in Script().
    t.keys().Press(key);
    ASSERT_TRUE(Edit(""));
    EXPECT_EQ(result->key, key);
    EXPECT_EQ(Text(), "xy");
  }
  EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(FieldEditorTest, TypedCharactersWithExtendedCodesDoNotEndEditing) {
  // 'K' is 75 (Left), 'H' 72 (Up), ';' 59 (F1), 'O' 79 (End): as characters
  // they are typed.
  Field("", 10);
  ASSERT_TRUE(Edit("KH;O{CR}"));
  EXPECT_EQ(Text(), "KH;O");
  EXPECT_EQ(result->key, Key::Char(kCharEnter));
}

struct FilterCase {
  const char* name;
  const char* allowed;
  const char* denied;
  FieldCase letterCase;
  int altCurrency;
  const char* typed;
  const char* result;
  int errorBeeps;
};

TEST_F(FieldEditorTest, TypedCharacterFilters) {
  // An empty allowed list lets ordinary characters through. The order of the steps matters: with
  // "YN" allowed, y becomes Y and passes, while with "." allowed and the alternative currency on,
  // "." has already become "," when it is tested and is refused. Some literals are split because a
  // hex escape takes in every hex digit that follows it.
  const FilterCase cases[] = {
      {"allowed only", "1234567890-/", "", FieldCase::kAsTyped, 0, "12a-x/3", "12-/3", 2},
      {"denied", "", "xy", FieldCase::kAsTyped, 0, "axbyc", "abc", 2},
      {"upper case", "", "", FieldCase::kUpper, 0, "abC1", "ABC1", 0},
      {"lower case", "", "", FieldCase::kLower, 0, "ABc1", "abc1", 0},
      {"case applies before the allowed test", "YN", "", FieldCase::kUpper, 0, "ynx", "YN", 1},
      {"control characters refused", "", "", FieldCase::kAsTyped, 0,
       "a\x01\x1f"
       "b",
       "ab", 2},
      {"control characters pass when allowed",
       "\x01"
       "a",
       "", FieldCase::kAsTyped, 0, "a\x01", "a\x01", 0},
      {"code page 437 letters pass", "", "", FieldCase::kAsTyped, 0, "\x81\x94", "\x81\x94", 0},
      {"alternative currency turns . into ,", "", "", FieldCase::kAsTyped, 1, "1.5", "1,5", 0},
      {"alternative currency before the allowed test", ".", "", FieldCase::kAsTyped, 1, "..", "",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.hp.tone.beeps.clear();
    Field("", 10);
    field.allowed = c.allowed;
    field.denied = c.denied;
    field.letterCase = c.letterCase;
    t.prog.options.optAltCurrency = c.altCurrency;
    ASSERT_TRUE(Edit(std::string(c.typed) + "{CR}"));
    EXPECT_EQ(Text(), c.result);
    EXPECT_EQ(ErrorBeeps(), c.errorBeeps);
  }
}

struct AlignCase {
  FieldAlign align;
  const char* text;
  const char* result;
};

TEST_F(FieldEditorTest, AlignmentOnExit) {
  // Centring rounds the left margin up: "abc" in 10 places leaves 7 blanks, 4 of them in front.
  // Outer blanks do not count, so "  abcd " is centred as 4 characters with 3 in front. The last
  // text has 11 characters and loses its j to the length, after which it has no blanks at its end
  // to move.
  const AlignCase cases[] = {
      {FieldAlign::kAsTyped, "  abc  ", "  abc  "},
      {FieldAlign::kTrimLeft, "  abc  ", "abc  "},
      {FieldAlign::kTrimRight, "  abc  ", "  abc"},
      {FieldAlign::kTrimBoth, "  abc  ", "abc"},
      {FieldAlign::kCentre, "abc", "    abc"},
      {FieldAlign::kRight, "abc", "       abc"},
      {FieldAlign::kCentre, "  abcd ", "   abcd"},
      {FieldAlign::kRight, " abcdefghij", " abcdefghi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "align " << static_cast<int>(c.align) << " '" << c.text << "'");
    Field(c.text, 10);
    field.align = c.align;
    ASSERT_TRUE(Edit("{CR}"));
    EXPECT_EQ(Text(), c.result);
    // The screen must show the aligned text too, not just the result.
    EXPECT_EQ(Shown(10), (std::string(c.result) + "          ").substr(0, 10));
  }
}

TEST_F(FieldEditorTest, AlignmentAppliesOnEntryAndAgainOnExit) {
  Field("abc", 10);
  field.align = FieldAlign::kRight;
  EXPECT_FALSE(Edit(""));
  EXPECT_EQ(Text(), "       abc");
  EXPECT_EQ(Shown(10), "       abc");

  // Typing into the blanks in front, then the field is right-justified again.
  Field("abc", 10);
  field.align = FieldAlign::kRight;
  // The seven {D} remove the seven blanks in front, so {E} lands right behind "abc". The five
  // letters are then moved right again on exit, behind five blanks.
  ASSERT_TRUE(Edit("{D}{D}{D}{D}{D}{D}{D}{E}de{CR}"));
  EXPECT_EQ(Text(), "     abcde");
}

// ------------------------------------------------------- auto field advance

TEST_F(FieldEditorTest, AutoAdvanceEndsAFullTextField) {
  t.prog.options.optAutoAdvance = 1;
  Field("", 2);
  // The second character fills the field, and the editor returns Enter as if it had been pressed.
  ASSERT_TRUE(Edit("ab"));  // no Enter in the script
  EXPECT_EQ(result->key, Key::Char(kCharEnter));
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(Cursor(), 3);
  EXPECT_FALSE(ui.cursor.visible);  // hidden while the last character was handled
  EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(FieldEditorTest, WithoutAutoAdvanceTheCursorStopsAfterTheLastPlace) {
  t.prog.options.optAutoAdvance = 0;
  Field("", 2);
  EXPECT_FALSE(Edit("abc"));
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(ErrorBeeps(), 1);
  EXPECT_EQ(t.screen().cursor.col, kCol + 2);
}

// After {E} the cursor is at 3 in a 2-place field, which would count as full. The editor still
// waits for another key, so a user can go to the end of a full field and correct it.
TEST_F(FieldEditorTest, AutoAdvanceIsNotTestedRightAfterEnd) {
  t.prog.options.optAutoAdvance = 1;
  Field("ab", 2);
  EXPECT_FALSE(Edit("{E}"));
  EXPECT_EQ(Cursor(), 3);

  // A key refused there is followed by the advance.
  Field("ab", 2);
  ASSERT_TRUE(Edit("{E}x"));
  EXPECT_EQ(result->key, Key::Char(kCharEnter));
  EXPECT_EQ(Text(), "ab");
}

TEST_F(FieldEditorTest, AutoAdvanceEndsAnAmountWhenTheDecimalsAreFull) {
  t.prog.options.optAutoAdvance = 1;
  Field("", 8, 2);
  // The second decimal completes the amount. The result has the digits without the point, so 12.34
  // comes back as "1234".
  ASSERT_TRUE(Edit("12.34"));
  EXPECT_EQ(result->key, Key::Char(kCharEnter));
  EXPECT_EQ(Text(), "1234");

  // Digits without a point yet never advance.
  Field("", 8, 2);
  EXPECT_FALSE(Edit("123"));
  EXPECT_EQ(Text(), "123");
}

struct EntryCursorCase {
  const char* text;
  int decimals;
  int cursorIn;
  int cursorOut;
};

TEST_F(FieldEditorTest, CursorOnEntry) {
  t.prog.options.optAutoAdvance = 1;
  // In a 10-place field 0 and 11 are outside the range and become 1. The 7 is kept, being just
  // past "abcdef". The amount "1250" is shown as "12.50", so its cursor of 6 is also just past the
  // text.
  const EntryCursorCase cases[] = {
      {"abcdef", 0, 0, 1},
      {"abcdef", 0, 11, 1},
      {"abcdef", 0, 4, 4},
      {"abcdef", 0, 7, 7},
      // A cursor left far right by an earlier field starts after the text.
      {"ab", 0, 8, 3},
      // ...and does not advance an amount field before a key is pressed.
      {"1250", 2, 6, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " cursor " << c.cursorIn);
    Field(c.text, 10, c.decimals);
    field.cursor = c.cursorIn;
    EXPECT_FALSE(Edit(""));
    EXPECT_EQ(Cursor(), c.cursorOut);
    EXPECT_EQ(t.screen().cursor.col, kCol + c.cursorOut - 1);
  }
}

// ---------------------------------------------------------- amount fields

struct AmountEntryCase {
  const char* text;
  int length;
  int altCurrency;
  const char* shown;
  int lengthAfter;
};

TEST_F(FieldEditorTest, AmountShownOnEntry) {
  // The text given is a whole number of hundredths: "5" is shown as 0.05 and "1250" as 12.50. Zero
  // in any of these spellings leaves the field blank. "12345678" needs 9 places with its point,
  // one more than the 8 described.
  const AmountEntryCase cases[] = {
      {"1250", 8, 0, "12.50", 8},
      {"0", 8, 0, "", 8},
      {"", 8, 0, "", 8},
      {"000", 8, 0, "", 8},
      {"-0", 8, 0, "", 8},
      {"-5", 8, 0, "-0.05", 8},
      {"5", 8, 0, "0.05", 8},
      {"-1250", 8, 0, "-12.50", 8},
      {" 1250  ", 8, 0, "12.50", 8},
      {"1250", 8, 1, "12,50", 8},
      {"1234567", 8, 0, "12345.67", 8},
      // A value that needs more places widens the field instead of losing digits.
      {"12345678", 8, 0, "123456.78", 9},
      {"123456789", 8, 0, "1234567.89", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' alt " << c.altCurrency);
    PrintAt(ui, std::string(20, '#'), 0, kRow, kCol, ui.attrNormal);
    t.prog.options.optAltCurrency = c.altCurrency;
    Field(c.text, c.length, 2);
    // An amount takes only its own characters, whatever the field allows.
    field.allowed = "x";
    field.denied = "1";
    EXPECT_FALSE(Edit(""));
    // The mark right after the padding proves the width: "0.05" must be followed by exactly four
    // blanks and then '#', and a widened field has its '#' further right.
    std::string padded = std::string(c.shown) +
                         std::string(static_cast<size_t>(c.lengthAfter) - strlen(c.shown), ' ');
    EXPECT_EQ(Shown(c.lengthAfter + 1), padded + "#");
  }
}

// The keys of these cases do not end the edit, so the expected text is the raw one on the screen,
// before the amount is completed with zeros on exit.
struct AmountTypingCase {
  const char* name;
  const char* text;  // given on entry, as digits
  int length;
  const char* keys;
  const char* shown;  // fieldText while still editing
  int cursor;
  int errorBeeps;
  int shortBeeps;
};

TEST_F(FieldEditorTest, AmountTyping) {
  // With 8 places and 2 decimals, 5 places are left in front of the point. A sixth digit puts the
  // point in with the short beep: "123456" becomes "12345.6". A typed point is refused if more
  // than two digits would follow it, so at position 2 of "1234" it is refused in insert, while at
  // position 3 it gives "12.34". The point can be taken out only if the digits then fit the whole
  // places: "12.50" becomes "1250", but in "12345.67" Del on the point is refused and Backspace
  // behind it takes the 5.
  const AmountTypingCase cases[] = {
      {"point inserted after the whole places", "", 8, "123456", "12345.6", 8, 0, 1},
      {"point typed by hand", "", 8, "12.3", "12.3", 5, 0, 0},
      {"point refused when there is one elsewhere", "1250", 8, ".", "12.50", 1, 1, 0},
      {"point on the point steps over it", "1250", 8, "{R}{R}.", "12.50", 4, 0, 0},
      {"point step turns insert off", "1250", 8, "{R}{R}{I}.7", "12.70", 5, 0, 0},
      {"digit on the point steps over it with a beep", "1250", 8, "{R}{R}7", "12.50", 4, 1, 0},
      {"overwrite decimals", "1250", 8, "{R}{R}{R}7", "12.70", 5, 0, 0},
      {"no more decimals than the field keeps", "1250", 8, "{R}{R}{R}{R}{R}7", "12.50", 6, 1, 0},
      {"letters refused", "", 8, "1a", "1", 2, 1, 0},
      {"minus at position 1", "", 8, "-5", "-5", 3, 0, 0},
      {"minus elsewhere refused", "", 8, "5-", "5", 2, 1, 0},
      {"second minus refused", "-5", 8, "-", "-0.05", 1, 1, 0},
      {"point too far left in overwrite", "", 8, "1234{L}{L}{L}{L}.", "1234", 1, 1, 0},
      {"point in overwrite replaces", "", 8, "1234{L}{L}.", "12.4", 4, 0, 0},
      {"point in insert", "", 8, "1234{L}{L}{I}.", "12.34", 4, 0, 0},
      {"point too far left in insert", "", 8, "1234{L}{L}{L}{I}.", "1234", 2, 1, 0},
      {"insert before the point", "1250", 8, "{I}9", "912.50", 2, 0, 0},
      {"insert into the decimals", "", 8, "123.5{L}{I}7", "123.75", 6, 0, 0},
      {"insert into full decimals refused", "1250", 8, "{R}{R}{R}{I}7", "12.50", 4, 1, 0},
      {"insert into a full whole part adds the point", "", 8, "12345{L}{I}9", "12345.", 7, 0, 1},
      {"insert into a full amount refused", "1234567", 8, "{I}9", "12345.67", 1, 1, 0},
      {"insert on the minus refused", "", 8, "-5{L}{L}{I}3", "-5", 1, 1, 0},
      {"minus inserted in front", "", 8, "1234{L}{L}{L}{L}{I}-", "-1234", 2, 0, 0},
      {"minus refused when the whole part is full", "", 8, "12345{L}{L}{L}{L}{L}{I}-", "12345", 1,
       1, 0},
      {"End does nothing", "1250", 8, "{E}", "12.50", 1, 0, 0},
      {"Backspace before the point of a full amount", "1234567", 8, "{R}{R}{R}{R}{R}{R}{BS}",
       "1234.67", 5, 0, 0},
      {"Backspace takes the point out when there is room", "1250", 8, "{R}{R}{R}{BS}", "1250", 3, 0,
       0},
      {"Del takes the point out when there is room", "1250", 8, "{R}{R}{D}", "1250", 3, 0, 0},
      {"Del of the point of a full amount refused", "1234567", 8, "{R}{R}{R}{R}{R}{D}", "12345.67",
       6, 1, 0},
      {"Del of a digit", "1234567", 8, "{D}", "2345.67", 1, 0, 0},
      {"Ctrl+End", "1234567", 8, "{R}{R}{R}{CE}", "123", 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.hp.tone.beeps.clear();
    Field(c.text, c.length, 2);
    EXPECT_FALSE(Edit(c.keys));
    EXPECT_EQ(Text(), c.shown);
    // The padding is written for 8 places, the length used by all the cases above. A case with
    // another length would need it changed.
    EXPECT_EQ(Shown(c.length), (std::string(c.shown) + "        ").substr(0, 8));
    EXPECT_EQ(Cursor(), c.cursor);
    EXPECT_EQ(ErrorBeeps(), c.errorBeeps);
    EXPECT_EQ(ShortBeeps(), c.shortBeeps);
  }
}

TEST_F(FieldEditorTest, BackspaceRefusedWhenThePointIsFirstAndTheFieldFull) {
  // In a 3-place field the point goes in with the first digit.
  Field("", 3, 2);
  EXPECT_FALSE(Edit("5"));
  EXPECT_EQ(Text(), ".5");
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(ShortBeeps(), 1);

  Field("", 3, 2);
  // {L} puts the cursor on the 5, right behind the point. Without the point the 5 would need a
  // whole place, and there is no digit before the point to take instead, so the key is refused.
  EXPECT_FALSE(Edit("5{L}{BS}"));
  EXPECT_EQ(Text(), ".5");
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(FieldEditorTest, TypingSixDigitsEndsOnTheLastPlace) {
  t.prog.options.optAutoAdvance = 1;
  Field("", 8, 2);
  // Only one decimal is filled, so the edit goes on although auto advance is on. The cursor waits
  // on place 8, which is column 17.
  EXPECT_FALSE(Edit("123456"));
  EXPECT_EQ(Text(), "12345.6");
  EXPECT_EQ(Shown(8), "12345.6 ");
  EXPECT_EQ(t.screen().cursor.col, kCol + 7);
  EXPECT_EQ(ShortBeeps(), 1);

  // Enter there keeps the one decimal typed.
  Field("", 8, 2);
  ASSERT_TRUE(Edit("123456{CR}"));
  // Leaving the field fills the missing decimal with a zero, and the result counts it: 12345.60 is
  // "1234560".
  EXPECT_EQ(Text(), "1234560");
  EXPECT_EQ(Shown(8), "12345.60");
}

TEST_F(FieldEditorTest, AlternativeCurrencyUsesTheComma) {
  t.prog.options.optAltCurrency = 1;
  Field("1250", 8, 2);
  EXPECT_FALSE(Edit("{R}{R}."));  // "." typed is "," and steps over the separator
  EXPECT_EQ(Text(), "12,50");
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(ErrorBeeps(), 0);

  Field("", 8, 2);
  ASSERT_TRUE(Edit("3.5{CR}"));
  EXPECT_EQ(Shown(8), "3,50    ");
  // The separator never reaches the result, so the digits are the same with a comma as with a
  // point.
  EXPECT_EQ(Text(), "350");

  Field("", 8, 2);
  ASSERT_TRUE(Edit("123456{CR}"));
  EXPECT_EQ(Shown(8), "12345,60");
  EXPECT_EQ(Text(), "1234560");
}

// The text shown and the text returned are checked apart, because they differ on exit: the screen
// has the point and both decimals, the result only the minus and the digits.
struct AmountExitCase {
  const char* text;
  const char* keys;
  const char* shown;
  const char* result;
};

TEST_F(FieldEditorTest, AmountOnExit) {
  // An amount of zero shows "0.00" but returns an empty text. Zeros in front are dropped, so
  // "007.5" returns "750". In the last case taking out the point makes 12.50 into 1250 whole
  // units, hence "125000". Esc completes the amount just as Enter does.
  const AmountExitCase cases[] = {
      {"50", "{CR}", "0.50", "50"},
      {"", "-.5{CR}", "-0.50", "-50"},
      {"", ".{CR}", "0.00", ""},
      {"", "{CR}", "0.00", ""},
      {"1250", "{CR}", "12.50", "1250"},
      {"-1250", "{ESC}", "-12.50", "-1250"},
      {"", "12{CR}", "12.00", "1200"},
      {"", "007.5{CR}", "7.50", "750"},
      {"", "12.{CR}", "12.00", "1200"},
      {"1234567", "{CR}", "12345.67", "1234567"},
      {"1250", "{R}{R}{D}{CR}", "1250.00", "125000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' " << c.keys);
    Field(c.text, 8, 2);
    ASSERT_TRUE(Edit(c.keys));
    EXPECT_EQ(Text(), c.result);
    EXPECT_EQ(Shown(8), (std::string(c.shown) + "        ").substr(0, 8));
    for (int col = kCol; col < kCol + 8; ++col)
      EXPECT_EQ(CellAt(ui, kRow, col).attr, ui.attrCompleted);
  }
}

TEST_F(FieldEditorTest, AmountRoundTripKeepsTheValue) {
  // "99999999" needs 9 places as 999999.99, so it also checks that widening loses no digit. Zero
  // is not in the list because it comes back as an empty text.
  const char* values[] = {"1", "50", "1250", "-5", "-1250", "99999999", "100"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    Field(v, 8, 2);
    ASSERT_TRUE(Edit("{CR}"));
    EXPECT_EQ(Text(), v);
  }
}

// ---------------------------------------------------------- screen and keys

TEST_F(FieldEditorTest, BracketsAndAttributes) {
  // If the two colours were equal, the checks below could not tell a field being edited from a
  // finished one.
  ASSERT_NE(ui.attrInput, ui.attrCompleted);
  Field("ab", 4);
  field.frame = FieldFrame::kBrackets;
  EXPECT_FALSE(Edit("{E}c"));
  // Starts one column left of the field to take in both brackets. The literal is split because a,
  // b and c are hex digits and would otherwise belong to the escape.
  EXPECT_EQ(t.Row(kRow).substr(kCol - 2, 6),
            "\xDD"
            "abc \xDE");
  for (int col = kCol - 1; col <= kCol + 4; ++col)
    EXPECT_EQ(CellAt(ui, kRow, col).attr, ui.attrInput);

  Field("ab", 4);
  field.frame = FieldFrame::kBrackets;
  ASSERT_TRUE(Edit("{E}c{CR}"));
  EXPECT_EQ(Text(), "abc");
  // On exit the brackets are replaced by blanks, and their two cells take the completed colour
  // along with the field.
  EXPECT_EQ(t.Row(kRow).substr(kCol - 2, 6), " abc  ");
  for (int col = kCol - 1; col <= kCol + 4; ++col)
    EXPECT_EQ(CellAt(ui, kRow, col).attr, ui.attrCompleted);
}

TEST_F(FieldEditorTest, NoBracketsWithoutAFrame) {
  {
    // Puts a mark on each side of the 4-place field, at columns 9 and 14. Both must survive the
    // edit and keep their colour.
    PrintAt(ui, std::string(8, '#'), 0, kRow, kCol - 1, ui.attrNormal);
    Field("ab", 4);
    EXPECT_FALSE(Edit(""));
    EXPECT_EQ(t.Row(kRow).substr(kCol - 2, 6), "#ab  #");
    EXPECT_EQ(CellAt(ui, kRow, kCol - 1).attr, ui.attrNormal);
    EXPECT_EQ(CellAt(ui, kRow, kCol + 3).attr, ui.attrInput);
    Field("ab", 4);
    ASSERT_TRUE(Edit("{CR}"));
    EXPECT_EQ(t.Row(kRow).substr(kCol - 2, 6), "#ab  #");
    EXPECT_EQ(CellAt(ui, kRow, kCol + 4).attr, ui.attrNormal);
  }
}

TEST_F(FieldEditorTest, CursorPlaceAndShape) {
  // Insert has its own start line, while the end line is shared: the shape is 5 to 7 in overwrite
  // and 3 to 7 in insert.
  ui.cursorStartLine = 5;
  ui.cursorEndLine = 7;
  ui.cursorInsertStartLine = 3;
  Field("abc", 10);
  EXPECT_FALSE(Edit("{R}"));
  CursorState c = t.screen().cursor;
  EXPECT_EQ(c.row, kRow);
  EXPECT_EQ(c.col, kCol + 1);
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.startLine, 5);
  EXPECT_EQ(c.endLine, 7);

  Field("abc", 10);
  EXPECT_FALSE(Edit("{I}"));
  EXPECT_EQ(t.screen().cursor.startLine, 3);
  EXPECT_EQ(t.screen().cursor.endLine, 7);

  // Every key that turns insert off gives back the overwrite shape.
  for (const char* off : {"{L}", "{R}", "{E}", "{CE}"}) {
    SCOPED_TRACE(off);
    Field("abc", 10);
    // At position 1 {L} would end the edit instead of moving, and there would be no overwrite
    // shape to check.
    field.cursor = 2;
    EXPECT_FALSE(Edit(std::string("{I}") + off));
    EXPECT_EQ(t.screen().cursor.startLine, 5);
  }
}

TEST_F(FieldEditorTest, TypeAheadIsDiscarded) {
  // If these were still read, the x would be typed and the 13, which is Enter, would end the edit
  // before the script's own keys.
  t.keys().TypeAhead(Key::Char('x'));
  t.keys().TypeAhead(Key::Char(13));
  Field("", 10);
  ASSERT_TRUE(Edit("a{CR}"));
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(t.keys().discards, 1);
}

TEST_F(FieldEditorTest, MessageLineClearedAtTheFirstKey) {
  PrintAt(ui, std::string(80, 'M'), 0, 25, 1, ui.attrError);
  // The number, not the text on the line, tells the editor that there is a message to clear. The
  // last part of this test shows it: with the number back at 0, the footer stays.
  ui.messageNumber = 2;
  Field("", 10);
  EXPECT_FALSE(Edit(""));
  EXPECT_EQ(t.Row(25), std::string(80, 'M'));  // still there until a key

  Field("", 10);
  // Right has nowhere to go in an empty field, so this key changes nothing but the message line.
  EXPECT_FALSE(Edit("{R}"));  // a refused key clears it too
  EXPECT_EQ(t.Row(25), std::string(80, ' '));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(CellAt(ui, 25, col).attr, ui.attrNormal);
  EXPECT_EQ(ui.messageNumber, 0);

  // With no message the line is left alone.
  PrintAt(ui, "footer", 0, 25, 1, ui.attrError);
  Field("", 10);
  ASSERT_TRUE(Edit("a{CR}"));
  EXPECT_EQ(t.Row(25).substr(0, 6), "footer");
}

TEST_F(FieldEditorTest, SoundOffSilencesBothBeeps) {
  t.prog.options.optSoundOff = 1;
  Field("", 8, 2);
  // With sound on this script would give both beeps: the error beep for the x and the short one
  // when the sixth digit brings in the point. The editing itself must not change.
  EXPECT_FALSE(Edit("x123456"));
  EXPECT_EQ(Text(), "12345.6");
  EXPECT_TRUE(t.hp.tone.beeps.empty());
}

}  // namespace
