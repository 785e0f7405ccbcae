// The command line's pure parts: argument reading, iCalendar escaping,
// folding and UIDs, CSV quoting, the events of a day, and which files a
// year is read from after an interrupted rewrite.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/CliText.h"
#include "cli/Csv.h"
#include "cli/ICalendar.h"
#include "cli/Output.h"
#include "cli/PrintCommand.h"
#include "cli/PrintOptions.h"
#include "cli/ReadOnlyFileSystem.h"
#include "cli/YearSnapshot.h"
#include "../report/PrivateCups.h"
#include "data/OptionsFile.h"
#include "platform/Headless.h"
#include "report/ReportOutput.h"
#include "reportscreens/MonthlyReportScreen.h"
#include "state/Leaving.h"
#include "support/FixtureDepartment.h"
#include "support/GoldenBytes.h"
#include "support/TestProgram.h"
#include "ui/Colours.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

using cupstest::PrivateCups;

namespace {

// ParseArguments expects the program's own name as the first word, as in argv, so it is put in
// front here.
ParsedArguments Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "rotavia");
  return ParseArguments(words);
}

TEST(CliArguments, ReadsTheCommandsInAnyOrder) {
  ParsedArguments p = Parse({"export", "ical", "--department", "Example Department", "--year",
                             "1994", "--employee", "Castillo Elena", "--output", "out.ics"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.args.command, CliCommand::kExportIcal);
  EXPECT_EQ(p.args.department, "Example Department");
  EXPECT_EQ(p.args.year, "1994");
  EXPECT_EQ(p.args.employee, "Castillo Elena");
  EXPECT_EQ(p.args.output, "out.ics");

  // Options before the command words, short forms and --opt=value.
  p = Parse({"--data=/srv/rtv", "-d", "Sales", "export", "-y", "1995", "csv", "--hours", "h.csv"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.args.command, CliCommand::kExportCsv);
  EXPECT_EQ(p.args.dataDir, "/srv/rtv");
  EXPECT_EQ(p.args.department, "Sales");
  EXPECT_EQ(p.args.year, "1995");
  EXPECT_EQ(p.args.hoursOutput, "h.csv");
  EXPECT_TRUE(p.args.output.empty());

  // "--to queue NAME": the name is the next word, wherever the report is.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"print", "schedule", "-d", "S", "-y", "1994", "--to", "queue",
                                 "Laser-2"},
        std::vector<std::string>{"print", "--to", "queue", "Laser-2", "schedule", "-d", "S", "-y",
                                 "1994"}}) {
    p = Parse(words);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.args.command, CliCommand::kPrint);
    EXPECT_EQ(p.args.print.report, CliReport::kSchedule);
    EXPECT_EQ(p.args.to, "queue");
    EXPECT_EQ(p.args.toName, "Laser-2");
  }
  // --queue NAME and --device PATH say the same as the two-word --to.
  struct Where {
    std::vector<std::string> words;
    std::string to, name, error;
  };
  const Where wheres[] = {
      {{"--queue", "Laser-2"}, "queue", "Laser-2", ""},
      {{"--device", "/dev/usb/lp0"}, "device", "/dev/usb/lp0", ""},
      {{"--to", "device", "/dev/usb/lp0"}, "device", "/dev/usb/lp0", ""},
      {{"--to", "pdf"}, "pdf", "", ""},
      {{"--queue", ""}, "", "", "--queue needs a queue name"},
      {{"--device", "/tmp/x"}, "", "", "--to device wants a path below /dev, not '/tmp/x'"},
      {{"--queue", "lp", "--to", "pdf"}, "", "", "print takes one destination"},
      {{"--to", "queue", "lp", "--device", "/dev/lp0"}, "", "", "print takes one destination"},
  };
  for (const Where& w : wheres) {
    std::vector<std::string> words = {"print", "register", "-d", "S", "-y", "1994"};
    words.insert(words.end(), w.words.begin(), w.words.end());
    p = Parse(words);
    EXPECT_EQ(p.ok, w.error.empty()) << w.words[0] << " " << p.error;
    EXPECT_EQ(p.error, w.error) << w.words[0];
    if (p.ok) {
      EXPECT_EQ(p.args.to, w.to) << w.words[0];
      EXPECT_EQ(p.args.toName, w.name) << w.words[0];
    }
  }
  // They belong to print alone.
  p = Parse({"export", "csv", "-d", "S", "-y", "1994", "--queue", "lp"});
  EXPECT_EQ(p.error, "option '--queue' does not belong to this command");

  p = Parse({"print", "register", "-d", "S", "-y", "1994", "--to", "device", "/dev/usb/lp0",
             "--output", "x"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, "--output does not go with --to device");
  p = Parse({"print", "register", "-d", "S", "-y", "1994", "--to", "queue"});
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, "--to queue needs a queue name");
  p = Parse({"print", "register", "-d", "S", "-y", "1994", "--to", "queue", "lp", "--copies", "12",
             "--paper", "Letter", "--raw"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.args.copies, 12);
  EXPECT_EQ(p.args.paper, "letter");
  EXPECT_TRUE(p.args.raw);

  // --help and --version win over everything else, also wrong arguments
  // after them; and the parser can be run again in the same process.
  p = Parse({"export", "ical", "--help"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.args.command, CliCommand::kHelp);
  p = Parse({"--version"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.args.command, CliCommand::kVersion);
}

TEST(CliArguments, RefusesWhatIsWrongWithOneLine) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
    bool usage;
  };
  const std::vector<Case> cases = {
      {{}, "no command given", true},
      {{"frobnicate"}, "unknown argument 'frobnicate'", true},
      {{"--frobnicate"}, "unknown option '--frobnicate'", true},
      {{"-x"}, "unknown option '-x'", true},
      {{"export"}, "export needs a format: ical or csv", true},
      {{"export", "pdf", "-d", "S", "-y", "1994"},
       "unknown export format 'pdf' (ical or csv)",
       true},
      {{"export", "csv", "extra", "-d", "S", "-y", "1994"}, "unknown argument 'extra'", true},
      {{"export", "csv", "-d", "S", "-y", "1994", "--all"},
       "option '--all' does not belong to this command",
       true},
      {{"export", "ical", "-d", "S", "-y", "1994", "--hours", "h"},
       "option '--hours' does not belong to this command",
       true},
      {{"export", "ical", "-y", "1994"}, "--department NAME is needed", false},
      {{"export", "ical", "-d", "", "-y", "1994"}, "--department wants a name", false},
      {{"export", "ical", "-d", "S"}, "--year YYYY is needed", false},
      {{"export", "ical", "-d", "S", "-y", "94"},
       "--year wants a four-digit year, not '94'",
       false},
      {{"export", "ical", "-d", "S", "-y", "19x4"},
       "--year wants a four-digit year, not '19x4'",
       false},
      {{"export", "ical", "-d", "S", "--year"}, "option '--year' needs a value", false},
      {{"export", "ical", "-d", "S", "-y", "1994", "-e", "A B", "--all"},
       "--employee and --all exclude each other",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--to", "queue", "lp", "--copies", "0"},
       "--copies wants a number from 1 to 99, not '0'",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--to", "queue", "lp", "--copies", "100"},
       "--copies wants a number from 1 to 99, not '100'",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--copies", "2"},
       "--copies goes only with --to queue",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--to", "pdf", "--raw"},
       "--raw goes only with --to queue",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--paper", "a4"},
       "--paper goes only with --to pdf or --to queue",
       false},
      {{"print", "statistics", "-d", "S", "-y", "1994", "--to", "pdf", "--paper", "napkin"},
       "--paper wants one of a3, a4, a5, b5, letter, legal, executive, tabloid, ledger, not "
       "'napkin'",
       false},
      {{"export", "csv", "-d", "S", "-y", "1994", "--copies", "2"},
       "option '--copies' does not belong to this command",
       true},
  };
  for (const Case& c : cases) {
    const ParsedArguments p = Parse(c.words);
    std::string words;
    for (const std::string& w : c.words) words += w + " ";
    EXPECT_FALSE(p.ok) << words;
    EXPECT_EQ(p.error, c.error) << words;
    EXPECT_EQ(p.showUsage, c.usage) << words;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << words;
  }
}

TEST(CliText, EscapesIcalText) {
  // Backslash, comma and semicolon get a backslash in front, and a line break becomes the two
  // characters \n. A CR LF pair must give one such break, not two. Colons and quotes stay as they
  // are.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text", "plain text"},
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"line 1\nline 2", "line 1\\nline 2"},
      {"dos\r\nend", "dos\\nend"},
      {"a: colon \"quote\"", "a: colon \"quote\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(IcalEscapeText(in), out) << in;
}

// The lines of a folded content line, checked and joined back.
std::string Unfold(const std::string& folded) {
  EXPECT_GE(folded.size(), 2u);
  EXPECT_EQ(folded.substr(folded.size() - 2), "\r\n");
  std::string joined;
  size_t at = 0;
  bool first = true;
  while (at < folded.size()) {
    const size_t end = folded.find("\r\n", at);
    std::string line = folded.substr(at, end - at);
    EXPECT_LE(line.size(), 75u) << line;
    if (!first) {
      EXPECT_EQ(line[0], ' ');
      line.erase(0, 1);
    }
    // No line starts inside a UTF-8 character.
    if (!line.empty()) {
      EXPECT_NE(static_cast<unsigned char>(line[0]) & 0xC0, 0x80) << line;
    }
    joined += line;
    first = false;
    at = end + 2;
  }
  return joined;
}

TEST(CliText, FoldsLongLinesAtSeventyFiveOctets) {
  EXPECT_EQ(IcalContentLine("SUMMARY:Day Shift"), "SUMMARY:Day Shift\r\n");
  // The edge itself: 75 octets stay on one line, and the 76th moves to a second line behind the
  // blank.
  const std::string exact(75, 'x');
  EXPECT_EQ(IcalContentLine(exact), exact + "\r\n");
  EXPECT_EQ(IcalContentLine(exact + "y"), exact + "\r\n y\r\n");

  std::string ascii = "DESCRIPTION:";
  for (int i = 0; i < 30; ++i) ascii += "word" + std::to_string(i) + " ";
  EXPECT_EQ(Unfold(IcalContentLine(ascii)), ascii);

  // Two- and three-octet characters across every possible fold position.
  for (size_t lead = 0; lead < 4; ++lead) {
    // The prefix is 12 octets and a pair of the characters below is 5. After twelve pairs a lead
    // of 0 stands at 72, and a three-octet character just fills the line to 75. A lead of 1 stands
    // at 73, where the same character would reach 76, so the fold must come before it.
    std::string wide = "DESCRIPTION:" + std::string(lead, 'a');
    for (int i = 0; i < 40; ++i) wide += (i % 2) ? "\xC3\xA9" : "\xE2\x94\x80";
    const std::string folded = IcalContentLine(wide);
    EXPECT_EQ(Unfold(folded), wide);
    // Utf8ToCp437 gives no value for a broken sequence, so this also shows that the joined text is
    // whole UTF-8. Both characters used are in code page 437.
    EXPECT_TRUE(Utf8ToCp437(Unfold(folded)).has_value());
  }
}

TEST(CliText, UidsAreStableAndTellEventsApart) {
  // The reference UID; the checks below change its arguments and see whether the result follows.
  const std::string uid = IcalUid("Example Department", "Castillo Elena", 1, 1994, 12, 21, 1);
  EXPECT_EQ(uid, IcalUid("Example Department", "Castillo Elena", 1, 1994, 12, 21, 1));
  // The department and the employee count as the program compares them.
  EXPECT_EQ(uid, IcalUid("EXAMPLE  DEPARTMENT ", "castillo elena", 1, 1994, 12, 21, 1));
  // The event's date stands in the UID as year, month and day without separators.
  EXPECT_NE(uid.find("19941221"), std::string::npos);
  EXPECT_NE(uid.find('@'), std::string::npos);
  // Each entry after the first differs from it in a single argument. A set drops duplicates, so
  // two events sharing a UID would leave fewer than seven.
  std::set<std::string> others = {
      uid,
      IcalUid("Example Department", "Castillo Elena", 1, 1994, 12, 21, 2),
      IcalUid("Example Department", "Castillo Elena", 1, 1994, 12, 22, 1),
      IcalUid("Example Department", "Castillo Elena", 1, 1995, 12, 21, 1),
      IcalUid("Example Department", "Castillo Elena", 2, 1994, 12, 21, 1),
      IcalUid("Example Department", "Bellamy Owen", 1, 1994, 12, 21, 1),
      IcalUid("Sales", "Castillo Elena", 1, 1994, 12, 21, 1),
  };
  EXPECT_EQ(others.size(), 7u);
}

// Four note lines of 30 characters as the note file holds them.
std::string NoteText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(30 - line.size(), ' ');
  text.resize(120, ' ');
  return text;
}

TEST(CliText, JoinsANotesLinesAsTheyWereTyped) {
  const std::string full = "Days off in lieu of the overti";  // 30 characters
  ASSERT_EQ(full.size(), 30u);
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const std::vector<Case> cases = {
      // A full line went on by itself, here in the middle of a word.
      {{full, "me worked in November"}, "Days off in lieu of the overtime worked in November"},
      // The blank typed after a full line lands at the next line's start.
      {{"Mid shift after the last night", " at her own request"},
       "Mid shift after the last night at her own request"},
      // A shorter line was ended by hand: a blank, never a line end.
      {{"Days off in lieu of the", "overtime worked in November"},
       "Days off in lieu of the overtime worked in November"},
      {{"Call the floor", "for anything", "urgent: O. Bellamy stands in"},
       "Call the floor for anything urgent: O. Bellamy stands in"},
      // Blanks up to the last place are no full line.
      {{"Swap with Baker              ", "on Friday"}, "Swap with Baker on Friday"},
      // An empty line between texts is a line end; empty lines around go.
      {{"Keys at the desk", "", "Radio 3"}, "Keys at the desk\nRadio 3"},
      {{"", "Keys at the desk", "", ""}, "Keys at the desk"},
      {{full, "", "", "me"}, full + "\nme"},
      {{"", "", "", ""}, ""},
      // Code page 437 to UTF-8.
      {{"M\x81ller stands in"}, "M\xC3\xBCller stands in"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteAsText(NoteText(c.lines)), c.text) << c.text;
}

TEST(CliText, QuotesCsvFieldsThatNeedIt) {
  // A comma, a quote, a CR or an LF puts the field in quotes, and quotes inside are doubled. The
  // apostrophe in front of a formula-like text is part of the field, so it stands inside the
  // quotes in the HYPERLINK case, and "+1 Smith" gets the apostrophe but no quotes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Abernathy Ruth", "Abernathy Ruth"},
      {"", ""},
      {"O'Hara, Jr. Sean", "\"O'Hara, Jr. Sean\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      // Formula-looking texts stay text in a spreadsheet; single codes stay.
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1 Smith", "'+1 Smith"},
      {"-Lee", "'-Lee"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-", "-"},
      {"=", "="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CsvField(in), out) << in;
  // An empty last field still leaves its comma, so records keep the same number of columns, and
  // the record ends in CR LF.
  EXPECT_EQ(CsvRecord({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(CliText, TypedNamesMeetStoredOnes) {
  // Outer blanks go, runs of blanks inside shrink to one and letters become upper case, so
  // differently typed forms of a name compare equal.
  EXPECT_EQ(NameKey("  Castillo   Elena "), "CASTILLO ELENA");
  // A typed UTF-8 name becomes the code page 437 bytes stored in the files.
  EXPECT_EQ(Utf8ToCp437("M\xC3\xBCller"), std::string("M\x81ller"));
  EXPECT_EQ(Cp437ToUtf8(std::string("M\x81ller")), "M\xC3\xBCller");
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());          // cut short
  EXPECT_FALSE(Utf8ToCp437("\xC0\xAF").has_value());      // overlong
  EXPECT_FALSE(Utf8ToCp437("\xE2\x82\xAC").has_value());  // the euro sign is not in the page
  // Never-written bytes and control bytes do not reach an export as such.
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b\x01", 4)), "a b\xEF\xBF\xBD");
}

// A year in memory with the Day Types of the cases below.
YearSnapshot Year(const std::string& yearText = "1994") {
  YearSnapshot y;
  y.department.deptName = "Sales";
  y.year = yearText;
  // Writes one Day Type row: code, name and two periods. A period from "00:00" to "00:00" stands
  // for none.
  auto set = [&](int row, const char* code, const char* name, const char* s1, const char* e1,
                 const char* s2, const char* e2) {
    auto r = DayTypeRow(y.settings, row);
    r.code = code;
    r.name = name;
    r.start1 = s1;
    r.stop1 = e1;
    r.start2 = s2;
    r.stop2 = e2;
  };
  // Clears the whole table first; the six rows set below would be wiped if this loop came after
  // them.
  for (int row = 1; row <= kDayTypeRows; ++row)
    set(row, "", "", "00:00", "00:00", "00:00", "00:00");
  set(1, "D", "Day Shift", "07:00", "15:00", "00:00", "00:00");
  set(2, "N", "Night Shift", "22:00", "06:00", "00:00", "00:00");
  set(3, "O", "Office", "08:00", "12:00", "12:30", "16:30");
  set(4, "V", "Vacation", "00:00", "00:00", "00:00", "00:00");
  // A night shift entered as two periods, the second from midnight.
  set(5, "X", "Night Split", "22:00", "24:00", "00:00", "06:00");
  // A split shift whose second period passes midnight.
  set(6, "L", "Late Split", "08:00", "12:00", "20:00", "02:00");
  // The two blank-day periods, start and stop each. With "00:00" in all four, a day without a code
  // has no working time until a test sets some.
  for (int e = kBlankDayStart1; e < kBlankDayStart1 + 4; ++e)
    SettingsEntry(y.settings, e) = "00:00";
  // Marks the entries as working days, Sunday first; the hours test turns Sunday off again.
  for (int d = 0; d < 8; ++d) SettingsEntry(y.settings, kWorkStartSunday + d) = "Y";
  BuildMonthTables(y.months, yearText);
  return y;
}

SnapshotEmployee EmployeeWith(std::map<std::pair<int, int>, char> codes) {
  SnapshotEmployee e;
  e.record = NewEmployeeRecord();
  e.displayName = "Adams Ann";
  for (const auto& [date, code] : codes)
    e.record.dayCodes.Day(date.first, date.second) = DayCode::FromStored(code);
  return e;
}

TEST(CliEvents, FollowTheWorkingTimeOfTheDayType) {
  const YearSnapshot y = Year();
  // Q has no row in Year(), and the code of March 8 is N with the top bit set, the flag that marks
  // a note. December 31 carries a night shift to cross the end of the year.
  const SnapshotEmployee e = EmployeeWith({{{3, 1}, 'D'},
                                           {{3, 2}, 'N'},
                                           {{3, 3}, 'O'},
                                           {{3, 4}, 'V'},
                                           {{3, 5}, 'X'},
                                           {{3, 6}, 'L'},
                                           {{3, 7}, 'Q'},
                                           {{3, 8}, static_cast<char>('N' | 0x80)},
                                           {{12, 31}, 'N'}});
  using T = EventTime;
  struct Case {
    int month, day;
    // The expected events in order of time. Their last number is minutes after midnight, so 7 * 60
    // is 07:00.
    std::vector<DayEvent> events;
  };
  // Ends are exclusive, so the all-day event of March 4 ends on March 5. On March 5 the periods
  // 22:00 to 24:00 and 00:00 to 06:00 touch at midnight and become one event, while the two
  // periods of March 6 lie apart and stay two, the second running to 02:00 on March 7.
  const std::vector<Case> cases = {
      {3, 1, {{false, T{1994, 3, 1, 7 * 60}, T{1994, 3, 1, 15 * 60}}}},
      // The night shift is one event that ends the next morning.
      {3, 2, {{false, T{1994, 3, 2, 22 * 60}, T{1994, 3, 3, 6 * 60}}}},
      // A split shift is two events.
      {3,
       3,
       {{false, T{1994, 3, 3, 8 * 60}, T{1994, 3, 3, 12 * 60}},
        {false, T{1994, 3, 3, 12 * 60 + 30}, T{1994, 3, 3, 16 * 60 + 30}}}},
      // No times: an all-day event.
      {3, 4, {{true, T{1994, 3, 4, 0}, T{1994, 3, 5, 0}}}},
      {3, 5, {{false, T{1994, 3, 5, 22 * 60}, T{1994, 3, 6, 6 * 60}}}},
      {3,
       6,
       {{false, T{1994, 3, 6, 8 * 60}, T{1994, 3, 6, 12 * 60}},
        {false, T{1994, 3, 6, 20 * 60}, T{1994, 3, 7, 2 * 60}}}},
      // A code that is no Day Type, and a blank day: nothing.
      {3, 7, {}},
      {3, 10, {}},
      // The note flag is no part of the code.
      {3, 8, {{false, T{1994, 3, 8, 22 * 60}, T{1994, 3, 9, 6 * 60}}}},
      // The last night of the year ends in the next.
      {12, 31, {{false, T{1994, 12, 31, 22 * 60}, T{1995, 1, 1, 6 * 60}}}},
  };
  for (const Case& c : cases) {
    const std::vector<DayEvent> got = EventsOfDay(y, e, c.month, c.day);
    // Ends the test on a wrong count, because the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.events.size()) << c.month << "-" << c.day;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].allDay, c.events[i].allDay) << c.month << "-" << c.day;
      EXPECT_EQ(got[i].start, c.events[i].start) << c.month << "-" << c.day << " #" << i;
      EXPECT_EQ(got[i].end, c.events[i].end) << c.month << "-" << c.day << " #" << i;
    }
  }
}

// The end of a night shift falls on the next date, so a leap year needs February 28 to lead to the
// 29th and the 29th to March 1. Both end at 06:00, which is 360 minutes.
TEST(CliEvents, LastDayOfFebruaryInALeapYear) {
  const YearSnapshot y = Year("1996");
  const SnapshotEmployee e = EmployeeWith({{{2, 29}, 'N'}, {{2, 28}, 'N'}});
  const auto feb28 = EventsOfDay(y, e, 2, 28);
  ASSERT_EQ(feb28.size(), 1u);
  EXPECT_EQ(feb28[0].end, (EventTime{1996, 2, 29, 360}));
  const auto feb29 = EventsOfDay(y, e, 2, 29);
  ASSERT_EQ(feb29.size(), 1u);
  EXPECT_EQ(feb29[0].end, (EventTime{1996, 3, 1, 360}));
}

// Gives the employee a note on month/day in the year's note file.
void AddNote(YearSnapshot& y, SnapshotEmployee& e, int month, int day,
             const std::vector<std::string>& lines) {
  NoteRecord note;
  note.noteText = NoteText(lines);
  y.noteBytes += SerialiseNoteRecord(note);
  e.notes.pointer[static_cast<size_t>(DayIndex(month, day))] =
      static_cast<int16_t>(y.noteBytes.size() / kNoteRecordLength);
}

// The VEVENTs of a calendar, each as its content lines unfolded.
std::vector<std::vector<std::string>> EventsOf(const std::string& calendar) {
  std::vector<std::vector<std::string>> events;
  const std::string unfolded = [&] {
    std::string out;
    for (size_t at = 0; at < calendar.size();) {
      const size_t end = calendar.find("\r\n", at);
      const std::string line = calendar.substr(at, end - at);
      out += line[0] == ' ' ? line.substr(1) : (out.empty() ? "" : "\n") + line;
      at = end + 2;
    }
    return out;
  }();
  std::istringstream in(unfolded);
  for (std::string line; std::getline(in, line);) {
    if (line == "BEGIN:VEVENT")
      events.emplace_back();
    else if (!events.empty() && line != "END:VEVENT")
      events.back().push_back(line);
  }
  return events;
}

std::string Property(const std::vector<std::string>& event, const std::string& name) {
  for (const std::string& line : event)
    if (line.rfind(name + ":", 0) == 0 || line.rfind(name + ";", 0) == 0) return line;
  return "";
}

TEST(CliCalendar, NotesReachTheCalendarOnEveryKindOfDay) {
  YearSnapshot y = Year();
  y.employees.push_back(EmployeeWith({{{3, 1}, static_cast<char>('D' | 0x80)},
                                      {{3, 2}, static_cast<char>(0x80)},
                                      {{3, 7}, static_cast<char>('Q' | 0x80)},
                                      {{3, 9}, 'V'}}));
  SnapshotEmployee& e = y.employees.back();
  AddNote(y, e, 3, 1, {"Swap: Lindqvist, then H. Farro", "w; keys at the desk"});
  AddNote(y, e, 3, 2, {"Days off in lieu of the", "overtime worked in November"});
  AddNote(y, e, 3, 7, {"Course in Albany"});
  // A note record left all blank, and a day with neither code nor note.
  AddNote(y, e, 3, 8, {});
  struct Case {
    std::string date, start, summary, description;
  };
  const std::vector<Case> cases = {
      {"19940301", "DTSTART:19940301T070000", "SUMMARY:Day Shift",
       "DESCRIPTION:Swap: Lindqvist\\, then H. Farrow\\; keys at the desk"},
      // A blank day with a note: the whole day, named by the note.
      {"19940302", "DTSTART;VALUE=DATE:19940302",
       "SUMMARY:Note: Days off in lieu of the overtime worked in November",
       "DESCRIPTION:Days off in lieu of the overtime worked in November"},
      // A code that is no Day Type counts as a day without one.
      {"19940307", "DTSTART;VALUE=DATE:19940307", "SUMMARY:Note: Course in Albany",
       "DESCRIPTION:Course in Albany"},
      {"19940309", "DTSTART;VALUE=DATE:19940309", "SUMMARY:Vacation", ""},
  };
  for (const bool names : {false, true}) {
    const auto events = EventsOf(BuildCalendar(y, {&e}, names));
    ASSERT_EQ(events.size(), cases.size()) << names;
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      EXPECT_EQ(Property(events[i], "DTSTART"), c.start);
      const std::string summary = names ? "SUMMARY:Adams Ann: " + c.summary.substr(8) : c.summary;
      EXPECT_EQ(Property(events[i], "SUMMARY"), summary);
      EXPECT_EQ(Property(events[i], "DESCRIPTION"), c.description) << c.start;
      // The note's day gives its first event's UID, as a Day Type's would.
      EXPECT_NE(Property(events[i], "UID").find("-" + c.date + "-1@"), std::string::npos) << c.date;
    }
    EXPECT_EQ(Property(events[1], "DTEND"), "DTEND;VALUE=DATE:19940303");
  }
  // Days outside the export give no note event either.
  ExportDays days(kDayIndexCount + 1, false);
  days[static_cast<size_t>(DayIndex(3, 1))] = true;
  EXPECT_EQ(EventsOf(BuildCalendar(y, {&e}, false, days)).size(), 1u);
}

// A small department whose calendar shows every kind of line: times that
// pass midnight and the year's end, split shifts, all-day events, notes that
// fold and need escaping, two employees of one name, a name outside ASCII
// and a department name that needs escaping.
YearSnapshot CalendarFixture() {
  YearSnapshot y = Year();
  y.department.deptName = "Sales, North; Floor \x81";
  y.modified = 781012800;  // 1994-10-01 12:00:00 UTC
  y.employees.push_back(EmployeeWith({{{1, 1}, 'D'},
                                      {{3, 1}, static_cast<char>('D' | 0x80)},
                                      {{3, 2}, static_cast<char>(0x80)},
                                      {{3, 3}, 'O'},
                                      {{3, 4}, 'V'},
                                      {{3, 5}, 'X'},
                                      {{3, 6}, 'L'},
                                      {{3, 7}, static_cast<char>('Q' | 0x80)},
                                      {{12, 31}, 'N'}}));
  y.employees.push_back(EmployeeWith({{{3, 1}, 'N'}, {{3, 2}, 'N'}}));
  y.employees.push_back(EmployeeWith({{{2, 28}, 'L'}, {{3, 1}, static_cast<char>('V' | 0x80)}}));
  y.employees.back().displayName = "M\x81ller J\x94rg";
  AddNote(y, y.employees[0], 3, 1, {"Swap: Lindqvist, then H. Farro", "w; keys at the desk"});
  AddNote(y, y.employees[0], 3, 2,
          {"Days off in lieu of the", "overtime worked in November", "", "\\ back at 8"});
  AddNote(y, y.employees[0], 3, 7, {"Course in Albany"});
  AddNote(y, y.employees[2], 3, 1,
          {"Gr\x81\xE1" "e aus M\x81nchen, bis Freitag", " zur\x81" "ck; Vertretung: Adams",
           std::string(30, '\x81'), "\x94"});
  return y;
}

// The calendar's bytes, every line of them, for one employee and for all
// (names in the summaries), and for a range of days: a change to how the
// calendar is written must leave these alone.
TEST(CliCalendar, WritesTheSameBytesForAFixture) {
  const YearSnapshot y = CalendarFixture();
  std::vector<const SnapshotEmployee*> all;
  for (const SnapshotEmployee& e : y.employees) all.push_back(&e);
  ExportDays march(kDayIndexCount + 1, false);
  for (int d = 1; d <= 31; ++d) march[static_cast<size_t>(DayIndex(3, d))] = true;
  EXPECT_TRUE(MatchesGoldenBytes(BuildCalendar(y, {&y.employees[0]}, false),
                                 "cli/golden/calendar-one.bytes"));
  EXPECT_TRUE(MatchesGoldenBytes(BuildCalendar(y, all, true), "cli/golden/calendar-all.bytes"));
  EXPECT_TRUE(MatchesGoldenBytes(BuildCalendar(y, all, true, march),
                                 "cli/golden/calendar-march.bytes"));
}

// A year of night shifts for twenty employees (some 1.8 MB of calendar)
// reaches the sink in pieces, each ending where an event does and none
// near the size of the whole, and they join into the calendar.
TEST(CliCalendar, IsWrittenInPiecesThatJoinIntoTheCalendar) {
  YearSnapshot y = Year();
  for (int i = 0; i < 20; ++i) {
    y.employees.push_back(EmployeeWith({}));
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= y.months.daysInMonth[static_cast<size_t>(m)]; ++d)
        y.employees.back().record.dayCodes.Day(m, d) = DayCode::Of(i % 2 ? 'N' : 'O');
  }
  std::vector<const SnapshotEmployee*> all;
  for (const SnapshotEmployee& e : y.employees) all.push_back(&e);
  std::vector<std::string> pieces;
  WriteCalendar(y, all, true, {}, [&](std::string_view piece) { pieces.emplace_back(piece); });
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  ASSERT_GT(joined.size(), 1000000u);
  ASSERT_GT(pieces.size(), 10u);
  for (const std::string& piece : pieces) {
    EXPECT_LT(piece.size(), 128u * 1024u);
    EXPECT_TRUE(piece.ends_with("END:VEVENT\r\n") || piece.ends_with("END:VCALENDAR\r\n"));
  }
  EXPECT_TRUE(joined.starts_with("BEGIN:VCALENDAR\r\n"));
  EXPECT_TRUE(joined.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
  // 10 employees with one night a day, 10 with two office periods a day.
  EXPECT_EQ(EventsOf(joined).size(), 10u * 365u * 3u);
}

// A file written in pieces takes the place of the old one only when it is
// finished; one given up half way leaves the old file and no temporary.
TEST(CliOutput, ReplacesTheFileOnlyWhenFinished) {
  std::string tmpl = (fs::temp_directory_path() / "rotavia-output-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const fs::path file = dir / "shifts.ics";
  auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto entries = [&] {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  };
  WriteOutput(file, "old");
  {
    OutputStream out(file);
    out.Write("new ");
    out.Write("half");
    EXPECT_EQ(contents(), "old");
  }
  EXPECT_EQ(contents(), "old");
  EXPECT_EQ(entries(), 1u);
  {
    OutputStream out(file);
    out.Write("new ");
    out.Write("whole");
    out.Finish();
  }
  EXPECT_EQ(contents(), "new whole");
  EXPECT_EQ(entries(), 1u);
  // A directory that is not there: the one line names the file.
  try {
    OutputStream out(dir / "missing" / "x.ics");
    ADD_FAILURE() << "opened a file in a missing directory";
  } catch (const CliError& e) {
    EXPECT_NE(std::string(e.what()).find("missing/x.ics"), std::string::npos) << e.what();
  }
  fs::remove_all(dir);
}

TEST(CliCsv, HoursCountAsTheDayViewCountsThem) {
  // Not const like the other years here, because the test changes settings and adds an employee.
  YearSnapshot y = Year();
  // A blank day on a working weekday takes the blank-day hours.
  SettingsEntry(y.settings, kBlankDayStart1) = "09:00";
  // The entry after the first start is its stop, so a blank working day counts 09:00 to 17:00,
  // which is 480 minutes.
  SettingsEntry(y.settings, kBlankDayStart1 + 1) = "17:00";
  SettingsEntry(y.settings, kWorkStartSunday) = "N";  // Sunday
  y.employees.push_back(EmployeeWith({{{1, 1}, 'N'}, {{1, 3}, 'V'}}));
  // The comma and the quotes in the name show that both exports quote the first column.
  y.employees.back().displayName = "Adams, Ann \"A\"";
  const std::string grid = YearGridCsv(y);
  const std::string hours = WorkedMinutesCsv(y);
  // 1994-01-01 is a Saturday: the night shift's two hours; Sunday the 2nd
  // gets its six hours after midnight (and no blank-day hours); Monday the
  // 3rd is a vacation day; Tuesday the 4th a blank working day.
  const std::string row = hours.substr(hours.find("\r\n") + 2);
  // rfind with position 0 tests only the start of the text. The 22:00 to 06:00 shift is split at
  // midnight, giving 120 minutes to January 1 and 360 to January 2, although the second day has no
  // code of its own.
  EXPECT_EQ(row.rfind("\"Adams, Ann \"\"A\"\"\",120,360,0,480,", 0), 0u) << row.substr(0, 60);
  // The grid holds codes, not hours: the Sunday that got 360 minutes above is an empty field here.
  // The text up to the first CR LF is the heading and is skipped.
  const std::string codes = grid.substr(grid.find("\r\n") + 2);
  EXPECT_EQ(codes.rfind("\"Adams, Ann \"\"A\"\"\",N,,V,,", 0), 0u) << codes.substr(0, 60);
  EXPECT_EQ(grid.rfind("Name,1994-01-01,1994-01-02,", 0), 0u);
  // The heading ends with the last day of the year, directly followed by the line end.
  EXPECT_NE(grid.find(",1994-12-31\r\n"), std::string::npos);
}

TEST(CliYearSources, ReadWhatTheRecoveryWouldLeave) {
  struct Case {
    // Which files exist: the year's .DAT, its .BAK and the index .BAK.
    bool dat, yearBak, indexBak;
    bool employeesFromBak, indexFromBak;
  };
  // While the .DAT stands beside a year .BAK, the rewrite was not committed and neither .BAK is
  // read. A .DAT with only the index .BAK left means the year was already replaced, so the index
  // must come from there. Without the .DAT the employees can come only from the .BAK, and the
  // index follows if it has one.
  const std::vector<Case> cases = {
      {true, false, false, false, false},  // no rewrite
      {true, true, true, false, false},    // not committed: the old files
      {true, true, false, false, false},   // not committed, index .BAK not yet written
      {true, false, true, false, true},    // committed: the new index is the .BAK
      {false, true, true, true, true},     // an older program deleted the .DAT files
      {false, true, false, true, false},
  };
  for (const Case& c : cases) {
    const YearSources s = ChooseYearSources(c.dat, c.yearBak, c.indexBak);
    // The three flags are printed as digits, so "101" in a failure names the case with a .DAT and
    // an index .BAK but no year .BAK.
    EXPECT_EQ(s.employeesFromBak, c.employeesFromBak) << c.dat << c.yearBak << c.indexBak;
    EXPECT_EQ(s.indexFromBak, c.indexFromBak) << c.dat << c.yearBak << c.indexBak;
  }
}

// Every file below the working directory with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Directories are passed over; the comparison is about files and their contents.
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the bytes as stored, so line ends and control bytes take part in the
    // comparison.
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

TEST(CliSnapshot, ReadsAnInterruptedRewriteWithoutTouchingIt) {
  // A real directory on disk, since the test renames, copies and cuts files behind the program's
  // back.
  TempWorkDir dir;
  BuildFixtureDepartment(dir.disk);
  DiskFileSystem& disk = dir.disk;
  ReadOnlyFileSystem files(disk);
  // An older program's rewrite stopped after it had deleted the .DAT files:
  // only the .BAK files hold the year.
  fs::rename(dir.path() / "RTV1DIR/RTV1994.DAT", dir.path() / "RTV1DIR/RTV1994.BAK");
  fs::rename(dir.path() / "RTV1DIR/EIND1994.DAT", dir.path() / "RTV1DIR/EIND1994.BAK");
  // Taken after the renames, so what is compared later is the interrupted state and not the one
  // the fixture built.
  const auto before = Tree(dir.path());

  // The name is typed with outer blanks and mixed case, yet deptName must come back as stored.
  const FoundDepartment d = FindDepartment(files, "  sALES ");
  EXPECT_EQ(d.deptDir, "RTV1DIR\\");
  EXPECT_EQ(d.deptName, "Sales");
  const YearSnapshot y = ReadYearSnapshot(files, d, "1994");
  ASSERT_EQ(y.employees.size(), 4u);
  EXPECT_EQ(y.employees[0].displayName, "Adams Ann");
  // Adams's note of December 21 comes through the index .BAK.
  const std::optional<std::string> note = y.Note(y.employees[0], DayIndex(12, 21));
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->rfind("Swapped with Baker", 0), 0u);
  // The day before has no note, which shows that the lookup goes by the day and not just by the
  // employee.
  EXPECT_FALSE(y.Note(y.employees[0], DayIndex(12, 20)).has_value());
  EXPECT_EQ(Tree(dir.path()), before);

  // Not committed: a half-written RTV1994.BAK beside the .DAT is not read.
  fs::copy_file(dir.path() / "RTV1DIR/RTV1994.BAK", dir.path() / "RTV1DIR/RTV1994.DAT");
  fs::copy_file(dir.path() / "RTV1DIR/EIND1994.BAK", dir.path() / "RTV1DIR/EIND1994.DAT");
  // Cut to 768 bytes, the .BAK now differs from the .DAT copied from it. The four employees
  // expected below have to come from the whole .DAT.
  fs::resize_file(dir.path() / "RTV1DIR/RTV1994.BAK", 768);
  // A new picture is needed because the test itself has changed the files since the first one.
  const auto before2 = Tree(dir.path());
  EXPECT_EQ(ReadYearSnapshot(files, d, "1994").employees.size(), 4u);
  EXPECT_EQ(Tree(dir.path()), before2);
}

TEST(CliSnapshot, NamesWhatIsMissing) {
  TempWorkDir dir;
  DiskFileSystem& disk = dir.disk;
  ReadOnlyFileSystem files(disk);
  // The pattern of the three tries below: ADD_FAILURE is reached only when nothing was thrown, and
  // the catch compares the message the user would see.
  try {
    FindDepartment(files, "Sales");
    ADD_FAILURE() << "no registry";
  } catch (const CliError& e) {
    EXPECT_STREQ(e.what(), "no departments here (RTVORG.DAT is missing)");
  }
  // Looking for a department must not leave an empty registry behind, as opening the file in a
  // creating mode would.
  EXPECT_FALSE(fs::exists(dir.path() / "RTVORG.DAT"));
  BuildFixtureDepartment(dir.disk);
  try {
    // The start of a stored name is not enough; the whole name has to match.
    FindDepartment(files, "Sale");
    ADD_FAILURE() << "no such department";
  } catch (const CliError& e) {
    EXPECT_STREQ(e.what(), "no department named \"Sale\"");
  }
  const FoundDepartment d = FindDepartment(files, "Sales");
  try {
    ReadYearSnapshot(files, d, "1995");
    ADD_FAILURE() << "no such year";
  } catch (const CliError& e) {
    EXPECT_STREQ(e.what(), "department \"Sales\" has no schedules for 1995");
  }
  // Asking for a year that does not exist must not create its files either.
  EXPECT_FALSE(fs::exists(dir.path() / "RTV1DIR/RTV1995.DAT"));
  EXPECT_FALSE(fs::exists(dir.path() / "RTV1DIR/EIND1995.DAT"));
}

}  // namespace

namespace {

TEST(CliReadOnly, RefusesEveryChange) {
  TempWorkDir dir;
  BuildFixtureDepartment(dir.disk);
  DiskFileSystem& disk = dir.disk;
  ReadOnlyFileSystem files(disk);
  const auto before = Tree(dir.path());
  // True only for an RtvError with the number for a refused permission. A change that goes through
  // gives false, and so does an error for another reason, such as a missing file.
  auto refused = [](const std::function<void()>& change) {
    try {
      change();
    } catch (const RtvError& e) {
      return e.number() == kErrPermissionDenied;
    }
    return false;
  };
  // Creating is refused for a file that does not exist; the same mode on an existing file is
  // allowed further down, because nothing has to be made.
  EXPECT_TRUE(refused([&] { files.Open("RTV1DIR\\NEW.DAT", FileSystem::OpenMode::kCreate); }));
  EXPECT_TRUE(refused([&] { files.Open("RTVORG.DAT", FileSystem::OpenMode::kTruncate); }));
  EXPECT_TRUE(refused([&] { files.Open("RTVORG.DAT", FileSystem::OpenMode::kExclusive); }));
  EXPECT_TRUE(refused([&] { files.ReplaceWhole("RTVORG.DAT", "x"); }));
  EXPECT_TRUE(refused([&] { files.Rename("RTVORG.DAT", "RTVORG.OLD"); }));
  EXPECT_TRUE(refused([&] { files.Remove("RTVORG.DAT"); }));
  EXPECT_TRUE(refused([&] { files.MakeDirectory("RTV2DIR"); }));
  EXPECT_TRUE(refused([&] { files.RemoveDirectory("RTV1DIR"); }));
  // Even a lock that is only tried is refused with an error rather than answered with a null
  // pointer.
  EXPECT_TRUE(refused([&] { files.Lock("RTVORG.LCK", 0, FileSystem::LockWait::kTry); }));
  // An existing file opens to be read, not written.
  auto handle = files.Open("rtvorg.dat", FileSystem::OpenMode::kCreate);
  EXPECT_EQ(handle->Size(), 56u);
  // The department name stands 8 bytes into the registry; reading it shows that the handle gives
  // the file's real contents.
  EXPECT_EQ(handle->ReadAt(8, 5), "Sales");
  EXPECT_TRUE(refused([&] { handle->WriteAt(0, "x"); }));
  EXPECT_TRUE(refused([&] { handle->Flush(); }));
  // Lets go of the file before the tree is read and compared.
  handle.reset();
  EXPECT_EQ(Tree(dir.path()), before);
}

}  // namespace

namespace {

// The March schedule from the reports menu's report (its month screen, the
// printer prompt, the destination) and from the command line, over the same
// files and clock: the same printer bytes, for a plain printer type and for
// the one whose reset comes first.
TEST(CliPrint, MonthlyScheduleIsTheMenusStream) {
  for (int type : {1, 3}) {
    SCOPED_TRACE(type);
    TempWorkDir dir;
    BuildFixtureDepartment(dir.disk);
    Options options;
    options.optPrinterType = type;
    SaveOptions(dir.disk, options);

    TestProgram t{dir.disk};
    Program& p = t.prog;
    t.hp.clock.Set(1994, 12, 21, 14, 30, 5);
    LoadDefaultColours(p.ui, 1);
    LoadOptions(p.fs, p.options);
    p.dept.deptDir = kFixtureDeptDir;
    p.dept.deptName = "Sales";
    p.dept.currentYearText = kFixtureYear;
    OpenTestYear(p);
    LoadManagerSettings(dir.disk, p.dept.settings, kFixtureDeptDir);
    LoadHolidays(dir.disk, p.dept.holidays, kFixtureDeptDir, kFixtureYear, 0);
    BuildTodayText(p);
    BuildMonthTables(p.calendar.months, kFixtureYear);
    ResetWindowStack(p.ui);
    t.keys().Ext(kScanDown);
    t.keys().Ext(kScanDown);
    t.keys().Type("Y");
    t.keys().Ext(kScanF10);
    t.keys().Type("\r");  // the printer is ready
    t.keys().Pause(1000);
    ChannelReportOutput recorder(t.hp.printer);
    EXPECT_EQ(MonthlyScheduleReport(p, recorder), "");
    const std::string menu = t.hp.printer.bytes;
    ASSERT_NE(menu.find("Sales --- Schedule for the month of March, 1994."), std::string::npos);
    EXPECT_EQ(menu.find("April"), std::string::npos);
    EXPECT_EQ(menu.rfind("\x1b"
                         "E",
                         0) == 0,
              type == 3);
    p.dept.year.reset();

    DiskFileSystem& disk = dir.disk;
    ReadOnlyFileSystem files(disk);
    const YearSnapshot year = ReadYearSnapshot(files, FindDepartment(files, "sales"), "1994");
    std::string error;
    const std::optional<PrintChoices> choices = ReadPrintChoices("schedule", "3", "", "", error);
    ASSERT_TRUE(choices) << error;
    HeadlessPrinter printed;
    ChannelDestination destination(printed);
    PrintToDestination(year, *choices, {"12-21-1994", "14:30:05"}, destination);
    EXPECT_EQ(printed.bytes, menu);
  }
}

// A queue that cannot take the report: the command's one error line names
// the queue and the service's reason.
TEST_F(PrivateCups, ThePrintCommandNamesTheQueueAndWhyItFailed) {
  cupstest::Listener device;
  AddQueue("rtvq", device.port());
  ASSERT_EQ(cupstest::RunTool({"cupsreject", "-h", socket_, "-r", "out of toner", "rtvq"}), 0);
  TempWorkDir dir;
  BuildFixtureDepartment(dir.disk);
  ReadOnlyFileSystem files(dir.disk);
  const YearSnapshot year = ReadYearSnapshot(files, FindDepartment(files, "sales"), "1994");
  struct Case {
    const char* queue;
    std::string error;
  };
  const Case cases[] = {
      {"nosuch",
       "Queue nosuch: the print service has no such queue - device unavailable (68)"},
      {"rtvq", "Queue rtvq does not take jobs: out of toner - device fault (25)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    ParsedArguments p = Parse({"print", "statistics", "-d", "Sales", "-y", "1994", "--to", "queue",
                               c.queue});
    ASSERT_TRUE(p.ok) << p.error;
    auto destination = CommandLineDestination(p.args, "", dir.path(), socket_);
    try {
      PrintToDestination(year, p.args.print, {"12-21-1994", "14:30:05"}, *destination);
      ADD_FAILURE() << "printed";
    } catch (const CliError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(CliPrint, ReadsTheReportsChoices) {
  std::string error;
  // Turns the marks into a list such as "1 2 3 12 ", so a failed case shows which months were
  // read.
  auto months = [](const std::string& text) {
    std::string marked;
    const std::optional<MonthMarks> m = ReadMonths(text);
    if (!m) return std::string("refused");
    // Months are marked at their own numbers, 1 to 12; place 0 is not looked at.
    for (int i = 1; i <= 12; ++i)
      if ((*m)[static_cast<size_t>(i)]) marked += std::to_string(i) + " ";
    return marked;
  };
  EXPECT_EQ(months("3"), "3 ");
  // A range and a single month may be mixed, and a blank after the comma is allowed.
  EXPECT_EQ(months("1-3, 12"), "1 2 3 12 ");
  EXPECT_EQ(months(""), "1 2 3 4 5 6 7 8 9 10 11 12 ");
  EXPECT_EQ(months("ALL"), months(""));
  // 0, 13 and 100 lie outside the year, "3-1" runs backwards, "1,,2" has an empty item and "1-" an
  // open end. One bad item refuses the whole text instead of marking the rest.
  for (const char* bad : {"0", "13", "3-1", "x", "1,,2", "1-", "100"})
    EXPECT_EQ(months(bad), "refused") << bad;

  // The report's name is found without regard to case, and a report that takes no months or start
  // date gets empty texts for them.
  const std::optional<PrintChoices> reg = ReadPrintChoices("Register", "", "", "name,pay", error);
  ASSERT_TRUE(reg) << error;
  EXPECT_EQ(reg->report, CliReport::kRegister);
  EXPECT_TRUE(reg->fields[kMarkName] && reg->fields[kMarkPayRate]);
  // A field that was not named must stay off, so the list replaces any full set.
  EXPECT_FALSE(reg->fields[kMarkAddress]);
  const std::optional<PrintChoices> post =
      ReadPrintChoices("posting", "", "12-19", "hours,wages", error);
  ASSERT_TRUE(post) << error;
  // breakTimes was left out of the list and must be off.
  EXPECT_TRUE(post->posting.workHours && post->posting.wages && !post->posting.breakTimes);

  struct Refused {
    const char* report;
    const char* months;
    const char* start;
    const char* fields;
    const char* error;
  };
  // An option that does not belong to the report is refused by its own name. For an unknown choice
  // the message names the word and lists the valid ones; "name,shoe" shows that a good item before
  // it does not hide the bad one.
  for (const Refused& r : std::vector<Refused>{
           {"weekly", "", "", "",
            "unknown report 'weekly' (schedule, posting, statistics or register)"},
           {"statistics", "3", "", "", "--months does not belong to the statistics report"},
           {"schedule", "", "01-03", "", "--start does not belong to the schedule report"},
           {"schedule", "", "", "name", "--fields does not belong to the schedule report"},
           {"posting", "", "", "", "--start MM-DD is needed for the posting schedule"},
           {"posting", "", "01-03", "tips",
            "--fields: unknown posting choice 'tips' (breaks, hours or wages)"},
           {"register", "", "", "name,shoe",
            "--fields: unknown field 'shoe' (name, address, id, job, phones, date, pay, deferred, "
            "earned, comment1, comment2, comment3 or all)"},
       }) {
    // The same string serves all cases, so it is emptied to keep an earlier message from passing
    // for a new one.
    error.clear();
    EXPECT_FALSE(ReadPrintChoices(r.report, r.months, r.start, r.fields, error)) << r.error;
    EXPECT_EQ(error, r.error);
  }

  struct Start {
    const char* text;
    const char* date;  // "" when refused
  };
  // "today" takes the date given as the third argument. A start on 12-25 leaves exactly seven days
  // up to 12-31, while 12-26 leaves six and is refused. 02-29 does not exist in 1994, and a date
  // written with another year is refused as well.
  for (const Start& s : std::vector<Start>{{"12-19", "12-19-1994"},
                                           {"12-19-1994", "12-19-1994"},
                                           {"1994-12-19", "12-19-1994"},
                                           {"today", "03-02-1994"},
                                           {"12-25", "12-25-1994"},
                                           {"12-26", ""},
                                           {"02-29", ""},
                                           {"12-19-1995", ""},
                                           {"19.12.", ""}}) {
    error.clear();
    const std::optional<std::string> date = ReadPostingStart(s.text, "1994", "03-02-1994", error);
    EXPECT_EQ(date.value_or(""), s.date) << s.text << ": " << error;
    // An error text and a date exclude each other: a refusal must say why, and an accepted start
    // must leave the text empty.
    EXPECT_EQ(error.empty(), date.has_value()) << s.text;
  }
}

}  // namespace
