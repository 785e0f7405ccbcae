/*
 * Lets the user change the screen colours on three pages and see the effect at once in samples
 * drawn beside the settings. EditColours runs the loop: it draws the page, waits for a key,
 * changes ui.colourTable and draws again. The samples are painted with the attributes in ui, so
 * these must be computed anew after a change to the table. The line tables drive the labels, the
 * marker, the value ranges and the clashes to avoid. F10 writes the table to disk, while Esc
 * leaves the changes in memory without writing them.
 */
#include "settings/ColourScreens.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "ui/Colours.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {

// ---- Layout -------------------------------------------------------------

constexpr int kForeground = 15;  // highest value of a foreground entry
// A text attribute has three bits for the background colour and four for the foreground, hence 0
// to 7 here against 0 to 15 above.
constexpr int kBackground = 7;   // highest value of a background entry

// One line of a page: where it stands, the colourTable entry it changes,
// the entry's highest value, and the entries it must differ from (0: none)
// so that text never vanishes into its own background.
struct ColourLine {
  // The position of a line in its array, not its row, is what the cursor keys step through, so the
  // arrays are kept in row order. Partners left out of an initializer are 0, and so are ignored.
  int row;
  const char* label;
  int entry;
  int top;
  std::array<int, 3> partners;
};

// Entry 2, the screen background, is tested against entry 1 alone, although entries 3, 4 and 5 are
// tested against it. Stepping it can thus make it equal to one of those; KeepOffBackground puts
// that right on leaving. The last three entries, 38 to 40, must differ from one another as well as
// from entry 2.
constexpr ColourLine kPage1Lines[] = {
    {5, " Background color --------------", 2, kBackground, {1}},
    {8, " Menu frame color --------------", 5, kBackground, {2}},
    {9, " Select bar color foreground ---", 6, kForeground, {7}},
    {10, " Select bar color background ---", 7, kBackground, {6}},
    {11, " Line/Menu background color ----", 3, kForeground, {2}},
    {12, " Menu selection line color -----", 4, kForeground, {2}},
    {15, " Name and day color foreground -", 34, kForeground, {35}},
    {16, " Name and day color background -", 35, kBackground, {34}},
    {17, " Date bars color foreground ----", 36, kForeground, {37}},
    {18, " Date bars color background ----", 37, kBackground, {36}},
    {19, " Weekend color -----------------", 38, kBackground, {39, 40, 2}},
    {20, " Special event day color -------", 39, kBackground, {38, 40, 2}},
    {21, " Daytype color -----------------", 40, kForeground, {38, 39, 2}},
};

// Foreground and background of a pair name each other as partners, so neither can be stepped onto
// the other. Entries 8 and 15 have no background of their own and are held against entry 2.
constexpr ColourLine kPage2Lines[] = {
    {4, " Color for names and input fields ----", 1, kForeground, {2}},
    {5, " Prompt field color foreground -------", 9, kForeground, {10}},
    {6, " Prompt field color background -------", 10, kBackground, {9}},
    {7, " Completed entry field color ---------", 8, kForeground, {2}},
    {8, " Headings and footings ---------------", 15, kForeground, {2}},
    {10, " Error line color foreground ---------", 11, kForeground, {12}},
    {11, " Error line color background ---------", 12, kBackground, {11}},
    {14, " Help window color foreground -------", 13, kForeground, {14}},
    {15, " Help window color background -------", 14, kBackground, {13}},
    {19, " Message window color foreground ----", 16, kForeground, {17}},
    {20, " Message window color background ----", 17, kBackground, {16}},
};

// Each level takes four consecutive entries: window foreground and background, then select bar
// foreground and background. Level 1 has 18 to 21, level 4 has 30 to 33.
constexpr ColourLine kPage3Lines[] = {
    {4, " Window level 1 foreground ----", 18, kForeground, {19}},
    {5, " Window level 1 background ----", 19, kBackground, {18}},
    {6, " Select bar foreground --------", 20, kForeground, {21}},
    {7, " Select bar background --------", 21, kBackground, {20}},
    {9, " Window level 2 foreground ----", 22, kForeground, {23}},
    {10, " Window level 2 background ----", 23, kBackground, {22}},
    {11, " Select bar foreground --------", 24, kForeground, {25}},
    {12, " Select bar background --------", 25, kBackground, {24}},
    {14, " Window level 3 foreground ----", 26, kForeground, {27}},
    {15, " Window level 3 background ----", 27, kBackground, {26}},
    {16, " Select bar foreground --------", 28, kForeground, {29}},
    {17, " Select bar background --------", 29, kBackground, {28}},
    {19, " Window level 4 foreground ----", 30, kForeground, {31}},
    {20, " Window level 4 background ----", 31, kBackground, {30}},
    {21, " Select bar foreground --------", 32, kForeground, {33}},
    {22, " Select bar background --------", 33, kBackground, {32}},
};

struct ColourPage {
  std::span<const ColourLine> lines;
  int labelCol;
  // It must clear the labels: on page 1 they are 32 characters from column 2, so they end at
  // column 33 and the marker starts at 34.
  int markerCol;  // the left of the two marker columns
};

constexpr int kPageCount = 3;
// Page n stands at [n - 1], and its number must also match the cases in DrawTitles and DrawPage.
constexpr ColourPage kPages[kPageCount] = {
    {kPage1Lines, 2, 34},
    {kPage2Lines, 1, 39},
    {kPage3Lines, 1, 32},
};

// Titles.
constexpr int kTitleRow = 2;
constexpr int kPage1TitleCol = 7;
constexpr int kPage1SubtitleRow = 3, kPage1SubtitleCol = 12;
constexpr int kPage2TitleCol = 27;
constexpr int kPage3TitleCol = 20;
constexpr int kRuleRow = 3;  // 80 dashes under the titles of pages 2 and 3
// Group headings of page 1; they stand at the label column.
constexpr int kMenuGroupRow = 7, kEditorGroupRow = 14;

// Key lines.
constexpr int kKeyRow = 24, kKeyRow2 = 25, kKeyCol = 2;

// The marker: the left "<" black on white, the right white on black.
constexpr uint8_t kMarkerLeftAttr = 0x70, kMarkerRightAttr = 0x07;

// Page 1, menu sample.
constexpr int kShadeTop = 1, kShadeBottom = 12, kShadeCol = 42;
// Top, left, bottom, right, all inside the box. The inner width of 30 below must equal the parts
// of the title row in DrawMenuSample.
constexpr Rect kMenuBox{2, 45, 10, 76};
constexpr int kMenuInner = kMenuBox.right - kMenuBox.left - 1;  // 30
constexpr int kMenuTitleRow = 3, kMenuTitleCol = 56;
constexpr int kMenuSeparatorRow = 8;
constexpr int kMenuItemCol = 47;
constexpr int kMenuBarRow = 5, kMenuItemRow = 6, kMenuEscRow = 7;
constexpr int kMenuInstructionsRow = 9, kMenuInstructionsCol = 48;
// The shadow lies one column right of the box and one row below it, and starts one cell in from
// the top and the left, which gives the box its depth.
constexpr int kShadowCol = 77, kShadowTop = 3, kShadowRow = 11, kShadowLeft = 46;

// Page 1, schedule editor sample.
constexpr int kDayNameRow = 14, kDayNameCol = 40;
// The two date bars enclose the name rows 16 to 20, so moving one means moving the others.
constexpr int kDateBarRow = 15, kDateBarRow2 = 21, kDateBarCol = 46;
constexpr int kNameTop = 16, kNameBottom = 20, kNameCol = 40;
constexpr int kNameBarRow = 18, kNameBarCol = 39;
constexpr int kDayTypesRow = 18, kDayTypesCol = 52;
constexpr int kLegendRow = 22, kLegendCol = 46, kLegendTextCol = 47, kLegendTextCol2 = 66;
constexpr int kWeekendCols[] = {47, 49, 57, 59, 67, 69};
constexpr int kSpecialDayCol = 73;

// Page 2 samples.
constexpr int kInputHeadRow = 4, kSampleLabelCol = 45, kSampleCol = 66;
constexpr int kPromptRow = 6, kCompletedRow = 7, kHeadingRow = 8;
constexpr int kErrorRow = 11, kErrorCol = 45;
constexpr int kHelpRow = 14, kHelpCol = 52, kHelpRow2 = 15, kMessagesCol = 60;
constexpr int kGeneralRow = 19, kGeneralCol = 50, kGeneralRow2 = 20;

// Page 3 samples: one window per level, later ones over the earlier.
struct SampleWindow {
  Rect box;
  int textCol;
};
// The bottom row of one window is the top row of the next, and DrawWindowSamples paints them in
// this order so that the higher level covers the shared row. The text starts two columns right of
// the left border.
constexpr SampleWindow kSampleWindows[4] = {
    {{4, 38, 8, 73}, 40},
    {{8, 40, 13, 75}, 42},
    {{13, 42, 18, 77}, 44},
    {{18, 44, 23, 79}, 46},
};
// The select bar is the second line inside each window.
constexpr int kSampleBarLine = 2;

// -------------------------------------------------------------------------

std::string Chars(int code, int count = 1) {
  // The codes are given as int because most of those used for frames and blocks are above 127; the
  // cast keeps their byte value.
  return std::string(static_cast<size_t>(count), static_cast<char>(code));
}

// The page must be 1 to kPageCount, as nothing is checked here; EditColours keeps it in that
// range.
const ColourPage& PageOf(int page) {
  return kPages[page - 1];
}

void DrawTitles(Ui& ui, int page) {
  switch (page) {
    case 1:
      PrintAt(ui, "General color selection", 0, kTitleRow, kPage1TitleCol, ui.attrHeading);
      PrintAt(ui, "Page 1 of 3.", 0, kPage1SubtitleRow, kPage1SubtitleCol, ui.attrHeading);
      PrintAt(ui, "Menu colors.", 0, kMenuGroupRow, PageOf(1).labelCol, ui.attrHeading);
      PrintAt(ui, "Editor colors.", 0, kEditorGroupRow, PageOf(1).labelCol, ui.attrHeading);
      break;
    case 2:
      PrintAt(ui, "Input pages - Page 2 of 3.", 0, kTitleRow, kPage2TitleCol, ui.attrHeading);
      PrintAt(ui, std::string(80, '-'), 0, kRuleRow, 1, ui.attrHeading);
      break;
    default:
      PrintAt(ui, "Selecting window colors - Page 3 of 3.", 0, kTitleRow, kPage3TitleCol,
              ui.attrHeading);
      PrintAt(ui, std::string(80, '-'), 0, kRuleRow, 1, ui.attrHeading);
      break;
  }
}

void DrawMenuSample(Ui& ui) {
  // The shading goes first, since the box is then painted over it. 80 - 42 + 1 = 39 characters
  // fill the row from column 42 to the right edge.
  for (int r = kShadeTop; r <= kShadeBottom; ++r)
    PrintAt(ui, Chars(178, 80 - kShadeCol + 1), 0, r, kShadeCol, ui.attrShade);
  const Rect& b = kMenuBox;
  const uint8_t frame = ui.attrMenuFrame;
  PrintAt(ui, Chars(214) + Chars(220, kMenuInner) + Chars(183), 0, b.top, b.left, frame);
  for (int r = b.top + 1; r < b.bottom; ++r)
    PrintAt(ui, Chars(186) + Chars(' ', kMenuInner) + Chars(186), 0, r, b.left, frame);
  // 10 blocks, 11 blanks and 9 blocks make up the inner width of 30. The gap is exactly as long as
  // the title printed into it later, at column 45 + 1 + 10 = 56.
  PrintAt(ui, Chars(186) + Chars(219, 10) + Chars(' ', 11) + Chars(219, 9) + Chars(186), 0,
          kMenuTitleRow, b.left, frame);
  PrintAt(ui, Chars(199) + Chars(196, kMenuInner) + Chars(182), 0, kMenuSeparatorRow, b.left,
          frame);
  PrintAt(ui, Chars(200) + Chars(205, kMenuInner) + Chars(188), 0, b.bottom, b.left, frame);
  PrintAt(ui, "Sample Menu", 0, kMenuTitleRow, kMenuTitleCol, ui.attrMenuTitle);
  PrintAt(ui, "  1 - Selection 1.          ", 0, kMenuBarRow, kMenuItemCol, ui.attrSelectBar);
  PrintAt(ui, "  2 - Selection 2.", 0, kMenuItemRow, kMenuItemCol, ui.attrShade);
  PrintAt(ui, "Esc - Menu selection.", 0, kMenuEscRow, kMenuItemCol, ui.attrMenuLine);
  PrintAt(ui, " Instructions", 0, kMenuInstructionsRow, kMenuInstructionsCol, frame);
  // Attribute 0 is black on black, so the blanks show as a shadow whatever colours are chosen. It
  // is drawn after the shading, which it has to cover.
  for (int r = kShadowTop; r <= kShadowRow; ++r) PrintAt(ui, " ", 0, r, kShadowCol, 0);
  PrintAt(ui, Chars(' ', kShadowCol - kShadowLeft + 1), 0, kShadowRow, kShadowLeft, 0);
}

void DrawEditorSample(Ui& ui) {
  const std::string dateBar = " 1 2 3   7       14        31 ";
  PrintAt(ui, " Sunday ", 0, kDayNameRow, kDayNameCol, ui.attrNameDay);
  PrintAt(ui, dateBar, 0, kDateBarRow, kDateBarCol, ui.attrDateBar);
  PrintAt(ui, dateBar, 0, kDateBarRow2, kDateBarCol, ui.attrDateBar);
  // Printed over the start of the bar just drawn, to show day 1 as the selected one; before the
  // bar it would be lost.
  PrintAt(ui, " 1", 0, kDateBarRow, kDateBarCol, ui.attrNameDay);
  for (int r = kNameTop; r <= kNameBottom; ++r) PrintAt(ui, "Name", 0, r, kNameCol, ui.attrNormal);
  // This replaces the plain name in the middle row, starting one column further left, so the loop
  // above must have run.
  PrintAt(ui, " Name  ", 0, kNameBarRow, kNameBarCol, ui.attrNameDay);
  PrintAt(ui, Chars(219) + " V       D V  D D D D ", 0, kDayTypesRow, kDayTypesCol, ui.attrDayType);
  PrintAt(ui, "D                  V", 0, kLegendRow, kLegendCol, ui.attrDayType);
  // The legend text falls on the blanks between the two letters of the line before, so it has to
  // be printed after that line.
  PrintAt(ui, "=Daytype", 0, kLegendRow, kLegendTextCol, ui.attrNormal);
  PrintAt(ui, "=Daytype", 0, kLegendRow, kLegendTextCol2, ui.attrNormal);
  // This comes last because it recolours single cells of text that is already there. Printing the
  // day types afterwards would put their own attribute back on the weekend and special day
  // columns.
  for (int r = kNameTop; r <= kNameBottom; ++r) {
    for (int c : kWeekendCols) SetAttr(ui, 0, r, c, ui.attrWeekend, 1);
    SetAttr(ui, 0, r, kSpecialDayCol, ui.attrSpecialDay, 1);
  }
}

// The samples stand beside the lines that change them: the prompt sample in row 6 next to entries
// 9 and 10, the error sample in row 11 next to 11 and 12. A line moved in kPage2Lines needs its
// sample moved too.
void DrawInputSamples(Ui& ui) {
  PrintAt(ui, "Names and request for input fields.", 0, kInputHeadRow, kSampleLabelCol,
          ui.attrNormal);
  PrintAt(ui, "Input request ------", 0, kPromptRow, kSampleLabelCol, ui.attrNormal);
  PrintAt(ui, "Input request ------", 0, kCompletedRow, kSampleLabelCol, ui.attrNormal);
  PrintAt(ui, "Headings, footings -", 0, kHeadingRow, kSampleLabelCol, ui.attrNormal);
  PrintAt(ui, Chars(221) + "Prompt line " + Chars(222), 0, kPromptRow, kSampleCol, ui.attrInput);
  PrintAt(ui, "Completed line", 0, kCompletedRow, kSampleCol, ui.attrCompleted);
  PrintAt(ui, "Sample text", 0, kHeadingRow, kSampleCol, ui.attrHeading);
  PrintAt(ui, "       Error line messages       ", 0, kErrorRow, kErrorCol, ui.attrError);
  PrintAt(ui, "Help ", 0, kHelpRow, kHelpCol, ui.attrHelp);
  PrintAt(ui, "Messages.....", 0, kHelpRow2, kMessagesCol, ui.attrHelp);
  PrintAt(ui, "General", 0, kGeneralRow, kGeneralCol, ui.attrMessage);
  PrintAt(ui, "Messages.....", 0, kGeneralRow2, kMessagesCol, ui.attrMessage);
}

void DrawWindowSamples(Ui& ui) {
  const uint8_t window[4] = {ui.attrWindow1, ui.attrWindow2, ui.attrWindow3, ui.attrWindow4};
  const uint8_t bar[4] = {ui.attrWindowBar1, ui.attrWindowBar2, ui.attrWindowBar3,
                          ui.attrWindowBar4};
  for (int level = 0; level < 4; ++level) {
    const SampleWindow& w = kSampleWindows[level];
    DrawBox(ui, window[level], 1, window[level], w.box);
    // Starts below the top border and stops before the bottom one. The box from row 4 to 8 gets
    // three lines, in rows 5 to 7, and the second is the select bar.
    for (int line = 1; w.box.top + line < w.box.bottom; ++line) {
      const int row = w.box.top + line;
      if (line == kSampleBarLine)
        PrintAt(ui, " Select bar or prompt color ", 0, row, w.textCol, bar[level]);
      else
        PrintAt(ui, " Window line number " + std::to_string(line), 0, row, w.textCol,
                window[level]);
    }
  }
}

void DrawKeyLines(Ui& ui) {
  PrintAt(ui,
          Chars(24) + "=Up   " + Chars(25) + "=Down  " + Chars(17) + "-" + "=Down color  " + "-" +
              Chars(16) + "=Up color   PgDn=Next page  PgUp=Previous page",
          0, kKeyRow, kKeyCol, ui.attrHeading);
  PrintAt(ui, "F1=Help  Esc=Menu   F2, F3 and F4=Default colors   F10=Save the choosen colors", 0,
          kKeyRow2, kKeyCol, ui.attrHeading);
}

// current counts from 1. The other lines get two blanks, which wipe an old marker. The marker has
// fixed attributes, one the reverse of the other, so it can be seen whatever the colour table
// holds.
void DrawMarkers(Ui& ui, const ColourPage& p, int current) {
  for (size_t i = 0; i < p.lines.size(); ++i) {
    const int row = p.lines[i].row;
    if (static_cast<int>(i) + 1 == current) {
      PrintAt(ui, "<", 0, row, p.markerCol, kMarkerLeftAttr);
      PrintAt(ui, "<", 0, row, p.markerCol + 1, kMarkerRightAttr);
    } else {
      PrintAt(ui, "  ", 0, row, p.markerCol, ui.attrNormal);
    }
  }
}

// The whole page over a screen cleared in the current names and background
// colours, so that every cell follows a change at once.
void DrawPage(Ui& ui, int page, int current) {
  // The colours must be set before the screen is cleared, because clearing fills the cells with
  // the current ones.
  SetColours(ui, ui.colourTable[1], ui.colourTable[2], ui.colourTable[2]);
  ClearScreen(ui);
  SetCursor(ui, 0, 0, 0);
  const ColourPage& p = PageOf(page);
  DrawTitles(ui, page);
  for (const ColourLine& line : p.lines)
    PrintAt(ui, line.label, 0, line.row, p.labelCol, ui.attrNormal);
  switch (page) {
    case 1:
      DrawMenuSample(ui);
      DrawEditorSample(ui);
      break;
    case 2:
      DrawInputSamples(ui);
      break;
    default:
      DrawWindowSamples(ui);
      break;
  }
  DrawKeyLines(ui);
  DrawMarkers(ui, p, current);
}

// Below 0 a value becomes the top of its range, above the top it becomes 0.
int Wrap(int value, int top) {
  // Wrap(-1, 7) gives 7 and Wrap(16, 15) gives 0. A value far outside the range, as a damaged
  // table might hold, is brought back into it too.
  if (value < 0) return top;
  if (value > top) return 0;
  return value;
}

// Steps the line's entry one value in `direction`, and on past every value
// one of its partners holds.
void StepColour(std::array<int, 41>& table, const ColourLine& line, int direction) {
  // A reference, so the table itself changes; the caller must then compute the attributes.
  int& value = table[static_cast<size_t>(line.entry)];
  auto taken = [&](int v) {
    for (int partner : line.partners)
      if (partner != 0 && table[static_cast<size_t>(partner)] == v) return true;
    return false;
  };
  // With entry 2 at 7, stepping entry 1 up from 6 lands on 7, which is taken, and goes on to 8.
  // Stepping down from 8 skips 7 in the same way and ends at 6.
  value = Wrap(value + direction, line.top);
  // At most three partners in a range of at least eight values: this ends.
  for (int tries = 0; taken(value) && tries <= line.top; ++tries)
    value = Wrap(value + direction, line.top);
}

// Before leaving: the colours that would make text vanish into the screen's
// background move one step on.
void KeepOffBackground(Ui& ui) {
  struct Checked {
    int entry;
    int top;
  };
  // These entries are shown on the screen background, entry 2, which can be stepped onto their
  // value from page 1.
  constexpr Checked kChecked[] = {
      {5, kBackground}, {3, kForeground}, {4, kForeground}, {8, kForeground}, {15, kForeground}};
  auto& t = ui.colourTable;
  for (const Checked& c : kChecked) {
    int& value = t[static_cast<size_t>(c.entry)];
    // One step is enough, as the neighbouring value cannot equal entry 2 again. If entry 2 is 7, a
    // menu frame of 7 wraps to 0 and a heading of 7 becomes 8.
    if (value == t[2]) value = Wrap(value + 1, c.top);
  }
  ComputeAttributes(ui);
}

// An error without a text of its own gives a plain "Error"; ShowSaveFailure prints the number as
// well, so the cause can still be told.
std::string FileErrorText(int number) {
  switch (number) {
    case kErrFileNotFound:
      return "File not found";
    case kErrDeviceIO:
      return "Device I/O error";
    case kErrDiskFull:
      return "Disk full";
    case kErrBadFileName:
      return "Bad file name";
    case kErrTooManyFiles:
      return "Too many files";
    case kErrPermissionDenied:
      return "Permission denied";
    case kErrDiskNotReady:
      return "Disk not ready";
    case kErrPathFileAccess:
      return "Path/File access error";
    case kErrPathNotFound:
      return "Path not found";
    default:
      return "Error";
  }
}

// A failed save stays on line 25 until the next key; the pages stay open so
// the user can try again or leave with Esc.
void ShowSaveFailure(Ui& ui, const RtvError& e) {
  const std::string text = "Colors not saved: " + FileErrorText(e.number()) + ", error " +
                           std::to_string(e.number()) + " in " + e.where();
  // The key line is wiped over its full width first, so nothing of it shows on either side of the
  // message.
  PrintAt(ui, std::string(80, ' '), 0, kKeyRow2, 1, ui.attrError);
  // Centres the text: 60 characters start at column 41 - 30 = 11 and end at 70. Longer than 80, it
  // starts at column 1 and is cut to 81 - 1 = 80 characters, so it stays on the line.
  const int col = std::max(1, 41 - static_cast<int>(text.size()) / 2);
  PrintAt(ui, text.substr(0, static_cast<size_t>(81 - col)), 0, kKeyRow2, col, ui.attrError);
  ErrorBeep(ui);
}

// Clears the screen in the colours now in the table, so the next screen does not start on the old
// background.
void Leave(Ui& ui) {
  SetColours(ui, ui.colourTable[1], ui.colourTable[2], ui.colourTable[2]);
  ClearScreen(ui);
}

}  // namespace

void EditColours(Program& prog) {
  Ui& ui = prog.ui;
  // Without colours there is nothing to choose, so the screen is not shown at all.
  if (ui.monochrome) return;
  int page = 1, line = 1;
  // Holds a failed save until the next pass. DrawPage clears the screen, so the message can be
  // printed only after it; the reset that follows makes it vanish with the next key.
  std::optional<RtvError> failure;
  for (;;) {
    DrawPage(ui, page, line);
    if (failure) ShowSaveFailure(ui, *failure);
    failure.reset();
    const Key key = WaitKey(ui);
    const ColourPage& p = PageOf(page);
    const int count = static_cast<int>(p.lines.size());
    if (IsExt(key, kScanUp)) {
      line = line == 1 ? count : line - 1;
    } else if (IsExt(key, kScanDown)) {
      line = line == count ? 1 : line + 1;
    } else if (IsExt(key, kScanRight) || IsExt(key, kScanLeft)) {
      // The table in use is changed, not a copy, so there is no way back to the earlier colours on
      // Esc.
      StepColour(ui.colourTable, p.lines[static_cast<size_t>(line - 1)],
                 IsExt(key, kScanRight) ? 1 : -1);
      ComputeAttributes(ui);
    } else if (IsExt(key, kScanPgDn)) {
      page = page % kPageCount + 1;
      line = 1;
    } else if (IsExt(key, kScanPgUp)) {
      page = page == 1 ? kPageCount : page - 1;
      line = 1;
    } else if (IsExt(key, kScanF2) || IsExt(key, kScanF3) || IsExt(key, kScanF4)) {
      // F2, F3 and F4 give 1, 2 and 3, which relies on their scan codes following that of F1
      // without a gap.
      LoadDefaultColours(ui, key.code - kScanF1);
      line = 1;
    } else if (IsExt(key, kScanF1)) {
      ShowHelp(ui, 9);
      ShortBeep(ui);
    } else if (IsExt(key, kScanF10)) {
      // Before the save, so that the file gets the corrected colours and not the clashing ones.
      KeepOffBackground(ui);
      try {
        SaveColourFile(DiskFileSystem::WorkingDirectory(), ui.colourTable);
      } catch (const RtvError& e) {
        failure = e;
        // Back to the same page and line, with the colours as chosen, apart from the corrections
        // just made.
        continue;
      }
      ComputeAttributes(ui);
      Leave(ui);
      return;
    } else if (IsChar(key, kCharEsc)) {
      // Needed here too: although nothing is written, the changed colours stay in use after
      // leaving.
      KeepOffBackground(ui);
      Leave(ui);
      return;
    } else {
      ShortBeep(ui);
    }
  }
}
