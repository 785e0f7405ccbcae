// The planning keys of both schedule editors: F7 repeats a pattern, F9
// undoes and F8 redoes; with the set-up choice off they beep as every key
// without a meaning does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "main/MonthlyEditor.h"
#include "main/TestDepartment.h"
#include "main/YearSchedule.h"
#include "support/Golden.h"
#include "ui/Screen.h"

namespace {

const Key kF3 = Key::Ext(kScanF3), kF7 = Key::Ext(kScanF7), kF8 = Key::Ext(kScanF8),
          kF9 = Key::Ext(kScanF9), kF10 = Key::Ext(kScanF10), kTab = Key::Char(kCharTab),
          kEsc = Key::Char(kCharEsc), kRight = Key::Ext(kScanRight), kDown = Key::Ext(kScanDown);

constexpr size_t kRecord = 768, kCodes = 327;  // the day codes' place in a year record

std::vector<Staff> Staffed(int n) {
  std::vector<Staff> staff;
  for (int i = 1; i <= n; ++i)
    staff.push_back({"Emp" + std::string(i < 10 ? "0" : "") + std::to_string(i), "First"});
  return staff;
}

// A department on the clock's March 1, 1994, the planning keys on; for
// the monthly editor, March is chosen in its month window first.
struct Planning : TestDepartment {
  explicit Planning(int employees, int day = 1, bool monthly = true)
      : TestDepartment(Staffed(employees), 1994, 3, day) {
    prog.options.optPlanningKeys = 1;
    if (monthly) t.keys().Press(Key::Char(kCharEnter));
  }
  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  void Type(const std::string& text) { t.keys().Type(text); }
  std::string YearFile() { return FileBytes(DeptFile("RTV", "1994")); }
  // The monthly editor on March with the keys given.
  bool RunMonthly() {
    return Run([this] { MonthlyEditor(prog); });
  }
  // F7 and its window's fields: the pattern, then Tab to the field n
  // (1 the pattern .. 8 keep) and what is typed there, then F10.
  void Fill(const std::string& pattern, const std::vector<std::pair<int, std::string>>& fields,
            int fieldCount = 8) {
    Press({kF7});
    if (!pattern.empty()) Type(pattern);
    int at = 1;
    for (const auto& [field, text] : fields) {
      for (; at != field; at = at % fieldCount + 1) Press({kTab});
      // A field keeps its last text: it is emptied first.
      for (int i = 0; i < 5; ++i) Press({Key::Ext(kScanDel)});
      Type(text);
    }
    Press({kF10});
  }
  std::string Shown(int row) const { return t.hp.console.Row(row); }
};

const std::string kRotation = "DDDEE..NNN....";

}  // namespace

// A department manager plans March for 40 people in one fill: everyone the
// same 14-day rotation, the vacations already booked kept, the notes kept.
TEST(PlanningKeys, FortyEmployeesPlannedInAFewKeysKeepingBookedVacations) {
  Planning p(40);
  // Vacation blocks booked before: Emp03 March 7 to 11, Emp17 March 14 to
  // 18, with a note on the 15th; a note on Emp05's blank March 2.
  for (int d = 7; d <= 11; ++d) p.SetCode(3, 3, d, 'V');
  for (int d = 14; d <= 18; ++d) p.SetCode(17, 3, d, 'V');
  p.AddNote(17, 3, 15, "Flight at 6");
  p.AddNote(5, 3, 2, "Training");
  const std::string before = p.YearFile();

  std::string expected = before;
  for (size_t r = 0; r < 40; ++r) {
    for (int d = 1; d <= 31; ++d) {
      char& b = expected[r * kRecord + kCodes + static_cast<size_t>(DayIndex(3, d) - 1)];
      if ((b & 0x7F) == 'V') continue;
      const char code = kRotation[static_cast<size_t>(d - 1) % 14] == '.'
                            ? ' '
                            : kRotation[static_cast<size_t>(d - 1) % 14];
      b = static_cast<char>(code | (b & 0x80));
    }
  }
  // F7, the rotation, everyone (field 6), keep (field 8), F10; F10 saves.
  p.Fill(kRotation, {{6, "A"}, {8, "Y"}});
  p.Press({kF10});
  EXPECT_TRUE(p.RunMonthly());
  EXPECT_EQ(p.YearFile(), expected);
  EXPECT_EQ(p.Code(17, 3, 15), 'V' | 0x80);
  EXPECT_EQ(p.Code(5, 3, 2), 'D' | 0x80);
  EXPECT_EQ(p.NoteText(17, 3, 15), "Flight at 6");

  // The same fill, F9: everything as on entry, and Esc asks nothing.
  Planning q(40, 1, false);
  for (int d = 7; d <= 11; ++d) q.SetCode(3, 3, d, 'V');
  const std::string entry = q.YearFile();
  MonthlyEditorState st;
  st.employees = q.prog.dept.year->Employees();
  st.month = 3;
  st.day = 1;
  StartMonthlyEditing(q.prog, st);
  q.Fill(kRotation, {{6, "A"}, {8, "Y"}});
  std::vector<YearCodes> original;
  for (const YearEntry& e : st.employees) original.push_back(e.record.dayCodes);
  ASSERT_TRUE(MonthlyEditorKey(q.prog, st, kF7));
  EXPECT_TRUE(st.changed);
  EXPECT_EQ(st.employees[39].record.dayCodes.Day(3, 4).Stored(), 'E');
  ASSERT_TRUE(MonthlyEditorKey(q.prog, st, kF9));
  for (size_t i = 0; i < st.employees.size(); ++i)
    EXPECT_EQ(st.employees[i].record.dayCodes, original[i]) << "employee " << i + 1;
  EXPECT_FALSE(st.changed);
  EXPECT_FALSE(MonthlyEditorKey(q.prog, st, kEsc));  // no question
  EXPECT_EQ(q.prog.ui.windowDepth, 0);
  EXPECT_EQ(q.YearFile(), entry);
}

TEST(PlanningKeys, UndoAndRedoStepByStepWithTheCursorOnTheDayChanged) {
  Planning p(3, 1, false);
  MonthlyEditorState st;
  st.employees = p.prog.dept.year->Employees();
  st.month = 3;
  st.day = 1;
  StartMonthlyEditing(p.prog, st);
  auto code = [&](int e, int d) {
    return st.employees[static_cast<size_t>(e - 1)].record.dayCodes.Day(3, d).Stored();
  };
  auto press = [&](Key k) { ASSERT_TRUE(MonthlyEditorKey(p.prog, st, k)); };
  press(Key::Char('a'));  // Emp01 March 1
  press(Key::Char('b'));  // March 2
  press(kDown);           // Emp02 March 3
  press(Key::Ext(kScanDel));
  press(Key::Char('c'));
  EXPECT_EQ(code(2, 3), 'C');

  press(kF9);
  EXPECT_EQ(code(2, 3), ' ');
  EXPECT_EQ(st.Current(), 2);
  EXPECT_EQ(st.day, 3);
  press(kF9);  // the Del changed nothing and is no step
  EXPECT_EQ(code(1, 2), ' ');
  EXPECT_EQ(st.Current(), 1);
  EXPECT_EQ(st.day, 2);
  EXPECT_TRUE(st.changed);
  press(kF8);
  EXPECT_EQ(code(1, 2), 'B');
  press(kF9);
  press(kF9);
  EXPECT_EQ(code(1, 1), ' ');
  EXPECT_FALSE(st.changed);
  const size_t beeps = p.Beeps();
  press(kF9);  // nothing more to undo
  EXPECT_EQ(p.Beeps(), beeps + 1);
  press(kF8);
  press(kF8);
  press(kF8);
  EXPECT_EQ(code(1, 1), 'A');
  EXPECT_EQ(code(1, 2), 'B');
  EXPECT_EQ(code(2, 3), 'C');
  // A new edit after an undo: nothing is left to redo.
  press(kF9);
  press(Key::Char('x'));
  press(kF8);
  EXPECT_EQ(p.Beeps(), beeps + 2);
  EXPECT_EQ(code(2, 3), 'X');
}

TEST(PlanningKeys, CopyingAWeekOverTheNextForSomeRows) {
  Planning p(5);
  const std::string week = "DDENN..";
  for (int d = 1; d <= 7; ++d)
    for (int e = 1; e <= 5; ++e)
      p.SetCode(e, 3, d,
                week[static_cast<size_t>(d - 1)] == '.' ? ' ' : week[static_cast<size_t>(d - 1)]);
  p.SetCode(4, 3, 3, 'V');  // Emp04's own week differs
  // From row 2 (the cursor's) to row 4: March 1-7 repeated from the 8th
  // through the 28th.
  p.Press({kDown, Key::Ext(kScanHome)});
  p.Fill("", {{2, "03-01"}, {3, "03-07"}, {4, "03-08"}, {5, "03-28"}, {6, "R"}, {7, "4"}});
  p.Press({kF10});
  EXPECT_TRUE(p.RunMonthly());
  for (int e = 1; e <= 5; ++e) {
    SCOPED_TRACE(e);
    for (int d = 8; d <= 31; ++d) {
      const bool filled = e >= 2 && e <= 4 && d <= 28;
      char want = filled ? week[static_cast<size_t>(d - 1) % 7] : ' ';
      if (want == '.') want = ' ';
      if (filled && e == 4 && (d - 1) % 7 == 2) want = 'V';
      EXPECT_EQ(p.Code(e, 3, d), static_cast<uint8_t>(want)) << "March " << d;
    }
  }
}

TEST(PlanningKeys, WrongAnswersAreSaidInTheWindowAndEscChangesNothing) {
  struct Case {
    const char* what;
    std::string pattern;
    std::vector<std::pair<int, std::string>> fields;
    std::string notice;
  };
  const Case cases[] = {
      {"no pattern and no days", "", {}, "Type a pattern: a code for each day"},
      {"a first day that does not exist", "D", {{4, "02-30"}}, "Type a day of 1994 as MM-DD."},
      {"the last day before the first",
       "D",
       {{4, "03-10"}, {5, "03-09"}},
       "The last day is before the first."},
      {"a row beyond the list", "D", {{6, "R"}, {7, "9"}}, "Type a row from 1 to 3."},
      {"more than 42 days to repeat",
       "",
       {{2, "01-01"}, {3, "02-12"}},
       "At most 42 days can be repeated."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Planning p(3);
    const std::string before = p.YearFile();
    p.Fill(c.pattern, c.fields);
    EXPECT_FALSE(p.RunMonthly());
    EXPECT_NE(p.Shown(17).find(c.notice), std::string::npos) << p.Shown(17);
    Planning q(3);
    q.Fill(c.pattern, c.fields);
    q.Press({kEsc, kEsc});  // the window, then the editor: nothing changed
    EXPECT_TRUE(q.RunMonthly());
    EXPECT_EQ(q.YearFile(), before);
  }
}

TEST(PlanningKeys, GoldenWindowAndGridAfterAFill) {
  Planning p(6, 3);
  p.Press({kF7});
  p.Type(kRotation);
  EXPECT_FALSE(p.RunMonthly());
  EXPECT_TRUE(MatchesGolden(p.t.hp.console, "main/golden/pattern-window.golden"));

  Planning q(6, 3);
  q.Fill(kRotation, {{6, "A"}});
  EXPECT_FALSE(q.RunMonthly());
  EXPECT_TRUE(MatchesGolden(q.t.hp.console, "main/golden/grid-after-fill.golden"));
}

TEST(PlanningKeys, UndoStopsOnceAtANoteWrittenAtOnceAndLeavesIt) {
  Planning p(2);
  // A code on March 1, a note on March 2, then F9 twice and F10.
  p.Press({Key::Char('x'), kF3});
  p.Type("Dentist");
  p.Press({kF10, kF9});
  EXPECT_FALSE(p.RunMonthly());
  EXPECT_NE(p.Shown(25).find("A note is saved at once: F9 does not take it back."),
            std::string::npos);

  Planning q(2);
  q.Press({Key::Char('x'), kF3});
  q.Type("Dentist");
  q.Press({kF10, kF9, kF9, kRight, kF10});
  EXPECT_TRUE(q.RunMonthly());
  EXPECT_EQ(q.Code(1, 3, 1), ' ');
  EXPECT_EQ(q.Code(1, 3, 2), ' ' | 0x80);
  EXPECT_EQ(q.NoteText(1, 3, 2), "Dentist");
  // The notice goes with the next key: the hint is back.
  EXPECT_NE(q.Shown(25).find("F7=Pattern"), std::string::npos);
}

TEST(PlanningKeys, TheYearScheduleFillsUndoesAndRedoesItsEmployee) {
  Planning p(2, 1, false);
  // From the cursor's March 1 to the end of the year, the rotation; one
  // code typed; F9 takes the code back, F9 the fill, F8 the fill again.
  p.Fill(kRotation, {}, 6);
  p.Press({Key::Char('z'), kF9, kF9, kF8, kF10});
  EXPECT_TRUE(p.Run([&] { EmployeeYearSchedule(p.prog, 2); }));
  EXPECT_EQ(p.Code(2, 2, 28), ' ');
  EXPECT_EQ(p.Code(2, 3, 1), 'D');
  EXPECT_EQ(p.Code(2, 3, 15), 'D');   // 14 days on
  EXPECT_EQ(p.Code(2, 12, 27), 'N');  // place 301 = 21 * 14 + 7
  EXPECT_EQ(p.Code(2, 3, 6), ' ');
  EXPECT_EQ(p.Code(1, 3, 1), ' ');  // the other employee

  // Back to the start: Esc asks nothing.
  Planning q(1, 1, false);
  q.Fill(kRotation, {}, 6);
  q.Press({kF9, kEsc});
  EXPECT_TRUE(q.Run([&] { EmployeeYearSchedule(q.prog, 1); }));
}

TEST(PlanningKeys, SwitchedOffTheKeysBeepAndTheHintIsGone) {
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    Planning p(2);
    p.prog.options.optPlanningKeys = on;
    p.Press({Key::Char('x'), kF9, kF8, kF7});
    EXPECT_FALSE(p.RunMonthly());
    const bool hint = p.t.hp.console.Row(25).find("F7=Pattern") != std::string::npos;
    EXPECT_EQ(hint, on == 1);
    if (on == 0) {
      EXPECT_EQ(p.Beeps(), 3u);
      EXPECT_EQ(p.Code(1, 3, 1), ' ');
      EXPECT_EQ(p.t.hp.console.Row(7).find("Repeat a pattern"), std::string::npos);
    } else {
      EXPECT_NE(p.t.hp.console.Row(7).find("Repeat a pattern"), std::string::npos);
    }
    Planning y(1, 1, false);
    y.prog.options.optPlanningKeys = on;
    y.Press({kF7, kF8, kF9});
    EXPECT_FALSE(y.Run([&] { EmployeeYearSchedule(y.prog, 1); }));
    EXPECT_EQ(y.t.hp.console.Row(25).find("F9=Undo") != std::string::npos, on == 1);
    if (on == 0) {
      EXPECT_EQ(y.Beeps(), 3u);
    }
  }
}
