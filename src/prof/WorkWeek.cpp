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
  return SettingsEntry(prog, kWorkStartSunday - 1 + line);
}

void ShowFlag(Program& prog, int line) {
  PrintAt(prog, Flag(prog, line) == "Y" ? "Yes" : "No ", 0, kFirstRow - 1 + line, kFlagCol,
          prog.attrCompleted);
}

std::string Dashed(const std::string& name) {
  std::string line = name + " ";
  if (line.size() < 28) line.append(28 - line.size(), '-');
  return line;
}

}  // namespace

void EditWorkWeek(Program& prog) {
  ClearScreen(prog);
  PrintAt(prog, "Setting up the work week.", 0, 2, 28, prog.attrHeading);
  PrintAt(prog, std::string(80, '-'), 0, 3, 1, prog.attrHeading);
  PrintAt(prog, "On what days will work start", 0, 7, 26, prog.attrNormal);
  for (int line = 1; line <= kLines; ++line) {
    const std::string name = line < kLines ? WeekdayName(line) : SpecialEventName(prog);
    PrintAt(prog, Dashed(name), 0, kFirstRow - 1 + line, 24, prog.attrNormal);
    if (Flag(prog, line) != "Y") Flag(prog, line) = "N";
    ShowFlag(prog, line);
  }
  PrintAt(prog, std::string(80, '-'), 0, 23, 1, prog.attrHeading);
  PrintAt(prog, prog.editorKeyLine, 0, 24, 6, prog.attrHeading);

  int k = 1;
  for (;;) {
    SetUpField(prog,
               {.row = kFirstRow - 1 + k,
                .col = kFlagCol,
                .length = 1,
                .frame = 0,
                .align = 0,
                .caseMode = 1,
                .allowed = "YN"},
               Flag(prog, k));
    EditField(prog);
    Flag(prog, k) = prog.fieldText.empty() ? "N" : prog.fieldText;
    ShowFlag(prog, k);

    if (StepThroughFields(prog.fieldKey, k, kLines)) continue;

    switch (prog.fieldKey) {
      case kScanF1:
        ShowHelp(prog, kHelpTopic);
        break;
      case kScanF10:
        SaveManagerSettings(prog, prog.deptDir);
        return;
      case kCharEsc:
        LoadManagerSettings(prog, prog.deptDir);
        return;
      default:
        ErrorBeep(prog);
        break;
    }
  }
}
