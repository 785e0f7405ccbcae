/*
 * Checks the help window, the loading of its index and text files, and the compiler that builds
 * those files. The index maps a topic to a first and last line, and ShowHelp reads those 52-byte
 * lines from the text file into a framed window. Most tests call ShowHelp with no key queued:
 * ScriptEnded then leaves the window on the headless console, where ShownRow and ShownCell can
 * read it, while the program's own pages are already restored. The compiler tests run the real
 * rtv_helpc executable in a temporary directory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "support/TestProgram.h"
#include "ui/Help.h"
#include "ui/Screen.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

// Line n of the fixture's help text file: "Help line n" padded to 52 bytes,
// with a tag telling which copy of the file it came from.
std::string FixtureLine(int n, const std::string& tag = "") {
  std::string s = tag + "Help line " + std::to_string(n);
  // The tag counts towards the 52 bytes, and tag and text together must not exceed them, or the
  // unsigned subtraction wraps round.
  return s + std::string(52 - s.size(), '.');
}

std::string FixtureDoc(int lines, const std::string& tag = "") {
  std::string doc;
  for (int n = 1; n <= lines; ++n) doc += FixtureLine(n, tag);
  return doc;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary, so the file is closed by the end of this statement and complete
  // when the loader opens it.
  std::ofstream(p, std::ios::binary) << bytes;
}

void InitWindows(Program& p) {
  ResetWindowStack(p.ui);
}

// Each row gets its own letter and attribute, so a row that is shifted, overwritten or not
// restored can be told from its neighbours.
void FillScreen(Program& p) {
  for (int r = 1; r <= 25; ++r)
    PrintAt(p.ui, std::string(80, static_cast<char>('A' + r)), 0, r, 1, static_cast<uint8_t>(r));
}

// Topic 5 has lines 10 to 14 and again lines 1 to 2 (the first entry wins);
// topic 7 is one line; topic 8 asks for lines past the end of the text.
const char* const kFixtureIndex = "5,10,14\r\n7 1 1\r\n5, 1, 2\r\n8,19,21\r\n";

// The directory member comes before the program, so the temporary directory exists before the
// constructor body writes the two files by relative name. The index must be loaded after they are
// written.
struct HelpFixture {
  TempWorkDir dir;
  TestProgram t;
  HelpFixture() {
    WriteTestFile("RTVHELP.IND", kFixtureIndex);
    WriteTestFile("RTVHELP.DOC", FixtureDoc(20));
    // An install directory that does not exist leaves the working directory as the place to find
    // the files.
    LoadHelpIndex(t.prog.ui, "/nonexistent");
    InitWindows(t.prog);
    FillScreen(t.prog);
  }
};

// Needs n to be at least the length of s, for the same reason as in FixtureLine.
std::string Pad(const std::string& s, size_t n) {
  return s + std::string(n - s.size(), ' ');
}

}  // namespace

TEST(Help, IndexReadsThreeNumbersPerEntry) {
  HelpFixture f;
  const Program& p = f.t.prog;
  ASSERT_EQ(p.ui.helpEntryCount, 4);
  // The fixture separates its numbers by commas, by blanks and by both, and all three forms must
  // give the same kind of entry. The program's arrays are used from index 1, this table from 0.
  const int expect[4][3] = {{5, 10, 14}, {7, 1, 1}, {5, 1, 2}, {8, 19, 21}};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(p.ui.helpTopic[static_cast<size_t>(e)], expect[e - 1][0]);
    EXPECT_EQ(p.ui.helpFirstLine[static_cast<size_t>(e)], expect[e - 1][1]);
    EXPECT_EQ(p.ui.helpLastLine[static_cast<size_t>(e)], expect[e - 1][2]);
  }
  // The stored path is absolute, so it does not depend on the current directory at the time the
  // text is read.
  EXPECT_EQ(fs::path(p.ui.helpDocPath), fs::absolute(f.dir.path() / "RTVHELP.DOC"));
}

TEST(Help, WindowForLinesTenToFourteen) {
  HelpFixture f;
  Program& p = f.t.prog;
  // Taken before the window opens, as the reference for both the restored pages and the cells
  // around the window.
  const auto before = p.ui.pages;
  // No key in the script: the console keeps the window the program waited
  // on, for inspection, while leaving through the exception gave back the
  // screen under it and the window level.
  EXPECT_THROW(ShowHelp(p.ui, 5), ScriptEnded);
  EXPECT_EQ(p.ui.windowDepth, 0);
  EXPECT_EQ(p.ui.pages, before);

  EXPECT_FALSE(f.t.hp.console.cursor.visible);
  // Five lines of text make a window from row 5 to row 13: frame, text in rows 6 to 10, a blank
  // row, the prompt, frame. It spans columns 24 to 79.
  EXPECT_EQ(f.t.ShownCell(5, 24).ch, 218);
  EXPECT_EQ(f.t.ShownCell(5, 79).ch, 191);
  EXPECT_EQ(f.t.ShownCell(13, 24).ch, 192);
  EXPECT_EQ(f.t.ShownCell(13, 79).ch, 217);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(f.t.ShownRow(5 + k).substr(24, 54), " " + FixtureLine(9 + k) + " ") << k;
    EXPECT_EQ(f.t.ShownCell(5 + k, 25).attr, p.ui.attrHelp);
    EXPECT_EQ(f.t.ShownCell(5 + k, 78).attr, p.ui.attrHelp);
  }
  EXPECT_EQ(f.t.ShownRow(11).substr(23, 56),
            Pad(std::string(1, static_cast<char>(179)), 55) + static_cast<char>(179));
  EXPECT_EQ(f.t.ShownRow(12).substr(24, 34), " Press any key to return.         ");
  EXPECT_EQ(f.t.ShownCell(12, 30).attr, p.ui.attrHelp);
  // Outside the window nothing changed.
  for (int col : {23, 80}) EXPECT_EQ(f.t.ShownCell(8, col), before[7 * 80 + col - 1]) << col;
  // The rows directly above and below the frame, where a window one row too large would show
  // first.
  for (int r : {4, 14}) {
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(f.t.ShownCell(r, col), before[static_cast<size_t>((r - 1) * 80 + col - 1)]);
  }
}

TEST(Help, ScreenUnderTheWindowComesBack) {
  HelpFixture f;
  Program& p = f.t.prog;
  // Gives the cursor a visible state beforehand, as ShowHelp hides it while the window is open and
  // has to bring it back.
  SetCursor(p.ui, 7, 40, 0);
  const auto before = p.ui.pages;
  f.t.keys().Type("q");
  ShowHelp(p.ui, 5);
  EXPECT_TRUE(f.t.keys().Empty());
  EXPECT_EQ(p.ui.pages, before);
  EXPECT_EQ(p.ui.windowDepth, 0);
  EXPECT_TRUE(p.ui.cursor.visible);
}

TEST(Help, TopicsWithoutTextShowNoHelpAvailable) {
  // None of the three is in the fixture's index. A topic without an entry is not an error but gets
  // a one-line window.
  for (int topic : {0, 99, 12}) {
    SCOPED_TRACE(topic);
    HelpFixture f;
    Program& p = f.t.prog;
    EXPECT_THROW(ShowHelp(p.ui, topic), ScriptEnded);
    EXPECT_EQ(f.t.ShownCell(5, 24).ch, 218);
    EXPECT_EQ(f.t.ShownRow(6).substr(24, 34),
              " No help available.......        " + std::string(" "));
    EXPECT_EQ(f.t.ShownRow(7).substr(24, 54), std::string(54, ' '));
    EXPECT_EQ(f.t.ShownRow(8).substr(24, 34), " Press any key to return.         ");
    EXPECT_EQ(f.t.ShownCell(9, 24).ch, 192);
    // The window ends at row 9, so row 10 must still hold its filler letter, K.
    EXPECT_EQ(f.t.ShownRow(10).substr(23, 10), std::string(10, static_cast<char>('A' + 10)));
  }
}

TEST(Help, OneLineTopicAndFirstEntryOfADuplicate) {
  HelpFixture f;
  Program& p = f.t.prog;
  EXPECT_THROW(ShowHelp(p.ui, 7), ScriptEnded);
  EXPECT_EQ(f.t.ShownRow(6).substr(25, 52), FixtureLine(1));
  EXPECT_EQ(f.t.ShownRow(8).substr(24, 34), " Press any key to return.         ");
  EXPECT_EQ(f.t.ShownCell(9, 79).ch, 217);

  // A second fixture, so the topic is shown on a fresh console and not over the window left by the
  // first.
  HelpFixture g;
  EXPECT_THROW(ShowHelp(g.t.prog.ui, 5), ScriptEnded);
  // Lines 1 and 2 of the second entry for topic 5 are not shown.
  EXPECT_EQ(g.t.ShownRow(6).substr(25, 52), FixtureLine(10));
  EXPECT_EQ(g.t.ShownRow(7).substr(25, 52), FixtureLine(11));
}

TEST(Help, MissingOrShortTextFileIsAnError) {
  struct Case {
    const char* what;
    int topic;
    bool removeDoc;
    int error;
  };
  const Case cases[] = {
      {"text file missing", 5, true, kErrFileNotFound},
      {"text file shorter than the topic", 8, false, kErrInputPastEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelpFixture f;
    // Removed after the index was loaded, so the error has to come from ShowHelp opening the text.
    if (c.removeDoc) fs::remove("RTVHELP.DOC");
    // If no error came, this key would close the window and the test would reach ADD_FAILURE
    // instead of stopping with ScriptEnded.
    f.t.keys().Type("q");
    try {
      ShowHelp(f.t.prog.ui, c.topic);
      ADD_FAILURE() << "no error";
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
    // The error must also undo the window level, or later windows would stack on one that is gone.
    EXPECT_EQ(f.t.prog.ui.windowDepth, 0);
  }
}

TEST(Help, IndexAndTextAreFoundBesideEachOther) {
  struct Case {
    const char* what;
    bool inWorkDir, inInstallDir, inShareDir;
    std::string expectTag;
  };
  // Each row takes away the place that won in the row before, so the three together fix the search
  // order.
  const Case cases[] = {
      {"the working directory comes first", true, true, true, "W"},
      {"then the install directory", false, true, true, "I"},
      {"then the share directory beside it", false, false, true, "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir;
    const fs::path install = dir.path() / "inst" / "bin";
    // Only the install directory is passed to the loader; this path is the one it must derive from
    // it, from inst/bin to inst/share/rotavia.
    const fs::path share = dir.path() / "inst" / "share" / "rotavia";
    fs::create_directories(install);
    fs::create_directories("work");
    // An own directory for the working copies, so that it is empty in the cases where they are not
    // placed.
    fs::current_path("work");
    auto place = [](const fs::path& d, const std::string& tag, const std::string& indexName,
                    const std::string& docName) {
      // All copies have the same index. The tag in the text tells them apart, which also proves
      // that the text was taken from the expected place.
      WriteFile(d / indexName, "3,2,2\n");
      WriteFile(d / docName, FixtureDoc(3, tag));
    };
    // Copies in the working directory may have lower-case names.
    if (c.inWorkDir) place(".", "W", "rtvhelp.ind", "RtvHelp.Doc");
    if (c.inInstallDir) place(install, "I", "RTVHELP.IND", "RTVHELP.DOC");
    if (c.inShareDir) place(share, "S", "RTVHELP.IND", "RTVHELP.DOC");

    TestProgram t;
    LoadHelpIndex(t.prog.ui, install.string());
    InitWindows(t.prog);
    EXPECT_THROW(ShowHelp(t.prog.ui, 3), ScriptEnded);
    EXPECT_EQ(t.ShownRow(6).substr(25, 52), FixtureLine(2, c.expectTag));
    // Back to where the case started, before dir goes out of scope.
    fs::current_path(dir.path());
  }
}

TEST(Help, MissingIndexEverywhereIsError53) {
  TempWorkDir dir;
  // The install directory exists but is empty, so the lookup fails on the file and not on the
  // directory.
  fs::create_directories("bin");
  TestProgram t;
  try {
    LoadHelpIndex(t.prog.ui, (dir.path() / "bin").string());
    FAIL() << "no error";
  } catch (const RtvError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
}

TEST(Help, MalformedIndexIsAnError) {
  struct Case {
    const char* text;
    int error;
  };
  // In the first case the second entry stops after two numbers, so the read of its third runs off
  // the end. A semicolon does not separate numbers, so "1;2;3" is taken as one value that is not a
  // number.
  const Case cases[] = {
      {"1,2,3\r\n4,5\r\n", kErrInputPastEnd},
      {"1,2,x\r\n", kErrTypeMismatch},
      {"1;2;3\r\n", kErrTypeMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempWorkDir dir;
    WriteTestFile("RTVHELP.IND", c.text);
    TestProgram t;
    try {
      LoadHelpIndex(t.prog.ui, "/nonexistent");
      ADD_FAILURE() << "no error";
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), c.error);
    }
  }
}

TEST(Help, EntriesBeyondTheFiftiethAreIgnored) {
  TempWorkDir dir;
  std::string index;
  // 55 entries against room for 50, one topic each, so topic 50 is the last one kept and 51 the
  // first one dropped.
  for (int topic = 1; topic <= 55; ++topic) index += std::to_string(topic) + ",1,1\r\n";
  WriteTestFile("RTVHELP.IND", index);
  WriteTestFile("RTVHELP.DOC", FixtureDoc(1));
  TestProgram t;
  LoadHelpIndex(t.prog.ui, "/nonexistent");
  EXPECT_EQ(t.prog.ui.helpEntryCount, 50);
  InitWindows(t.prog);
  t.keys().Type("q");
  ShowHelp(t.prog.ui, 50);
  // The queued q closed the first window. This second call finds no key and leaves its window on
  // the console for the check below.
  EXPECT_THROW(ShowHelp(t.prog.ui, 50), ScriptEnded);
  EXPECT_EQ(t.ShownRow(6).substr(25, 52), FixtureLine(1));

  TestProgram u;
  LoadHelpIndex(u.prog.ui, "/nonexistent");
  InitWindows(u.prog);
  // A dropped entry behaves like a topic that was never in the index.
  EXPECT_THROW(ShowHelp(u.prog.ui, 51), ScriptEnded);
  EXPECT_EQ(u.ShownRow(6).substr(25, 18), "No help available.");
}

// The help texts delivered with the program, as the build compiled them.
TEST(Help, CompiledHelpHasEveryTopicOfTheScreens) {
  const fs::path built = ROTAVIA_BINARY_DIR;
  ASSERT_TRUE(fs::exists(built / "RTVHELP.IND")) << "build the target rtv_help first";
  std::map<int, fs::path> sources;
  // Source names begin with the topic number; stoi reads those digits and stops at the first other
  // character, so "03-first.txt" would give 3.
  for (const auto& entry : fs::directory_iterator(fs::path(ROTAVIA_SOURCE_DIR) / "help"))
    sources[std::stoi(entry.path().filename().string())] = entry.path();

  // An empty working directory, since copies found there would win over the built ones.
  TempWorkDir dir;
  // Topic 12 is left out of this list on purpose of the list itself: 20 topics from 1 to 21 are
  // checked.
  for (int topic : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(topic);
    ASSERT_TRUE(sources.count(topic));
    std::vector<std::string> lines;
    std::ifstream in(sources[topic]);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    ASSERT_FALSE(lines.empty());
    // With 17 lines the text fills rows 6 to 22, the prompt is in row 24 and the frame closes in
    // row 25, the last one of the screen.
    ASSERT_LE(lines.size(), 17u);

    TestProgram t;
    LoadHelpIndex(t.prog.ui, built.string());
    InitWindows(t.prog);
    EXPECT_THROW(ShowHelp(t.prog.ui, topic), ScriptEnded);
    const int count = static_cast<int>(lines.size());
    for (int k = 1; k <= count; ++k) {
      // Has to be an ASSERT: a longer line would make the subtraction in Pad wrap round.
      ASSERT_LE(lines[static_cast<size_t>(k - 1)].size(), 52u);
      EXPECT_EQ(t.ShownRow(5 + k).substr(25, 52), Pad(lines[static_cast<size_t>(k - 1)], 52)) << k;
    }
    EXPECT_EQ(t.ShownRow(7 + count).substr(24, 34), " Press any key to return.         ");
    EXPECT_EQ(t.ShownCell(8 + count, 24).ch, 192);
  }
}

class HelpCompiler : public ::testing::Test {
 protected:
  TempWorkDir dir;
  // Returns the compiler's exit code, or -1 if it did not exit normally. The command goes through
  // the shell, so file names must not contain blanks. Messages end up in errors.txt, which each
  // run overwrites.
  int Run(const std::vector<std::string>& files) {
    std::string cmd = std::string(ROTAVIA_BINARY_DIR) + "/rtv_helpc out";
    for (const auto& f : files) cmd += " " + f;
    cmd += " 2>errors.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Lines(int n, size_t width) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(width, 'x') + "\n";
    return s;
  }
};

TEST_F(HelpCompiler, WritesPaddedLinesAndTheIndex) {
  ASSERT_TRUE(fs::exists(fs::path(ROTAVIA_BINARY_DIR) / "rtv_helpc"));
  WriteTestFile("12-second.txt", "Third line\r\n");
  // The blank line in the middle counts as a line, while the one at the end and the blanks after
  // the text are dropped, which leaves 3 lines.
  WriteTestFile("03-first.txt", "First line\n\nAfter a blank line   \n\n");
  // Passed in the wrong order to show that the output is sorted by topic number.
  ASSERT_EQ(Run({"12-second.txt", "03-first.txt"}), 0) << ReadTestFile("errors.txt");
  EXPECT_EQ(ReadTestFile("out/RTVHELP.IND"), "3,1,3\r\n12,4,4\r\n");
  EXPECT_EQ(ReadTestFile("out/RTVHELP.DOC"), Pad("First line", 52) + std::string(52, ' ') +
                                                 Pad("After a blank line", 52) +
                                                 Pad("Third line", 52));
}

TEST_F(HelpCompiler, RefusesTextThatDoesNotFitTheWindow) {
  struct Case {
    const char* what;
    std::string name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a line of 53 characters", "04-a.txt", Lines(1, 52) + Lines(1, 53), "04-a.txt:2:"},
      {"18 lines", "04-a.txt", Lines(18, 10), "18 lines"},
      {"no topic number in the name", "help.txt", Lines(1, 10), "topic number"},
      {"topic 0", "00-none.txt", Lines(1, 10), "start at 1"},
      {"a tab", "04-a.txt", "a\tb\n", "ASCII"},
      {"a UTF-8 letter", "04-a.txt", "caf\xc3\xa9\n", "ASCII"},
      {"no text at all", "04-a.txt", "\n\n", "no text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTestFile("05-good.txt", "Good\n");
    WriteTestFile(c.name, c.text);
    // Output of an earlier good run must not survive a failed one.
    ASSERT_EQ(Run({"05-good.txt"}), 0);
    ASSERT_TRUE(fs::exists("out/RTVHELP.DOC"));
    // The valid file is passed along with the bad one, so one bad source must fail the whole run.
    EXPECT_NE(Run({"05-good.txt", c.name}), 0);
    EXPECT_NE(ReadTestFile("errors.txt").find(c.message), std::string::npos)
        << ReadTestFile("errors.txt");
    EXPECT_FALSE(fs::exists("out/RTVHELP.DOC"));
    EXPECT_FALSE(fs::exists("out/RTVHELP.IND"));
    fs::remove(c.name);
  }
}

TEST_F(HelpCompiler, RefusesATopicGivenTwice) {
  // The names differ, but "04" and "4" are the same topic number.
  WriteTestFile("04-a.txt", "One\n");
  WriteTestFile("4-b.txt", "Two\n");
  EXPECT_NE(Run({"04-a.txt", "4-b.txt"}), 0);
  EXPECT_NE(ReadTestFile("errors.txt").find("topic 4"), std::string::npos);
}
