/*
 * Checks the printed notes of one date for all employees, and of one employee over a range of
 * dates, by the bytes that reach a recording printer. Both reports get their notes from a
 * NoteReader, asked by record number and day index. The printing tests answer it from the map in
 * NotesFixture, the last test from the fixture's stored files. A scripted control counts the polls
 * of a report and can stop it midway. Three golden files hold whole outputs, and the paging test
 * splits the output into pages and counts them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RepTestSupport.h"
#include "ReportFixture.h"
#include "data/NoteFiles.h"
#include "data/RecordFile.h"
#include "report/NotesReports.h"
#include "support/FixtureDepartment.h"
#include "support/GoldenBytes.h"
#include "util/Text.h"

namespace {

// Sets the top bit and keeps the other seven: '3' (0x33) becomes 0xB3, and a code that has the bit
// already is unchanged. The name lookup must ignore this bit, as the first test checks.
char Noted(char code) {
  return static_cast<char>(static_cast<unsigned char>(code) | 0x80);
}

// The fixture with a fifth employee; its notes are kept in memory, Adams's
// note of December 21 first. Note() adds more.
struct NotesFixture : ReportFixture {
  // Evans goes in at the end, so the record numbers of the employees before her stay as they were.
  // Adams's note is put straight into the map and not through Note(), which leaves the day code
  // the base fixture gave him; the single-day test relies on that being the Day Shift.
  explicit NotesFixture(int printerType) : ReportFixture(printerType) {
    EmployeeRecord evans = NewEmployeeRecord();
    evans.lastName = "Evans";
    evans.firstName = "Eve";
    records.push_back(evans);
    notes[{1, DayIndex(12, 21)}] = "Swapped with Baker";
  }
  // A note for the employee and day, with the day code given.
  void Note(const std::string& lastName, int month, int day, char code, const std::string& text) {
    // The name must belong to a record already, so a test that adds employees pushes the record
    // first. With equal last names the first record gets the note.
    size_t i = 0;
    while (TrimRight(records[i].lastName) != lastName) ++i;
    // The day code and the text are set together because the reports take them from different
    // places: the code from the employee's record, the text from the reader.
    records[i].dayCodes.Day(month, day) = DayCode::FromStored(Noted(code));
    // The vector counts from 0 but record numbers count from 1, so Baker at index 1 is stored
    // under 2. A second note for the same employee and day replaces the first.
    notes[{static_cast<int>(i) + 1, DayIndex(month, day)}] = text;
  }
  // The reader looks into this fixture's own map at the time of the call. It sees notes added
  // after it was made, but it must not be used once the fixture is gone.
  NoteReader Reader() const {
    return [this](int n, int k) -> std::optional<std::string> {
      auto it = notes.find({n, k});
      if (it == notes.end()) return std::nullopt;
      return it->second;
    };
  }
  // Keyed by record number, from 1, and day index. A missing key means no note; an empty text
  // would still be handed out as one.
  std::map<std::pair<int, int>, std::string> notes;
};

// Five notes on December 21, 1994; Dunn's day has no Day Type and Evans's
// a code that is none.
void FiveNotes(NotesFixture& f) {
  // The blanks are part of the test data: here and in Dunn's note they put the second phrase at
  // offset 30 (16 + 14 and 23 + 7 characters). Closing them up would change the texts the golden
  // files were made from.
  f.Note("Baker", 12, 21, '2', "Covers for Adams              until 23:00");
  f.Note("Clark", 12, 21, 'E', "Training the new aide");
  f.Note("Dunn", 12, 21, ' ', "Called in sick at 06:00       doctor's note follows");
  f.Note("Evans", 12, 21, 'X', "First day");
}

bool Contains(const std::string& bytes, const std::string& text) {
  return bytes.find(text) != std::string::npos;
}

}  // namespace

TEST(NotesReports, DayTypeDisplayNames) {
  ReportFixture f;
  const ManagerSettings& s = f.t.prog.dept.settings;
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored(' ')), "Daytype=Blank");
  // Four stored values count as blank: a space, zero, and the same two with the top bit set, 128
  // (0x80 | 0) and 160 (0x80 | 0x20).
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored('\0')), "Daytype=Blank");
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored(static_cast<char>(128))), "Daytype=Blank");
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored(static_cast<char>(160))), "Daytype=Blank");
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored('V')), "Vacation");
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored(Noted('3'))), "Third Shift");
  // A code that is no Day Type is shown as the character itself, so the reader of the report still
  // sees what is stored.
  EXPECT_EQ(DayTypeDisplayName(s, DayCode::FromStored('X')), "X");
}

TEST(NotesReports, FiveNotesOnADateMakeTwoRowsOfFour) {
  NotesFixture f(1);
  FiveNotes(f);
  RecordingPrinter out;
  ScriptedControl script;
  ASSERT_TRUE(PrintDateNotes(out.printer, f.Facts(), f.records, f.Reader(), 12, 21, "12-21-1994",
                             script.Control()));
  const std::string& b = out.channel.bytes;
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/date-notes-type1.bytes"));
  EXPECT_EQ(script.statusShown, 1);
  // The empty blocks of a row are polled too: five notes give 48 polls, not 30.
  EXPECT_EQ(script.polls, 2 * 6 * 4);  // two rows of six lines of four blocks
  EXPECT_TRUE(Contains(b, "-Daytype=Blank-"));
  EXPECT_TRUE(Contains(b, "-X-"));
  // Normal pitch and the form feed; the print head stood beyond the 80
  // columns the line is set back to, so the printer ends that line.
  EXPECT_EQ(b.substr(b.size() - 4), "\x12\f\r\n");
  EXPECT_EQ(out.printer.lineWidth(), 80);
}

TEST(NotesReports, TypeFourPutsTwoBlocksInARowAt80Columns) {
  NotesFixture f(4);
  FiveNotes(f);
  RecordingPrinter out;
  ScriptedControl script;
  ASSERT_TRUE(PrintDateNotes(out.printer, f.Facts(), f.records, f.Reader(), 12, 21, "12-21-1994",
                             script.Control()));
  const std::string& b = out.channel.bytes;
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/date-notes-type4.bytes"));
  // This type gets no pitch commands at all, so neither the two pitch codes nor an escape may turn
  // up anywhere in the output.
  for (char control : {'\x0f', '\x12', '\x1b'}) EXPECT_FALSE(Contains(b, std::string(1, control)));
  // Five notes at two to a row make three rows, the last one half empty: 36 polls.
  EXPECT_EQ(script.polls, 3 * 6 * 2);
}

TEST(NotesReports, NoNoteOnTheDatePrintsNothing) {
  NotesFixture f(1);
  RecordingPrinter out;
  ScriptedControl script;
  // False tells the caller that there was nothing to print. The search has to come before any
  // output, since neither the heading nor the status message may appear.
  EXPECT_FALSE(PrintDateNotes(out.printer, f.Facts(), f.records, f.Reader(), 12, 22, "12-22-1994",
                              script.Control()));
  EXPECT_EQ(out.channel.bytes, "");
  EXPECT_EQ(script.statusShown, 0);
}

TEST(NotesReports, AStopEndsWithNormalPitchAndAFormFeed) {
  NotesFixture f(3);
  FiveNotes(f);
  RecordingPrinter out;
  // The fifth poll asks for the stop. With the channel attached, the script also notes how many
  // bytes had been sent at each poll.
  ScriptedControl script(5);
  script.channel = &out.channel;
  ASSERT_TRUE(PrintDateNotes(out.printer, f.Facts(), f.records, f.Reader(), 12, 21, "12-21-1994",
                             script.Control()));
  const std::string& b = out.channel.bytes;
  EXPECT_EQ(script.polls, 5);
  // Compares the output with its own part up to the last poll plus the closing codes, so a single
  // character of note text printed after the stop would fail here.
  EXPECT_EQ(b, b.substr(0, script.bytesAtPoll.back()) + "\x1b(s8H\f");
  EXPECT_EQ(out.printer.lineWidth(), 80);
}

TEST(NotesReports, OneEmployeeAcrossAMonthEndInDayFirstOrder) {
  NotesFixture f(1);
  // Only the printed dates turn round: the range is still passed month first, as 01-30-1994, and
  // appears in the heading as 30-01-1994.
  f.t.prog.options.optAltDate = 1;
  f.Note("Adams", 1, 29, 'V', "Before the range");
  f.Note("Adams", 1, 31, 'V', "Last day of January");
  f.Note("Adams", 2, 1, ' ', "First day of February");
  f.Note("Adams", 2, 2, 'D', "Swapped shifts");
  f.Note("Adams", 2, 3, 'D', "After the range");
  RecordingPrinter out;
  ScriptedControl script;
  ASSERT_TRUE(PrintEmployeeNotes(out.printer, f.Facts(), f.records[0], 1, f.Reader(),
                                 {"01-30-1994", "02-02-1994"}, script.Control()));
  const std::string& b = out.channel.bytes;
  EXPECT_TRUE(MatchesGoldenBytes(b, "report/golden/employee-notes-range.bytes"));
  EXPECT_TRUE(Contains(b, "Notes between 30-01-1994 and 02-02-1994."));
  EXPECT_TRUE(Contains(b, "31-01-1994 - Vacation -"));
  EXPECT_TRUE(Contains(b, "01-02-1994 - Daytype=Blank -"));
  EXPECT_TRUE(Contains(b, "02-02-1994 - Day Shift -"));
  // The notes of January 29 and February 3, one day outside either end, are the only texts with
  // this word, so its absence shows that both were left out.
  EXPECT_FALSE(Contains(b, "range"));
}

TEST(NotesReports, OneEmployeeOnASingleDayAndWithoutNotes) {
  NotesFixture f(1);
  RecordingPrinter out;
  ScriptedControl script;
  // Both ends of the range belong to it, so equal dates select exactly that day.
  ASSERT_TRUE(PrintEmployeeNotes(out.printer, f.Facts(), f.records[0], 1, f.Reader(),
                                 {"12-21-1994", "12-21-1994"}, script.Control()));
  EXPECT_TRUE(Contains(out.channel.bytes, "12-21-1994 - Day Shift -"));
  EXPECT_TRUE(Contains(out.channel.bytes, "Swapped with Baker"));

  RecordingPrinter none;
  // Baker is record 2 and the map holds only Adams's note under 1, so even a range of the whole
  // year finds nothing.
  EXPECT_FALSE(PrintEmployeeNotes(none.printer, f.Facts(), f.records[1], 2, f.Reader(),
                                  {"01-01-1994", "12-31-1994"}, script.Control()));
  EXPECT_EQ(none.channel.bytes, "");
}

// Rows that fill the page exactly: the last full row takes the counter over
// the page (the date report: 8 rows of 7 lines under a heading of 4; one
// employee's: 9 rows of 6), and what is left to print then is blank lines,
// which begin no page of their own.
TEST(NotesReports, NoPageHoldsTheHeadingAlone) {
  struct Case {
    const char* what;
    int printerType;
    int notes;
    size_t pages;
  };
  const Case dateCases[] = {
      {"four to a row, 8 full rows", 1, 32, 1},
      {"four to a row, a ninth row", 1, 33, 2},
      {"two to a row, 8 full rows", 4, 16, 1},
  };
  for (const Case& c : dateCases) {
    SCOPED_TRACE(c.what);
    NotesFixture f(c.printerType);
    // A copy, not a reference: the push_back below may move the vector's elements and leave a
    // reference dangling.
    const EmployeeRecord evans = f.records.back();
    for (int i = 0; i < c.notes; ++i) {
      EmployeeRecord r = evans;
      r.lastName = "Extra" + std::to_string(i);
      f.records.push_back(r);
      // December 22 has no note in the fixture, so the number of notes on the date is exactly
      // c.notes. The numbered last names let Note() find the record just added.
      f.Note(TrimRight(r.lastName), 12, 22, 'D', "Note " + std::to_string(i));
    }
    RecordingPrinter out;
    ScriptedControl script;
    ASSERT_TRUE(PrintDateNotes(out.printer, f.Facts(), f.records, f.Reader(), 12, 22,
                               "12-22-1994", script.Control()));
    const std::vector<std::string> pages = PdfPages(out.channel.bytes, c.printerType);
    EXPECT_EQ(pages.size(), c.pages);
    EXPECT_EQ(EmptyOrHeadingOnlyPages(pages), std::vector<int>{});
    EXPECT_EQ(out.printer.lineWidth(), 80);
  }
  const Case employeeCases[] = {
      {"four to a row, 9 full rows", 1, 36, 1},
      {"four to a row, a tenth row", 1, 37, 2},
  };
  for (const Case& c : employeeCases) {
    SCOPED_TRACE(c.what);
    NotesFixture f(c.printerType);
    // Takes 28 days from each month so that all dates exist and none repeats: note 27 falls on
    // January 28, note 28 on February 1 and note 36 on February 9.
    for (int i = 0; i < c.notes; ++i)
      f.Note("Baker", 1 + i / 28, 1 + i % 28, 'D', "Note " + std::to_string(i));
    RecordingPrinter out;
    ScriptedControl script;
    ASSERT_TRUE(PrintEmployeeNotes(out.printer, f.Facts(), f.records[1], 2, f.Reader(),
                                   {"01-01-1994", "12-31-1994"}, script.Control()));
    const std::vector<std::string> pages = PdfPages(out.channel.bytes, c.printerType);
    EXPECT_EQ(pages.size(), c.pages);
    EXPECT_EQ(EmptyOrHeadingOnlyPages(pages), std::vector<int>{});
  }
}

// Opens the department's year anew on each call, so that a reader made after a change to the files
// does not depend on what an earlier one had read.
NoteReader StoreNotes(FileSystem& fs) {
  return YearNotesReader(DepartmentYear::Open(fs, kFixtureDeptDir, kFixtureYear));
}

TEST(NotesReports, TheNotesOfTheYearThroughTheStore) {
  ReportFixture f;
  const NoteReader notes = StoreNotes(f.work.disk);
  const std::optional<std::string> adams = notes(1, DayIndex(12, 21));
  ASSERT_TRUE(adams.has_value());
  EXPECT_EQ(TrimRight(*adams), "Swapped with Baker");
  // The stored text comes back at a fixed 120 characters, padded with blanks, which is why the
  // comparison above trims it. The notes in NotesFixture have no such padding.
  EXPECT_EQ(adams->size(), 120u);
  EXPECT_FALSE(notes(1, DayIndex(12, 20)).has_value());
  EXPECT_FALSE(notes(2, DayIndex(12, 21)).has_value());
  EXPECT_FALSE(notes(9, DayIndex(12, 21)).has_value());  // no such record
  // A pointer beyond the end of the note file names no note.
  RecordFile index = OpenNoteIndexFile(f.work.disk, kFixtureDeptDir, kFixtureYear);
  // Index records are numbered like the employees, so 2 is Baker, and the pointers within a record
  // are found by day index.
  NoteIndexRecord baker = ParseNoteIndexRecord(index.Read(2));
  baker.pointer[static_cast<size_t>(DayIndex(3, 1))] = 7;
  index.Write(2, SerialiseNoteIndexRecord(baker));
  EXPECT_FALSE(StoreNotes(f.work.disk)(2, DayIndex(3, 1)).has_value());
}
