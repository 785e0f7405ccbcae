// Repeating a pattern over days, and the undo history of the editors.

#include <gtest/gtest.h>

#include <string>

#include "data/NoteFiles.h"
#include "schedule/EditHistory.h"
#include "schedule/PatternFill.h"

namespace {

MonthTables Year(const std::string& year) {
  MonthTables m;
  BuildMonthTables(m, year);
  return m;
}

YearCodes Blank() {
  return YearCodes();
}

DayCode Noted(char code) {
  return DayCode::Of(code).WithNote(true);
}

// The codes of the days of a month from day `from` on, as the grid shows
// them (note flags left out).
std::string Shown(const YearCodes& codes, int month, int from, int count) {
  std::string s;
  for (int d = from; d < from + count; ++d) s += codes.Day(month, d).Code();
  return s;
}

}  // namespace

TEST(PatternFill, TypedPatterns) {
  struct Case {
    std::string typed;
    std::optional<std::string> codes;
  };
  const Case cases[] = {
      {"DDDee..NNN....", "DDDEE  NNN    "},
      {"d 1", "D 1"},
      {std::string(42, 'x'), std::string(42, 'X')},
      {std::string(43, 'x'), std::nullopt},
      {"", std::nullopt},
      {"D\tE", std::nullopt},
      {"D\x82", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ParsePattern(c.typed), c.codes);
  }
}

TEST(PatternFill, DaysAPatternCovers) {
  const MonthTables y1994 = Year("1994"), y1996 = Year("1996");
  struct Case {
    const char* what;
    const MonthTables& months;
    int month, from, untilMonth, until;
    std::string pattern;
    bool keep;
    // February from day 26 and March 1 to 4 after the fill.
    std::string february, march;
  };
  // Each case starts from February 26 'V', March 2 'S' with a note and
  // March 4 'V'.
  const Case cases[] = {
      {"a day the month lacks uses no place", y1994, 2, 25, 3, 4, "ABC", false, "BCA  ", "BCAB"},
      {"a leap year's February 29 is a day", y1996, 2, 25, 3, 4, "ABC", false, "BCAB ", "CABC"},
      {"kept days keep their code and their place", y1994, 2, 25, 3, 4, "ABC", true, "VCA  ",
       "BSAV"},
      {"blanks in the pattern clear days", y1994, 2, 26, 3, 3, " ", false, "     ", "   V"},
      {"the last day ends the fill", y1994, 2, 27, 2, 28, "AB", false, "VAB  ", " S V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YearCodes codes = Blank();
    codes.Day(2, 26) = DayCode::Of('V');
    codes.Day(3, 2) = Noted('S');
    codes.Day(3, 4) = DayCode::Of('V');
    FillPattern(codes, c.pattern, c.months, DayIndex(c.month, c.from),
                DayIndex(c.untilMonth, c.until), c.keep);
    EXPECT_EQ(Shown(codes, 2, 26, 5).substr(0, 5), c.february);
    EXPECT_EQ(Shown(codes, 3, 1, 4), c.march);
    // The note flag stays with its day whatever the day gets.
    EXPECT_TRUE(codes.Day(3, 2).HasNote());
  }
}

TEST(PatternFill, TheSameFillTwiceChangesNothingTheSecondTime) {
  const MonthTables months = Year("1994");
  YearCodes codes = Blank();
  const std::string rotation = ParsePattern("DDDEE..NNN....").value();
  const auto first = FillPattern(codes, rotation, months, DayIndex(1, 3), DayIndex(12, 31), false);
  EXPECT_FALSE(first.empty());
  const YearCodes once = codes;
  EXPECT_TRUE(
      FillPattern(codes, rotation, months, DayIndex(1, 3), DayIndex(12, 31), false).empty());
  EXPECT_EQ(codes, once);
  // Anchored at its first day: 14 days on, the rotation starts again.
  EXPECT_EQ(Shown(codes, 1, 3, 14), "DDDEE  NNN    ");
  EXPECT_EQ(Shown(codes, 1, 17, 14), "DDDEE  NNN    ");
  // Each change says what the byte was and became.
  EXPECT_EQ(first.front().dayIndex, DayIndex(1, 3));
  EXPECT_EQ(first.front().before, DayCode());
  EXPECT_EQ(first.front().after, DayCode::Of('D'));
}

TEST(PatternFill, CopiedDaysAreTheCodesWithoutNotes) {
  const MonthTables months = Year("1994");
  YearCodes codes = Blank();
  codes.Day(2, 27) = DayCode::Of('D');
  codes.Day(2, 28) = Noted('D').Cleared();  // blank, a note
  codes.Day(3, 1) = Noted('N');
  EXPECT_EQ(CodesOfDays(codes, months, DayIndex(2, 27), DayIndex(3, 1)), "D N");
}

TEST(EditHistory, UndoAndRedoWalkTheStepsAndStopOnceAtANote) {
  using Change = EditHistory::Change;
  using Outcome = EditHistory::Outcome;
  const auto day = [](char c) { return DayCode::Of(c); };
  EditHistory h;
  EXPECT_EQ(h.Undo().outcome, Outcome::kNothing);
  h.Record({{1, 5, day(' '), day('D')}});
  h.Record({});  // no step
  h.MarkNoteWritten();
  h.Record({{2, 6, day('A'), day('B')}, {3, 7, day('C'), day('D')}});

  auto r = h.Undo();
  ASSERT_EQ(r.outcome, Outcome::kDone);
  ASSERT_EQ(r.changes.size(), 2u);
  EXPECT_EQ(r.changes[0].employee, 3);  // last change first
  EXPECT_EQ(h.Undo().outcome, Outcome::kNoteMark);
  r = h.Undo();
  ASSERT_EQ(r.outcome, Outcome::kDone);
  EXPECT_EQ(r.changes[0].dayIndex, 5);
  EXPECT_EQ(h.Undo().outcome, Outcome::kNothing);

  r = h.Redo();
  ASSERT_EQ(r.outcome, Outcome::kDone);
  EXPECT_EQ(r.changes[0].after, day('D'));
  r = h.Redo();  // over the mark
  ASSERT_EQ(r.outcome, Outcome::kDone);
  EXPECT_EQ(r.changes[0].employee, 2);
  EXPECT_EQ(h.Redo().outcome, Outcome::kNothing);

  // A new step after an undo ends what could be redone.
  h.Undo();
  h.Record({Change{4, 8, day(' '), day('X')}});
  EXPECT_EQ(h.Redo().outcome, Outcome::kNothing);
  EXPECT_EQ(h.Undo().changes[0].employee, 4);
}

TEST(EditHistory, ARestoredCodeKeepsTheNoteFlagTheDayHasNow) {
  const DayCode d = DayCode::Of('D'), v = DayCode::Of('V'), blank;
  struct Case {
    DayCode now, wanted, restored;
  };
  const Case cases[] = {
      {d, blank, blank},  // no note then or now: exactly the old code
      {Noted('D'), Noted(' '), Noted(' ')},
      {Noted('D'), blank, Noted(' ')},  // a note written since
      {d, Noted('V'), v},               // a note removed since
      {blank, Noted('D').Cleared(), blank},  // a cleared noted day without its note is a blank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditHistory::Restored(c.now, c.wanted).Stored(), c.restored.Stored())
        << int{static_cast<unsigned char>(c.now.Stored())} << " "
        << int{static_cast<unsigned char>(c.wanted.Stored())};
  }
}
