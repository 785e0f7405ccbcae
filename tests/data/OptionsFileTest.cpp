/*
 * Exercises LoadOptions and SaveOptions against real RTVATR.DAT files, each in a fresh temporary
 * directory. Tests turn five plain numbers into an Options with With, run a load or save, and turn
 * the result back with Of, so that one comparison covers the whole set. The saving side is checked
 * byte for byte; the loading side is checked with good, cut-off and malformed text, and with a
 * file that is absent or cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/OptionsFile.h"
#include "support/TestProgram.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

// The fields stand in the order in which the values appear in the file, so a braced list such as
// {3, 0, 1, 1, 0} reads like the line it describes.
struct Values {
  int printer, autoAdvance, soundOff, altDate, altCurrency;
  bool operator==(const Values&) const = default;
};

Values Of(const Options& o) {
  return {o.optPrinterType, o.optAutoAdvance, o.optSoundOff, o.optAltDate, o.optAltCurrency};
}

Options With(Values v) {
  Options o;
  o.optPrinterType = v.printer;
  o.optAutoAdvance = v.autoAdvance;
  o.optSoundOff = v.soundOff;
  o.optAltDate = v.altDate;
  o.optAltCurrency = v.altCurrency;
  return o;
}

std::ostream& operator<<(std::ostream& os, const Values& v) {
  return os << v.printer << ' ' << v.autoAdvance << ' ' << v.soundOff << ' ' << v.altDate << ' '
            << v.altCurrency;
}

// A one-digit value prints as three characters, blank, digit, blank, so eleven more blanks fill a
// zone of 14.
const std::string k11(11, ' ');

}  // namespace

TEST(OptionsFile, MissingFileGivesDefaultsAndKeepsTheDateFormat) {
  TempWorkDir work;
  // Both settings are tried because the load must leave this one field as it was; a single value
  // could pass by matching a fixed default.
  for (int altDate : {0, 1}) {
    Options o = With({4, 0, 1, altDate, 1});
    LoadOptions(work.disk, o);
    EXPECT_EQ(Of(o), (Values{1, 1, 0, altDate, 0}));
  }
}

TEST(OptionsFile, WritesValuesInPrintZones) {
  struct Case {
    Values values;
    std::string line;
  };
  // The last case shows the two ways a zone shifts: the minus sign of -2 takes the place of the
  // leading blank, and the extra digit of 10 leaves ten blanks of padding instead of eleven.
  const Case cases[] = {
      {{1, 1, 0, 0, 0}, " 1 " + k11 + " 1 " + k11 + " 0 " + k11 + " 0 " + k11 + " 0 \r\n"},
      {{3, 0, 1, 1, 0}, " 3 " + k11 + " 0 " + k11 + " 1 " + k11 + " 1 " + k11 + " 0 \r\n"},
      {{-2, 10, 0, 0, 1},
       "-2 " + k11 + " 10 " + std::string(10, ' ') + " 0 " + k11 + " 0 " + k11 + " 1 \r\n"},
  };
  for (const Case& c : cases) {
    TempWorkDir work;
    SaveOptions(work.disk, With(c.values));
    std::string file = ReadTestFile(work.path(), "RTVATR.DAT");
    EXPECT_EQ(file, c.line) << c.values;
  }

  // The values start at columns 1, 15, 29, 43 and 57.
  TempWorkDir work;
  SaveOptions(work.disk, With({3, 0, 1, 1, 0}));
  std::string file = ReadTestFile(work.path(), "RTVATR.DAT");
  // Columns count from 0 here: each zone is 14 wide and its first character is the sign position,
  // so the digits fall at 1, 1 + 14 = 15, and so on.
  const std::pair<size_t, char> digits[] = {{1, '3'}, {15, '0'}, {29, '1'}, {43, '1'}, {57, '0'}};
  for (auto [column, digit] : digits) {
    ASSERT_GT(file.size(), column);
    EXPECT_EQ(file[column - 1], ' ') << "sign position of the value at column " << column;
    EXPECT_EQ(file[column], digit) << "column " << column;
  }
}

TEST(OptionsFile, ReaderAcceptsBlanksOrCommasAndKeepsWhatItRead) {
  struct Case {
    const char* file;
    Values expected;  // loaded over {4, 0, 1, 1, 1}; optAltDate keeps 1 unless read
  };
  // Reading stops at the first bad value, and that one and those after it take the defaults. In "2
  // 0 x 0 1" the final 1 is valid but lies after the x, so altCurrency ends as 0.
  const Case cases[] = {
      {" 3              0              1              0              1 \r\n", {3, 0, 1, 0, 1}},
      {"2,0,1,0,1\r\n", {2, 0, 1, 0, 1}},
      {"  4 , 0\n1\r\n0,   1", {4, 0, 1, 0, 1}},
      {"2 0 1 0 1 extra", {2, 0, 1, 0, 1}},
      {"3 0", {3, 0, 0, 1, 0}},         // ends early: the rest keep the defaults
      {"2 0 x 0 1", {2, 0, 0, 1, 0}},   // not a number
      {"2 0 1x 0 1", {2, 0, 0, 1, 0}},  // a number run into text
      {"7 0 1 0 1", {1, 1, 0, 1, 0}},   // no such printer type
      {"2 0 1 2 1", {2, 0, 1, 1, 0}},   // a flag that is neither 0 nor 1
      {"2 -1 1 0 1", {2, 1, 0, 1, 0}},
      {"99999999999999999999 0 0 0 0", {1, 1, 0, 1, 0}},
      {"", {1, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    TempWorkDir work;
    WriteTestFile(work.path(), "RTVATR.DAT", c.file);
    Options o = With({4, 0, 1, 1, 1});
    LoadOptions(work.disk, o);
    EXPECT_EQ(Of(o), c.expected) << "file [" << c.file << "]";
  }
}

TEST(OptionsFile, SavedValuesLoadBack) {
  for (Values v : {Values{1, 1, 0, 0, 0}, Values{2, 0, 1, 1, 1}, Values{4, 1, 1, 0, 1}}) {
    TempWorkDir work;
    SaveOptions(work.disk, With(v));
    // The date flag starts as the opposite of the saved one. A load keeps that flag when it reads
    // nothing, so an equal start would hide a failed load.
    Options o = With({3, 0, 0, 1 - v.altDate, 0});
    LoadOptions(work.disk, o);
    EXPECT_EQ(Of(o), v);
  }
}

TEST(OptionsFile, UnreadableFileLeavesDefaultsAndFailedSaveThrows) {
  TempWorkDir work;
  // A directory under the file's name makes the path exist while it can be neither read nor
  // replaced as a file.
  fs::create_directory(work.path() / "RTVATR.DAT");
  Options o = With({4, 0, 1, 1, 1});
  LoadOptions(work.disk, o);
  EXPECT_EQ(Of(o), (Values{1, 1, 0, 1, 0}));
  EXPECT_THROW(SaveOptions(work.disk, o), RtvError);
}
