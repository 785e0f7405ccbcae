/*
 * Runs PickEmployee over key scripts: a prompt for the start of a last name, then a list when
 * several employees match. Picker builds a department with the given names, and its keys are
 * queued before Run. Run gives the record number chosen, 0 when the picker was left without a
 * choice, and -1 when it still waited for a key. The tests then compare the rows shown last, the
 * bar's colour and the beeps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "pick/PickEmployee.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"

namespace {

const Key kEnter = Key::Char(kCharEnter);
const Key kEsc = Key::Char(kCharEsc);
const Key kUp = Key::Ext(kScanUp);
const Key kDown = Key::Ext(kScanDown);
const Key kPgUp = Key::Ext(kScanPgUp);
const Key kPgDn = Key::Ext(kScanPgDn);
const Key kCtrlHome = Key::Ext(kScanCtrlHome);

// 196 is the horizontal line of code page 437, used for the window's edges.
std::string Rule(int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(196));
}

// A department whose year file holds the given last names, in that order.
struct Picker {
  // The order of these members matters: t is built on the disk of dir, and prog refers into t.
  TempWorkDir dir;
  TestProgram t{dir.disk};
  Program& prog = t.prog;

  explicit Picker(const std::vector<std::string>& lastNames) {
    NewDepartment d = AddDepartment(prog.fs, "Test Dept");
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.currentYearText = "1994";
    OpenTestYear(prog);
    RecordFile noteIndex = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, "1994");
    for (const std::string& name : lastNames) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = name;
      r.firstName = "Fn";
      AddTestRecord(prog, noteIndex, r);
    }
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    ResetWindowStack(prog.ui);
  }

  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  void Search(const std::string& text) {
    t.keys().Type(text);
    t.keys().Press(kEnter);
  }
  // The record chosen, or -1 when the picker was still waiting for a key.
  int Run() {
    try {
      return PickEmployee(prog);
    } catch (const ScriptEnded&) {
      return -1;
    }
  }
  // What the console showed last: the picker waited on it, and its windows
  // have given the program's own page back by the time Run returns.
  std::string Row(int r) const { return t.ShownRow(r); }
  // The 34 characters between the window's side borders, columns 31 to 64; Entry pads the expected
  // text to the same width.
  std::string ListEntry(int row) const { return Row(row).substr(30, 34); }
};

std::string Entry(const std::string& text) {
  std::string s = text;
  s.resize(34, ' ');
  return s;
}

// Takes the keys by value, so a repeated key can be built in place and closed with Enter in the
// case table.
std::vector<Key> Then(std::vector<Key> keys, Key last) {
  keys.push_back(last);
  return keys;
}

std::vector<std::string> Twelve() {
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i)
    names.push_back("Name" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return names;
}

}  // namespace

TEST(PickEmployee, SearchIgnoresCaseAndASingleMatchIsChosenAtOnce) {
  const struct {
    const char* search;
    int record;
  } cases[] = {
      {"mcd", 1},                 // McDonald
      {"MCD", 1},    {"smi", 4},  // SMITH
      {"  smi ", 4},              // the search text is trimmed
      {"mason", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    Picker p({"McDonald", "MACK", "mason", "SMITH"});
    p.Search(c.search);
    EXPECT_EQ(p.Run(), c.record);
    // Row 14 would hold the upper edge of the list, a long horizontal line.
    EXPECT_EQ(p.Row(14).substr(29, 36).find(Rule(18)), std::string::npos) << "no list was shown";
  }
}

TEST(PickEmployee, SeveralMatchesAreListedInFileOrder) {
  Picker p({"Smith", "MACK", "mason", "Mayer"});
  p.Search("ma");
  EXPECT_EQ(p.Run(), -1);
  EXPECT_EQ(p.ListEntry(15), Entry(" MACK Fn "));
  EXPECT_EQ(p.ListEntry(16), Entry(" mason Fn "));
  EXPECT_EQ(p.ListEntry(17), Entry(" Mayer Fn "));
  EXPECT_EQ(p.Row(18).substr(29, 36),
            std::string(1, static_cast<char>(192)) + Rule(34) + static_cast<char>(217))
      << "the window ends under the last entry";
  EXPECT_EQ(p.t.ShownCell(15, 31).attr, p.prog.ui.attrWindowBar2);
  EXPECT_EQ(p.t.ShownCell(16, 31).attr, p.prog.ui.attrWindow2);
  EXPECT_FALSE(p.t.hp.console.cursor.visible);

  Picker again({"Smith", "MACK", "mason", "Mayer"});
  again.Search("ma");
  // The bar starts on MACK, so Down and Enter take the second entry. The result is mason's record
  // number in the file, 3, not the place in the list.
  again.Press({kDown, kEnter});
  EXPECT_EQ(again.Run(), 3);
  EXPECT_EQ(again.prog.ui.windowDepth, 0);
}

TEST(PickEmployee, TwelveEmployeesArePagedNineAtATime) {
  Picker p(Twelve());
  // An empty search text matches everybody.
  p.Search("");
  EXPECT_EQ(p.Run(), -1);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(p.ListEntry(14 + i), Entry(" Name0" + std::to_string(i) + " Fn "));
  EXPECT_EQ(p.Row(24).substr(38, 20), " Page Down for more ");
  EXPECT_EQ(p.Row(14).substr(38, 18), Rule(18));

  Picker paged(Twelve());
  paged.Search("");
  paged.Press({kPgDn});
  EXPECT_EQ(paged.Run(), -1);
  // The page moves by three, not nine: the last full page of twelve starts at 12 - 9 + 1 = 4. The
  // hints on the two edges change over with it.
  EXPECT_EQ(paged.ListEntry(15), Entry(" Name04 Fn "));
  EXPECT_EQ(paged.ListEntry(23), Entry(" Name12 Fn "));
  EXPECT_EQ(paged.Row(14).substr(38, 18), " Page Up for more ");
  EXPECT_EQ(paged.Row(24).substr(38, 20), Rule(20));
}

TEST(PickEmployee, ListKeys) {
  // The window shows nine entries. Eight Downs bring the bar to its last row and the ninth
  // scrolls, giving entry 10; twenty stop at entry 12. With the bar on the second row, PgDn makes
  // entry 4 the first and so chooses 5.
  const struct {
    const char* what;
    std::vector<Key> keys;
    int record;
    size_t beeps;
  } cases[] = {
      {"Enter on the first", {kEnter}, 1, 0},
      {"Down moves the bar", {kDown, kDown, kEnter}, 3, 0},
      {"Down at the last row scrolls by one", Then(std::vector<Key>(9, kDown), kEnter), 10, 0},
      {"Down at the last entry stays", Then(std::vector<Key>(20, kDown), kEnter), 12, 0},
      {"Up at the first entry stays", {kUp, kEnter}, 1, 0},
      {"PgDn keeps the bar row", {kDown, kPgDn, kEnter}, 5, 0},
      {"PgDn stops at the last full page", {kPgDn, kPgDn, kEnter}, 4, 0},
      {"PgUp back to the top", {kPgDn, kPgUp, kEnter}, 1, 0},
      {"Ctrl+Home goes to the first entry", {kPgDn, kDown, kCtrlHome, kEnter}, 1, 0},
      {"a key without meaning beeps", {Key::Char('x'), kEnter}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picker p(Twelve());
    p.Search("");
    p.Press(c.keys);
    EXPECT_EQ(p.Run(), c.record);
    EXPECT_EQ(p.t.hp.tone.beeps.size(), c.beeps);
  }
}

TEST(PickEmployee, EscInTheListGoesBackToThePrompt) {
  Picker p(Twelve());
  p.Search("");
  p.Press({kEsc});
  // Twelve names match the empty text but only one matches this, so it is chosen without a second
  // list.
  p.Search("name11");
  EXPECT_EQ(p.Run(), 11);

  Picker q(Twelve());
  q.Search("");
  q.Press({kEsc, kEsc});
  EXPECT_EQ(q.Run(), 0) << "Esc at the prompt";
}

TEST(PickEmployee, NoMatchShowsMessageFourAndAsksAgain) {
  Picker p({"Smith", "Jones"});
  p.Search("zz");
  EXPECT_EQ(p.Run(), -1);
  const std::string text = "Last name starting with zz, not found...";
  // The message has 40 characters, so centring puts it at column 41 - 20 = 21, index 20.
  EXPECT_EQ(p.Row(25).substr(static_cast<size_t>(41 - static_cast<int>(text.size()) / 2 - 1),
                             text.size()),
            text);
  EXPECT_EQ(CellAt(p.prog.ui, 25, 1).attr, p.prog.ui.attrError);
  EXPECT_EQ(p.Row(13).substr(26, 36), "Enter the starting characters of the");

  Picker q({"Smith", "Jones"});
  q.Search("zz");
  // Finding Jones shows that the refused text was not kept in front of the new one: zzjo would
  // match nobody.
  q.Search("jo");
  EXPECT_EQ(q.Run(), 2);
}

TEST(PickEmployee, EmptyYearFileShowsTheNotice) {
  Picker p({});
  // The single key only closes the notice. If the search prompt followed, the script would run out
  // and Run would give -1 instead of 0.
  p.Press({Key::Char(' ')});
  EXPECT_EQ(p.Run(), 0);
  EXPECT_EQ(p.Row(13).substr(24, 32), "The 1994 Employee file is empty!");
}
