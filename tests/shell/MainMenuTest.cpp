/*
 * Drives the main menu with scripted keys and checks what it leaves on the screen, in the program
 * state and in the clock. A Menu builds a department with an open year, Press and the keyboard's
 * Type queue keys, and Run plays them through MainMenu; the last test goes through EnterDepartment
 * instead. Keys must be queued before the run, and the screen is read after it. No Menu is run
 * twice: to check the way back from a screen, a second one starts afresh with a longer script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/Registry.h"
#include "report/ReportOutput.h"
#include "shell/MainMenu.h"
#include "shell/StartUp.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace {

const Key kEnter = Key::Char(kCharEnter);
const Key kEsc = Key::Char(kCharEsc);

// The menu box: eight lines from row 11, the instruction row under them.
constexpr int kFirstLineRow = 11;
constexpr int kInstructionRow = 20;

// How a scripted run ended: kReturned means MainMenu came back to its caller, kWaiting that the
// keys ran out while one was still wanted, and kEnded that the program was told to stop.
enum class Outcome { kReturned, kWaiting, kEnded };

// The members are built in the order they stand in: the disk of dir first, then the program
// working on it, then prog and reports, which refer into t. Keep that order.
struct Menu {
  TempWorkDir dir;
  TestProgram t{dir.disk};
  Program& prog = t.prog;
  ChannelReportOutput reports{t.hp.printer};

  explicit Menu(int employees = 1) {
    NewDepartment d = AddDepartment(prog.fs, "Ward 5");
    // AddDepartment gives the directory without a trailing backslash; the program state of an
    // entered department has one.
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.deptName = d.deptName;
    prog.dept.currentDeptRecord = d.recordNumber;
    prog.dept.currentYearText = "1994";
    prog.calendar.savedSystemDate = "12-21-1994";
    OpenTestYear(prog);
    RecordFile noteIndex = OpenNoteIndexFile(prog.fs, prog.dept.deptDir, "1994");
    for (int i = 1; i <= employees; ++i) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = "Emp" + std::to_string(i);
      AddTestRecord(prog, noteIndex, r);
    }
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    BuildTodayText(prog);
  }

  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  // Two of the three outcomes arrive as exceptions: ScriptEnded when the key script is used up and
  // ProgramEnds when leaving is confirmed. Any other exception passes through and fails the test.
  Outcome Run() {
    try {
      MainMenu(prog, reports);
      return Outcome::kReturned;
    } catch (const ScriptEnded&) {
      return Outcome::kWaiting;
    } catch (const ProgramEnds&) {
      return Outcome::kEnded;
    }
  }
  std::string Row(int r) const { return t.Row(r); }
  bool Shows(int row, const std::string& text) const {
    return Row(row).find(text) != std::string::npos;
  }
};

}  // namespace

TEST(MainMenu, TitleAndItemsNameTheDepartmentTheYearAndTheClientType) {
  Menu m;
  ClientType(m.prog.dept.settings) = "Nurse";
  m.Press({Key::Char('r')});
  EXPECT_EQ(m.Run(), Outcome::kReturned);
  EXPECT_TRUE(m.Shows(2, "Ward 5"));
  EXPECT_TRUE(m.Shows(9, "1994    Main Menu    1994"));
  const std::vector<std::string> items = {
      " 1 - Ward 5 1994 Schedule update or review.     ",
      " 2 - Nurse 1994 Schedule update or review.",
      " S - Switch to another year.",
      " A - Alter the Nurse listing order.",
      " P - Report Menu.",
      " M - Manager's Menu.",
      " R - Return to the Sign-on Menu.",
      " Esc Return to DOS.",
  };
  // Index 0 is row 11 and index 7 is row 18, so the items must stand on consecutive rows in this
  // order.
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_TRUE(m.Shows(kFirstLineRow + static_cast<int>(i), items[i]))
        << "line " << i + 1 << ": " << m.Row(kFirstLineRow + static_cast<int>(i));
  EXPECT_TRUE(m.Shows(kInstructionRow, "Make selection"));
}

TEST(MainMenu, ReturnToSignOnPutsTheStartUpDateBack) {
  Menu m;
  m.t.hp.clock.Set(1994, 6, 2);  // as the example department sets it
  // The saved date differs from the clock only in the year, 2001 against 1994, so the check below
  // passes only if the date was written back to the clock.
  m.prog.calendar.savedSystemDate = "06-02-2001";
  m.prog.ui.windowDepth = 3;
  m.prog.ui.messageNumber = 4;
  m.Press({Key::Char('R')});
  EXPECT_EQ(m.Run(), Outcome::kReturned);
  EXPECT_EQ(m.t.hp.clock.Date(), "06-02-2001");
  EXPECT_EQ(m.prog.ui.windowDepth, 0);
  EXPECT_EQ(m.prog.ui.messageNumber, 0);
}

TEST(MainMenu, LeavingAsksAndOnlyYesEndsTheProgram) {
  const struct {
    const char* what;
    std::vector<Key> answer;
    Outcome outcome;
  } cases[] = {
      {"N", {Key::Char('n')}, Outcome::kWaiting},
      {"an empty answer", {kEnter}, Outcome::kWaiting},
      {"Esc", {kEsc}, Outcome::kWaiting},
      {"Y", {Key::Char('y')}, Outcome::kEnded},
      {"only Y and N can be typed", {Key::Char('x'), Key::Char('Y')}, Outcome::kEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    m.t.hp.clock.Set(1994, 6, 2);
    m.prog.calendar.savedSystemDate = "06-02-2001";
    m.Press({kEsc});
    // The answer follows the Esc that opened the question. In the last case the x is not accepted,
    // so the Y after it still ends the program.
    m.Press(c.answer);
    EXPECT_EQ(m.Run(), c.outcome);
    if (c.outcome == Outcome::kEnded) {
      EXPECT_EQ(m.t.hp.clock.Date(), "06-02-2001");
      EXPECT_EQ(m.Row(kInstructionRow), std::string(80, ' ')) << "the screen is cleared";
      EXPECT_EQ(CellAt(m.prog.ui, 12, 40).attr, 0x07) << "white on black";
    } else {
      EXPECT_EQ(m.t.hp.clock.Date(), "06-02-1994");
      EXPECT_TRUE(m.Shows(kInstructionRow, "Make selection")) << "the menu again";
    }
  }
}

TEST(MainMenu, ExitQuestionSitsOnTheMenuInstructionRow) {
  Menu m;
  m.Press({kEsc});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  const std::string row = m.Row(kInstructionRow);
  const size_t at = row.find("Are you sure? (Y/N):");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(row.find("Make selection"), std::string::npos) << "the instruction is overwritten";
  EXPECT_EQ(CellAt(m.prog.ui, kInstructionRow, static_cast<int>(at) + 1).attr,
            m.prog.ui.attrHeading);
  // The question is 20 characters long, so index at + 21 is the left frame, at + 22 the answer and
  // at + 23 the right frame. Cursor columns count from 1: with at = 10 the frames are at indexes
  // 31 and 33, and the cursor in column 33 is at index 32, the answer cell.
  EXPECT_EQ(row[at + 21], static_cast<char>(221)) << "a framed answer field";
  EXPECT_EQ(row[at + 23], static_cast<char>(222));
  EXPECT_EQ(m.prog.ui.cursor.row, kInstructionRow);
  EXPECT_EQ(m.prog.ui.cursor.col, static_cast<int>(at) + 23);
  EXPECT_EQ(m.t.hp.tone.beeps.size(), 1u);
}

TEST(MainMenu, ItemOneOpensTheMonthlyEditorAndComesBack) {
  Menu m(2);
  m.Press({Key::Char('1')});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  EXPECT_TRUE(m.Shows(9, "January"));
  EXPECT_TRUE(m.Shows(20, "December"));
  EXPECT_EQ(m.prog.calendar.months.daysInMonth[2], 28) << "the month tables of the working year";

  Menu back(2);
  back.Press({Key::Char('1'), kEsc, Key::Char('r')});
  EXPECT_EQ(back.Run(), Outcome::kReturned);

  Menu edited(2);
  edited.Press({Key::Char('1'), kEnter, Key::Char('v'), Key::Ext(kScanF10), Key::Char('r')});
  EXPECT_EQ(edited.Run(), Outcome::kReturned);
  const std::string record = YearRecordBytes(edited.prog, 1);
  // The v typed in lower case reaches the year record of employee 1 as V, on the place for
  // December 21.
  EXPECT_EQ(record[327 + DayIndex(12, 21) - 1], 'V');
}

TEST(MainMenu, ItemOneOnAnEmptyYearShowsTheNotice) {
  Menu m(0);
  m.Press({Key::Char('1')});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  EXPECT_TRUE(m.Shows(13, "The 1994 Employee file is empty!"));
}

TEST(MainMenu, ItemsTwoSAndAOpenTheirScreensAndEscComesBack) {
  const struct {
    char key;
    int row;
    const char* text;
  } cases[] = {
      {'2', 13, "Enter the starting characters of the"},
      {'s', 15, "Year to switch to: 1994"},
      {'a', 2, "Change the 1994 Employee listing order."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Menu m(3);
    m.Press({Key::Char(static_cast<uint8_t>(c.key))});
    EXPECT_EQ(m.Run(), Outcome::kWaiting);
    EXPECT_NE(m.t.screen().Row(c.row).find(c.text), std::string::npos) << m.t.screen().Row(c.row);

    Menu back(3);
    // The r returns only from the main menu itself, so kReturned shows that Esc had closed the
    // opened screen first.
    back.Press({Key::Char(static_cast<uint8_t>(c.key)), kEsc, Key::Char('r')});
    EXPECT_EQ(back.Run(), Outcome::kReturned);
  }
}

TEST(MainMenu, AfterASwitchTheMenuNamesTheNewYear) {
  Menu m;
  m.prog.options.optAutoAdvance = 0;
  // Ctrl+End clears the field after the cursor: the year typed whole.
  m.Press({Key::Char('s'), Key::Ext(kScanCtrlEnd)});
  m.t.keys().Type("1995");
  m.Press({kEnter, Key::Char('n'), kEnter});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  EXPECT_TRUE(m.Shows(9, "1995    Main Menu    1995"));
  // No client type is set in this test, so the item says Employee where the first test has Nurse.
  EXPECT_TRUE(m.Shows(12, " 2 - Employee 1995 Schedule update or review."));
}

TEST(MainMenu, POpensTheReportsMenuAndEscComesBack) {
  Menu m;
  m.Press({Key::Char('p')});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  EXPECT_NE(m.t.screen().Text().find("1994     Reports Menu     1994"), std::string::npos);

  Menu back;
  back.Press({Key::Char('p'), Key::Char(kCharEsc)});
  EXPECT_EQ(back.Run(), Outcome::kWaiting);
  EXPECT_NE(back.t.screen().Text().find("1994    Main Menu    1994"), std::string::npos);
}

TEST(MainMenu, MOpensTheManagersMenuAndEscComesBack) {
  Menu m;
  m.Press({Key::Char('m')});
  EXPECT_EQ(m.Run(), Outcome::kWaiting);
  EXPECT_NE(m.t.screen().Text().find("Manager's Menu"), std::string::npos);
  EXPECT_NE(m.t.screen().Text().find(" Esc Return to the Main Menu."), std::string::npos);

  Menu back;
  back.Press({Key::Char('m'), Key::Char(kCharEsc)});
  EXPECT_EQ(back.Run(), Outcome::kWaiting);
  EXPECT_NE(back.t.screen().Text().find("1994    Main Menu    1994"), std::string::npos);
}

TEST(MainMenu, EnteringADepartmentRunsItsMainMenu) {
  Menu m;
  // Takes off the backslash the Menu constructor added; the next line drops the year it opened.
  // EnterDepartment then starts from a closed department and has to open the year itself.
  m.prog.dept.deptDir = m.prog.dept.deptDir.substr(0, m.prog.dept.deptDir.size() - 1);
  m.prog.dept.year.reset();
  m.Press({Key::Char('r')});
  EXPECT_TRUE(EnterDepartment(m.prog, m.reports));
  EXPECT_TRUE(m.Shows(9, "1994    Main Menu    1994"));
  // Left again: the year's store and the department's lock went with it.
  EXPECT_FALSE(m.prog.dept.year.has_value());
  EXPECT_FALSE(m.prog.dept.HoldsLock());
  // A lock still held would make this attempt fail, even inside one process.
  EXPECT_TRUE(TryLockDepartment(m.prog.fs, m.prog.dept.currentDeptRecord));
}
