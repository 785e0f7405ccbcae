// The set-up choices: the cascade of windows, the printer type and the four
// options (in force at once, saved with F10 or Enter, restored from the file
// with Esc), and where reports go.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/OptionsFile.h"
#include "data/PlanningKeys.h"
#include "data/ReportDestination.h"
#include "report/ReportOutput.h"
#include "settings/SetupChoices.h"
#include "support/Golden.h"
#include "support/TestProgram.h"
#include "ui/Screen.h"

// Fontconfig keeps a few patterns of the fonts cairo asked for (the PDF
// report below) until the process ends; they are its caches, not leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

// Failures name the choice's fields.
void PrintTo(const DestinationChoice& c, std::ostream* os) {
  *os << "{kind " << static_cast<int>(c.kind) << ", \"" << c.target << "\", raw " << c.raw
      << ", copies " << c.copies << ", paper \"" << c.paper << "\"}";
}

namespace {

const Key kUp = Key::Ext(kScanUp), kDown = Key::Ext(kScanDown), kF10 = Key::Ext(kScanF10),
          kEnter = Key::Char(kCharEnter), kEsc = Key::Char(kCharEsc), kDel = Key::Ext(kScanDel);

struct Choices {
  TempWorkDir work;
  TestProgram t{work.disk};
  Program& prog = t.prog;
  ChannelReportOutput output{t.hp.printer, {"alpha", "rtvq"}};

  explicit Choices(bool monochrome = false) {
    prog.ui.monochrome = monochrome;
    ResetWindowStack(prog.ui);
  }
  void Press(const std::vector<Key>& keys) {
    for (Key k : keys) t.keys().Press(k);
  }
  // Runs the set-up choices: true when they returned, false when they were
  // still waiting for a key at the end of the script.
  bool Run() {
    try {
      SetupChoices(prog, output);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }
  std::string Shown(int row, int col, int n) const {
    return t.hp.console.Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }
  size_t ErrorBeeps() const {
    size_t n = 0;
    for (const auto& b : t.hp.tone.beeps) n += b.size() == 3 && b[0].frequency == 600;
    return n;
  }
};

Options FileOptions(FileSystem& fs) {
  Options o;
  LoadOptions(fs, o);
  return o;
}

}  // namespace

TEST(SetupChoices, GoldenWindows) {
  struct Case {
    const char* golden;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"settings/golden/setup-choice.golden", {kDown}},
      {"settings/golden/setup-selection.golden", {kDown, kEnter}},
      {"settings/golden/setup-printer.golden", {kDown, kEnter, kEnter}},
      {"settings/golden/setup-options.golden", {kDown, kEnter, kDown, kEnter}},
      {"settings/golden/setup-destination.golden", {kDown, kEnter, kUp, kUp, kEnter}},
      // The second queue chosen, its raw mark being asked.
      {"settings/golden/setup-destination-queue.golden",
       {kDown, kEnter, kUp, kUp, kEnter, kDown, kDown, kEnter, kDown, kEnter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Choices s;
    s.Press(c.keys);
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(MatchesGolden(s.t.hp.console, c.golden));
  }
}

TEST(SetupChoices, EscLeavesTheColourItemOpensThePagesAndAMonochromeDisplayStartsWithTheSelection) {
  Choices esc;
  esc.Press({kEsc});
  EXPECT_TRUE(esc.Run());
  EXPECT_EQ(esc.prog.ui.windowDepth, 0);

  // Item 1 closes the window and opens the colour pages; leaving them ends
  // the set-up choices.
  Choices colours;
  colours.Press({kEnter});
  EXPECT_FALSE(colours.Run());
  EXPECT_EQ(colours.t.hp.console.Text().find("Selection of color"), std::string::npos);
  EXPECT_EQ(colours.prog.ui.windowDepth, 0);
  Choices coloursEsc;
  coloursEsc.Press({kEnter, kEsc});
  EXPECT_TRUE(coloursEsc.Run());

  Choices mono(true);
  EXPECT_FALSE(mono.Run());
  EXPECT_EQ(mono.Shown(10, 23, 9), "Select...");
  EXPECT_EQ(mono.t.hp.console.Text().find("Selection of color"), std::string::npos);
  Choices monoEsc(true);
  monoEsc.Press({kEsc});
  EXPECT_TRUE(monoEsc.Run());  // straight back to the sign-on menu

  // On a colour display Esc in the selection window goes back to the choice.
  Choices back;
  back.Press({kDown, kEnter, kEsc});
  EXPECT_FALSE(back.Run());
  EXPECT_EQ(back.Shown(8, 32, 37), "Selection of color and other options.");
}

TEST(SetupChoices, PrinterType) {
  // Up on type 1 wraps to type 4; Enter saves it.
  Choices up;
  up.Press({kDown, kEnter, kEnter, kUp, kEnter});
  EXPECT_FALSE(up.Run());
  EXPECT_EQ(up.prog.options.optPrinterType, 4);
  EXPECT_EQ(FileOptions(up.work.disk).optPrinterType, 4);
  EXPECT_EQ(up.Shown(13, 23, 37),
            " 1 - Select a Printer                ");  // back in the selection

  // The window opens on the current type; Esc rereads the file.
  Choices esc;
  esc.prog.options.optPrinterType = 3;
  esc.Press({kDown, kEnter, kEnter});
  EXPECT_FALSE(esc.Run());
  EXPECT_EQ(esc.t.hp.console.AttrAt(17, 25), esc.prog.ui.attrWindowBar4);
  EXPECT_EQ(esc.t.hp.console.AttrAt(15, 25), esc.prog.ui.attrWindow4);
  Choices esc2;
  esc2.prog.options.optPrinterType = 3;
  esc2.Press({kDown, kEnter, kEnter, kDown, kEsc});
  EXPECT_FALSE(esc2.Run());
  EXPECT_EQ(esc2.prog.options.optPrinterType, 1);  // no file: the default
  EXPECT_FALSE(std::filesystem::exists(esc2.work.path() / kOptionsFile));
}

TEST(SetupChoices, OptionsWithoutAFileShowYNNNAndF10CreatesIt) {
  Choices shown;
  shown.Press({kDown, kEnter, kDown, kEnter});
  EXPECT_FALSE(shown.Run());
  EXPECT_EQ(shown.Shown(14, 65, 1), "Y");  // being edited, between the field's brackets
  for (int row = 15; row <= 17; ++row) EXPECT_EQ(shown.Shown(row, 64, 3), " N ") << row;
  EXPECT_FALSE(std::filesystem::exists(shown.work.path() / kOptionsFile));

  Choices save;
  save.prog.options.optPrinterType = 2;
  save.Press({kDown, kEnter, kDown, kEnter, kF10});
  EXPECT_FALSE(save.Run());
  ASSERT_TRUE(std::filesystem::exists(save.work.path() / kOptionsFile));
  const Options o = FileOptions(save.work.disk);
  EXPECT_EQ(o.optPrinterType, 2);
  EXPECT_EQ(o.optAutoAdvance, 1);
  EXPECT_EQ(o.optSoundOff, 0);
}

TEST(SetupChoices, OptionsTakeEffectAtOnceAndEscRestoresTheFile) {
  Choices s;
  SaveOptions(s.prog.fs, s.prog.options);  // the file: Y N N N
  // Line 3 (the date format) answered Y, then Esc.
  s.Press({kDown, kEnter, kDown, kEnter, kDown, kDown});
  s.t.keys().Type("Y");
  s.Press({kEsc});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.prog.options.optAltDate, 0);

  // The sound goes off as soon as line 2 is answered: the beep of a key
  // without meaning is silent.
  Choices sound;
  sound.Press({kDown, kEnter, kDown, kEnter, kDown});
  sound.t.keys().Type("Y");  // auto advance: on to line 3
  sound.Press({Key::Ext(kScanPgDn), kF10});
  EXPECT_FALSE(sound.Run());
  EXPECT_EQ(sound.prog.options.optSoundOff, 1);
  EXPECT_EQ(sound.ErrorBeeps(), 0u);
  EXPECT_EQ(FileOptions(sound.work.disk).optSoundOff, 1);
}

TEST(SetupChoices, EmptyAnswers) {
  Choices s;
  s.prog.options.optAutoAdvance = 0;
  s.prog.options.optAltDate = 1;
  s.prog.options.optAltCurrency = 1;
  // Line 1 emptied keeps its value; lines 3 and 4 emptied become N.
  s.Press({kDown, kEnter, kDown, kEnter, kDel, kEnter, kEnter, kDel, kEnter, kDel, kF10});
  EXPECT_FALSE(s.Run());
  const Options o = FileOptions(s.work.disk);
  EXPECT_EQ(o.optAutoAdvance, 0);
  EXPECT_EQ(o.optSoundOff, 0);
  EXPECT_EQ(o.optAltDate, 0);
  EXPECT_EQ(o.optAltCurrency, 0);
}

TEST(SetupChoices, WhereReportsGo) {
  const std::vector<Key> open = {kDown, kEnter, kUp, kUp, kEnter};
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string typed;
    std::vector<Key> after;
    DestinationChoice saved;
    bool fileWritten;
  };
  using K = DestinationKind;
  const Case cases[] = {
      {"PDF files on the system's paper", {kDown, kEnter, kEnter}, "", {}, {K::kPdfFile, ""}, true},
      {"PDF files on letter paper",
       {kDown, kEnter},
       "LETTER",
       {kEnter},
       {K::kPdfFile, "", false, 1, "letter"},
       true},
      {"Esc keeps the old choice", {kDown, kEsc}, "", {}, {}, false},
      {"Esc at the PDF's paper goes back", {kDown, kEnter, kEsc, kEsc}, "", {}, {}, false},
      {"the second queue of the list, as it comes",
       {kDown, kDown, kEnter, kDown, kF10, kF10},
       "",
       {},
       {K::kPrintQueue, "rtvq"},
       true},
      // Through the fields: raw, copies, paper (a full field moves on by
      // itself); Enter on the last saves.
      {"a raw queue, three copies on a4",
       {kDown, kDown, kEnter, kEnter},
       "y3\ra4",
       {kEnter},
       {K::kPrintQueue, "alpha", true, 3, "a4"},
       true},
      {"F10 from the copies", {kDown, kDown, kEnter, kEnter, kEnter}, "12", {kF10},
       {K::kPrintQueue, "alpha", false, 12, ""}, true},
      {"Up from the raw mark to the paper",
       {kDown, kDown, kEnter, kEnter, kUp},
       "legal",
       {kF10},
       {K::kPrintQueue, "alpha", false, 1, "legal"},
       true},
      {"Esc in the queue list goes back", {kUp, kUp, kEnter, kEsc, kEsc}, "", {}, {}, false},
      {"Esc in the queue's choices goes back",
       {kDown, kDown, kEnter, kEnter},
       "y",
       {kEsc, kEsc},
       {},
       false},
      {"a device", {kUp, kEnter}, "/dev/usb/lp0", {kEnter}, {K::kDevice, "/dev/usb/lp0"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choices s;
    s.Press(open);
    s.Press(c.keys);
    s.t.keys().Type(c.typed);
    s.Press(c.after);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(std::filesystem::exists(s.work.path() / kDestinationFile), c.fileWritten);
    EXPECT_EQ(LoadDestination(s.work.disk), c.saved);
    EXPECT_EQ(s.Shown(13, 23, 37), " 1 - Select a Printer                ");
  }
}

TEST(SetupChoices, AQueuesChoicesAreShownAgainAndKeptUnlessChanged) {
  const std::vector<Key> open = {kDown, kEnter, kUp, kUp, kEnter};
  Choices first;
  first.Press(open);
  first.Press({kDown, kDown, kEnter, kDown, kEnter});  // rtvq
  first.t.keys().Type("Y25executive");  // each field full, the last one saves
  EXPECT_FALSE(first.Run());
  const DestinationChoice kept{DestinationKind::kPrintQueue, "rtvq", true, 25, "executive"};
  ASSERT_EQ(LoadDestination(first.work.disk), kept);
  EXPECT_EQ(first.work.disk.ReadWhole(kDestinationFile),
            "QUEUE\r\nrtvq\r\nRAW\r\nCOPIES 25\r\nPAPER executive\r\n");

  // The window opens again on the queue with its choices shown, and the
  // queue and its choices chosen again start from them: Enter keeps all.
  Choices again;
  SaveDestination(again.work.disk, kept);
  again.Press(open);
  again.Press({kEnter, kEnter, kEnter, kEnter});
  EXPECT_FALSE(again.Run());
  EXPECT_EQ(LoadDestination(again.work.disk), kept);
  Choices shown;
  SaveDestination(shown.work.disk, kept);
  shown.Press(open);
  EXPECT_FALSE(shown.Run());
  EXPECT_EQ(shown.Shown(19, 19, 12), "Queue:  rtvq");
  EXPECT_EQ(shown.Shown(20, 19, 38), "Raw printer, its own bytes - Y/N --  Y");
  EXPECT_EQ(shown.Shown(21, 19, 29), "Copies: 25   Paper: executive");
  EXPECT_EQ(shown.t.hp.console.AttrAt(16, 19), shown.prog.ui.attrWindowBar4);  // item 3

  // Another kind shows none of them; a PDF file keeps only the paper.
  Choices pdf;
  SaveDestination(pdf.work.disk, kept);
  pdf.Press(open);
  pdf.Press({kUp, kEnter, kEnter});
  EXPECT_FALSE(pdf.Run());
  EXPECT_EQ(LoadDestination(pdf.work.disk), (DestinationChoice{DestinationKind::kPdfFile, ""}));
}

TEST(SetupChoices, CopiesAndPaperTheChoiceCannotKeepAreAskedAgain) {
  const std::vector<Key> fields = {kDown, kEnter, kUp, kUp, kEnter, kDown, kDown, kEnter, kEnter};
  struct Case {
    const char* what;
    std::string typed;  // from the raw mark on
    std::string notice;
    int row, col;  // where the cursor is asked again
  };
  const Case cases[] = {
      {"no copies", "\r0\r", "Copies: 1 to 99.", 21, 27},
      {"no copies at all", "\r00", "Copies: 1 to 99.", 21, 27},
      {"an unknown paper", "\r\rfoolscap\r", "Paper: a3 a4 a5 b5 letter legal executive tabloid ledger or blank.", 21, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choices s;
    s.Press(fields);
    s.t.keys().Type(c.typed);
    s.Press({kF10});  // refused as well
    EXPECT_FALSE(s.Run());
    EXPECT_NE(s.t.hp.console.Row(25).find(c.notice), std::string::npos) << s.t.hp.console.Row(25);
    EXPECT_EQ(s.t.hp.console.cursor.row, c.row);
    EXPECT_EQ(s.t.hp.console.cursor.col, c.col);
    EXPECT_FALSE(std::filesystem::exists(s.work.path() / kDestinationFile));
  }
}

TEST(SetupChoices, AQueueOrDeviceThatCannotBeUsedIsNotSaved) {
  Choices noQueues;
  ChannelReportOutput none(noQueues.t.hp.printer);  // no print service
  noQueues.Press({kDown, kEnter, kUp, kUp, kEnter, kUp, kUp, kEnter});
  EXPECT_THROW(SetupChoices(noQueues.prog, none), ScriptEnded);
  EXPECT_EQ(noQueues.t.hp.console.Row(25).find("No print queue can be reached."), 25u);
  EXPECT_FALSE(std::filesystem::exists(noQueues.work.path() / kDestinationFile));

  Choices device;
  device.Press({kDown, kEnter, kUp, kUp, kEnter, kUp, kEnter});
  device.t.keys().Type("lp0\r");
  EXPECT_FALSE(device.Run());
  EXPECT_NE(device.t.hp.console.Row(25).find("/dev/usb/lp0"), std::string::npos);
  EXPECT_EQ(device.t.hp.console.cursor.row, 19);  // the path is asked again
  EXPECT_FALSE(std::filesystem::exists(device.work.path() / kDestinationFile));
}

TEST(SetupChoices, TheNextReportGoesWhereTheChoiceSays) {
  Choices s;
  s.Press({kDown, kEnter, kUp, kUp, kEnter, kDown, kEnter, kEnter});  // PDF files
  EXPECT_FALSE(s.Run());
  ChosenReportOutput chosen(s.work.disk);
  struct NoRetry final : PrinterRecovery {
    bool RetryAfterFailure(int) override { return false; }
  } noRetry;
  auto destination = chosen.OpenDestination();
  auto result =
      RunReport(chosen.printer, *destination, noRetry,
                {"Schedule", "Nursing", 1, "12-21-1994", "09:00:00"}, [](ReportPrinter& p) {
                  p.WriteText("June");
                  p.SendControl("\f");
                });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->file, "reports/Schedule-Nursing-19941221-090000.pdf");
  EXPECT_TRUE(std::filesystem::exists(s.work.path() / result->file));
}

TEST(SetupChoices, PlanningKeys) {
  const std::vector<Key> open = {kDown, kEnter, kUp, kEnter};
  struct Case {
    const char* what;
    bool fileSaysOn;  // else the file says N
    std::string typed;
    std::vector<Key> keys;
    bool on;
    std::optional<std::string> file;
    bool closed = true;
  };
  const Case cases[] = {
      {"N and F10 turns them off", true, "N", {kF10}, false, "N\r\n"},
      {"Enter offers the line again", true, "N", {kEnter}, true, "Y\r\n", false},
      {"Esc keeps the choice", true, "N", {kEsc}, true, "Y\r\n"},
      {"Y and F10 turns them on again", false, "Y", {kF10}, true, "Y\r\n"},
      {"an empty answer keeps the choice", false, "", {kDel, kF10}, false, "N\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choices s;
    SavePlanningKeys(s.work.disk, c.fileSaysOn);
    s.prog.options.optPlanningKeys = c.fileSaysOn ? 1 : 0;
    s.Press(open);
    s.t.keys().Type(c.typed);
    s.Press(c.keys);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.prog.options.optPlanningKeys, c.on ? 1 : 0);
    EXPECT_EQ(s.prog.fs.ReadWhole(kPlanningKeysFile), c.file);
    if (c.closed)
      EXPECT_EQ(s.Shown(16, 23, 37), " 4 - Planning keys and commands      ");
    else
      EXPECT_EQ(s.Shown(14, 65, 1), "N");
  }
  // Without a file the window offers Y, and the options file is not touched.
  Choices fresh;
  fresh.Press(open);
  EXPECT_FALSE(fresh.Run());
  EXPECT_EQ(fresh.Shown(14, 65, 1), "Y");
  EXPECT_TRUE(MatchesGolden(fresh.t.hp.console, "settings/golden/setup-planning-keys.golden"));
  Choices saved;
  saved.Press(open);
  saved.Press({kF10});
  EXPECT_FALSE(saved.Run());
  EXPECT_FALSE(std::filesystem::exists(saved.work.path() / kOptionsFile));
  EXPECT_EQ(saved.prog.fs.ReadWhole(kPlanningKeysFile), "Y\r\n");
}
