/*
 * Checks how a department's settings table is loaded, repaired with defaults, sorted and saved.
 * The table has 211 entries counted from 1: 24 Day Type rows of six, reserved entries 145 to 192,
 * four times, eight Y/N flags, reserved entry 205 and six profile terms. Loading tries
 * RTV2MGR.DAT, then the legacy RTVMGR.DAT, then the initial table, and writes nothing. Saving
 * drops incomplete rows, sorts the rest by code, writes one quoted entry per line and reloads, so
 * after a save memory holds the file's content plus defaults. Tests edit the table through
 * accessors that write straight into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ManagerSettings.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

const std::string kDept = "RTV3DIR\\";

// A department directory in a fresh working directory.
struct SettingsDir {
  TempWorkDir work;
  SettingsDir() { fs::create_directory(work.path() / "RTV3DIR"); }
};

// The last line gets its line end too, so the result matches a complete saved file byte for byte.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Callers often ask for one row more than they expect to be used, so that the first free row is
// checked as well.
std::vector<std::string> Codes(const ManagerSettings& s, int rows) {
  std::vector<std::string> codes;
  for (int r = 1; r <= rows; ++r) codes.push_back(DayTypeRow(s, r).code);
  return codes;
}

void SetRow(ManagerSettings& s, int row, const std::string& code, const std::string& name,
            const std::string& start1 = "08:00", const std::string& stop1 = "16:00") {
  // The row is held by value, yet its fields refer to the entries in s, so these assignments
  // change the table itself. The same holds for clearing a field on a temporary row.
  auto r = DayTypeRow(s, row);
  r.code = code;
  r.name = name;
  r.start1 = start1;
  r.stop1 = stop1;
  r.start2 = "00:00";
  r.stop2 = "00:00";
}

const char* const kWeekendDefault = "\xFE";

}  // namespace

TEST(ManagerSettings, NewDepartmentHasInitialTableUnsortedUntilFirstSave) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);

  const std::vector<std::pair<std::string, std::string>> initial = {
      {"V", "Vacation"}, {"2", "Second Shift"}, {"3", "Third Shift"}, {"S", "School"}};
  // Rows count from 1 and the vector from 0, hence the r - 1. The order V, 2, 3, S is deliberately
  // not sorted: loading does not sort.
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(DayTypeRow(s, r).code, initial[static_cast<size_t>(r - 1)].first) << "row " << r;
    EXPECT_EQ(DayTypeRow(s, r).name, initial[static_cast<size_t>(r - 1)].second) << "row " << r;
  }
  for (int r = 5; r <= kDayTypeRows; ++r) {
    EXPECT_EQ(DayTypeRow(s, r).code, "") << "row " << r;
    EXPECT_EQ(DayTypeRow(s, r).name, "") << "row " << r;
  }
  // Every time entry holds a time, free rows too.
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(s, r);
    for (const std::string* t : {&row.start1, &row.stop1, &row.start2, &row.stop2})
      EXPECT_EQ(*t, "00:00") << "row " << r;
  }
  for (int e = 193; e <= 196; ++e) EXPECT_EQ(s.managerSettings[e], "00:00") << e;
  for (int e = 197; e <= 204; ++e) EXPECT_EQ(s.managerSettings[e], "Y") << e;
  EXPECT_EQ(ClientType(s), "Employee");
  EXPECT_EQ(SpecialEventName(s), "Scheduled Holiday");
  EXPECT_EQ(ReportClassification(s), "For internal use only");
  EXPECT_EQ(DateReference(s), "Date of hire");
  EXPECT_EQ(SpecialEventMark(s), "*");
  EXPECT_EQ(WeekendMark(s), kWeekendDefault);
  EXPECT_EQ(s.dayTypeCount, 4);
  EXPECT_EQ(s.legendRows, 1);
  // Loading the initial table must leave the disk untouched; the file first appears with the save
  // below.
  EXPECT_FALSE(fs::exists(d.work.path() / "RTV3DIR/RTV2MGR.DAT"));

  SaveManagerSettings(d.work.disk, s, kDept);
  // Digits sort before letters, so V moves from row 1 to row 4. Asking for five codes also shows
  // that row 5 is still free.
  EXPECT_EQ(Codes(s, 5), (std::vector<std::string>{"2", "3", "S", "V", ""}));
  EXPECT_EQ(DayTypeRow(s, 4).name, "Vacation");
  EXPECT_EQ(DayTypeRow(s, 5).start1, "00:00");
  EXPECT_EQ(s.dayTypeCount, 4);

  ManagerSettings again;
  LoadManagerSettings(d.work.disk, again, kDept);
  // Compares whole tables: what a save leaves in memory has to equal what a fresh load of its file
  // gives.
  EXPECT_EQ(again.managerSettings, s.managerSettings);
}

TEST(ManagerSettings, SaveWritesTheFileByteForByte) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  // Entered in row 5 but expected as the third row of the file, between codes 3 and S.
  SetRow(s, 5, "D", "Day Shift", "07:00", "15:30");
  // The third of the four times; the next two lines change the second and the last of the eight
  // flags. Distinct positions would expose entries shifted by one.
  s.managerSettings[195] = "12:00";
  s.managerSettings[198] = "N";
  s.managerSettings[204] = "N";
  ClientType(s) = "Nurse";
  // Reserved entries are never written, whatever memory holds.
  s.managerSettings[150] = "stray";
  s.managerSettings[205] = "stray";
  SaveManagerSettings(d.work.disk, s, kDept);

  std::vector<std::string> lines;
  // Adds the six lines of one Day Type row: code, name, first start and stop, then the second
  // start and stop, which are 00:00 throughout this test.
  auto row = [&](const std::string& code, const std::string& name, const std::string& a,
                 const std::string& b) {
    for (const std::string& t : {code, name, a, b, std::string("00:00"), std::string("00:00")})
      lines.push_back("\"" + t + "\"");
  };
  row("2", "Second Shift", "00:00", "00:00");
  row("3", "Third Shift", "00:00", "00:00");
  row("D", "Day Shift", "07:00", "15:30");
  row("S", "School", "00:00", "00:00");
  row("V", "Vacation", "00:00", "00:00");
  while (lines.size() < 192) lines.push_back("\"\"");  // free rows 6..24 and 145..192
  // Entries 193 to 196, the times.
  for (const char* t : {"00:00", "00:00", "12:00", "00:00"})
    lines.push_back("\"" + std::string(t) + "\"");
  for (const char* f : {"Y", "N", "Y", "Y", "Y", "Y", "Y", "N"})
    lines.push_back("\"" + std::string(f) + "\"");
  // Reserved entry 205: the file must hold an empty item although memory held "stray". It has to
  // be written all the same, or the six terms after it would move up a line.
  lines.push_back("\"\"");
  for (const char* p :
       {"Nurse", "Scheduled Holiday", "For internal use only", "Date of hire", "*", "\xFE"})
    lines.push_back("\"" + std::string(p) + "\"");
  // Guards the expectation itself: 192 + 4 + 8 + 1 + 6 = 211.
  ASSERT_EQ(lines.size(), 211u);

  EXPECT_EQ(ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT"), CrLfLines(lines));
  // The reload at the end of the save also clears the stray text from memory.
  EXPECT_EQ(s.managerSettings[150], "");
  EXPECT_EQ(s.dayTypeCount, 5);
  EXPECT_EQ(s.legendRows, 2);
}

TEST(ManagerSettings, ReaderTakesOneItemPerLine) {
  struct Case {
    const char* line;
    const char* item;
  };
  // A quoted item starts after leading blanks and runs to the next quote or the end of the line;
  // commas and blanks inside it are kept and the rest of the line is dropped. An unquoted item
  // ends at a comma and loses its outer blanks. A quote in the middle, as in ab"c, is ordinary
  // text.
  const Case cases[] = {
      {"\"abc\"", "abc"},
      {"   \"a,b\"", "a,b"},
      {"\"  padded  \" and more", "  padded  "},
      {"\"unclosed", "unclosed"},
      {"\"\"", ""},
      {"  plain text  ,rest", "plain text"},
      {"plain", "plain"},
      {"ab\"c", "ab\"c"},
      {",x", ""},
      {"    ", ""},
  };
  for (const Case& c : cases) {
    SettingsDir d;
    // Line 25 is the code of Day Type row 5, an entry without a default.
    std::vector<std::string> lines(24, "\"\"");
    lines.push_back(c.line);
    WriteTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT", CrLfLines(lines));
    ManagerSettings s;
    LoadManagerSettings(d.work.disk, s, kDept);
    EXPECT_EQ(s.managerSettings[25], c.item) << "line [" << c.line << "]";
  }
}

TEST(ManagerSettings, ReaderAcceptsEveryLineEndAndIgnoresLinesPast211) {
  const std::vector<std::string> seps = {"\r\n", "\n", "\r"};
  for (const std::string& sep : seps) {
    SettingsDir d;
    std::string bytes;
    // Four lines too many. Each item carries its own line number, so a skipped or doubled line end
    // would show up as a shifted entry.
    for (int n = 1; n <= 215; ++n) bytes += "\"E" + std::to_string(n) + "\"" + sep;
    WriteTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT", bytes);
    ManagerSettings s;
    LoadManagerSettings(d.work.disk, s, kDept);
    for (int n = 1; n <= 211; ++n)
      EXPECT_EQ(s.managerSettings[n], "E" + std::to_string(n)) << "entry " << n;
    EXPECT_EQ(s.managerSettings[212], "");
  }
}

TEST(ManagerSettings, ShortFileIsARead) {
  SettingsDir d;
  // A short current file wins over the legacy file and over the initial table.
  WriteTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT", "\"X\"\r\n\"Xmas\"\r\n\"08:00\"");
  WriteTestFile(d.work.path(), "RTV3DIR/RTVMGR.DAT", "L\r\nLegacy\r\n");
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  // Row 2 stays empty: entries missing from a short file are not filled from the initial table,
  // which would have put code 2 there. Missing times and terms do get their defaults, as checked
  // below.
  EXPECT_EQ(Codes(s, 3), (std::vector<std::string>{"X", "", ""}));
  EXPECT_EQ(DayTypeRow(s, 1).name, "Xmas");
  EXPECT_EQ(DayTypeRow(s, 1).start1, "08:00");
  EXPECT_EQ(DayTypeRow(s, 1).stop1, "00:00");
  EXPECT_EQ(ClientType(s), "Employee");
  EXPECT_EQ(s.dayTypeCount, 1);

  // An empty file is a read of no lines: only row 1's defaults.
  WriteTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT", "");
  // Loads into the same object, which still holds "X" and "Xmas", so old content must not survive.
  // Row 1 comes back as V because an empty code there has a default; other rows have none.
  LoadManagerSettings(d.work.disk, s, kDept);
  EXPECT_EQ(Codes(s, 3), (std::vector<std::string>{"V", "", ""}));
  EXPECT_EQ(s.dayTypeCount, 1);
}

TEST(ManagerSettings, FoundWhateverTheCaseOfItsName) {
  SettingsDir d;
  // On a file system that tells upper from lower case, this passes only if the lookup itself
  // ignores case.
  WriteTestFile(d.work.path(), "RTV3DIR/rtv2mgr.dat", "\"Q\"\r\n\"Quiet\"\r\n");
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  EXPECT_EQ(DayTypeRow(s, 1).name, "Quiet");
}

TEST(ManagerSettings, HalfFilledRowsDisappearAtSave) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  SetRow(s, 5, "N", "");         // code without a name
  SetRow(s, 6, "", "Nameless");  // name without a code
  SetRow(s, 7, "A", "Afternoon");
  DayTypeRow(s, 2).name.clear();  // "2" loses its name
  SaveManagerSettings(d.work.disk, s, kDept);

  // Rows 2, 5 and 6 each lack a code or a name and are dropped. The codes left, V, 3, S and A, are
  // then sorted, so no gap remains.
  EXPECT_EQ(Codes(s, 5), (std::vector<std::string>{"3", "A", "S", "V", ""}));
  for (int r = 5; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(s, r);
    EXPECT_EQ(row.code, "") << r;
    EXPECT_EQ(row.name, "") << r;
    EXPECT_EQ(row.start1, "00:00") << r;  // emptied in the file, a time again in memory
  }
  // "A" came from row 7 and brings its 08:00 along. Sorting codes and names without their times
  // would leave 00:00 here.
  EXPECT_EQ(DayTypeRow(s, 2).start1, "08:00");  // the row moves whole
  EXPECT_EQ(s.dayTypeCount, 4);
  // In the file the free rows are entirely empty.
  std::string file = ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT");
  EXPECT_EQ(file.find("Nameless"), std::string::npos);
  EXPECT_EQ(file.find("\"N\""), std::string::npos);
}

TEST(ManagerSettings, SortPutsFreeRowsLastByCharacterCode) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  // These rows carry times but neither code nor name, so they must still count as free and go
  // last.
  for (int r = 1; r <= kDayTypeRows; ++r) SetRow(s, r, "", "");
  SetRow(s, 3, "b", "lower b");
  SetRow(s, 9, "~", "tilde");
  SetRow(s, 12, "B", "upper B");
  SetRow(s, 20, "\x80", "high");  // sorts after the ASCII codes, before free rows
  SetRow(s, 24, "0", "zero");
  SaveManagerSettings(d.work.disk, s, kDept);
  // The order is by byte value: 30, 42, 62, 7E, 80 in hexadecimal. Comparing as signed characters
  // would put the last one first, and ignoring case would not keep B and b apart.
  EXPECT_EQ(Codes(s, 6), (std::vector<std::string>{"0", "B", "b", "~", "\x80", ""}));
  EXPECT_EQ(DayTypeRow(s, 4).name, "tilde");
  EXPECT_EQ(s.dayTypeCount, 5);
}

TEST(ManagerSettings, DeletingEveryDayTypeLeavesVacation) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  for (int r = 1; r <= kDayTypeRows; ++r) {
    DayTypeRow(s, r).code.clear();
    DayTypeRow(s, r).name.clear();
  }
  SaveManagerSettings(d.work.disk, s, kDept);
  // V is not saved; it is the default the reload gives to an empty row 1. File and memory
  // therefore differ here, as the last check shows.
  EXPECT_EQ(Codes(s, 2), (std::vector<std::string>{"V", ""}));
  EXPECT_EQ(DayTypeRow(s, 1).name, "Vacation");
  EXPECT_EQ(s.dayTypeCount, 1);
  EXPECT_EQ(s.legendRows, 1);
  // Eight bytes are the first two lines, each two quotes and a line end: the empty code and name
  // of row 1.
  EXPECT_EQ(ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT").substr(0, 8), "\"\"\r\n\"\"\r\n");
}

TEST(ManagerSettings, LegendRowsFollowTheDayTypeCount) {
  struct Case {
    int dayTypes, legendRows;
  };
  // The legend holds four Day Types to a row, rounded up. The cases sit on both sides of the
  // steps: 4 gives 1 row and 5 gives 2, 8 gives 2 and 9 gives 3, and a full table of 24 gives 6.
  for (Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{8, 2}, Case{9, 3}, Case{24, 6}}) {
    SettingsDir d;
    std::vector<std::string> lines;
    for (int r = 1; r <= kDayTypeRows; ++r) {
      bool used = r <= c.dayTypes;
      // Codes run from B for row 1 to Y for row 24, so each used row has its own.
      lines.push_back(used ? "\"" + std::string(1, static_cast<char>('A' + r)) + "\"" : "\"\"");
      lines.push_back(used ? "\"Type\"" : "\"\"");
      // The four times are left empty but still need their lines, since a row takes six lines of
      // the file.
      for (int t = 0; t < 4; ++t) lines.push_back("\"\"");
    }
    WriteTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT", CrLfLines(lines));
    ManagerSettings s;
    LoadManagerSettings(d.work.disk, s, kDept);
    EXPECT_EQ(s.dayTypeCount, c.dayTypes);
    EXPECT_EQ(s.legendRows, c.legendRows) << c.dayTypes << " Day Types";
  }
}

TEST(ManagerSettings, EmptiedProfileTermsComeBackAsDefaults) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  for (int e = kClientType; e <= kWeekendMark; ++e) s.managerSettings[e].clear();
  // Covers the times and the flags as well as the terms. The table below then checks the first and
  // last entry of both groups.
  for (int e = kBlankDayStart1; e <= kWorkStartSpecialEvent; ++e) s.managerSettings[e].clear();
  SaveManagerSettings(d.work.disk, s, kDept);

  struct Case {
    int entry;
    const char* value;
  };
  const Case defaults[] = {{193, "00:00"},
                           {196, "00:00"},
                           {197, "Y"},
                           {204, "Y"},
                           {kClientType, "Employee"},
                           {kSpecialEventName, "Scheduled Holiday"},
                           {kReportClassification, "For internal use only"},
                           {kDateReference, "Date of hire"},
                           {kSpecialEventMark, "*"},
                           {kWeekendMark, kWeekendDefault}};
  for (const Case& c : defaults) EXPECT_EQ(s.managerSettings[c.entry], c.value) << c.entry;
  // The file itself holds the empty term.
  std::string file = ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT");
  // Six terms at four bytes each, two quotes and a line end, make up the last 24 bytes. The
  // defaults are filled in on loading and are not stored.
  EXPECT_EQ(file.substr(file.size() - 6 * 4),
            CrLfLines({"\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\""}));
}

TEST(ManagerSettings, QuotesAndLineEndsInAnEntryCannotBreakTheFile) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  SetRow(s, 5, "Q", "5\" shift");
  // Carriage return and line feed are replaced one by one, so two blanks are expected below.
  // Written as they are, they would split the entry and push the later terms down a line.
  ReportClassification(s) = "line\r\nbreak";
  DateReference(s) = "\"";
  SaveManagerSettings(d.work.disk, s, kDept);

  std::string file = ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT");
  size_t lineEnds = 0;
  // The search resumes two bytes on, past the pair just found.
  for (size_t p = file.find("\r\n"); p != std::string::npos; p = file.find("\r\n", p + 2))
    ++lineEnds;
  EXPECT_EQ(lineEnds, 211u);
  EXPECT_EQ(DayTypeRow(s, 3).name, "5' shift");  // sorted between 3 and S
  EXPECT_EQ(ReportClassification(s), "line  break");
  EXPECT_EQ(DateReference(s), "'");
  EXPECT_EQ(ClientType(s), "Employee");  // the entries after them are still in place
}

TEST(ManagerSettings, RowsAreSortedInTheFormTheyAreWritten) {
  // A quote is written as an apostrophe, which sorts after "%": the saved
  // order must already be the order of the written codes, so a second save
  // of the reloaded table writes the same bytes.
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  for (int r = 1; r <= 24; ++r) SetRow(s, r, "", "");
  // Unconverted, the quote sorts before "%"; as an apostrophe it sorts after it. Sorting before
  // the conversion would save it first, and the next save would swap the two rows.
  SetRow(s, 1, "\"", "Quote");
  SetRow(s, 2, "%", "Percent");
  SaveManagerSettings(d.work.disk, s, kDept);
  const std::string first = ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT");
  EXPECT_EQ(Codes(s, 2), (std::vector<std::string>{"%", "'"}));
  ManagerSettings again;
  LoadManagerSettings(d.work.disk, again, kDept);
  SaveManagerSettings(d.work.disk, again, kDept);
  EXPECT_EQ(ReadTestFile(d.work.path(), "RTV3DIR/RTV2MGR.DAT"), first);
}

TEST(ManagerSettings, LegacyFileIsConvertedButNotWritten) {
  SettingsDir d;
  std::vector<std::string> legacy;
  // Only 91 lines matter, so four are surplus. Each names its own number, which lets the checks
  // below follow where it went.
  for (int n = 1; n <= 95; ++n) legacy.push_back("L" + std::to_string(n));
  legacy[1] = "  \"Vac\", ation ";  // lines are taken whole
  WriteTestFile(d.work.path(), "RTV3DIR/RTVMGR.DAT", CrLfLines(legacy));
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  // A reference, not a copy: after the save further down, m shows the reloaded table.
  const auto& m = s.managerSettings;

  EXPECT_EQ(m[1], "L1");
  EXPECT_EQ(m[2], "  \"Vac\", ation ");
  for (int e = 3; e <= 72; ++e) EXPECT_EQ(m[e], "L" + std::to_string(e)) << e;
  for (int r = 13; r <= kDayTypeRows; ++r) {
    EXPECT_EQ(DayTypeRow(s, r).code, "") << r;
    EXPECT_EQ(DayTypeRow(s, r).name, "") << r;
    EXPECT_EQ(DayTypeRow(s, r).stop2, "00:00") << r;
  }
  for (int e = 145; e <= 192; ++e) EXPECT_EQ(m[e], "") << e;
  struct Move {
    int from, to, count;
  };
  for (Move mv : {Move{73, 193, 4}, Move{77, 197, 8}, Move{86, 206, 6}}) {
    for (int i = 0; i < mv.count; ++i)
      EXPECT_EQ(m[mv.to + i], "L" + std::to_string(mv.from + i)) << "entry " << mv.to + i;
  }
  EXPECT_EQ(m[205], "");
  EXPECT_EQ(s.dayTypeCount, 12);
  EXPECT_EQ(s.legendRows, 3);
  EXPECT_FALSE(fs::exists(d.work.path() / "RTV3DIR/RTV2MGR.DAT"));

  SaveManagerSettings(d.work.disk, s, kDept);
  EXPECT_TRUE(fs::exists(d.work.path() / "RTV3DIR/RTV2MGR.DAT"));
  // Read back from the new file by now. Sorting moves the Day Type rows but not the terms and
  // times, so these two entries keep their places.
  EXPECT_EQ(m[kClientType], "L86");
  EXPECT_EQ(m[193], "L73");
}

TEST(ManagerSettings, UnreadableCurrentFileFallsBackToLegacyThenDefaults) {
  SettingsDir d;
  // A directory where the file should be: it opens but cannot be read.
  fs::create_directory(d.work.path() / "RTV3DIR/RTV2MGR.DAT");
  WriteTestFile(d.work.path(), "RTV3DIR/RTVMGR.DAT", "L\r\nLegacy\r\n");
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  EXPECT_EQ(DayTypeRow(s, 1).name, "Legacy");

  fs::remove(d.work.path() / "RTV3DIR/RTVMGR.DAT");
  fs::create_directory(d.work.path() / "RTV3DIR/RTVMGR.DAT");
  // With neither file readable, the load has to replace the "Legacy" row still in s by the
  // unsorted initial table, and must not throw.
  LoadManagerSettings(d.work.disk, s, kDept);
  EXPECT_EQ(Codes(s, 5), (std::vector<std::string>{"V", "2", "3", "S", ""}));
}

TEST(ManagerSettings, FailedSaveThrowsAndKeepsTheEditedTable) {
  SettingsDir d;
  ManagerSettings s;
  LoadManagerSettings(d.work.disk, s, kDept);
  // A successful save would drop this row for want of a name. Finding it unchanged after the
  // failure shows that dropping and sorting do not reach the caller's table before the write
  // succeeds.
  SetRow(s, 5, "N", "");
  ManagerSettings edited = s;
  EXPECT_THROW(SaveManagerSettings(d.work.disk, s, "NODIR\\"), RtvError);
  EXPECT_EQ(s.managerSettings, edited.managerSettings);
  EXPECT_EQ(s.dayTypeCount, edited.dayTypeCount);
}

TEST(ManagerSettings, ArticleFollowsTheFirstLetter) {
  struct Case {
    const char* word;
    const char* article;
  };
  // The result ends in a blank, ready to be put before the word. Upper and lower case count alike,
  // Y is no vowel, and a leading blank or an empty word gives "a ".
  for (Case c : {Case{"Employee", "an "}, Case{"employee", "an "}, Case{"Umpire", "an "},
                 Case{"Intern", "an "}, Case{"Operator", "an "}, Case{"Nurse", "a "},
                 Case{"Yeoman", "a "}, Case{" Aide", "a "}, Case{"", "a "}})
    EXPECT_EQ(Article(c.word), c.article) << c.word;
}
