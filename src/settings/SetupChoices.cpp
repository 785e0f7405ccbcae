/*
 * Runs a cascade of pop-up windows that ends in four kinds of settings. A colour display first
 * offers the choice between colours and other options; a monochrome one goes straight to the
 * selection window, from which the setting windows open. The printer and options windows work on
 * prog.options, saving it or reading it back from the file on Esc. The destination window builds a
 * separate DestinationChoice and saves it only when it is complete. Both kinds of saving wait
 * until the window's own block has ended.
 */
#include "settings/SetupChoices.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/OptionsFile.h"
#include "data/ReportDestination.h"
#include "settings/ColourScreens.h"
#include "settings/PlanningChoice.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// Choice window (colour display only).
constexpr Rect kChoiceWindow{7, 30, 16, 77};
constexpr int kChoiceCol = 32;
constexpr int kChoiceTitleRow = 8, kChoiceFootRow = 15, kChoiceFirstItemRow = 11;
const char* const kChoiceItems[] = {" 1 - Change colors            ",
                                    " 2 - Other options            "};

// Selection window.
constexpr Rect kSelectionWindow{9, 21, 19, 61};
constexpr int kSelectionCol = 23;
constexpr int kSelectionTitleRow = 10, kSelectionFootRow = 18, kSelectionFirstItemRow = 13;
const char* const kSelectionItems[] = {
    " 1 - Select a Printer                ", " 2 - Select other options            ",
    " 3 - Select where reports go         ", " 4 - Planning keys and commands      "};

// Printer window.
constexpr Rect kPrinterWindow{11, 23, 22, 66};
constexpr int kPrinterCol = 25;
constexpr int kPrinterTitleRow = 12, kPrinterFirstItemRow = 15;
constexpr int kPrinterEnterRow = 20, kPrinterEscRow = 21;
const char* const kPrinterItems[] = {
    " 1 - IBM Matrix or Laser Printer        ", " 2 - Epson Matrix Printer               ",
    " 3 - Hewlett-Packard Printer            ", " 4 - Other                              "};

// Options window.
constexpr Rect kOptionsWindow{11, 17, 21, 68};
constexpr int kOptionsCol = 19;
constexpr int kOptionsTitleRow = 12, kOptionsSaveRow = 19, kOptionsEscRow = 20;
constexpr int kOptionsFirstRow = 14;  // line k on row k + 13
constexpr int kValueCol = 64, kAnswerCol = 65;
// One yes/no line of the options window. variable points to a member of Options, so a single loop
// can edit whichever option the line names.
struct OptionLine {
  const char* label;
  int labelCol;
  int Options::*variable;
  bool emptyKeepsValue;  // else an empty answer stores 0
};
const OptionLine kOptionLines[] = {
    {"Auto field advance - Y/N --", 37, &Options::optAutoAdvance, true},
    {"Turn off the sound - Y/N --", 37, &Options::optSoundOff, true},
    {"Alternate Date format (DD-MM-YYYY) - Y/N --", 21, &Options::optAltDate, false},
    {"Alternate Currency format (1.123,45) - Y/N --", 19, &Options::optAltCurrency, false},
};

// Destination window: the options window's place, taller for the queue or
// device line and a queue's own choices below it.
constexpr Rect kDestinationWindow{11, 17, 24, 68};
constexpr int kDestinationCol = 19;
constexpr int kDestinationTitleRow = 12, kDestinationFirstItemRow = 14;
// Column 27 is the window's text column 19 plus the eight characters of "Queue:  " or "Device: ",
// so a path is typed where the saved one was shown.
constexpr int kTargetRow = 19, kTargetFieldCol = 27, kTargetFieldLength = 38;
constexpr int kDestinationEnterRow = 22, kDestinationEscRow = 23;
const char* const kDestinationItems[] = {
    " 1 - Text file in the reports folder    ", " 2 - PDF file in the reports folder     ",
    " 3 - Print queue                        ", " 4 - Printer device                     "};
// In the order of kDestinationItems: item n has the kind at index n - 1. kQueueItem and
// kDeviceItem rest on the same order, so all of them change together.
const DestinationKind kDestinationKinds[] = {DestinationKind::kTextFile, DestinationKind::kPdfFile,
                                             DestinationKind::kPrintQueue,
                                             DestinationKind::kDevice};
// A queue's choices below its name; a PDF file's paper on the target line.
constexpr int kRawRow = 20, kRawValueCol = 55;
constexpr int kCopiesRow = 21, kCopiesFieldCol = 27;
// The queue's paper shares the copies row: the copies field takes columns 27 and 28, the label
// starts at 32 and the field runs from 39 to 47.
constexpr int kQueuePaperLabelCol = 32, kQueuePaperFieldCol = 39;
constexpr int kPaperFieldLength = 9;  // "executive"
constexpr int kQueueItem = 3, kDeviceItem = 4;

// The items of a window, the selected one in the bar colour.
template <size_t N>
void DrawItems(Ui& ui, const char* const (&items)[N], int firstRow, int col, int selected,
               uint8_t attr, uint8_t bar) {
  // N comes from the array itself, so the number of items follows the table. Items are counted
  // from 1 but indexed from 0, hence the + 1; a selection outside 1..N leaves all of them in the
  // normal colour.
  for (size_t i = 0; i < N; ++i)
    PrintAt(ui, items[i], 0, firstRow + static_cast<int>(i), col,
            static_cast<int>(i) + 1 == selected ? bar : attr);
}

// Up and Down through 1..count, wrapping; false for any other key.
bool MoveSelection(const Key& key, int& selected, int count) {
  // With a count of 4, Up on item 1 gives 4 and Down on item 4 gives 1. With a count of 1 the
  // selection stays put, yet the key counts as handled and the caller does not beep.
  if (IsExt(key, kScanUp)) {
    selected = selected == 1 ? count : selected - 1;
    return true;
  }
  if (IsExt(key, kScanDown)) {
    selected = selected == count ? 1 : selected + 1;
    return true;
  }
  return false;
}

// A notice of the destination window on line 25, until the window closes.
void Notice(Ui& ui, const std::string& text) {
  ErrorBeep(ui);
  // The whole row is blanked first, or a short notice would leave the ends of a longer one
  // standing.
  PrintAt(ui, std::string(80, ' '), 0, 25, 1, ui.attrError);
  // Centres the text: the 30 characters of the queue notice start at column 41 - 15 = 26. An
  // 80-character text starts at column 1, so that is the longest that fits.
  PrintAt(ui, text, 0, 25, 41 - static_cast<int>(text.size()) / 2, ui.attrError);
}

// Callers run this after a key has been read, so a notice stays on the screen until the user does
// something.
void ClearNotice(Ui& ui) {
  PrintAt(ui, std::string(80, ' '), 0, 25, 1, ui.attrNormal);
}

// Only Enter writes the marked number into prog.options. Esc sets selected to 0, which no item
// has, and the code after the window takes that as the sign to read the options back instead of
// saving them.
void PrinterWindow(Program& prog) {
  Ui& ui = prog.ui;
  int selected = prog.options.optPrinterType;
  // A stored type outside 1..4 marks the first item; the stored value itself is replaced only when
  // Enter is pressed.
  if (selected < 1 || selected > 4) selected = 1;
  {
    PopUp window(ui, kPrinterWindow, 1, ui.attrWindow4);
    PrintAt(ui, "Select...", 0, kPrinterTitleRow, kPrinterCol, ui.attrWindow4);
    PrintAt(ui, "Press " + ui.enterSymbol + " after choosing.", 0, kPrinterEnterRow, kPrinterCol,
            ui.attrWindow4);
    PrintAt(ui, "Press Esc for Menu.", 0, kPrinterEscRow, kPrinterCol, ui.attrWindow4);
    for (;;) {
      DrawItems(ui, kPrinterItems, kPrinterFirstItemRow, kPrinterCol, selected, ui.attrWindow4,
                ui.attrWindowBar4);
      SetCursor(ui, 0, 0, 0);
      const Key key = WaitKey(ui);
      if (MoveSelection(key, selected, 4)) continue;
      if (IsChar(key, kCharEnter)) {
        prog.options.optPrinterType = selected;
        break;
      }
      if (IsChar(key, kCharEsc)) {
        selected = 0;
        break;
      }
      ErrorBeep(ui);
    }
  }
  if (selected == 0)
    LoadOptions(prog.fs, prog.options);
  else
    SaveOptions(prog.fs, prog.options);
}

// Reads the live values, so after an emptied answer on a format line its "N" shows at once. A
// value other than 1 shows as "N".
void DrawOptionValues(Program& prog) {
  for (int k = 1; k <= 4; ++k) {
    const int value = prog.options.*kOptionLines[k - 1].variable;
    PrintAt(prog.ui, value == 1 ? " Y " : " N ", 0, kOptionsFirstRow - 1 + k, kValueCol,
            prog.ui.attrWindow4);
  }
}

// Answers go straight into prog.options while the window is open, not into copies. The way out
// therefore matters: F10 writes them to the file, and Esc must load the file again to take them
// back.
void OptionsWindow(Program& prog) {
  Ui& ui = prog.ui;
  bool save = false;
  {
    PopUp window(ui, kOptionsWindow, 1, ui.attrWindow4);
    PrintAt(ui, "Select...", 0, kOptionsTitleRow, kOptionsCol, ui.attrWindow4);
    for (int k = 1; k <= 4; ++k)
      PrintAt(ui, kOptionLines[k - 1].label, 0, kOptionsFirstRow - 1 + k,
              kOptionLines[k - 1].labelCol, ui.attrWindow4);
    PrintAt(ui, "Press F10 to save.", 0, kOptionsSaveRow, kOptionsCol, ui.attrWindow4);
    PrintAt(ui, "Press Esc for Menu.", 0, kOptionsEscRow, kOptionsCol, ui.attrWindow4);
    DrawOptionValues(prog);
    int k = 1;
    for (;;) {
      const OptionLine& line = kOptionLines[k - 1];
      int& variable = prog.options.*line.variable;
      const FieldResult f = EditField(ui,
                                      {.row = kOptionsFirstRow - 1 + k,
                                       .col = kAnswerCol,
                                       .length = 1,
                                       .letterCase = FieldCase::kUpper,
                                       .allowed = "YN",
                                       .attrInput = ui.attrWindowBar4,
                                       .attrCompleted = ui.attrWindow4},
                                      variable == 1 ? "Y" : "N");
      // The text is taken over before the key is looked at, so the field being edited when F10 is
      // pressed is saved too. Text that comes back with Esc is also stored, and the reload after
      // the window undoes it. When the answer is empty, a sound option of 1 stays 1 while a date
      // option of 1 becomes 0.
      if (f.text == "Y")
        variable = 1;
      else if (f.text == "N")
        variable = 0;
      else if (!line.emptyKeepsValue)
        variable = 0;
      DrawOptionValues(prog);

      if (IsExt(f.key, kScanUp) || IsExt(f.key, kScanShiftTab)) {
        k = k == 1 ? 4 : k - 1;
      } else if (IsExt(f.key, kScanDown) || IsChar(f.key, kCharEnter) || IsChar(f.key, kCharTab)) {
        k = k == 4 ? 1 : k + 1;
      } else if (IsExt(f.key, kScanF10)) {
        save = true;
        break;
      } else if (IsChar(f.key, kCharEsc)) {
        break;
      } else {
        ErrorBeep(ui);
      }
    }
  }
  if (save)
    SaveOptions(prog.fs, prog.options);
  else
    LoadOptions(prog.fs, prog.options);
}

// Enter and F10 are equal in the destination window's list, queue and device steps. AskKindChoices
// does not use this, because there Enter on an earlier field only moves on.
bool IsSave(const Key& key) {
  return IsChar(key, kCharEnter) || IsExt(key, kScanF10);
}

// The queue of the print service to print to, chosen with Up and Down on
// the target line; nothing for Esc or when no queue can be reached.
std::optional<std::string> ChooseQueue(Ui& ui, ReportOutput& output, const std::string& current) {
  const std::optional<std::vector<std::string>> queues = output.PrintQueues();
  // No list and an empty list end the same way. Past this point count is at least 1, which keeps
  // selected - 1 a valid index.
  if (!queues || queues->empty()) {
    Notice(ui, "No print queue can be reached.");
    return std::nullopt;
  }
  const int count = static_cast<int>(queues->size());
  // Starts on the queue kept so far, or on the first one when the list does not have it. Should a
  // name be listed twice, the last one is marked.
  int selected = 1;
  for (int i = 0; i < count; ++i)
    if ((*queues)[static_cast<size_t>(i)] == current) selected = i + 1;
  for (;;) {
    const std::string of = " " + std::to_string(selected) + " of " + std::to_string(count);
    std::string shown = "Queue:  " + (*queues)[static_cast<size_t>(selected - 1)];
    // Keeps the counter at the right end of the line: 68 - 19 = 49 columns, less the 7 of " 2 of
    // 5", leave 42 for the label and the name.
    const size_t width =
        static_cast<size_t>(kDestinationWindow.right - kDestinationCol) - of.size();
    shown = FitWidth(shown, width) + of;
    PrintAt(ui, shown, 0, kTargetRow, kDestinationCol, ui.attrWindowBar4);
    SetCursor(ui, 0, 0, 0);
    const Key key = WaitKey(ui);
    ClearNotice(ui);
    if (MoveSelection(key, selected, count)) continue;
    // The name is returned from the list and not from the fitted text, so a long name is not cut.
    if (IsSave(key)) return (*queues)[static_cast<size_t>(selected - 1)];
    if (IsChar(key, kCharEsc)) return std::nullopt;
    ErrorBeep(ui);
  }
}

// The device path typed on the target line; nothing for Esc.
std::optional<std::string> AskDevicePath(Ui& ui, const std::string& current) {
  PrintAt(ui, "Device:", 0, kTargetRow, kDestinationCol, ui.attrWindow4);
  std::string path = current;
  for (;;) {
    const FieldResult f = EditField(ui,
                                    {.row = kTargetRow,
                                     .col = kTargetFieldCol,
                                     .length = kTargetFieldLength,
                                     .attrInput = ui.attrWindowBar4,
                                     .attrCompleted = ui.attrWindow4},
                                    path);
    // The typed text is kept for the next pass, so after a refusal the user corrects it instead of
    // starting over.
    path = f.text;
    if (IsChar(f.key, kCharEsc)) {
      ClearNotice(ui);
      return std::nullopt;
    }
    // There is no second field to step to, so keys that would move on elsewhere are refused with a
    // beep.
    if (!IsSave(f.key)) {
      ErrorBeep(ui);
      continue;
    }
    // Only a path that IsDevicePath accepts gets out of the loop. A refusal leaves its notice
    // standing while the field is edited again.
    if (IsDevicePath(path)) {
      ClearNotice(ui);
      return path;
    }
    Notice(ui, "A printer device is a path below /dev, such as /dev/usb/lp0.");
  }
}

// Where a kind's paper is shown and typed.
struct PaperPlace {
  int row, labelCol, fieldCol;
  // Text to the right of the field that tells what leaving it blank means.
  const char* blankMeans;
};
// The target line of a queue holds its name, so its paper moves down to the copies row; a PDF file
// has no target and uses the target line itself. Other kinds would get the PDF file's place, so
// ask only for kinds that have paper.
PaperPlace PaperPlaceOf(DestinationKind kind) {
  if (kind == DestinationKind::kPrintQueue)
    return {kCopiesRow, kQueuePaperLabelCol, kQueuePaperFieldCol, "blank: queue's"};
  return {kTargetRow, kDestinationCol, kTargetFieldCol, "blank: the system's"};
}

// The choices of a queue or a PDF file below the item list (the queue's
// name is drawn by the caller); blank rows for the other kinds.
void DrawKindChoices(Ui& ui, DestinationKind kind, const std::string& raw,
                     const std::string& copies, const std::string& paper) {
  const uint8_t a = ui.attrWindow4;
  const int inner = kDestinationWindow.right - kDestinationCol;
  // Both rows are blanked whatever the kind, or the choices of a queue would stay when the marker
  // moves to another item. The target row is left alone, because for a queue it holds the name.
  for (int row = kRawRow; row <= kCopiesRow; ++row)
    PrintAt(ui, std::string(static_cast<size_t>(inner), ' '), 0, row, kDestinationCol, a);
  if (kind == DestinationKind::kPrintQueue) {
    PrintAt(ui, "Raw printer, its own bytes - Y/N --", 0, kRawRow, kDestinationCol, a);
    PrintAt(ui, " " + raw + " ", 0, kRawRow, kRawValueCol, a);
    PrintAt(ui, "Copies:", 0, kCopiesRow, kDestinationCol, a);
    PrintAt(ui, FitWidth(copies, 2), 0, kCopiesRow, kCopiesFieldCol, a);
  }
  if (kind == DestinationKind::kPrintQueue || kind == DestinationKind::kPdfFile) {
    const PaperPlace place = PaperPlaceOf(kind);
    PrintAt(ui, "Paper:", 0, place.row, place.labelCol, a);
    PrintAt(ui, FitWidth(paper, kPaperFieldLength), 0, place.row, place.fieldCol, a);
    // Two columns after the field: 39 + 9 + 2 = 50 for a queue, 27 + 9 + 2 = 38 for a PDF file.
    PrintAt(ui, place.blankMeans, 0, place.row, place.fieldCol + kPaperFieldLength + 2, a);
  }
}

// The copies, paper and raw mark of a queue, or the paper of a PDF file,
// asked below the choice; nothing for Esc. Enter on the last field or F10
// takes them once each field holds what the choice can keep.
std::optional<DestinationChoice> AskKindChoices(Ui& ui, DestinationChoice choice) {
  const bool queue = choice.kind == DestinationKind::kPrintQueue;
  // The fields are edited as text beside choice, which is changed only when everything is
  // accepted; Esc simply drops the texts.
  std::string raw = choice.raw ? "Y" : "N";
  std::string copies = std::to_string(choice.copies);
  std::string paper = choice.paper;
  const PaperPlace place = PaperPlaceOf(choice.kind);
  enum Field { kRaw, kCopies, kPaper };
  // current counts through this list from 1. A queue goes through three fields; a PDF file has
  // one, which is also the last, so Enter finishes there at once.
  const std::vector<Field> fields =
      queue ? std::vector<Field>{kRaw, kCopies, kPaper} : std::vector<Field>{kPaper};
  const int count = static_cast<int>(fields.size());
  int current = 1;
  for (;;) {
    DrawKindChoices(ui, choice.kind, raw, copies, paper);
    const Field field = fields[static_cast<size_t>(current - 1)];
    FieldDescription d{.attrInput = ui.attrWindowBar4, .attrCompleted = ui.attrWindow4};
    // Points to the string behind the current field, so one EditField call and one assignment
    // serve all three. Paper is the default, and the other branches redirect it.
    std::string* text = &paper;
    if (field == kRaw) {
      d.row = kRawRow, d.col = kRawValueCol + 1, d.length = 1;
      d.letterCase = FieldCase::kUpper, d.allowed = "YN";
      text = &raw;
    } else if (field == kCopies) {
      d.row = kCopiesRow, d.col = kCopiesFieldCol, d.length = 2, d.allowed = "0123456789";
      text = &copies;
    } else {
      d.row = place.row, d.col = place.fieldCol, d.length = kPaperFieldLength;
      d.letterCase = FieldCase::kLower, d.allowed = "abcdefghijklmnopqrstuvwxyz0123456789";
    }
    const FieldResult f = EditField(ui, d, *text);
    *text = f.text;
    if (IsChar(f.key, kCharEsc)) {
      ClearNotice(ui);
      return std::nullopt;
    }
    // A field is left only with what it may hold.
    if (field == kRaw && raw.empty()) raw = "N";
    // An empty field becomes "1" before std::stoi, which throws on a text without digits; two
    // digits cannot overflow it. "0" is refused and the same field is asked again, while "01" is
    // rewritten as "1".
    if (field == kCopies) {
      if (copies.empty()) copies = "1";
      const int n = std::stoi(copies);
      if (n < 1 || n > kMaxCopies) {
        Notice(ui, "Copies: 1 to " + std::to_string(kMaxCopies) + ".");
        continue;
      }
      copies = std::to_string(n);
    }
    // A blank paper passes unchecked; anything else must equal one of the PaperNames() exactly.
    // The notice lists those names, and continue keeps both the field and the typed text for
    // correction.
    if (field == kPaper && !paper.empty()) {
      const std::vector<std::string>& names = PaperNames();
      if (std::find(names.begin(), names.end(), paper) == names.end()) {
        std::string all;
        for (const std::string& name : names) all += (all.empty() ? "" : " ") + name;
        Notice(ui, "Paper: " + all + " or blank.");
        continue;
      }
    }
    ClearNotice(ui);
    // F10 finishes from any field, Enter only from the last. Fields that were not visited keep
    // what the choice brought in. This comes after the tests above, so a field with a refused
    // value cannot be left this way.
    if (IsExt(f.key, kScanF10) || (IsChar(f.key, kCharEnter) && current == count)) {
      // For a PDF file raw is stored as off and copies as 1, whatever the choice held before.
      choice.raw = queue && raw == "Y";
      choice.copies = queue ? std::stoi(copies) : 1;
      choice.paper = paper;
      return choice;
    }
    // Reached only with an accepted value: a key that StepThroughFields knows moves current,
    // another one beeps and the same field is offered again.
    if (!StepThroughFields(f.key, current, count)) ErrorBeep(ui);
  }
}

// Shows what is stored for the marked kind while the marker moves. It reads only saved, so nothing
// from a step that was broken off appears.
void DrawTarget(Ui& ui, int selected, const DestinationChoice& saved) {
  const int inner = kDestinationWindow.right - kDestinationCol;
  const DestinationKind kind = kDestinationKinds[selected - 1];
  // One kind is stored at a time, so on the other items the rows must come out blank. For those
  // the last call below passes kTextFile, a kind without choices, which makes DrawKindChoices only
  // blank its rows.
  const bool isSaved = saved.kind == kind;
  std::string line;
  if (isSaved && kind == DestinationKind::kPrintQueue) line = "Queue:  " + saved.target;
  if (isSaved && kind == DestinationKind::kDevice) line = "Device: " + saved.target;
  // Printed even when line is empty, to wipe the name, path or paper left there by another item.
  PrintAt(ui, FitWidth(line, static_cast<size_t>(inner)), 0, kTargetRow, kDestinationCol,
          ui.attrWindow4);
  // The saved choices of the kind; a kind not chosen yet shows none.
  if (isSaved)
    DrawKindChoices(ui, kind, saved.raw ? "Y" : "N", std::to_string(saved.copies), saved.paper);
  else
    DrawKindChoices(ui, DestinationKind::kTextFile, "", "", "");
}

// Works in steps: mark a kind, give its target, then its own choices. Esc in a later step leaves
// target or chosen without a value, and the loop goes back to the item list; Esc on the list
// closes the window. The file is written only if chosen was filled.
void DestinationWindow(Program& prog, ReportOutput& output) {
  Ui& ui = prog.ui;
  // The choice is kept beside the options.
  FileSystem& files = prog.fs;
  const DestinationChoice saved = LoadDestination(files);
  int selected = 1;
  for (int i = 0; i < 4; ++i)
    if (kDestinationKinds[i] == saved.kind) selected = i + 1;
  std::optional<DestinationChoice> chosen;
  {
    PopUp window(ui, kDestinationWindow, 1, ui.attrWindow4);
    PrintAt(ui, "Select...", 0, kDestinationTitleRow, kDestinationCol, ui.attrWindow4);
    PrintAt(ui, "Press " + ui.enterSymbol + " or F10 to save.", 0, kDestinationEnterRow,
            kDestinationCol, ui.attrWindow4);
    PrintAt(ui, "Press Esc for Menu.", 0, kDestinationEscRow, kDestinationCol, ui.attrWindow4);
    while (!chosen) {
      DrawItems(ui, kDestinationItems, kDestinationFirstItemRow, kDestinationCol, selected,
                ui.attrWindow4, ui.attrWindowBar4);
      DrawTarget(ui, selected, saved);
      SetCursor(ui, 0, 0, 0);
      const Key key = WaitKey(ui);
      // Comes after the wait, so that a notice from ChooseQueue can be read on the item list until
      // the next key.
      ClearNotice(ui);
      if (MoveSelection(key, selected, 4)) continue;
      if (IsChar(key, kCharEsc)) break;
      if (!IsSave(key)) {
        ErrorBeep(ui);
        continue;
      }
      const DestinationKind kind = kDestinationKinds[selected - 1];
      // A kind chosen again starts from what was kept for it.
      DestinationChoice choice = saved.kind == kind ? saved : DestinationChoice{kind, ""};
      // Having no value means the step was left with Esc. The two folder kinds have nothing to ask
      // and set a target at once, so they pass the check below.
      std::optional<std::string> target;
      if (selected == kQueueItem)
        target = ChooseQueue(ui, output, choice.target);
      else if (selected == kDeviceItem)
        target = AskDevicePath(ui, choice.target);
      else
        target = "";
      if (!target) continue;
      choice.target = *target;
      // Replaces the bar-coloured line and its counter from ChooseQueue with plain text, as the
      // bar now belongs to the fields below.
      if (kind == DestinationKind::kPrintQueue)
        PrintAt(ui, FitWidth("Queue:  " + choice.target, static_cast<size_t>(kDestinationWindow.right - kDestinationCol)), 0, kTargetRow, kDestinationCol, ui.attrWindow4);
      // Esc in these fields leaves chosen empty, so a queue's user returns to the item list and
      // not to the choice of queue.
      if (kind == DestinationKind::kPrintQueue || kind == DestinationKind::kPdfFile)
        chosen = AskKindChoices(ui, choice);
      else
        chosen = choice;
    }
  }
  if (chosen) SaveDestination(files, *chosen);
}

// The selection window; returns when it is left with Esc.
void SelectionWindow(Program& prog, ReportOutput& output) {
  Ui& ui = prog.ui;
  // Stays open beneath the setting windows until this function returns, so the user comes back to
  // it with the same item marked.
  PopUp window(ui, kSelectionWindow, 1, ui.attrWindow2);
  PrintAt(ui, "Select...", 0, kSelectionTitleRow, kSelectionCol, ui.attrWindow2);
  PrintAt(ui, "Press Esc for Menu.", 0, kSelectionFootRow, kSelectionCol, ui.attrWindow2);
  int selected = 1;
  for (;;) {
    DrawItems(ui, kSelectionItems, kSelectionFirstItemRow, kSelectionCol, selected, ui.attrWindow2,
              ui.attrWindowBar2);
    SetCursor(ui, 0, 0, 0);
    const Key key = WaitKey(ui);
    // The count follows kSelectionItems, but the branches below go by position and the last one
    // takes every item after the third. A new item needs its own branch.
    if (MoveSelection(key, selected, static_cast<int>(std::size(kSelectionItems)))) continue;
    if (IsChar(key, kCharEsc)) return;
    if (!IsChar(key, kCharEnter)) {
      ErrorBeep(ui);
      continue;
    }
    if (selected == 1)
      PrinterWindow(prog);
    else if (selected == 2)
      OptionsWindow(prog);
    else if (selected == 3)
      DestinationWindow(prog, output);
    else
      PlanningKeysWindow(prog);
  }
}

}  // namespace

void SetupChoices(Program& prog, ReportOutput& output) {
  Ui& ui = prog.ui;
  if (ui.monochrome) {
    SelectionWindow(prog, output);
    return;
  }
  bool colours = false;
  {
    PopUp window(ui, kChoiceWindow, 1, ui.attrWindow1);
    PrintAt(ui, "Selection of color and other options.", 0, kChoiceTitleRow, kChoiceCol,
            ui.attrWindow1);
    PrintAt(ui, "Make a selection or Press Esc for Menu.", 0, kChoiceFootRow, kChoiceCol,
            ui.attrWindow1);
    int selected = 1;
    // Drops keys typed before the window appeared, which could otherwise choose an item unseen.
    DiscardKeys(ui);
    for (;;) {
      DrawItems(ui, kChoiceItems, kChoiceFirstItemRow, kChoiceCol, selected, ui.attrWindow1,
                ui.attrWindowBar1);
      SetCursor(ui, 0, 0, 0);
      const Key key = WaitKey(ui);
      if (MoveSelection(key, selected, 2)) continue;
      if (IsChar(key, kCharEsc)) break;
      if (!IsChar(key, kCharEnter)) {
        ErrorBeep(ui);
        continue;
      }
      // Colours leave the loop, and this window does not come back after them. Item 2 is called
      // from inside the loop and returns to this window.
      if (selected == 1) {
        colours = true;
        break;
      }
      SelectionWindow(prog, output);
    }
  }
  // The colour pages take the whole screen: the choice window is closed first.
  if (colours) EditColours(prog);
}
