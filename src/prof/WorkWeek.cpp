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

std::string& Flag(Program& prog, int line) {
  return SettingsEntry(prog.dept.settings, kWorkStartSunday - 1 + line);
}

void ShowFlag(Program& prog, int line) {
  PrintAt(prog.ui, Flag(prog, line) == "Y" ? "Yes" : "No ", 0, kFirstRow - 1 + line, kFlagCol,
          prog.ui.attrCompleted);
}

std::string Dashed(const std::string& name) {
  std::string line = name + " ";
  if (line.size() < 28) line.append(28 - line.size(), '-');
  return line;
}

}  // namespace

void EditWorkWeek(Program& prog) {
  ClearScreen(prog.ui);
  PrintAt(prog.ui, "Setting up the work week.", 0, kTitleRow, kTitleCol, prog.ui.attrHeading);
  PrintAt(prog.ui, std::string(80, '-'), 0, kUpperRuleRow, 1, prog.ui.attrHeading);
  PrintAt(prog.ui, "On what days will work start", 0, kQuestionRow, kQuestionCol,
          prog.ui.attrNormal);
  for (int line = 1; line <= kLines; ++line) {
    const std::string name = line < kLines ? WeekdayName(line) : SpecialEventName(prog.dept.settings);
    PrintAt(prog.ui, Dashed(name), 0, kFirstRow - 1 + line, kNameCol, prog.ui.attrNormal);
    if (Flag(prog, line) != "Y") Flag(prog, line) = "N";
    ShowFlag(prog, line);
  }
  PrintAt(prog.ui, std::string(80, '-'), 0, kLowerRuleRow, 1, prog.ui.attrHeading);
  PrintAt(prog.ui, prog.ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, prog.ui.attrHeading);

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
                                        Flag(prog, k));
    Flag(prog, k) = typed.text.empty() ? "N" : typed.text;
    ShowFlag(prog, k);

    if (StepThroughFields(typed.key, k, kLines)) continue;

    if (IsExt(typed.key, kScanF1)) {
      ShowHelp(prog.ui, kHelpTopic);
    } else if (IsExt(typed.key, kScanF10)) {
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
