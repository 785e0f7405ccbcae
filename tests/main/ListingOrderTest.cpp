/*
 * Queues keys for a department of test employees, runs ChangeListingOrder over it and checks the
 * drawn rows, the beeps and the order left in the files. The keys have to be queued before
 * RunScreen, which the tests expect to return true once the screen has been left and false when
 * the script ran out while it still waited. Tests of the display therefore end their script
 * without F10 or Esc. The last test calls SortListing directly, without a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "main/ListingOrder.h"
#include "main/TestDepartment.h"
#include "ui/Keys.h"

namespace {

const Key kUp = Key::Ext(kScanUp);
const Key kDown = Key::Ext(kScanDown);
const Key kPgDn = Key::Ext(kScanPgDn);
const Key kF2 = Key::Ext(kScanF2);
const Key kF3 = Key::Ext(kScanF3);
const Key kF10 = Key::Ext(kScanF10);
const Key kEnter = Key::Char(kCharEnter);
const Key kEsc = Key::Char(kCharEsc);

// One staff member per letter, with the letter as last name: 6 gives A to F, 20 gives A to T.
// Above 26 the names would run past Z.
std::vector<Staff> Lettered(int n) {
  std::vector<Staff> staff;
  for (int i = 0; i < n; ++i) staff.push_back({std::string(1, static_cast<char>('A' + i))});
  return staff;
}

struct Screen : TestDepartment {
  using TestDepartment::TestDepartment;
  void Press(std::initializer_list<Key> keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  void Times(Key k, int n) {
    for (int i = 0; i < n; ++i) t.keys().Press(k);
  }
  bool RunScreen() {
    return Run([this] { ChangeListingOrder(prog); });
  }
};

// An 80-column row with the texts at their columns.
std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string row(80, ' ');
  // Columns count from 1 and string positions from 0, hence col - 1. A text that ends by column 80
  // keeps the row 80 long; a longer one would stretch it, and the comparison would fail.
  for (const auto& [col, text] : parts)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

}  // namespace

TEST(ListingOrder, DrawsTitleHeadingsTheNumberedListAndTheKeys) {
  Screen s({{"Abel", "Ann"}, {"Baker", "Bo"}, {"Cole", "Cy"}});
  ClientType(s.prog.dept.settings) = "Nurse";
  DateReference(s.prog.dept.settings) = "Seniority";
  EXPECT_FALSE(s.RunScreen());
  const std::string title = "Change the 1994 Nurse listing order.";
  // The title has 36 characters, so it is expected from column (80 - 36) / 2 = 22 on.
  EXPECT_EQ(s.Row(2), Line({{(80 - static_cast<int>(title.size())) / 2, title}}));
  EXPECT_EQ(s.Row(3), std::string(80, '-'));
  EXPECT_EQ(s.Row(5), Line({{15, "Current"}, {59, "New"}}));
  EXPECT_EQ(s.Row(6), Line({{17, "Order"}, {59, "Order"}}));
  // The cursor row carries the framed field for the new position.
  EXPECT_EQ(s.Row(7).substr(18, 40), " 1 --- Abel Ann " + std::string(24, '-'));
  // The dashes fill each entry to 40 characters, columns 19 to 58, so that it ends right before
  // the New column at 59. A shorter name gets more of them: 24 after Baker Bo, 25 after Cole Cy.
  EXPECT_EQ(s.Row(8), Line({{19, " 2 --- Baker Bo " + std::string(24, '-')}}));
  EXPECT_EQ(s.Row(9), Line({{19, " 3 --- Cole Cy " + std::string(25, '-')}}));
  EXPECT_EQ(s.Row(10), std::string(80, ' '));
  EXPECT_EQ(s.Row(24), Line({{9, "F2=List in alphabetical order     F3=List in Seniority order"}}));
  EXPECT_EQ(s.Row(25), Line({{6,
                              "F1=Help    \x18=Up    \x19=Down     F10=Save changes     "
                              "Esc=Cancel changes."}}));
  EXPECT_EQ(s.t.screen().cursor.row, 7);
  EXPECT_EQ(s.t.screen().cursor.col, 60);
  EXPECT_EQ(s.Attr(2, 25), s.prog.ui.attrHeading);
  EXPECT_EQ(s.Attr(8, 19), s.prog.ui.attrNormal);
  EXPECT_EQ(s.Attr(8, 30), s.prog.ui.attrNormal);
}

TEST(ListingOrder, PagesThroughMoreEmployeesThanRows) {
  Screen s(Lettered(20));
  EXPECT_FALSE(s.RunScreen());
  // W = 21: fifteen rows, then the hint under the last one.
  EXPECT_EQ(s.Row(21).substr(18, 8), " 15 -- O");
  EXPECT_EQ(s.Row(22).substr(24, 15), " PgDn for more ");
  EXPECT_EQ(s.Row(6).substr(24, 15), std::string(15, ' '));

  // A second Screen starts again at the top of an unsorted list, so the PgDn is the only key that
  // shapes what it shows.
  Screen paged(Lettered(20));
  paged.Press({kPgDn});
  EXPECT_FALSE(paged.RunScreen());
  // T is held at n - V + 1 = 6; the position numbers follow the rows.
  EXPECT_EQ(paged.Row(7).substr(18, 8), " 6 --- F");
  // A two-digit number takes one dash fewer, which keeps the names in one column.
  EXPECT_EQ(paged.Row(21).substr(18, 8), " 20 -- T");
  EXPECT_EQ(paged.Row(6).substr(24, 15), " PgUp for more ");
  EXPECT_EQ(paged.Row(22).substr(24, 15), std::string(15, ' '));
}

// An entry moved from 5 to 2 pushes B, C and D one place down; from 2 to 5 it pulls C, D and E up.
// Moving 3 to 3 is a valid move that changes nothing and must not beep.
TEST(ListingOrder, MovingAnEntryShiftsThoseBetweenAndF10WritesTheOrder) {
  const struct {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {
      {5, 2, {"A", "E", "B", "C", "D", "F"}},
      {2, 5, {"A", "C", "D", "E", "B", "F"}},
      {6, 1, {"F", "A", "B", "C", "D", "E"}},
      {3, 3, {"A", "B", "C", "D", "E", "F"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    Screen s(Lettered(6));
    // The cursor starts on entry 1, so from - 1 steps reach the entry to move.
    s.Times(kDown, c.from - 1);
    s.t.keys().Type(std::to_string(c.to));
    s.Press({kEnter, kF10});
    EXPECT_TRUE(s.RunScreen());
    EXPECT_EQ(s.LastNames(), c.order);
    EXPECT_EQ(s.Beeps(), 0u);
  }
}

TEST(ListingOrder, PositionsBeyondTheListOrEmptyBeepAndChangeNothing) {
  // With six entries, 7 is one past the end and 0 one before the start; the empty text is Enter
  // with nothing typed.
  for (const std::string typed : {"7", "0", ""}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    Screen s(Lettered(6));
    s.t.keys().Type(typed);
    s.Press({kEnter});
    EXPECT_FALSE(s.RunScreen());
    EXPECT_EQ(s.Beeps(), 1u);
    EXPECT_EQ(s.Row(7).substr(18, 8), " 1 --- A");
    EXPECT_EQ(s.t.screen().cursor.row, 7) << "the field is edited again";
  }
  // Up and Down take a typed value away instead of moving the entry.
  Screen s(Lettered(6));
  s.t.keys().Type("4");
  // If the typed 4 were applied on leaving the field, or carried along to another row, the saved
  // order would differ from A to F.
  s.Press({kDown, kDown, kUp, kF10});
  EXPECT_TRUE(s.RunScreen());
  EXPECT_EQ(s.LastNames(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
}

// SMITH al comes before smith Bob because the last names are equal without case and the first
// names decide. Smithers follows both, as the longer name with the same beginning.
TEST(ListingOrder, F2SortsByLastThenFirstNameIgnoringCase) {
  Screen s({{"Vance", "Al"},
            {"smith", "Bob"},
            {"Van Dyke", "Cy"},
            {"SMITH", "al"},
            {"Smithers", "Ann"},
            {"abbot", "Zed"}});
  s.Press({kF2});
  EXPECT_FALSE(s.RunScreen());
  EXPECT_EQ(s.Row(7).substr(25, 9), "abbot Zed");
  EXPECT_EQ(s.Row(8).substr(25, 8), "SMITH al");
  EXPECT_EQ(s.Row(9).substr(25, 9), "smith Bob");
  EXPECT_EQ(s.Row(10).substr(25, 12), "Smithers Ann");
  // "VAN DYKE" before "VANCE": a blank sorts before any letter.
  EXPECT_EQ(s.Row(11).substr(25, 11), "Van Dyke Cy");
  EXPECT_EQ(s.Row(12).substr(25, 8), "Vance Al");
  EXPECT_EQ(s.Row(7).substr(18, 6), " 1 ---") << "the numbers stay with the rows";
}

// Compared as text, 12-31-1989 would come after 06-01-1994; Mid before Late shows that the year
// counts first. February 30 is not a date and ranks with the blank.
TEST(ListingOrder, F3SortsByTheReferenceDateWithUndatedLast) {
  Screen s({{"Blank", "", ""},
            {"Late", "", "06-01-1994"},
            {"Early", "", "01-15-1980"},
            {"NoDay", "", "02-30-1990"},
            {"Mid", "", "12-31-1989"}});
  s.Press({kF3, kF10});
  EXPECT_TRUE(s.RunScreen());
  const std::vector<std::string> order = s.LastNames();
  // The checks below index up to order[4], so a wrong size has to end the test here.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
            (std::vector<std::string>{"Early", "Mid", "Late"}));
  // Both dates that are none come after every real one.
  EXPECT_TRUE((order[3] == "Blank" && order[4] == "NoDay") ||
              (order[3] == "NoDay" && order[4] == "Blank"));
}

TEST(ListingOrder, EscAfterSortingLeavesBothFilesAsTheyWere) {
  Screen s({{"Cole"}, {"Abel"}, {"Baker"}});
  s.AddNote(1, 3, 4, "Cole's note");
  // Both files are read after AddNote, so that the bytes compared at the end already include the
  // note.
  const std::string years = s.FileBytes(s.DeptFile("RTV", "1994"));
  const std::string index = s.FileBytes(s.DeptFile("EIND", "1994"));
  s.Press({kF2});
  s.t.keys().Type("3");
  s.Press({kEnter, kEsc});
  EXPECT_TRUE(s.RunScreen());
  EXPECT_EQ(s.FileBytes(s.DeptFile("RTV", "1994")), years);
  EXPECT_EQ(s.FileBytes(s.DeptFile("EIND", "1994")), index);
}

// Sorting turns records 1 to 4 (Cole, Abel, Baker, Dunn) into 3, 1, 2 and 4. Every note must be
// found under its employee's new record number, and Abel, now record 1, must not inherit the note
// of Cole, who was record 1 before.
TEST(ListingOrder, SavingKeepsEveryEmployeesNotesWithThatEmployee) {
  Screen s({{"Cole"}, {"Abel"}, {"Baker"}, {"Dunn"}});
  s.AddNote(1, 3, 4, "Cole in March");
  s.AddNote(3, 3, 4, "Baker in March");
  s.AddNote(3, 12, 31, "Baker at the end");
  s.AddNote(4, 1, 1, "Dunn on New Year");
  s.Press({kF2, kF10});
  EXPECT_TRUE(s.RunScreen());
  ASSERT_EQ(s.LastNames(), (std::vector<std::string>{"Abel", "Baker", "Cole", "Dunn"}));
  EXPECT_EQ(s.NoteText(1, 3, 4), "");
  EXPECT_EQ(s.NoteText(2, 3, 4), "Baker in March");
  EXPECT_EQ(s.NoteText(2, 12, 31), "Baker at the end");
  EXPECT_EQ(s.NoteText(3, 3, 4), "Cole in March");
  EXPECT_EQ(s.NoteText(4, 1, 1), "Dunn on New Year");
  EXPECT_TRUE(s.prog.dept.year.has_value());
  EXPECT_EQ(s.Code(3, 3, 4), 0x80 | ' ') << "the note flag moved with the record";
}

TEST(ListingOrder, RecordsWithoutANameStayInTheFileAfterTheNamedOnes) {
  Screen s({{"Cole"}, {""}, {"Abel"}});
  s.Press({kF2, kF10});
  EXPECT_TRUE(s.RunScreen());
  EXPECT_EQ(s.LastNames(), (std::vector<std::string>{"Abel", "Cole", ""}));
}

TEST(ListingOrder, AnEmptyFileShowsTheNoticeAndChangesNothing) {
  Screen s(std::vector<Staff>{});
  s.Press({kEnter});
  EXPECT_TRUE(s.RunScreen());
  EXPECT_EQ(s.Row(13).substr(24, 32), "The 1994 Employee file is empty!");
  EXPECT_EQ(s.t.screen().Text().find("listing order."), std::string::npos);
}

// Nine equal entries must keep record numbers 1 to 9 under both kinds of sort. Then every length
// from 1 to 40 is sorted by dateKey.
TEST(ListingOrder, SortNeverSwapsEqualKeysAndSortsEveryLength) {
  std::vector<ListingEntry> same;
  for (int i = 1; i <= 9; ++i) same.push_back({i, "", "SAME", 5});
  SortListing(same, true);
  SortListing(same, false);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(same[static_cast<size_t>(i - 1)].recordNumber, i);

  for (int n = 1; n <= 40; ++n) {
    std::vector<ListingEntry> e;
    // Scatters the keys over 0 to 22: 11, 2, 16 and so on. They repeat after 23 entries, so longer
    // lists hold duplicates and neighbours may be equal.
    for (int i = 0; i < n; ++i) e.push_back({i + 1, "", "", (i * 37 + 11) % 23});
    SortListing(e, false);
    for (int i = 1; i < n; ++i)
      EXPECT_LE(e[static_cast<size_t>(i - 1)].dateKey, e[static_cast<size_t>(i)].dateKey)
          << "n = " << n;
  }
}
