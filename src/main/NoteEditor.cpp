/*
 * Edits one day's note in a pop-up as four fixed-width lines and stores it on request. EditNote
 * reads the stored note, cuts it into lines and loops over the fields, so typing and clearing
 * touch only the lines in memory. F10 joins them and hands the whole text to the open year, whose
 * answer supplies the new day code and the created and removed flags. Esc or F3 leaves without
 * storing anything.
 */
#include "main/NoteEditor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"

namespace {

constexpr Rect kWindow{8, 18, 19, 51};
constexpr int kCaptionRow = 8, kCaptionCol = 29;
constexpr int kNameRow = 9, kNameCol = 20, kNameWidth = 31;
constexpr int kDateRow = 10, kDateCol = 19;
constexpr int kUpperRuleRow = 11, kLowerRuleRow = 16;
constexpr int kFirstLineRow = 12, kLineCol = 20, kLines = 4;
constexpr int kKeysRow1 = 17, kKeysRow2 = 18, kKeysCol = 20;
constexpr int kHelpTopic = 19;

// An empty string counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Cuts a longer line as well as filling a shorter one, so in the joined text line i starts at i *
// kNoteLineLength, the offset at which EditNote cuts it again.
std::string PadLine(std::string line) {
  line.resize(kNoteLineLength, ' ');
  return line;
}

// " Monday, March 5, 2024", or " Monday, 5 March, 2024" with the day first.
std::string NoteDateLine(const std::string& weekdayText, int day, const std::string& monthName,
                         int altDate, const std::string& yearText) {
  // Drops only the trailing blank, " Monday " becoming " Monday"; the leading one stays as a
  // margin. With no weekday the line starts at the comma.
  std::string date = weekdayText.empty() ? "" : weekdayText.substr(0, weekdayText.size() - 1);
  if (altDate == 1) {
    date += ", " + std::to_string(day) + " " + monthName;
  } else {
    date += ", " + monthName + " " + std::to_string(day);
  }
  return date + ", " + yearText;
}

void DrawWindow(Ui& ui, const std::string& displayName, const std::string& dateLine) {
  const uint8_t attr = ui.attrMessage;
  DrawBox(ui, attr, 1, attr, kWindow);
  PrintAt(ui, " Note for: ", 0, kCaptionRow, kCaptionCol, attr);
  PrintAt(ui, displayName.substr(0, kNameWidth), 0, kNameRow, kNameCol, attr);
  PrintAt(ui, dateLine, 0, kDateRow, kDateCol, attr);
  // 1 + 32 + 1 = 34 characters, the full width from column 18 to 51, so the ends replace the
  // border on both sides.
  const std::string divider = std::string(1, static_cast<char>(195)) +
                              std::string(32, static_cast<char>(196)) + static_cast<char>(180);
  PrintAt(ui, divider, 0, kUpperRuleRow, kWindow.left, attr);
  PrintAt(ui, divider, 0, kLowerRuleRow, kWindow.left, attr);
  PrintAt(ui, "F1=Help       Esc or F3=Cancel", 0, kKeysRow1, kKeysCol, attr);
  PrintAt(ui, "F4=Clear            F10=Save", 0, kKeysRow2, kKeysCol, attr);
}

void ShowLines(Ui& ui, const std::array<std::string, 4>& lines) {
  for (int i = 0; i < 4; ++i) {
    PrintAt(ui, PadLine(lines[static_cast<size_t>(i)]), 0, kFirstLineRow + i, kLineCol,
            ui.attrMessage);
  }
}

}  // namespace

NoteResult EditNote(Program& prog, int recordNumber, DayCode& dayCode,
                    const std::string& weekdayText, const std::string& displayName, int day,
                    int month) {
  NoteResult result;
  // A day outside the index range returns before the window opens, with both flags false and
  // dayCode as it came.
  const int k = DayIndex(month, day);
  if (k < 1 || k > kDayIndexCount) return result;

  prog.ui.messageNumber = 0;
  SetCursor(prog.ui, 0, 0, 0);
  std::optional<PopUp> window;
  window.emplace(prog.ui, kWindow, 1);
  const std::string& monthName =
      prog.calendar.monthNames.at(static_cast<size_t>(std::clamp(month, 1, 12)));
  DrawWindow(prog.ui, displayName,
             NoteDateLine(weekdayText, day, monthName, prog.options.optAltDate,
                          prog.dept.currentYearText));

  const std::string original = prog.dept.year->ReadNote(recordNumber, k);
  std::array<std::string, 4> lines;
  // The cuts start at 0, 30, 60 and 90; substr throws for a start beyond the end, so the text must
  // hold at least 90 characters.
  for (size_t i = 0; i < 4; ++i) lines[i] = original.substr(i * kNoteLineLength, kNoteLineLength);
  ShowLines(prog.ui, lines);

  bool done = false;
  int line = 1;
  while (!done) {
    // The window's own colour stands for both field colours.
    const FieldResult typed = EditField(prog.ui,
                                        {.row = kFirstLineRow - 1 + line,
                                         .col = kLineCol,
                                         .length = kNoteLineLength,
                                         .frame = FieldFrame::kNone,
                                         .align = FieldAlign::kTrimRight,
                                         .attrInput = prog.ui.attrMessage,
                                         .attrCompleted = prog.ui.attrMessage},
                                        lines[static_cast<size_t>(line - 1)]);
    // Kept before the key is looked at, so F10 saves the line being typed without leaving it
    // first.
    lines[static_cast<size_t>(line - 1)] = typed.text;

    // True means the key was used to move between the lines; the keys below are tested only
    // otherwise.
    if (StepThroughFields(typed.key, line, kLines)) continue;

    const Key key = typed.key;
    if (IsExt(key, kScanF1)) {
      ShowHelp(prog.ui, kHelpTopic);
    } else if (IsExt(key, kScanF4)) {
      // Clears the lines in memory only. The stored note goes when F10 follows, while Esc after F4
      // leaves it as it was.
      for (std::string& l : lines) l = std::string(kNoteLineLength, ' ');
      ShowLines(prog.ui, lines);
    } else if (IsExt(key, kScanF10)) {
      std::string text;
      for (const std::string& l : lines) text += PadLine(l);
      // Nothing to save: no note, and none typed.
      if (IsBlank(text) && IsBlank(original) && !dayCode.HasNote()) {
        ErrorBeep(prog.ui);
        continue;
      }
      // Asked only once there is something to save; a refusal keeps the window open with the typed
      // text.
      if (RefusedAsReadOnly(prog)) continue;
      const DepartmentYear::NoteSaved saved =
          prog.dept.year->SaveNote(recordNumber, k, text, dayCode);
      // The store decides the note flag, so the caller's copy of the code agrees with the disk.
      dayCode = saved.dayCode;
      result.created = saved.created;
      result.removed = saved.removed;
      done = true;
    } else if (IsChar(key, kCharEsc) || IsExt(key, kScanF3)) {
      done = true;
    } else {
      ErrorBeep(prog.ui);
    }
  }
  window.reset();
  return result;
}
