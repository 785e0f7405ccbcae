// The Example Department generator, run as the built rtv_example program,
// with its output read back through the program's own file readers.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/EmployeeFile.h"
#include "data/Holidays.h"
#include "data/ManagerSettings.h"
#include "data/NoteFiles.h"
#include "data/OptionsFile.h"
#include "data/Registry.h"
#include "support/TestProgram.h"

namespace fs = std::filesystem;

namespace {

// The helpers below read this one place, so a source whose output they are to check must give the
// year 1994 and become department 1. The readers take the directory with its trailing backslash;
// DepartmentDirOf gives the same name without it.
const std::string kDept = "RTV1DIR\\";
const std::string kYear = "1994";

struct GeneratorRun {
  // Stays -1 when the tool could not be started or did not exit normally. None of the exit codes
  // the tests expect (0, 1 and 2) equals it, so such a run cannot pass for a result.
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Makes one shell word of s by wrapping it in single quotes, inside which the shell expands
// nothing. A single quote in s has to close the word, add an escaped quote and open the word
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the tool in dir, as a user runs it from there: relative paths are
// its own.
GeneratorRun RunGenerator(const fs::path& dir, const std::vector<std::string>& args) {
  // The macro must expand to a string literal, because the path is joined by placing two literals
  // side by side.
  const std::string binary = ROTAVIA_BINARY_DIR "/rtv_example";
  GeneratorRun run;
  // Checked before the shell is started, since popen would succeed without the binary and leave
  // just an exit code from the shell. ADD_FAILURE is used here because ASSERT_ macros need a
  // function that returns void.
  if (!fs::exists(binary)) {
    ADD_FAILURE() << binary << " is missing: build the rtv_example target";
    return run;
  }
  // With && the tool does not run if the change of directory fails, so it cannot write into the
  // directory the tests were started from.
  std::string command = "cd " + Quoted(dir.string()) + " && " + Quoted(binary);
  for (const std::string& a : args) command += " " + Quoted(a);
  // The redirection belongs to the tool's command, after the &&, and puts its error messages into
  // the same pipe as its normal output, where the tests search for them.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  char buf[512];
  // Reads to the end of the output before closing the pipe; closing it early could end the tool
  // with SIGPIPE and lose its real exit code. The length n is passed to append because fread puts
  // no terminating null into buf.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
  // pclose returns a wait status, not an exit code: WEXITSTATUS takes the 0, 1 or 2 out of it, and
  // is valid only after WIFEXITED has said yes.
  const int wait = ::pclose(pipe);
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

// The month must be 1 to 12; entry 0 is a filler so that the month can be used as the subscript
// directly. February has 28 days, as 1994 is no leap year.
int DaysIn1994(int month) {
  static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month];
}

// The day indexes of the real dates of 1994, in order.
std::vector<int> RealDays() {
  // Gives 365 indexes with gaps, because each month takes up 31 day indexes whatever its length:
  // February 28 is 59 and March 1 is 63. Two neighbours in this list are therefore consecutive
  // dates even where their indexes are not.
  std::vector<int> days;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= DaysIn1994(m); ++d) days.push_back(DayIndex(m, d));
  return days;
}

// Text in the records has a fixed width and is filled with blanks, so expected values must be
// widened before they are compared: "Ada" at width 10 is followed by seven blanks. A string longer
// than the width would be cut.
std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// Returns the stored byte whole, with the note bit still in it. The cast matters for flagged days:
// a 'D' with a note is 0xC4, which a signed char would turn into a negative number that equals no
// expected value.
unsigned char CodeAt(const EmployeeRecord& r, int month, int day) {
  return static_cast<unsigned char>(r.dayCodes.Day(month, day).Stored());
}

// Each entry carries its recordNumber, by which CheckNotes finds the employee's note index record
// without relying on the order of the list.
std::vector<YearEntry> ReadGeneratedYear(FileSystem& fs) {
  RecordFile yearFile = OpenYearFile(fs, kDept, kYear);
  return ReadYear(yearFile);
}

// Maps a code to its row, leaving out rows with an empty code. emplace keeps the first row of a
// repeated code, so a map smaller than dayTypeCount reveals a duplicate. The values are views made
// from s, so s has to live as long as the map.
std::map<char, DayTypeRowView<const std::string>> DayTypesByCode(const ManagerSettings& s) {
  std::map<char, DayTypeRowView<const std::string>> rows;
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(s, r);
    if (!row.code.empty()) rows.emplace(row.code[0], row);
  }
  return rows;
}

// Every note flag has a note with text behind it, and every note pointer a
// flag; no note is named twice. Returns the number of notes.
int CheckNotes(FileSystem& fs, const std::vector<YearEntry>& year) {
  // The index file runs parallel to the year file, one record for each employee under the same
  // record number. The count is compared first because the loop below reads it by the employees'
  // numbers.
  RecordFile indexFile = OpenNoteIndexFile(fs, kDept, kYear);
  RecordFile noteFile = OpenNoteFile(fs, kDept, kYear);
  EXPECT_EQ(RecordCount(indexFile), static_cast<int>(year.size()));
  std::set<int> used;
  for (const YearEntry& e : year) {
    const NoteIndexRecord index = ParseNoteIndexRecord(indexFile.Read(e.recordNumber));
    for (int k = 1; k <= kDayIndexCount; ++k) {
      const int pointer = index.pointer[static_cast<size_t>(k)];
      // The flag in the year file and the pointer in the index file are two records of one fact,
      // so they are compared on all day indexes, including those that are no date. A pointer of 0
      // means no note and is not followed.
      const bool flagged = e.record.dayCodes.Day(k).HasNote();
      EXPECT_EQ(flagged, pointer > 0) << e.displayName << ", day index " << k;
      if (pointer <= 0) continue;
      EXPECT_TRUE(used.insert(pointer).second) << "note " << pointer << " named twice";
      EXPECT_LE(pointer, RecordCount(noteFile));
      EXPECT_FALSE(IsFreeNote(ParseNoteRecord(noteFile.Read(pointer))))
          << e.displayName << ", day index " << k << ": note " << pointer << " has no text";
    }
  }
  // The pointers are distinct and none exceeds the record count, so equal totals mean that each
  // note in the file is named exactly once.
  EXPECT_EQ(static_cast<int>(used.size()), RecordCount(noteFile)) << "notes nobody points to";
  return static_cast<int>(used.size());
}

}  // namespace

// Runs the tool on the source it ships with and checks what a usable department needs, such as
// known codes, work in each month and sound notes, instead of exact texts. Most of the example can
// thus be edited freely, but it must keep its twelve employees, its six holidays, a note and a
// night shift followed by a day shift.
TEST(ExampleDepartment, ShippedSourceGivesAWorkingDepartment) {
  TempWorkDir dir;
  // No source named: the tool finds examples/ of its own source tree.
  const GeneratorRun run = RunGenerator(dir.path(), {dir.path().string()});
  ASSERT_EQ(run.status, 0) << run.output;

  int present = 0;
  EXPECT_EQ(ListDepartments(dir.disk, false, "", present), std::vector<int>{1});
  const OrgRecord org = ReadDepartment(dir.disk, 1);
  EXPECT_EQ(org.name, Padded("Example Department", 23));
  EXPECT_EQ(DepartmentDirOf(org, 1), "RTV1DIR");

  ManagerSettings s;
  LoadManagerSettings(dir.disk, s, kDept);
  const auto dayTypes = DayTypesByCode(s);
  // Equal sizes show that the codes are distinct, since the map would have merged two rows with
  // the same code.
  EXPECT_EQ(static_cast<int>(dayTypes.size()), s.dayTypeCount);
  EXPECT_GE(s.dayTypeCount, 4);
  for (const auto& [code, row] : dayTypes) {
    EXPECT_FALSE(row.name.empty()) << code;
    EXPECT_LE(row.name.size(), 13u) << code;
  }

  const std::vector<YearEntry> year = ReadGeneratedYear(dir.disk);
  ASSERT_EQ(year.size(), 12u);
  std::set<std::string> names;
  // The ordered list serves the search for consecutive days further down; the set made from it
  // answers whether a day index is a date at all.
  const std::vector<int> realDays = RealDays();
  const std::set<int> real(realDays.begin(), realDays.end());
  bool nightThenDayShift = false;
  for (const YearEntry& e : year) {
    const EmployeeRecord& r = e.record;
    EXPECT_TRUE(names.insert(e.displayName).second) << e.displayName;
    // A missing first name is stored as ten blanks, not as an empty string, so that is what it
    // must differ from.
    EXPECT_NE(r.firstName, Padded("", 10)) << e.displayName;
    EXPECT_GT(r.payRate, 0) << e.displayName;
    EXPECT_NE(DateToDayNumber(r.referenceDate), kNoDate) << e.displayName;
    EXPECT_EQ(r.phone.find_first_not_of("0123456789 "), std::string::npos) << e.displayName;

    std::set<int> monthsWithWork;
    for (int k = 1; k <= kDayIndexCount; ++k) {
      const char code = r.dayCodes.Day(k).Code();
      if (real.count(k) == 0) {
        // Compares the whole DayCode with an empty one, not just its letter. The places concerned
        // are those such as February 29 to 31 and April 31.
        EXPECT_EQ(r.dayCodes.Day(k), DayCode())
            << e.displayName << ": a code on day index " << k << ", which is no date";
        continue;
      }
      // A blank is a day off and needs no Day Type.
      if (code == ' ') continue;
      EXPECT_EQ(dayTypes.count(code), 1u)
          << e.displayName << ": code " << code << " on day index " << k << " is no Day Type";
      // Turns the day index back into its month at 31 indexes a month: 59 gives 58 / 31 + 1 = 2,
      // and 63 gives 62 / 31 + 1 = 3.
      monthsWithWork.insert((k - 1) / 31 + 1);
    }
    EXPECT_EQ(monthsWithWork.size(), 12u) << e.displayName << " is not scheduled all year";

    // A shift that passes midnight, then the next day a shift that starts
    // after it ended: the 24-hour view shows the carried-over bar beside
    // the day's own.
    for (size_t i = 0; i + 1 < realDays.size(); ++i) {
      const auto today =
          dayTypes.find(r.dayCodes.Day(realDays[i]).Code());
      const auto next =
          dayTypes.find(r.dayCodes.Day(realDays[i + 1]).Code());
      // A day off has no row in the map, so a pair with a blank on either side is passed over
      // here, before the iterators are used.
      if (today == dayTypes.end() || next == dayTypes.end()) continue;
      const auto& night = today->second;
      const auto& day = next->second;
      // The times are zero-padded HH:MM, so comparing them as strings orders them by time. With
      // 22:00-06:00 followed by 07:00-15:00, the stop 06:00 lies before its own start and the next
      // start 07:00 is not before it. A stop at 00:00 is left out, as it carries nothing into the
      // next day.
      if (night.stop1 > "00:00" && night.stop1 < night.start1 && day.start1 < day.stop1 &&
          day.start1 >= night.stop1)
        nightThenDayShift = true;
    }
  }
  EXPECT_TRUE(nightThenDayShift);
  EXPECT_GT(CheckNotes(dir.disk, year), 0);

  HolidayList holidays;
  LoadHolidays(dir.disk, holidays, kDept, kYear, 0);
  const std::vector<std::string> expected = {"01-01-1994", "05-30-1994", "07-04-1994",
                                             "09-05-1994", "11-24-1994", "12-26-1994"};
  // Fatal on a mismatch, because the loop below subscripts the list by the expected count. The
  // list counts from 1, hence the i + 1.
  ASSERT_EQ(holidays.holidayCount, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(holidays.holidayDates[i + 1], expected[i]);

  ASSERT_TRUE(fs::exists(dir.path() / "RTVATR.DAT"));
  Options o;
  // Set to something other than the expected 1, so that the value checked below must have come
  // from the file.
  o.optPrinterType = 0;
  LoadOptions(dir.disk, o);
  EXPECT_EQ(o.optPrinterType, 1);
  EXPECT_EQ(o.optAutoAdvance, 1);
  EXPECT_EQ(o.optSoundOff, 0);
  EXPECT_EQ(o.optAltDate, 0);
  EXPECT_EQ(o.optAltCurrency, 0);
}

// Traces one small source through to the stored records. The first employee fills nearly all the
// fields; the second leaves most of them out and so shows what an absent line is stored as.
TEST(ExampleDepartment, SourceLinesBecomeTheseRecords) {
  TempWorkDir dir;
  // An options file already there is the user's and stays.
  Options mine;
  // Differs from the 1 the tool writes when there is no options file, so finding 3 after the run
  // proves the file was left alone. It has to be saved before the tool starts.
  mine.optPrinterType = 3;
  SaveOptions(dir.disk, mine);
  // The order of the schedule lines is part of the test, since a later line overrides an earlier
  // one on the same day. Line ends are mixed, and holidays and Day Types are deliberately given
  // out of order.
  WriteTestFile(dir.path(), "fixture.txt",
                "# a comment, then a blank line\n"
                "\n"
                "department  Example Department\r\n"
                "year        1994\n"
                "daytype     O | Office | 08:00-12:00 | 12:30-16:30\n"
                "daytype     N | Night Shift | 22:00-06:00\n"
                "daytype     D | Day Shift | 07:00-15:00\n"
                "daytype     V | Vacation\n"
                "blankday    09:00-13:00\n"
                "workweek    Mon Tue Wed Thu Fri\n"
                "eventwork   no\n"
                "profile     clientType | Nurse\n"
                "holiday     07-04-1994\n"
                "holiday     01-01-1994\n"
                "employee    Quill | Ada\n"
                "street      12 Elm Road\n"
                "city        Dover, DE 19901\n"
                "id          A-100\n"
                "hired       03-01-1990\n"
                "phone       3025550100\n"
                "emergency   3025550199\n"
                "job         SUP\n"
                "pay         14.75\n"
                "deferred    2.5\n"
                "earned      15\n"
                "comment     First line\n"
                "comment     Second line\n"
                "rota        01-02-1994 | .OOOOO.\n"
                "holidays    .\n"
                "replace     07-11-1994 | 07-17-1994 | V\n"
                "set         02-14-1994 | D\n"
                "note        02-14-1994 | Covers the day | shift.\n"
                "employee    Reyes\n"
                "pay         9\n"
                "rota        06-01-1994 | 06-03-1994 | N D\n"
                "set         06-10-1994 | 06-12-1994 | V\n"
                "rota        06-11-1994 | 06-11-1994 | D\n"
                "note        06-05-1994 | Off\n");
  const GeneratorRun run = RunGenerator(dir.path(), {dir.path().string(), "fixture.txt"});
  ASSERT_EQ(run.status, 0) << run.output;

  const std::vector<YearEntry> year = ReadGeneratedYear(dir.disk);
  ASSERT_EQ(year.size(), 2u);
  const EmployeeRecord& ada = year[0].record;
  EXPECT_EQ(year[0].displayName, "Quill Ada");
  EXPECT_EQ(ada.lastName, Padded("Quill", 20));
  EXPECT_EQ(ada.firstName, Padded("Ada", 10));
  EXPECT_EQ(ada.street, Padded("12 Elm Road", 32));
  EXPECT_EQ(ada.cityStateZip, Padded("Dover, DE 19901", 32));
  EXPECT_EQ(ada.idText, Padded("A-100", 15));
  EXPECT_EQ(ada.referenceDate, "03-01-1990");
  EXPECT_EQ(ada.phone, "3025550100");
  EXPECT_EQ(ada.emergencyPhone, "3025550199");
  EXPECT_EQ(ada.jobCode, "SUP");
  // Amounts are stored as whole numbers: pay in hundredths, so 14.75 is 1475 and 9 is 900, and the
  // two day counts in tenths, so 2.5 is 25 and 15 is 150.
  EXPECT_EQ(ada.payRate, 1475);
  EXPECT_EQ(ada.deferredDays, 25);
  EXPECT_EQ(ada.earnedVacation, 150);
  EXPECT_EQ(ada.comment1, Padded("First line", 60));
  EXPECT_EQ(ada.comment2, Padded("Second line", 60));
  EXPECT_EQ(ada.comment3, Padded("", 60));
  const EmployeeRecord& reyes = year[1].record;
  EXPECT_EQ(reyes.lastName, Padded("Reyes", 20));
  EXPECT_EQ(reyes.firstName, Padded("", 10));
  EXPECT_EQ(reyes.payRate, 900);
  EXPECT_EQ(reyes.referenceDate, Padded("", 10));

  // The note flag is the top bit of the stored byte, added to the code: a blank day with a note is
  // 0x20 | 0x80 = 0xA0.
  const unsigned char kNote = 0x80;
  // The seven-place pattern starts on January 2, so a date's place is its distance from there
  // modulo 7. January 10 is 8 days on, place 1, an O; December 30 is 362 days on, place 5, still
  // an O; December 31 is place 6, a dot. The pattern "N D" has two places once its blank is
  // dropped, which gives N, D, N for June 1 to 3.
  const struct {
    const EmployeeRecord* who;
    int month, day;
    unsigned char code;
    const char* why;
  } days[] = {
      {&ada, 1, 1, ' ', "a Saturday before the rota starts"},
      {&ada, 1, 2, ' ', "the rota's first day is blank"},
      {&ada, 1, 3, 'O', "the rota's second day"},
      {&ada, 1, 8, ' ', "the rota's last day"},
      {&ada, 1, 10, 'O', "the rota comes round again"},
      {&ada, 12, 30, 'O', "the rota runs to the end of the year"},
      {&ada, 12, 31, ' ', "a Saturday"},
      {&ada, 2, 14, 'D' | kNote, "set over the rota, with a note"},
      {&ada, 2, 29, ' ', "no date in 1994"},
      {&ada, 2, 31, ' ', "no date"},
      {&ada, 4, 31, ' ', "no date"},
      {&ada, 7, 4, ' ', "a Special Event date, blanked by the holidays line"},
      {&ada, 7, 11, 'V', "replaced"},
      {&ada, 7, 15, 'V', "replaced"},
      {&ada, 7, 16, ' ', "a day off inside the replaced period stays off"},
      {&ada, 7, 18, 'O', "after the replaced period"},
      {&reyes, 5, 31, ' ', "before the rota"},
      {&reyes, 6, 1, 'N', "the pattern's first code"},
      {&reyes, 6, 2, 'D', "blanks in a pattern only group it"},
      {&reyes, 6, 3, 'N', "the pattern again"},
      {&reyes, 6, 4, ' ', "after the rota's last day"},
      {&reyes, 6, 5, ' ' | kNote, "a blank day with a note"},
      {&reyes, 6, 10, 'V', "set"},
      {&reyes, 6, 11, 'D', "a later line wins"},
      {&reyes, 6, 12, 'V', "set"},
  };
  for (const auto& d : days)
    EXPECT_EQ(CodeAt(*d.who, d.month, d.day), d.code)
        << (d.who == &ada ? "Quill " : "Reyes ") << d.month << "-" << d.day << ": " << d.why;

  // One note for each employee: February 14 for the first and June 5 for the second.
  EXPECT_EQ(CheckNotes(dir.disk, year), 2);
  RecordFile indexFile = OpenNoteIndexFile(dir.disk, kDept, kYear);
  RecordFile noteFile = OpenNoteFile(dir.disk, kDept, kYear);
  // The note's number is looked up through the index instead of being assumed, so the test does
  // not depend on the order in which notes are written. Index record 1 belongs to Quill and record
  // 2 to Reyes.
  const int adaNote = ParseNoteIndexRecord(indexFile.Read(1)).pointer[DayIndex(2, 14)];
  // Must stop the test on failure, because the pointer is used as a record number next.
  ASSERT_GT(adaNote, 0);
  const NoteRecord note = ParseNoteRecord(noteFile.Read(adaNote));
  // The text is 120 characters in lines of 30. Each field of the source line fills one of them,
  // and the two not given remain blank.
  EXPECT_EQ(note.noteText, Padded("Covers the day", 30) + Padded("shift.", 30) + Padded("", 60));
  EXPECT_EQ(note.reserved, Padded("", 8));
  EXPECT_GT(ParseNoteIndexRecord(indexFile.Read(2)).pointer[DayIndex(6, 5)], 0);

  ManagerSettings s;
  LoadManagerSettings(dir.disk, s, kDept);
  EXPECT_EQ(s.dayTypeCount, 4);
  const auto dayTypes = DayTypesByCode(s);
  // A period the source does not give is stored as 00:00 to 00:00: one pair for the shifts with a
  // single period, both pairs for Vacation.
  const struct {
    char code;
    const char* name;
    const char* times[4];
  } rows[] = {
      {'D', "Day Shift", {"07:00", "15:00", "00:00", "00:00"}},
      {'N', "Night Shift", {"22:00", "06:00", "00:00", "00:00"}},
      {'O', "Office", {"08:00", "12:00", "12:30", "16:30"}},
      {'V', "Vacation", {"00:00", "00:00", "00:00", "00:00"}},
  };
  for (const auto& want : rows) {
    const auto it = dayTypes.find(want.code);
    // Fatal, since the iterator is dereferenced on the next line.
    ASSERT_NE(it, dayTypes.end()) << want.code;
    const auto& row = it->second;
    EXPECT_EQ(row.name, want.name);
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments.
    EXPECT_EQ(
        (std::vector<std::string>{row.start1, row.stop1, row.start2, row.stop2}),
        (std::vector<std::string>{want.times[0], want.times[1], want.times[2], want.times[3]}))
        << want.code;
  }
  // The blankday line gives one period, and its missing second one is again 00:00 to 00:00. No
  // line of the source sets the Special Event name, so "Scheduled Holiday" is what the tool
  // supplies by itself.
  const std::vector<std::pair<int, std::string>> entries = {
      {193, "09:00"},
      {194, "13:00"},
      {195, "00:00"},
      {196, "00:00"},
      {197, "N"},
      {198, "Y"},
      {202, "Y"},
      {203, "N"},
      {204, "N"},
      {kClientType, "Nurse"},
      {kSpecialEventName, "Scheduled Holiday"},
  };
  for (const auto& [entry, value] : entries) EXPECT_EQ(SettingsEntry(s, entry), value) << entry;

  HolidayList holidays;
  LoadHolidays(dir.disk, holidays, kDept, kYear, 0);
  // The source names July before January, so the two dates below also show that the list is stored
  // in date order.
  ASSERT_EQ(holidays.holidayCount, 2);
  EXPECT_EQ(holidays.holidayDates[1], "01-01-1994");
  EXPECT_EQ(holidays.holidayDates[2], "07-04-1994");

  Options o;
  LoadOptions(dir.disk, o);
  EXPECT_EQ(o.optPrinterType, 3);
}

// Gives the tool one faulty source at a time. Each must end with exit code 1 and a message naming
// the file, the line and the fault, and must leave nothing on disk.
TEST(ExampleDepartment, MalformedLinesAreRefusedWithTheirLineNumber) {
  TempWorkDir dir;
  const std::string head =
      "department Example Department\n"
      "year 1994\n"
      "daytype D | Day Shift | 07:00-15:00\n";
  const std::string prefix = head + "employee Quill | Ada\n";  // the bad line is line 5

  // Builds the source that goes one over the limit. The letters leave out D, which head has
  // defined already, and Y, which is kept for the line to be refused. Counting starts at the 4
  // lines of prefix, so 23 more end at 27 and the refused line is 28.
  std::string manyDayTypes = prefix;
  int line = 4;
  for (char c : std::string("ABCEFGHIJKLMNOPQRSTUVWX")) {  // 23 more make 24
    manyDayTypes += std::string("daytype ") + c + " | Type " + c + "\n";
    ++line;
  }
  manyDayTypes += "daytype Y | One Too Many\n";
  ++line;

  // The message is a fragment looked for in the output, not the full text. In the case beyond
  // ASCII the literal is split after \x9F, because a hex escape takes in all the hex digits that
  // follow and would swallow the e.
  const struct {
    const char* what;
    std::string source;
    int line;  // 0: a fault of the file as a whole
    const char* message;
  } cases[] = {
      {"unknown keyword", prefix + "shift D\n", 5, "unknown keyword \"shift\""},
      {"no February 29 in 1994", prefix + "rota 02-29-1994 | D\n", 5, "not a date"},
      {"no April 31", prefix + "note 04-31-1994 | x\n", 5, "not a date"},
      {"a date of another year", prefix + "set 01-03-1995 | D\n", 5, "of 1994"},
      {"a date day first", prefix + "set 13-01-1994 | D\n", 5, "not a date"},
      {"minutes off the quarter hour", prefix + "daytype E | Evening | 15:20-23:00\n", 5,
       "minutes 00, 15, 30 or 45"},
      {"a start at 24:00", prefix + "daytype E | Evening | 24:00-06:00\n", 5, "starts at 00:00"},
      {"a stop at 00:00", prefix + "daytype E | Evening | 18:00-00:00\n", 5, "ends at 24:00"},
      {"a period without a dash", prefix + "daytype E | Evening | 15:00 23:00\n", 5, "HH:MM-HH:MM"},
      {"a Day Type name of 14 characters", prefix + "daytype E | Evening Shift X | 15:00-23:00\n",
       5, "13 characters"},
      {"a code defined twice", prefix + "daytype D | Again | 08:00-16:00\n", 5,
       "already defined on line 3"},
      {"a lower-case code", prefix + "daytype e | Evening | 15:00-23:00\n", 5, "lower case"},
      {"periods longer than a day", prefix + "daytype E | Long | 22:00-06:00 | 07:00-23:00\n", 5,
       "more than 24 hours"},
      {"a second period inside the first", prefix + "daytype E | Odd | 08:00-16:00 | 12:00-13:00\n",
       5, "before the first one ends"},
      {"25 Day Types", manyDayTypes, line, "more than 24 Day Types"},
      {"a code that is no Day Type", prefix + "rota 01-02-1994 | .DX\n", 5,
       "\"X\" is not the code of a Day Type"},
      {"pay with a letter", prefix + "pay 12.5x\n", 5, "found \"12.5x\""},
      {"pay with three decimals", prefix + "pay 12.505\n", 5, "at most 2 decimals"},
      {"a phone with dashes", prefix + "phone 555-0100\n", 5, "digits only"},
      {"a last name of 21 characters", head + "employee Abcdefghijklmnopqrstu\n", 4,
       "longer than 20"},
      {"a note line of 31 characters", prefix + "note 01-03-1994 | " + std::string(31, 'x') + "\n",
       5, "longer than 30"},
      {"a second note on a day", prefix + "note 01-03-1994 | One\nnote 01-03-1994 | Two\n", 6,
       "already has a note on 01-03-1994 (line 5)"},
      {"too few fields", prefix + "replace 01-03-1994 | V\n", 5, "takes 3 fields"},
      {"a period ending before it starts", prefix + "set 03-10-1994 | 03-01-1994 | D\n", 5,
       "ends before it starts"},
      {"a field given twice", prefix + "job SUP\njob CLK\n", 6, "given twice"},
      {"characters beyond ASCII",
       prefix + "street M\xC3\xBCllerstra\xC3\x9F"
                "e 1\n",
       5, "plain ASCII"},
      {"a double quote in a settings text", prefix + "profile clientType | \"Staff\"\n", 5,
       "double quote"},
      {"an employee field before any employee", head + "street 1 Main Street\n", 4,
       "put it after an employee line"},
      {"a date before the year line", "department D\nholiday 01-01-1994\nyear 1994\n", 2,
       "year line must come before"},
      {"the Example Department in another year", "department Example Department\nyear 1995\n", 2,
       "kept in 1994"},
      {"no employee at all", head, 0, "lists no employee"},
  };

  {
    // The prefix alone is sound, so each failure below is its bad line's.
    WriteTestFile(dir.path(), "prefix.txt", prefix);
    // Writes to a subdirectory of its own, so the shared work directory holds no department when
    // the faulty sources are run.
    const GeneratorRun run =
        RunGenerator(dir.path(), {(dir.path() / "sound").string(), "prefix.txt"});
    ASSERT_EQ(run.status, 0) << run.output;
  }
  // Numbers both source and target, so that no case meets what another left behind. Existing data
  // is refused with exit code 1 as well and could be mistaken for the expected refusal.
  int n = 0;
  for (const auto& c : cases) {
    const std::string source = "case" + std::to_string(++n) + ".txt";
    const fs::path target = dir.path() / ("case" + std::to_string(n));
    WriteTestFile(dir.path(), source, c.source);
    const GeneratorRun run = RunGenerator(dir.path(), {target.string(), source});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.output.find(source), std::string::npos) << c.what << ": " << run.output;
    if (c.line > 0)
      EXPECT_NE(run.output.find(", line " + std::to_string(c.line) + ": "), std::string::npos)
          << c.what << ": " << run.output;
    else
      EXPECT_EQ(run.output.find(", line "), std::string::npos) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    // Not even the target directory may exist, so the whole source has to be accepted before
    // anything is created.
    EXPECT_FALSE(fs::exists(target)) << c.what << ": something was written";
  }
}

// Covers the states a target directory can be in: a registry present, files left in the
// department's directory, that directory empty, and a finished department. The last three runs
// share emptyDir or start afresh, so their order matters where yearBefore is taken.
TEST(ExampleDepartment, ExistingDataIsNeverOverwritten) {
  TempWorkDir dir;
  // Built from the root of the source tree, because the tool runs inside the temporary directory,
  // where a relative examples/ path would lead nowhere.
  const std::string source =
      (fs::path(ROTAVIA_SOURCE_DIR) / "examples/example-department.txt").string();

  // A registry is there: the department would join or replace others.
  fs::create_directory(dir.path() / "withRegistry");
  // The content is no valid registry, so the refusal has to rest on the file being there and not
  // on what it holds.
  WriteTestFile(dir.path(), "withRegistry/RTVORG.DAT", "keep me");
  GeneratorRun run = RunGenerator(dir.path(), {"withRegistry", source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("RTVORG.DAT already exists"), std::string::npos) << run.output;
  EXPECT_EQ(ReadTestFile(dir.path(), "withRegistry/RTVORG.DAT"), "keep me");
  EXPECT_FALSE(fs::exists(dir.path() / "withRegistry/RTV1DIR"));

  // Files left in the first department's directory would become its own.
  fs::create_directories(dir.path() / "leftover/RTV1DIR");
  WriteTestFile(dir.path(), "leftover/RTV1DIR/RTV1994.DAT", "old year");
  run = RunGenerator(dir.path(), {"leftover", source});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("RTV1DIR already exists"), std::string::npos) << run.output;
  EXPECT_EQ(ReadTestFile(dir.path(), "leftover/RTV1DIR/RTV1994.DAT"), "old year");
  // The refusal must come before the registry is written; otherwise the old files would already be
  // listed as a department.
  EXPECT_FALSE(fs::exists(dir.path() / "leftover/RTVORG.DAT"));

  // An empty directory of that name is simply used.
  fs::create_directories(dir.path() / "emptyDir/RTV1DIR");
  run = RunGenerator(dir.path(), {"emptyDir", source});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir.path() / "emptyDir/RTVORG.DAT"));
  EXPECT_GT(fs::file_size(dir.path() / "emptyDir/RTV1DIR/RTV1994.DAT"), 0u);

  // A second run into a finished directory changes nothing.
  const std::string yearBefore = ReadTestFile(dir.path(), "emptyDir/RTV1DIR/RTV1994.DAT");
  run = RunGenerator(dir.path(), {"emptyDir", source});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadTestFile(dir.path(), "emptyDir/RTV1DIR/RTV1994.DAT"), yearBefore);
  EXPECT_EQ(fs::file_size(dir.path() / "emptyDir/RTVORG.DAT"), 56u);

  run = RunGenerator(dir.path(), {"noSource", "missing.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("missing.txt: cannot be read"), std::string::npos) << run.output;
  // The source is read before the target is made, so a mistyped source name leaves no empty
  // directory behind.
  EXPECT_FALSE(fs::exists(dir.path() / "noSource"));

  run = RunGenerator(dir.path(), {});
  // A wrong call ends with 2, which keeps it apart from the 1 of refused input or existing data.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("usage: rtv_example"), std::string::npos) << run.output;
}
