/*
 * Runs the manager's menu and the employee screens behind it from scripted keystrokes, then checks
 * what is shown and what reaches the year file. A test queues its keys first and then calls
 * ManagerMenu. If the keys run out while the program still waits for one, ScriptEnded is thrown
 * and the test examines the screen it was waiting on; if the script leaves the menu with Esc, the
 * call returns normally. DepartmentFixture holds the program, its disk and its keyboard, so files
 * and settings carry over between two ManagerMenu calls on one fixture. The last test calls the
 * text conversions directly, without a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/Registry.h"
#include "prof/EditEmployee.h"
#include "prof/ManagerMenu.h"
#include "support/TestProgram.h"
#include "ui/Messages.h"
#include "ui/Screen.h"

namespace {

const char kEsc[] = "\x1b";

// A department of its own in a fresh working directory, entered as the
// sign-on menu enters one; `departments` registered in all.
struct DepartmentFixture {
  // The order of these members matters: t is built on the disk inside work, and prog refers into
  // t, so each must exist before the next one.
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& prog = t.prog;
  explicit DepartmentFixture(int departments = 1) {
    const NewDepartment d = AddDepartment(prog.fs, "Nursing");
    // Counting starts at 2 because Nursing is already the first department; with departments = 1
    // the loop adds nothing.
    for (int i = 2; i <= departments; ++i) AddDepartment(prog.fs, "Other " + std::to_string(i));
    // The directory, name and year have to be in place before the calls below, which open the year
    // and load the settings for the department held in prog.
    prog.dept.deptDir = d.deptDir + "\\";
    prog.dept.deptName = d.deptName;
    prog.dept.currentYearText = "1994";
    prog.session.departmentCount = departments;
    OpenTestYear(prog);
    LoadManagerSettings(prog.fs, prog.dept.settings, prog.dept.deptDir);
    // The scripts press Enter themselves even after a field is full, as with the ten digits of a
    // phone number.
    prog.options.optAutoAdvance = 0;
    prog.ui.editorKeyLine = "F1=Help   F10=Save changes  Esc=Cancel changes";
  }
  HeadlessKeyboard& keys() { return t.keys(); }
  // What the console shows: the screen the program waited on when the
  // script ran out (its windows have given the program's page back since).
  std::string At(int row, int col, int n) const {
    // Rows and columns count from 1 as on the screen, while substr counts from 0: column 40 is
    // index 39.
    return t.ShownRow(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  // Searches the console, so it also finds text in a window that was open when the script ended.
  // RowOf below searches the program's own page, where such a window is already gone.
  bool Shows(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (t.ShownRow(r).find(text) != std::string::npos) return true;
    return false;
  }
  // The row holding text, 0 when none does.
  int RowOf(const std::string& text) const {
    for (int r = 1; r <= 25; ++r)
      if (t.Row(r).find(text) != std::string::npos) return r;
    return 0;
  }
  // Builds the whole 80-column row a message is expected to fill, so that comparing it also proves
  // that nothing else is left on the row. The text starts at index 40 minus half its length: 11
  // characters start at index 35, which is column 36. A text of 82 characters or more would make
  // the index negative, and replace would throw.
  std::string MessageLine(int m) const {
    const std::string text = MessageText(prog.ui, static_cast<Message>(m), "");
    std::string line(80, ' ');
    line.replace(static_cast<size_t>(40 - static_cast<int>(text.size()) / 2), text.size(), text);
    return line;
  }
  // Counts sound sequences by the frequency of their first tone; later tones in a sequence are not
  // looked at, and an empty sequence is skipped before b[0] is read.
  size_t Beeps(int frequency) const {
    return static_cast<size_t>(
        std::count_if(t.hp.tone.beeps.begin(), t.hp.tone.beeps.end(),
                      [&](const auto& b) { return !b.empty() && b[0].frequency == frequency; }));
  }
  std::vector<YearEntry> Employees() const { return prog.dept.year->Employees(); }
  // Opens the index file anew on each call, so the count comes from the file as it stands at that
  // moment.
  int NoteIndexCount() const {
    return RecordCount(OpenNoteIndexFile(prog.fs, prog.dept.deptDir, prog.dept.currentYearText));
  }
  // A failed ASSERT_TRUE leaves only this function. The test is marked as failed but goes on with
  // the record missing.
  void Add(const EmployeeRecord& r) { ASSERT_TRUE(prog.dept.year->Add(r)); }
  void Add(const std::string& last, const std::string& first = "") {
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = last;
    r.firstName = first;
    Add(r);
  }
};

// Gives a text the fixed width it has in a stored record. A text longer than n would be cut, not
// refused.
std::string Padded(const std::string& s, size_t n) {
  std::string p = s;
  p.resize(n, ' ');
  return p;
}

// A record with every field filled, as an older screen or a transfer left it.
EmployeeRecord FullRecord() {
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = "Smith";
  r.firstName = "Anna";
  r.street = "12 Elm Street";
  r.cityStateZip = "Springfield IL 62701";
  r.idText = "A-17";
  r.jobCode = "RN";
  r.referenceDate = "03-15-1990";
  r.phone = "4045551234";
  r.emergencyPhone = "5551234";
  // Amounts are whole numbers in the smallest unit: pay in hundredths, so 1250 is 12.50, and days
  // in tenths, so 25 is 2.5 and -15 is -1.5.
  r.payRate = 1250;
  r.deferredDays = 25;
  r.earnedVacation = -15;
  r.comment1 = "First comment";
  r.comment3 = "Third comment";
  // The employee screen has no field for the day codes or the reserved tail. They are filled here
  // so that a test can tell whether saving the screen preserves them.
  r.dayCodes = YearCodes::FromStored("V2");
  r.dayCodes.Day(41) = DayCode::Of('S').WithNote(true);
  r.reservedTail = Padded("kept as it is", 66);
  return r;
}

}  // namespace

// No key is queued, so the script ends as the menu waits for its first one and the finished menu
// can be read. The two cases differ in the article (an Employee, a Nurse), in the M item, and in
// the last character of the Esc line, a full stop or a blank.
TEST(ManagerMenu, ItemsFollowTheProfileAndTheDepartmentCount) {
  struct Case {
    const char* what;
    int departments;
    const char* client;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one department",
       1,
       "Employee",
       {" 1 - Add a new Employee to the 1994 file.",
        " 2 - Review or Change basic data for a 1994 Employee.",
        " 3 - Delete an Employee from the 1994 file.", " 4 - Set up Nursing Profiles.",
        " 5 - Set up Nursing Day Types.", " 6 - Set up Nursing Work Days.",
        " 7 - Set up Nursing 1994 Scheduled Holidays.", " 8 - Delete the Nursing history files.",
        " Esc Return to the Main Menu."}},
      {"two departments, a term starting with a consonant",
       2,
       "Nurse",
       {" 1 - Add a new Nurse to the 1994 file.",
        " 2 - Review or Change basic data for a 1994 Nurse.",
        " 3 - Delete a Nurse from the 1994 file.", " 4 - Set up Nursing Profiles.",
        " 5 - Set up Nursing Day Types.", " 6 - Set up Nursing Work Days.",
        " 7 - Set up Nursing 1994 Scheduled Holidays.", " 8 - Delete the Nursing history files.",
        " M - Move a 1994 Nurse to another Department.", " Esc Return to the Main Menu "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DepartmentFixture d(c.departments);
    ClientType(d.prog.dept.settings) = c.client;
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    EXPECT_TRUE(d.Shows("Manager's Menu"));
    EXPECT_EQ(d.RowOf("Nursing"), 2);  // the subtitle
    // The items must stand on consecutive rows in the listed order, so finding the first one fixes
    // the row of each of the others.
    const int first = d.RowOf(c.lines.front());
    ASSERT_GT(first, 0);
    for (size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_NE(d.t.Row(first + static_cast<int>(i)).find(c.lines[i]), std::string::npos)
          << c.lines[i];
    // Nothing between the Esc line and the instruction line of the box.
    EXPECT_EQ(d.t.Row(first + static_cast<int>(c.lines.size())).find(" - "), std::string::npos);
    EXPECT_EQ(d.Shows(" M - "), c.departments > 1);
  }
}

TEST(ManagerMenu, MoveIsAnItemOnlyWithAnotherDepartment) {
  // With one department M only beeps and the menu keeps waiting, so the Esc after it is still read
  // and ManagerMenu returns.
  DepartmentFixture one;
  one.keys().Type("M");  // not an item with one department
  one.keys().Type(kEsc);
  ManagerMenu(one.prog);
  EXPECT_TRUE(one.keys().Empty());
  EXPECT_EQ(one.Beeps(600), 1u);

  DepartmentFixture two(2);
  two.Add("Smith");
  // The lower-case letter works as well, and the employee picker opens without the 600 beep.
  two.keys().Type("m");
  EXPECT_THROW(ManagerMenu(two.prog), ScriptEnded);
  EXPECT_TRUE(two.Shows("Enter the starting characters of the"));
  EXPECT_EQ(two.Beeps(600), 0u);
}

TEST(ManagerMenu, ItemsOpenTheirScreens) {
  struct Case {
    const char* key;
    const char* shown;
  };
  // Items 2 and 3 both begin with the same picker, so these two cases show only that the picker
  // opened, not which screen follows it.
  const Case cases[] = {
      {"1", "Add a new Employee to the 1994 file."}, {"2", "Enter the starting characters of the"},
      {"3", "Enter the starting characters of the"}, {"4", "Department Profiles"},
      {"5", "Day Type identification. - Page 1"},    {"6", "Setting up the work week."},
      {"7", "Scheduled Holiday number 1 -----:"},    {"8", "Select the year to delete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DepartmentFixture d;
    d.Add("Smith");
    d.keys().Type(c.key);
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    EXPECT_TRUE(d.Shows(c.shown));
  }
}

TEST(EmployeeScreen, AddTwoEmployees) {
  DepartmentFixture d;
  d.keys().Type("1");
  // Each Enter moves to the next field, in the order last name, first name, street, city, id and
  // job code. The second line goes on with the date and the phone; the lone Enter there leaves the
  // emergency phone empty.
  d.keys().Type("Smith\rAnna\r12 Elm Street\rSpringfield IL 62701\rA-17\rRN\r");
  d.keys().Type("3/15/90\r4045551234\r\r12.5\r2.5\r10\rFirst comment\r");
  d.keys().Ext(kScanF10);
  // After F10 the add screen comes up again empty, so the next name can be typed without another
  // menu choice. The first Esc below leaves that screen, the second one the menu.
  d.keys().Type("  Jones  \rBob");
  d.keys().Ext(kScanF10);
  d.keys().Type(kEsc);
  d.keys().Type(kEsc);
  ManagerMenu(d.prog);
  EXPECT_TRUE(d.keys().Empty());

  const auto employees = d.Employees();
  // Employees come back in the order they were added, not by name: Smith stays ahead of Jones.
  ASSERT_EQ(employees.size(), 2u);
  const EmployeeRecord& a = employees[0].record;
  EXPECT_EQ(a.lastName, Padded("Smith", 20));
  EXPECT_EQ(a.firstName, Padded("Anna", 10));
  EXPECT_EQ(a.street, Padded("12 Elm Street", 32));
  EXPECT_EQ(a.cityStateZip, Padded("Springfield IL 62701", 32));
  EXPECT_EQ(a.idText, Padded("A-17", 15));
  EXPECT_EQ(a.jobCode, "RN ");
  EXPECT_EQ(a.referenceDate, "03-15-1990");
  EXPECT_EQ(a.phone, "4045551234");
  EXPECT_EQ(a.emergencyPhone, std::string(10, ' '));
  // 12.5 typed as pay is stored as 1250 hundredths, while 2.5 and 10 typed as days become 25 and
  // 100 tenths.
  EXPECT_EQ(a.payRate, 1250);
  EXPECT_EQ(a.deferredDays, 25);
  EXPECT_EQ(a.earnedVacation, 100);
  EXPECT_EQ(a.comment1, Padded("First comment", 60));
  EXPECT_EQ(a.dayCodes, YearCodes());
  EXPECT_EQ(a.reservedTail, std::string(66, ' '));
  const EmployeeRecord& b = employees[1].record;
  EXPECT_EQ(b.lastName, Padded("Jones", 20));  // trimmed on both sides
  EXPECT_EQ(b.firstName, Padded("Bob", 10));
  EXPECT_EQ(b.payRate, 0);

  ASSERT_EQ(d.NoteIndexCount(), 2);
  // Each new employee also gets a record in the note index; the one for the second employee is 768
  // zero bytes.
  RecordFile index = OpenNoteIndexFile(d.prog.fs, d.prog.dept.deptDir, d.prog.dept.currentYearText);
  EXPECT_EQ(index.Read(2), std::string(768, '\0'));
}

TEST(EmployeeScreen, AddScreenLayout) {
  DepartmentFixture d;
  // The department's own term replaces the label of the date field. The dashes after it fill the
  // label up to 37 columns: "Start " is 6 characters, so 31 dashes follow.
  DateReference(d.prog.dept.settings) = "Start";
  d.keys().Type("1");
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  const std::string title = "Add a new Employee to the 1994 file.";
  // The title is 36 characters long, which puts it at column (80 - 36) / 2 = 22.
  EXPECT_EQ(d.At(2, (80 - static_cast<int>(title.size())) / 2, static_cast<int>(title.size())),
            title);
  EXPECT_EQ(d.t.Row(3), std::string(80, '-'));
  EXPECT_EQ(d.t.Row(23), std::string(80, '-'));
  EXPECT_EQ(d.At(24, 6, 7), "F1=Help");
  EXPECT_EQ(d.At(5, 2, 37), "Last name ---------------------------");
  EXPECT_EQ(d.At(11, 2, 37), "Start " + std::string(31, '-'));
  EXPECT_EQ(d.At(15, 2, 37), "Deferred days from previous year(s) -");
  EXPECT_EQ(d.At(19, 2, 9), "Comments:");
  // Empty amounts show as zero, right-aligned.
  EXPECT_EQ(d.At(14, 40, 6), "  0.00");
  EXPECT_EQ(d.At(15, 40, 5), "  0.0");
  EXPECT_EQ(d.prog.ui.cursor.row, 5);
  EXPECT_EQ(d.prog.ui.cursor.col, 40);
}

TEST(EmployeeScreen, UpFromTheLastNameWrapsToTheThirdComment) {
  DepartmentFixture d;
  d.keys().Type("1");
  // From the first field Up goes round to the last one, and Enter on the last goes round to the
  // first. That is why Brown ends up as the last name.
  d.keys().Ext(kScanUp);
  d.keys().Type("Third line\rBrown");  // Enter on the third comment goes to the last name
  d.keys().Ext(kScanF10);
  d.keys().Type(kEsc);
  d.keys().Type(kEsc);
  ManagerMenu(d.prog);
  const auto employees = d.Employees();
  ASSERT_EQ(employees.size(), 1u);
  EXPECT_EQ(employees[0].record.lastName, Padded("Brown", 20));
  EXPECT_EQ(employees[0].record.comment3, Padded("Third line", 60));
}

TEST(EmployeeScreen, MissingLastNameIsRefused) {
  DepartmentFixture d;
  // The menu takes the 1 without Enter, so the Enter here passes over the empty last name and Anna
  // lands in the first name.
  d.keys().Type("1\rAnna");
  d.keys().Ext(kScanF10);
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  EXPECT_EQ(d.t.Row(25), d.MessageLine(2));
  // Row 5 is the last name: the cursor is put back on the missing field and nothing is written.
  EXPECT_EQ(d.prog.ui.cursor.row, 5);
  EXPECT_EQ(d.prog.dept.year->RecordCount(), 0);
}

TEST(EmployeeScreen, ReferenceDateChecked) {
  struct Case {
    int altDate;
    const char* typed;
    bool valid;
    const char* shown;
  };
  // The date may be typed with or without separators, and an empty one is accepted. February 30 is
  // refused, and so is 3/15/90 when the day comes first, because there is no month 15.
  const Case cases[] = {
      {0, "3/15/90", true, "03-15-1990"},  {1, "15/3/90", true, "15-03-1990"},
      {0, "031590", true, "03-15-1990"},   {0, "", true, "          "},
      {0, "2/30/94", false, "          "}, {1, "3/15/90", false, "          "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.altDate ? " day first" : " month first"));
    DepartmentFixture d;
    d.prog.options.optAltDate = c.altDate;
    d.keys().Type("1");
    // Six steps down lead from field 1 on row 5 to field 7, the date, on row 11. An accepted date
    // lets Enter go on to row 12.
    for (int i = 1; i < 7; ++i) d.keys().Ext(kScanDown);
    d.keys().Type(c.typed);
    d.keys().Type("\r");
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    EXPECT_EQ(d.At(11, 40, 10), c.shown);
    // A refused date is emptied and edited again.
    EXPECT_EQ(d.prog.ui.cursor.row, c.valid ? 12 : 11);
    if (!c.valid) {
      EXPECT_EQ(d.t.Row(25), d.MessageLine(13));
    }
  }
}

TEST(EmployeeScreen, PhoneShownFormattedAndPlainWhileEdited) {
  DepartmentFixture d;
  d.keys().Type("1");
  for (int i = 1; i < 8; ++i) d.keys().Ext(kScanDown);
  d.keys().Type("4045551234\r");
  // Enter formats the number and moves on; Up returns to the field and turns it back into plain
  // digits.
  d.keys().Ext(kScanUp);
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  // Back on the phone: the digits alone in their frame, the rest of the
  // formatted text gone.
  EXPECT_EQ(d.At(12, 40, 13), "4045551234\xDE  ");
  EXPECT_EQ(d.prog.ui.cursor.row, 12);

  DepartmentFixture after;
  after.keys().Type("1");
  for (int i = 1; i < 8; ++i) after.keys().Ext(kScanDown);
  after.keys().Type("5551234\r");
  EXPECT_THROW(ManagerMenu(after.prog), ScriptEnded);
  // Seven digits are taken as a number without area code, and three blanks stand between the
  // brackets.
  EXPECT_EQ(after.At(12, 40, 13), "(   )555-1234");
}

TEST(EmployeeScreen, ReviewShowsTheRecordAndWritesItBackUnchanged) {
  struct Case {
    int altDate, altCurrency;
    const char* date;
    const char* pay;
    const char* deferred;
  };
  const Case cases[] = {
      {0, 0, "03-15-1990", "12.50", "2.5"},
      {1, 0, "15-03-1990", "12.50", "2.5"},
      {0, 1, "03-15-1990", "12,50", "2,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.pay);
    DepartmentFixture d;
    d.prog.options.optAltDate = c.altDate;
    d.prog.options.optAltCurrency = c.altCurrency;
    d.Add("Jones");
    d.Add(FullRecord());
    // The raw bytes of the second record, taken before the screen opens it. Comparing them later
    // covers the whole record, including the parts the screen never shows.
    const std::string stored = YearRecordBytes(d.prog, 2);

    d.keys().Type("2Smi\r");
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    const std::string title = "Review or Change an Employee 1994 file.";
    EXPECT_EQ(d.At(2, (80 - static_cast<int>(title.size())) / 2, static_cast<int>(title.size())),
              title);
    EXPECT_EQ(d.At(5, 40, 5), "Smith");
    EXPECT_EQ(d.At(10, 40, 3), "RN ");
    // The record holds the date month first whatever the option says; only the display changes the
    // order, so 03-15-1990 appears as 15-03-1990.
    EXPECT_EQ(d.At(11, 40, 10), c.date);
    EXPECT_EQ(d.At(12, 40, 13), "(404)555-1234");
    EXPECT_EQ(d.At(13, 40, 13), "(   )555-1234");
    EXPECT_EQ(d.At(14, 40, 6), std::string(" ") + c.pay);
    EXPECT_EQ(d.At(15, 40, 5), std::string("  ") + c.deferred);
    EXPECT_EQ(d.At(16, 40, 5), c.altCurrency ? " -1,5" : " -1.5");
    EXPECT_EQ(d.At(17, 12, 13), "First comment");
    EXPECT_EQ(d.At(19, 12, 13), "Third comment");

    // The first run ended inside the screen without saving, so the same record is opened again.
    // F10 with nothing changed must turn every shown value back into exactly what was stored.
    // After a review F10 returns to the menu, hence the single Esc.
    d.keys().Type("2Smi\r");
    d.keys().Ext(kScanF10);
    d.keys().Type(kEsc);
    ManagerMenu(d.prog);
    EXPECT_EQ(YearRecordBytes(d.prog, 2), stored);
  }
}

TEST(EmployeeScreen, WideAmountsStillEndAtTheirColumns) {
  struct Case {
    int32_t pay;
    int16_t deferred, earned;
    const char* row14;  // columns 38 to 47: the label's last dash, then the values
    const char* row15;
    const char* row16;
  };
  // Pay normally ends at column 45 and days at column 44, growing to the left as far as column 39.
  // 123456 is shown as 1234.56 in columns 39 to 45, and -1234 as -123.4 in columns 39 to 44.
  const Case cases[] = {
      {123456, 12345, -1234, "-1234.56  ", "-1234.5   ", "--123.4   "},
      {-99999, -9999, 0, "--999.99  ", "--999.9   ", "-   0.0   "},
      // Too long to end there: it starts after the label instead.
      {-12345678, -32768, 32767, "--123456.7", "--3276.8  ", "-3276.7   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pay);
    DepartmentFixture d;
    EmployeeRecord r = NewEmployeeRecord();
    r.lastName = "Wide";
    r.payRate = c.pay;
    r.deferredDays = c.deferred;
    r.earnedVacation = c.earned;
    d.Add(r);
    d.keys().Type("2Wid\r");
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    EXPECT_EQ(d.At(14, 38, 10), c.row14);
    EXPECT_EQ(d.At(15, 38, 10), c.row15);
    EXPECT_EQ(d.At(16, 38, 10), c.row16);
  }
}

TEST(EmployeeScreen, ReviewChangesAreStored) {
  DepartmentFixture d;
  d.prog.options.optAltDate = 1;
  d.Add(FullRecord());
  d.keys().Type("2Smi\r");
  for (int i = 1; i < 7; ++i) d.keys().Ext(kScanDown);
  // Typing alone would leave old text in the field, so Ctrl-End empties it first.
  d.keys().Ext(kScanCtrlEnd);
  d.keys().Type("1/2/91\r");  // 1 February
  d.keys().Ext(kScanCtrlEnd);
  // The first Enter leaves the emptied phone, the second passes over the emergency phone and
  // reaches the pay rate.
  d.keys().Type("\r\r");  // phone emptied
  d.keys().Ext(kScanCtrlEnd);
  d.keys().Type("9.75\r");
  d.keys().Ext(kScanF10);
  d.keys().Type(kEsc);
  ManagerMenu(d.prog);

  // The record is copied because the list returned by Employees() is gone at the end of this
  // statement.
  const EmployeeRecord r = d.Employees().at(0).record;
  // 1/2/91 was typed day first and is stored month first.
  EXPECT_EQ(r.referenceDate, "02-01-1991");
  EXPECT_EQ(r.phone, std::string(10, ' '));
  EXPECT_EQ(r.payRate, 975);
  EXPECT_EQ(r.dayCodes, FullRecord().dayCodes);
  EXPECT_EQ(r.reservedTail, FullRecord().reservedTail);

  DepartmentFixture esc;
  esc.Add(FullRecord());
  const std::string stored = YearRecordBytes(esc.prog, 1);
  // The new last name is already confirmed with Enter when Esc comes, and still nothing may reach
  // the file.
  esc.keys().Type("2Smi\rChanged\r");
  esc.keys().Type(kEsc);
  esc.keys().Type(kEsc);
  ManagerMenu(esc.prog);
  EXPECT_EQ(YearRecordBytes(esc.prog, 1), stored);
}

TEST(EmployeeScreen, TheHundredthIsAcceptedAndTheHundredAndFirstRefused) {
  DepartmentFixture d;
  // One below the limit of 100, so the first save from the screen fills the file and the second
  // one has to be refused.
  for (int i = 1; i <= 99; ++i) d.Add("Person" + std::to_string(i));
  d.keys().Type("1Hundred");
  d.keys().Ext(kScanF10);
  d.keys().Type("Extra\rOne\r");
  d.keys().Ext(kScanF10);
  // The script ends in the pause after the message.
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  EXPECT_EQ(d.t.Row(25), d.MessageLine(6));
  EXPECT_EQ(d.prog.dept.year->RecordCount(), 100);
  // The note index keeps one record for each employee, and the refused one must not add to it
  // either.
  EXPECT_EQ(d.NoteIndexCount(), 100);
  EXPECT_EQ(d.Employees().back().record.lastName, Padded("Hundred", 20));

  // A key ends the pause and the Manager's Menu comes back.
  d.keys().Type("1Extra");
  d.keys().Ext(kScanF10);
  d.keys().Type("x");
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  EXPECT_TRUE(d.Shows("Manager's Menu"));
  EXPECT_EQ(d.prog.dept.year->RecordCount(), 100);
}

TEST(DeleteEmployee, ConfirmationWindow) {
  DepartmentFixture d;
  d.Add("Smith", "Anna");
  d.Add("Jones", "Bob");
  d.keys().Type("3Smi\r");
  EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
  EXPECT_EQ(d.At(11, 22, 32), "Are you sure you want to delete:");
  // The stored names are padded to 10 and 20 characters; the window shows them trimmed, with a
  // single blank between.
  EXPECT_EQ(d.At(14, 33, 11), "Anna Smith ");
  EXPECT_EQ(d.At(16, 22, 31), "from the 1994 Employee file... ");
  EXPECT_EQ(d.At(18, 22, 19), "Esc= Manager's Menu");
  EXPECT_EQ(d.At(18, 51, 12), "Sure? (Y/N):");
  // The answer is preset to N, so Enter alone does not delete.
  EXPECT_EQ(d.At(18, 64, 1), "N");
  // Colours are read from the console as well, because the window has already been taken off the
  // program's page.
  EXPECT_EQ(d.t.ShownCell(18, 64).attr, d.prog.ui.attrWindowBar3);
  EXPECT_EQ(d.t.ShownCell(11, 22).attr, d.prog.ui.attrWindow3);
  EXPECT_EQ(d.Beeps(1000), 2u);
}

TEST(DeleteEmployee, OnlyYesDeletes) {
  struct Case {
    const char* answer;
    bool deleted;
  };
  // A Y counts only once Enter confirms it: Y followed by Esc deletes nothing. Either case of the
  // letter will do.
  const Case cases[] = {{"\r", false},    {"N\r", false}, {kEsc, false},
                        {"Y\x1b", false}, {"Y\r", true},  {"y\r", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    DepartmentFixture d;
    d.Add("Smith", "Anna");
    d.Add("Jones", "Bob");
    d.keys().Type("3Smi\r");
    d.keys().Type(c.answer);
    EXPECT_THROW(ManagerMenu(d.prog), ScriptEnded);
    const auto employees = d.Employees();
    if (c.deleted) {
      ASSERT_EQ(employees.size(), 1u);
      EXPECT_EQ(employees[0].record.lastName, Padded("Jones", 20));
      // Deleting removes the employee's note index record too, so both files keep the same number
      // of records.
      EXPECT_EQ(d.NoteIndexCount(), 1);
      EXPECT_TRUE(d.Shows("Manager's Menu"));
    } else {
      // A refusal leads back to the picker for another name, while a deletion leads back to the
      // menu.
      EXPECT_EQ(employees.size(), 2u);
      EXPECT_EQ(d.At(13, 27, 36), "Enter the starting characters of the");
      EXPECT_EQ(d.prog.ui.cursor.row, 17);  // the picker's name prompt
    }
  }

  // Esc at the picker's prompt goes back to the Manager's Menu.
  DepartmentFixture d;
  d.Add("Smith", "Anna");
  d.keys().Type("3Smi\rN\r");
  d.keys().Type(kEsc);
  d.keys().Type(kEsc);
  ManagerMenu(d.prog);
  EXPECT_TRUE(d.keys().Empty());
  EXPECT_EQ(d.Employees().size(), 1u);
}

TEST(EmployeeTexts, NumbersBeyondTheFieldsAreKeptInRange) {
  // The texts are numbered from 1 like the fields on the screen: 1 is the last name, 10 the pay
  // rate, 11 the deferred days and 12 the earned vacation. The amounts are plain scaled integers
  // without a decimal point, so -1.5 days is "-15".
  EmployeeTexts t;
  t[1] = "Smith";
  t[10] = "99999999999";
  t[11] = "40000";
  t[12] = "-40000";
  const EmployeeRecord r = EmployeeRecordOf(t);
  // Each amount is held at the limit of its own type, 32 bits for the pay and 16 for the days. A
  // plain narrowing cast would turn 40000 into -25536.
  EXPECT_EQ(r.payRate, 2147483647);
  EXPECT_EQ(r.deferredDays, 32767);
  EXPECT_EQ(r.earnedVacation, -32768);
  EXPECT_EQ(EmployeeTextsOf(FullRecord())[12], "-15");
  // Compares texts with texts: once a record has been through the conversion, converting it again
  // must change nothing.
  EXPECT_EQ(EmployeeTextsOf(EmployeeRecordOf(EmployeeTextsOf(FullRecord()))),
            EmployeeTextsOf(FullRecord()));
}
