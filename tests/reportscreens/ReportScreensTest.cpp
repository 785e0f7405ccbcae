// The windows that choose what the posting, notes and register reports
// print: their layout as golden screens, and their keys.

#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "reportscreens/NotesReportScreens.h"
#include "reportscreens/PostingScheduleScreen.h"
#include "reportscreens/RegisterReportScreen.h"
#include "support/Golden.h"
#include "ui/Screen.h"

namespace {

// The fixture department over a screen of dots, the window stack ready.
struct ScreenFixture : ReportFixture {
  ScreenFixture() {
    ResetWindowStack(t.prog.ui);
    for (int r = 1; r <= 25; ++r) PrintAt(t.prog.ui, std::string(80, '.'), 0, r, 1, 0x1E);
  }
  HeadlessKeyboard& keys() { return t.keys(); }
  std::string Shown(int row, int col, size_t length) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), length);
  }
  size_t Beeps() const { return t.hp.tone.beeps.size(); }
};

void Enter(HeadlessKeyboard& k) {
  k.Press(Key::Char(kCharEnter));
}

}  // namespace

TEST(PostingOptionsWindow, LayoutAndMarks) {
  ScreenFixture s;
  s.keys().Type("Y");  // break times, and on to work hours
  EXPECT_THROW(AskPostingOptions(s.t.prog.ui), ScriptEnded);
  EXPECT_TRUE(MatchesGolden(s.t.screen(), "reportscreens/golden/posting-options.golden"));
  EXPECT_EQ(s.Shown(9, 50, 3), "Yes");
  EXPECT_EQ(s.Shown(10, 50, 3), "No ");

  // Up from the first wraps to wages; F10 goes on whatever is marked.
  ScreenFixture t;
  t.keys().Ext(kScanUp);
  t.keys().Type("Y");
  t.keys().Ext(kScanF10);
  const std::optional<PostingOptions> o = AskPostingOptions(t.t.prog.ui);
  ASSERT_TRUE(o.has_value());
  EXPECT_FALSE(o->breakTimes);
  EXPECT_FALSE(o->workHours);
  EXPECT_TRUE(o->wages);
  EXPECT_EQ(t.t.Row(9).substr(21, 10), "..........");  // the window is gone

  ScreenFixture none;
  none.keys().Ext(kScanF10);
  EXPECT_TRUE(AskPostingOptions(none.t.prog.ui).has_value());

  ScreenFixture esc;
  esc.keys().Type("Y");
  esc.keys().Press(Key::Char(kCharEsc));
  EXPECT_FALSE(AskPostingOptions(esc.t.prog.ui).has_value());
}

TEST(RegisterMarksWindow, LayoutF10WithoutMarksAndThePrintUnderTheWindow) {
  ScreenFixture s;
  s.keys().Ext(kScanEnd);  // no meaning here
  EXPECT_THROW(
      WithRegisterMarks(s.t.prog.ui, s.t.prog.dept.settings, [](const RegisterMarks&) { FAIL(); }),
      ScriptEnded);
  EXPECT_TRUE(MatchesGolden(s.t.screen(), "reportscreens/golden/register-marks.golden"));

  // F10 with nothing marked beeps and goes back to the first mark.
  ScreenFixture t;
  Enter(t.keys());
  Enter(t.keys());
  const size_t before = t.Beeps();
  t.keys().Ext(kScanF10);
  t.keys().Type("Y");  // mark 1, and on to mark 2
  t.keys().Ext(kScanDown);
  t.keys().Ext(kScanDown);
  t.keys().Type("Y");  // mark 4
  t.keys().Ext(kScanF10);
  bool printed = false;
  WithRegisterMarks(t.t.prog.ui, t.t.prog.dept.settings, [&](const RegisterMarks& m) {
    printed = true;
    EXPECT_TRUE(m[kMarkName]);
    EXPECT_TRUE(m[kMarkJobCode]);
    EXPECT_FALSE(m[kMarkAddress]);
    // The marking window stays while the report prints.
    EXPECT_EQ(t.t.Row(6).substr(21, 35), "Mark the information to be printed.");
  });
  EXPECT_TRUE(printed);
  EXPECT_GT(t.Beeps(), before);
  EXPECT_EQ(t.t.Row(6).substr(21, 10), "..........");

  ScreenFixture esc;
  esc.keys().Type("Y");
  esc.keys().Press(Key::Char(kCharEsc));
  WithRegisterMarks(esc.t.prog.ui, esc.t.prog.dept.settings, [](const RegisterMarks&) { FAIL(); });
}

TEST(NoteRangeWindow, LayoutTodayAndTheRangeCheck) {
  ScreenFixture s;
  s.keys().Type("12/5");
  Enter(s.keys());
  EXPECT_THROW(AskNoteRange(s.t.prog, s.records[0]), ScriptEnded);
  EXPECT_TRUE(MatchesGolden(s.t.screen(), "reportscreens/golden/note-range.golden"));
  EXPECT_EQ(s.Shown(17, 52, 10), "12-05-1994");

  // Enter on an empty field in this year takes today; an end before the
  // start gives message 5 and goes back to the start date.
  ScreenFixture t;
  t.keys().Type("12/22");
  Enter(t.keys());
  Enter(t.keys());  // the end date: today, 12-21-1994
  t.keys().Ext(kScanF10);
  EXPECT_THROW(AskNoteRange(t.t.prog, t.records[0]), ScriptEnded);
  EXPECT_EQ(t.Shown(18, 52, 10), "12-21-1994");
  EXPECT_NE(t.t.Row(25).find("Start date must be before End date.."), std::string::npos);
  EXPECT_EQ(t.t.prog.ui.cursor.row, 17);

  ScreenFixture ok;
  ok.keys().Type("1/30");
  Enter(ok.keys());
  ok.keys().Type("2/2");
  ok.keys().Ext(kScanF10);
  const std::optional<NoteRange> range = AskNoteRange(ok.t.prog, ok.records[0]);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->start, "01-30-1994");
  EXPECT_EQ(range->end, "02-02-1994");

  // F10 without an end date moves to it with a short beep; an invalid date
  // is message 1 and keeps the field.
  ScreenFixture missing;
  missing.keys().Type("1/30");
  missing.keys().Ext(kScanF10);
  missing.keys().Type("2/30");
  Enter(missing.keys());
  EXPECT_THROW(AskNoteRange(missing.t.prog, missing.records[0]), ScriptEnded);
  EXPECT_EQ(missing.t.prog.ui.cursor.row, 18);
  EXPECT_EQ(missing.t.prog.ui.messageNumber, 1);
}

TEST(NoteRangeWindow, DayFirstInAnotherYear) {
  ScreenFixture s;
  s.t.hp.clock.Set(1995, 1, 10);
  s.t.prog.options.optAltDate = 1;
  Enter(s.keys());  // another year: an empty field stays empty
  s.keys().Type("2/2");
  Enter(s.keys());  // back round to the start date
  s.keys().Type("30/1");
  s.keys().Ext(kScanF10);
  const std::optional<NoteRange> range = AskNoteRange(s.t.prog, s.records[0]);
  ASSERT_TRUE(range.has_value());
  EXPECT_EQ(range->start, "01-30-1994");
  EXPECT_EQ(range->end, "02-02-1994");
  EXPECT_EQ(s.Shown(18, 52, 10), "02-02-1994");
}
