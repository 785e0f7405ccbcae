/*
 * Edits eight Y/N flags, one for each weekday and one for the event days, directly in the
 * department's settings. EditWorkWeek first turns every flag into Y or N, then loops: edit one
 * flag, store it, redraw it as a word, and act on the key. F10 saves the whole settings record,
 * and Esc reloads it, which also undoes the initial clean-up in memory.
 */
#include "prof/WorkWeek.h"

#include "data/ManagerSettings.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"

namespace {

constexpr int kLines = 8;  // Sunday .. Saturday, then Special Event days
constexpr int kTitleRow = 2, kTitleCol = 28;
constexpr int kUpperRuleRow = 3, kLowerRuleRow = 23;
constexpr int kQuestionRow = 7, kQuestionCol = 26;
constexpr int kFirstRow = 10;  // line k on row kFirstRow - 1 + k
constexpr int kNameCol = 24;
constexpr int kFlagCol = 53;
constexpr int kKeyLineRow = 24, kKeyLineCol = 6;
constexpr int kHelpTopic = 15;

std::string& Flag(ManagerSettings& settings, int line) {
  return SettingsEntry(settings, kWorkStartSunday - 1 + line);
}

const std::string& Flag(const ManagerSettings& settings, int line) {
  return SettingsEntry(settings, kWorkStartSunday - 1 + line);
}

void ShowFlag(Ui& ui, const ManagerSettings& settings, int line) {
  // The space after "No" wipes the last letter of an earlier "Yes".
  PrintAt(ui, Flag(settings, line) == "Y" ? "Yes" : "No ", 0, kFirstRow - 1 + line, kFlagCol,
          ui.attrCompleted);
}

std::string Dashed(const std::string& name) {
  std::string line = name + " ";
  // Names are filled to 28 columns, so they end in column 51, just before the flags in column 53:
  // "Sunday " gets 21 dashes. A longer name is not cut.
  if (line.size() < 28) line.append(28 - line.size(), '-');
  return line;
}

void DrawScreen(Ui& ui, const ManagerSettings& settings) {
  ClearScreen(ui);
  PrintAt(ui, "Setting up the work week.", 0, kTitleRow, kTitleCol, ui.attrHeading);
  PrintAt(ui, std::string(80, '-'), 0, kUpperRuleRow, 1, ui.attrHeading);
  PrintAt(ui, "On what days will work start", 0, kQuestionRow, kQuestionCol, ui.attrNormal);
  for (int line = 1; line <= kLines; ++line) {
    const std::string name = line < kLines ? WeekdayName(line) : SpecialEventName(settings);
    PrintAt(ui, Dashed(name), 0, kFirstRow - 1 + line, kNameCol, ui.attrNormal);
    ShowFlag(ui, settings, line);
  }
  PrintAt(ui, std::string(80, '-'), 0, kLowerRuleRow, 1, ui.attrHeading);
  PrintAt(ui, ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, ui.attrHeading);
}

}  // namespace

void EditWorkWeek(Program& prog) {
  // This is a reference to the live settings, so changes take effect in memory at once, before any
  // save.
  ManagerSettings& settings = prog.dept.settings;
  // Anything but Y reads as N, and is written so on F10.
  for (int line = 1; line <= kLines; ++line)
    if (Flag(settings, line) != "Y") Flag(settings, line) = "N";
  DrawScreen(prog.ui, settings);

  int k = 1;
  for (;;) {
    const FieldResult typed = EditField(prog.ui,
                                        {.row = kFirstRow - 1 + k,
                                         .col = kFlagCol,
                                         .length = 1,
                                         .frame = FieldFrame::kNone,
                                         .align = FieldAlign::kAsTyped,
                                         .letterCase = FieldCase::kUpper,
                                         .allowed = "YN"},
                                        Flag(settings, k));
    // An emptied field counts as N, which keeps every flag at Y or N for the save.
    Flag(settings, k) = typed.text.empty() ? "N" : typed.text;
    // The field edits a single letter in the first column of the word, so the full word is drawn
    // again afterwards.
    ShowFlag(prog.ui, settings, k);

    if (StepThroughFields(typed.key, k, kLines)) continue;

    if (IsExt(typed.key, kScanF1)) {
      ShowHelp(prog.ui, kHelpTopic);
    } else if (IsExt(typed.key, kScanF10)) {
      // When the save is refused the loop goes on with the flags as typed, and the user can still
      // leave with Esc.
      if (RefusedAsReadOnly(prog)) continue;
      prog.dept.SaveSettings();
      return;
    } else if (IsChar(typed.key, kCharEsc)) {
      prog.dept.ReloadSettings();
      return;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}
