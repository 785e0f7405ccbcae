#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RepTestSupport.h"
#include "platform/Utf8.h"
#include "report/FileDestination.h"
#include "report/PdfRender.h"
#include "report/PrinterTypes.h"
#include "report/ReportText.h"
#include "support/TestProgram.h"

extern char** environ;

// Fontconfig keeps a few patterns of the fonts cairo asked for until the
// process ends; they are its caches, not the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
namespace fs = std::filesystem;

namespace {

ReportStart Start(int printerType, std::string dept = "Nursing") {
  return ReportStart{"Schedule", std::move(dept), printerType, "03-01-1994", "09:30:05"};
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Two pages as a report prints them: a heading, rules of the type, a
// compressed block of 136 columns, form feeds.
void SampleReport(ReportPrinter& p, int type) {
  const PrinterType& t = PrinterTypeFor(type);
  p.SendControl(t.printerReset);
  p.EndLine();
  p.TabTo(25);
  p.WriteText("Nursing --- Schedule for M\x84rz");
  p.EndLine();
  std::string rule;
  for (int i = 0; i < 30; ++i) rule += t.ruleHorizontal;
  p.WriteText(rule + t.ruleCross + rule);
  p.EndLine();
  p.WriteText("Smith John");
  p.TabTo(18);
  p.WriteText(t.ruleVertical + " V . . S S");
  p.EndLine();
  p.SendControl("\f");
  if (t.changesLineWidth) {
    p.SetLineWidth(136);
    p.SendControl(t.compressedPitch);
  }
  p.EndLine();
  p.TabTo(5);
  p.WriteText("Note block one");
  p.TabTo(40);
  p.WriteText("Note block two");
  p.TabTo(100);
  p.WriteText("far right");
  p.EndLine();
  if (t.changesLineWidth) {
    p.SendControl(t.normalPitch);
    p.SetLineWidth(80);
  }
  p.WriteText("End of notes.");
  p.EndLine();
  p.SendControl("\f");
}

std::string Printed(int type) {
  FailingChannel channel;
  ScriptedRecovery recovery;
  ReportPrinter printer;
  printer.Connect(channel, recovery);
  SampleReport(printer, type);
  return channel.bytes;
}

// Runs a program with an argv, no shell; its standard output.
std::string RunTool(std::vector<std::string> argv) {
  int out[2];
  if (::pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  if (rc == 0) ::waitpid(pid, nullptr, 0);
  return text;
}

std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : s) {
    if (c == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// A page's lines without trailing blanks, without blank lines at its top
// and bottom and without the indentation all its lines share: what a text
// extractor can see of a page. `flags` (one per line) are trimmed alike.
std::vector<std::string> Visible(const std::string& page, std::vector<bool>* flags = nullptr) {
  std::vector<std::string> lines;
  for (std::string line : SplitAt(page, '\n')) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  if (flags) flags->resize(lines.size());
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
    if (flags) flags->pop_back();
  }
  while (!lines.empty() && lines.front().empty()) {
    lines.erase(lines.begin());
    if (flags) flags->erase(flags->begin());
  }
  size_t indent = std::string::npos;
  for (const std::string& l : lines)
    if (!l.empty()) indent = std::min(indent, l.find_first_not_of(' '));
  for (std::string& l : lines)
    if (!l.empty()) l.erase(0, indent);
  return lines;
}

// Which lines of each page were printed in compressed pitch.
std::vector<std::vector<bool>> CompressedLines(const std::string& bytes, int type) {
  std::vector<std::vector<bool>> pages;
  for (const PrintedPage& page : SplitPages(ReadPrinterStream(bytes, type))) {
    std::vector<bool> lines;
    for (const std::vector<bool>& pitch : page.compressed)
      lines.push_back(!pitch.empty() && pitch.front());
    pages.push_back(lines);
  }
  return pages;
}

}  // namespace

TEST(ReportText, ControlStringsGoAndCodePage437BecomesUnicode) {
  struct Case {
    int type;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {1,
       "\x0f"
       "a\xc4\xc5\xb3\x12"
       "b\r\n\f",
       "a\u2500\u253c\u2502b\n\f"},
      {2,
       "\x0f"
       "-+|\x12\r\n",
       "-+|\n"},
      {3,
       "\x1b"
       "E\x1b(s16Hx\x1b(s8Hy\xf6\r\n\f",
       "xy\u00f7\n\f"},
      // Another type's control bytes are not this type's: an unknown escape
      // loses only its ESC, other control bytes vanish.
      {3,
       "\x0f"
       "a\x12\x1b"
       "Zb",
       "aZb"},
      {4, "M\x84rz\rX\r\n", "M\u00e4rzX\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Utf8(ReadPrinterStream(c.bytes, c.type).text), c.text);
  }
}

TEST(ReportText, PagesAreCountedByFormFeeds) {
  struct Case {
    std::string bytes;
    size_t pages;
  };
  const Case cases[] = {
      {"a\r\n\f", 1},           {"a\r\n\fb\r\n\f", 2}, {"a\r\n\fb\r\n", 2},
      {"a\r\n\f\r\n  \r\n", 1}, {"\f\f", 2},           {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SplitPages(ReadPrinterStream(c.bytes, 1)).size(), c.pages);
  }
}

TEST(ReportText, FileNamesAreSafe) {
  struct Case {
    std::string report, dept, name;
  };
  const Case cases[] = {
      {"Schedule", "Nursing", "Schedule-Nursing-19940301-093005.txt"},
      {"Notes", "../../etc/passwd", "Notes-etc_passwd-19940301-093005.txt"},
      {"7 Day", "M\x81ller & S\x94hne", "7_Day-Muller_Sohne-19940301-093005.txt"},
      {"Register", " /\\:* ", "Register-Department-19940301-093005.txt"},
      {"", std::string(60, 'D'), "Report-" + std::string(40, 'D') + "-19940301-093005.txt"},
  };
  for (const Case& c : cases) {
    ReportStart s = Start(1, c.dept);
    s.report = c.report;
    EXPECT_EQ(ReportFileName(s, ".txt"), c.name);
  }
}

TEST(FileDestination, TextFileIsTheReportAsUnicodeReadableByTheUserOnly) {
  TempWorkDir work;
  FileDestination dest(FileDestination::Format::kText, work.path().string());
  ReportPrinter printer;
  ScriptedRecovery recovery;
  auto result =
      RunReport(printer, dest, recovery, Start(1), [](ReportPrinter& p) { SampleReport(p, 1); });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->file, "reports/Schedule-Nursing-19940301-093005.txt");
  std::string text = Read(work.path() / result->file);
  EXPECT_EQ(text, Utf8(ReadPrinterStream(Printed(1), 1).text));
  EXPECT_NE(text.find("M\u00e4rz"), std::string::npos);
  EXPECT_NE(text.find("\u2500\u253c\u2500"), std::string::npos);
  EXPECT_EQ(text.find('\x0f'), std::string::npos);
  EXPECT_EQ(text.back(), '\f');
  EXPECT_EQ(fs::status(work.path() / "reports").permissions() & fs::perms::all,
            fs::perms::owner_all);
  EXPECT_EQ(fs::status(work.path() / result->file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The same second again: a second file, the first one kept.
  auto again =
      RunReport(printer, dest, recovery, Start(1), [](ReportPrinter& p) { p.WriteText("x"); });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->file, "reports/Schedule-Nursing-19940301-093005-2.txt");
  EXPECT_EQ(Read(work.path() / result->file), text);
}

TEST(FileDestination, AReportsLinkIsNeverWrittenThroughAndRetryAfterTheFixCompletes) {
  TempWorkDir work;
  fs::create_directory(work.path() / "elsewhere");
  fs::create_directory_symlink(work.path() / "elsewhere", work.path() / "reports");
  {
    FileDestination dest(FileDestination::Format::kText, work.path().string());
    ReportPrinter printer;
    ScriptedRecovery recovery({false});
    EXPECT_FALSE(RunReport(printer, dest, recovery, Start(1),
                           [](ReportPrinter& p) { p.WriteText("secret"); }));
    EXPECT_EQ(recovery.asked, std::vector<int>{68});
  }
  // The user replaces the link by a folder and presses Enter.
  struct FixOnAsk final : PrinterRecovery {
    fs::path reports;
    std::vector<int> asked;
    bool RetryAfterFailure(int n) override {
      asked.push_back(n);
      fs::remove(reports);
      fs::create_directory(reports);
      return true;
    }
  } fix;
  fix.reports = work.path() / "reports";
  FileDestination dest(FileDestination::Format::kText, work.path().string());
  ReportPrinter printer;
  auto result =
      RunReport(printer, dest, fix, Start(1), [](ReportPrinter& p) { p.WriteText("secret"); });
  ASSERT_TRUE(result);
  EXPECT_EQ(fix.asked, std::vector<int>{68});
  EXPECT_EQ(Read(work.path() / result->file), "secret");
  EXPECT_TRUE(fs::is_empty(work.path() / "elsewhere"));
}

TEST(FileDestination, AFullDiskIsOutOfPaperAndRetryWritesTheWholeFile) {
  TempWorkDir work;
  fs::create_directory(work.path() / "reports");
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  std::string opts = "size=64k,mode=0700";
  if (RunTool({"mount", "-t", "tmpfs", "-o", opts, "rtvtest",
               (work.path() / "reports").string()}) != "" ||
      !fs::exists(work.path() / "reports") ||
      RunTool({"findmnt", "-n", "-o", "TARGET", (work.path() / "reports").string()}).empty())
    GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    fs::path p;
    ~Unmount() { RunTool({"umount", p.string()}); }
  } unmount{work.path() / "reports"};
  {
    std::ofstream filler(work.path() / "reports/filler", std::ios::binary);
    filler << std::string(64 * 1024, 'f');
  }

  struct FreeOnAsk final : PrinterRecovery {
    fs::path filler;
    std::vector<int> asked;
    bool RetryAfterFailure(int n) override {
      asked.push_back(n);
      fs::remove(filler);
      return true;
    }
  } recovery;
  recovery.filler = work.path() / "reports/filler";
  FileDestination dest(FileDestination::Format::kText, work.path().string());
  ReportPrinter printer;
  const std::string big(4000, 'x');
  auto result = RunReport(printer, dest, recovery, Start(4), [&](ReportPrinter& p) {
    for (int i = 0; i < 10; ++i) {
      p.WriteText(big);
      p.EndLine();
    }
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(recovery.asked, std::vector<int>{27});
  EXPECT_EQ(fs::file_size(work.path() / result->file), 10 * (4000 + 4000 / 80 + 1));
  // No partial file was left from the failed attempt.
  size_t files = 0;
  for (auto& e : fs::directory_iterator(work.path() / "reports")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(PdfDestination, PagesReadBackAsTheTextFilePages) {
  ASSERT_TRUE(fs::exists("/usr/bin/pdftotext")) << "tools/deps.sh installs poppler-utils";
  for (int chosen : {1, 3, 4}) {
    SCOPED_TRACE(chosen);
    TempWorkDir work;
    ReportPrinter printer;
    ScriptedRecovery recovery;
    FileDestination text(FileDestination::Format::kText, work.path().string());
    FileDestination pdf(FileDestination::Format::kPdf, work.path().string());
    // The body prints in the type the destination asks for, as the reports
    // menu and the command line have it do, whatever printer type is chosen.
    const int type = pdf.StreamPrinterType(chosen);
    auto body = [&](ReportPrinter& p) { SampleReport(p, type); };
    auto t = RunReport(printer, text, recovery, Start(chosen), body);
    auto d = RunReport(printer, pdf, recovery, Start(chosen), body);
    ASSERT_TRUE(t && d);
    EXPECT_EQ(d->file, "reports/Schedule-Nursing-19940301-093005.pdf");
    EXPECT_EQ(fs::status(work.path() / d->file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(work.path() / d->file).substr(0, 5), "%PDF-");

    // Each page read once at each of its pitches: a line printed compressed
    // reads right at the compressed column width, the others at the normal
    // one. A page with compressed print lies across, with its own
    // compressed width.
    const std::vector<PrintedPage> printedPages = SplitPages(ReadPrinterStream(Printed(type), type));
    auto extract = [&](size_t page, const PageLayout& layout, bool compressed) {
      const std::string number = std::to_string(page + 1);
      std::string pitch = std::to_string(compressed ? layout.compressedCell : layout.normalCell);
      const std::string extracted =
          RunTool({"pdftotext", "-layout", "-fixed", pitch, "-f", number, "-l", number, "-enc",
                   "UTF-8", (work.path() / d->file).string(), "-"});
      return SplitAt(extracted, '\f').front();
    };
    std::vector<std::string> textPages = SplitAt(Read(work.path() / t->file), '\f');
    std::vector<std::vector<bool>> compressed = CompressedLines(Printed(type), type);
    // Both end with the report's last form feed: one page per form feed.
    ASSERT_EQ(printedPages.size(), 2u);
    ASSERT_EQ(textPages.size(), 3u);
    ASSERT_EQ(textPages.back(), "");
    ASSERT_EQ(compressed.size(), 2u);
    const std::string info = RunTool({"pdfinfo", "-f", "1", "-l", "3", (work.path() / d->file).string()});
    EXPECT_EQ(info.find("Page    3 size"), std::string::npos) << info;
    for (size_t i = 0; i < printedPages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const bool across = IsLandscapePage(printedPages[i]);
      // Only the compressed print of types 1 to 3 turns the page.
      EXPECT_EQ(across, i == 1 && type != 4);
      const PageLayout layout = PdfPageLayout(SystemPaperSize(), across);
      char size[80];
      std::snprintf(size, sizeof size, "Page    %zu size:  %g x %g pts", i + 1, layout.width,
                    layout.height);
      EXPECT_NE(info.find(size), std::string::npos) << size << "\n" << info;
      std::vector<bool> flags = compressed[i];
      std::vector<std::string> expected = Visible(textPages[i], &flags);
      std::vector<std::string> atNormal = Visible(extract(i, layout, false));
      std::vector<std::string> atNarrow = Visible(extract(i, layout, true));
      ASSERT_EQ(atNormal.size(), expected.size());
      ASSERT_EQ(atNarrow.size(), expected.size());
      // On a page that lies across, normal lines stand further in than
      // compressed ones (their 80 columns centred): where each starts is
      // checked below, what follows its start here.
      auto from = [&](const std::string& line) {
        return across ? line.substr(std::min(line.size(), line.find_first_not_of(' '))) : line;
      };
      for (size_t j = 0; j < expected.size(); ++j)
        EXPECT_EQ(from(flags[j] ? atNarrow[j] : atNormal[j]), from(expected[j]))
            << "line " << j + 1;
      if (across) {
        // A compressed line starts at the margin, a normal one where its
        // 80 columns, centred on the page, start.
        const std::string boxes = RunTool({"pdftotext", "-bbox", "-f", "2", "-l", "2",
                                           (work.path() / d->file).string(), "-"});
        auto left = [&](const std::string& word) {
          const size_t at = boxes.rfind("xMin=\"", boxes.find(">" + word + "<"));
          return at == std::string::npos ? -1.0 : std::stod(boxes.substr(at + 6));
        };
        EXPECT_NEAR(left("Note"), 36 + 4 * layout.compressedCell, 0.5) << boxes;
        EXPECT_NEAR(left("End"), 36 + layout.normalIndent, 0.5) << boxes;
        EXPECT_NEAR(layout.normalIndent * 2 + 80 * layout.normalCell, layout.width - 72, 0.01);
        EXPECT_NEAR(layout.compressedCell * 136, layout.width - 72, 0.01);
      }
    }
    if (type != 4) {
      bool any = false;
      for (bool f : compressed[1]) any = any || f;
      EXPECT_TRUE(any) << "the sample prints compressed lines";
    }
  }
}

// Every word, ASCII, accented or a run of rule characters, in either pitch
// and after either pitch, stands in its own columns on its line: it starts
// where its first cell starts and ends where its last cell ends, and reads
// back as the characters it was drawn from.
TEST(PdfDestination, WordsStandInTheirColumns) {
  struct Line {
    std::u32string text;
    size_t compressedFrom = std::u32string::npos;  // the columns from here on compressed
  };
  const std::vector<std::vector<Line>> pages = {
      {{U"Smith John    \u2502 D  E  N  V"},
       {U"M\u00fcller J\u00f6rg \u2500\u2500\u2500\u2500\u253c\u2500\u2500\u2500\u2500 xy"},
       {U""},
       {U"     indented   words    apart"}},
      {{U"Note block one    far right", 0},
       {U"Total: 12:30 \u00c4rzte-\u2500\u253c\u2500", 7},
       {U"End of notes."}},
  };
  std::vector<PrintedPage> printed;
  for (const auto& lines : pages) {
    PrintedPage page;
    for (const Line& l : lines) {
      page.lines.push_back(l.text);
      std::vector<bool> flags(l.text.size(), false);
      for (size_t i = l.compressedFrom; i < flags.size(); ++i) flags[i] = true;
      page.compressed.push_back(flags);
    }
    printed.push_back(page);
  }
  const PaperSize paper = *PaperSizeNamed("a4");
  std::string bytes;
  ASSERT_EQ(RenderPdf(printed, paper, bytes, "Columns"), PrinterStatus::kOk);
  TempWorkDir work;
  const fs::path file = work.path() / "columns.pdf";
  std::ofstream(file, std::ios::binary) << bytes;

  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const PageLayout layout = PdfPageLayout(paper, IsLandscapePage(printed[p]));
    const double lineHeight = (layout.height - 72) / 66;
    // The words as they should stand: text, left, right, line.
    struct Word {
      std::string text;
      double left, right;
      size_t line;
    };
    std::vector<Word> expected;
    for (size_t i = 0; i < printed[p].lines.size(); ++i) {
      const std::u32string& text = printed[p].lines[i];
      const std::vector<bool>& flags = printed[p].compressed[i];
      double x = 36 + (!text.empty() && !flags[0] ? layout.normalIndent : 0);
      for (size_t a = 0; a < text.size();) {
        const double cell = flags[a] ? layout.compressedCell : layout.normalCell;
        if (text[a] == U' ') {
          x += cell;
          ++a;
          continue;
        }
        Word w{"", x, x, i};
        for (; a < text.size() && text[a] != U' '; ++a) {
          w.text += Utf8(text.substr(a, 1));
          x += flags[a] ? layout.compressedCell : layout.normalCell;
        }
        w.right = x;
        expected.push_back(w);
      }
    }
    const std::string number = std::to_string(p + 1);
    const std::string boxes =
        RunTool({"pdftotext", "-bbox", "-f", number, "-l", number, file.string(), "-"});
    auto field = [&](size_t at, const char* name) {
      const size_t f = boxes.find(std::string(name) + "=\"", at);
      return std::stod(boxes.substr(f + std::strlen(name) + 2));
    };
    std::vector<Word> got;
    std::vector<double> tops;
    for (size_t at = boxes.find("<word "); at != std::string::npos;
         at = boxes.find("<word ", at + 1)) {
      const size_t open = boxes.find('>', at) + 1;
      got.push_back({boxes.substr(open, boxes.find('<', open) - open), field(at, "xMin"),
                     field(at, "xMax"), 0});
      tops.push_back(field(at, "yMin"));
    }
    ASSERT_EQ(got.size(), expected.size()) << boxes;
    // A PDF gives glyph widths and the steps between glyphs in thousandths of
    // the font's size: along a line the places drift by some hundredths of a
    // point, a small part of the narrowest cell.
    const double near = 0.1;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].text, expected[k].text);
      EXPECT_NEAR(got[k].left, expected[k].left, near) << expected[k].text;
      EXPECT_NEAR(got[k].right, expected[k].right, near) << expected[k].text;
      // Each line a line height below the first.
      const double below = tops[k] - tops[0];
      EXPECT_NEAR(below, lineHeight * static_cast<double>(expected[k].line), 0.01)
          << expected[k].text;
    }
  }
}

// The PDF says what it is: the report's full title, department and year,
// made by Rotavia.
TEST(PdfDestination, TitleAndCreator) {
  {
    const int type = 1;
    TempWorkDir work;
    ReportPrinter printer;
    ScriptedRecovery recovery;
    FileDestination pdf(FileDestination::Format::kPdf, work.path().string(), "a4");
    ReportStart start = Start(type);
    start.title = ReportFullTitle("Posting", "Nurse");
    start.year = "1994";
    auto d = RunReport(printer, pdf, recovery, start, [&](ReportPrinter& p) { SampleReport(p, type); });
    ASSERT_TRUE(d);
    const std::string info =
        RunTool({"pdfinfo", "-f", "1", "-l", "2", (work.path() / d->file).string()});
    EXPECT_NE(info.find("Title:           7 day schedule for posting - Nursing - 1994\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Creator:         Rotavia\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    // The compressed page lies across.
    EXPECT_NE(info.find("Page    2 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;
  }
  EXPECT_EQ(ReportFullTitle("Register", "Nurse      "), "Nurse register");
  EXPECT_EQ(ReportFullTitle("Schedule", "Nurse"), "Monthly schedule");
  EXPECT_EQ(ReportFullTitle("Unknown", "Nurse"), "Unknown");
}

TEST(PdfDestination, PaperSizes) {
  auto a4 = PaperSizeNamed("A4\n");
  ASSERT_TRUE(a4);
  EXPECT_NEAR(a4->width, 595.3, 0.1);
  EXPECT_NEAR(a4->height, 841.9, 0.1);
  auto letter = PaperSizeNamed("letter");
  ASSERT_TRUE(letter);
  EXPECT_EQ(letter->width, 612);
  EXPECT_FALSE(PaperSizeNamed("napkin"));
  PaperSize system = SystemPaperSize();
  EXPECT_GT(system.width, 300);
  EXPECT_GT(system.height, 300);
}
