#include "prof/WorkWeek.h"

#include "data/ManagerSettings.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"

namespace {

constexpr int kLines = 8;  // Sunday .. Saturday, then Special Event days
constexpr int kFirstRow = 10;
constexpr int kFlagCol = 53;
constexpr int kHelpTopic = 15;

std::string& Flag(Program& prog, int line) {
  return SettingsEntry(prog.settings, kWorkStartSunday - 1 + line);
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
  PrintAt(prog.ui, "Setting up the work week.", 0, 2, 28, prog.ui.attrHeading);
  PrintAt(prog.ui, std::string(80, '-'), 0, 3, 1, prog.ui.attrHeading);
  PrintAt(prog.ui, "On what days will work start", 0, 7, 26, prog.ui.attrNormal);
  for (int line = 1; line <= kLines; ++line) {
    const std::string name = line < kLines ? WeekdayName(line) : SpecialEventName(prog.settings);
    PrintAt(prog.ui, Dashed(name), 0, kFirstRow - 1 + line, 24, prog.ui.attrNormal);
    if (Flag(prog, line) != "Y") Flag(prog, line) = "N";
    ShowFlag(prog, line);
  }
  PrintAt(prog.ui, std::string(80, '-'), 0, 23, 1, prog.ui.attrHeading);
  PrintAt(prog.ui, prog.ui.editorKeyLine, 0, 24, 6, prog.ui.attrHeading);

  int k = 1;
  for (;;) {
    SetUpField(prog.ui,
               {.row = kFirstRow - 1 + k,
                .col = kFlagCol,
                .length = 1,
                .frame = 0,
                .align = 0,
                .caseMode = 1,
                .allowed = "YN"},
               Flag(prog, k));
    EditField(prog.ui);
    Flag(prog, k) = prog.ui.fieldText.empty() ? "N" : prog.ui.fieldText;
    ShowFlag(prog, k);

    if (StepThroughFields(prog.ui.fieldKey, k, kLines)) continue;

    switch (prog.ui.fieldKey) {
      case kScanF1:
        ShowHelp(prog.ui, kHelpTopic);
        break;
      case kScanF10:
        SaveManagerSettings(prog.settings, prog.dept.deptDir);
        return;
      case kCharEsc:
        LoadManagerSettings(prog.settings, prog.dept.deptDir);
        return;
      default:
        ErrorBeep(prog.ui);
        break;
    }
  }
}
