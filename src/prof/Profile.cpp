/*
 * Edits six department terms directly in prog.dept.settings, driven by a table that gives each
 * line its label, length, help topic, settings entry and default. EditProfile stores the field's
 * text, fills any empty terms and refreshes the one label that depends on another line, and only
 * then looks at the key. F10 therefore saves complete settings, and Esc has to reload them because
 * the edits are already in memory.
 */
#include "prof/Profile.h"

#include <array>

#include "data/ManagerSettings.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

// Layout.
constexpr int kTitleRow = 2, kTitleCol = 30;
constexpr int kTopRuleRow = 3, kBottomRuleRow = 23;
constexpr int kKeyLineRow = 24, kKeyLineCol = 6;
constexpr int kLabelCol = 2;
constexpr int kValueCol = 56;
constexpr int kFirstRow = 11;  // line k stands on row 10 + k
// Labels fill columns 2 to 54, which leaves column 55 blank before the values in column 56.
constexpr size_t kLabelWidth = 53;
constexpr int kLines = 6;
constexpr int kSpecialEventNameLine = 2;
// These two line numbers must follow the order of kProfileLines; moving a row there means changing
// them too.
constexpr int kSpecialEventMarkLine = 5;

// One row of the screen. The entry field is the index passed to SettingsEntry, so the order of
// rows here is independent of the order in the settings.
struct ProfileLine {
  const char* label;  // line 5's label is built from the Special Event name
  int length;
  bool isMark;  // a report mark, which may not be "."
  int helpTopic;
  int entry;
  const char* defaultValue;
};

const std::array<ProfileLine, kLines> kProfileLines = {{
    {"Client Type -----------------------------------------", 14, false, 13, kClientType,
     "Employee"},
    {"Name of Special Event days --------------------------", 17, false, 18, kSpecialEventName,
     "Scheduled Holiday"},
    {"Classification of reports ---------------------------", 23, false, 14, kReportClassification,
     "For internal use only"},
    {"Date reference in basic record ----------------------", 20, false, 20, kDateReference,
     "Date of hire"},
    {"", 1, true, 16, kSpecialEventMark, "*"},
    {"Characters indicating weekends on reports -----------", 1, true, 17, kWeekendMark, "\xFE"},
}};

// Lines count from 1 and the array from 0, so k must lie in 1 to kLines.
const ProfileLine& Line(int k) {
  return kProfileLines[static_cast<size_t>(k - 1)];
}

int RowOf(int k) {
  return kFirstRow - 1 + k;
}

std::string LabelOf(const ManagerSettings& settings, int k) {
  if (k != kSpecialEventMarkLine) return Line(k).label;
  const std::string& name = SpecialEventName(settings);
  std::string label = "Character indicating " + Article(name) + name + " on reports ";
  // With the name "Scheduled Holiday" and the article "a ", the text is 52 characters long and
  // gets one dash to reach 53.
  if (label.size() < kLabelWidth) label.append(kLabelWidth - label.size(), '-');
  // A longer name from an older file must not run into the value column.
  return label.substr(0, kLabelWidth);
}

void DrawLabel(Ui& ui, const ManagerSettings& settings, int k) {
  PrintAt(ui, LabelOf(settings, k), 0, RowOf(k), kLabelCol, ui.attrNormal);
}

void DrawValue(Ui& ui, const ManagerSettings& settings, int k) {
  const std::string& value = SettingsEntry(settings, Line(k).entry);
  // Padding to the full field length wipes the rest of a longer value shown there before.
  PrintAt(ui, PadRight(value, static_cast<size_t>(Line(k).length)), 0, RowOf(k), kValueCol,
          ui.attrCompleted);
}

void DrawScreen(Ui& ui, const ManagerSettings& settings) {
  SetColours(ui, ui.colourTable[1], ui.colourTable[2], ui.screenBorder);
  ClearScreen(ui);
  const std::string rule(80, '-');
  PrintAt(ui, "Department Profiles", 0, kTitleRow, kTitleCol, ui.attrHeading);
  PrintAt(ui, rule, 0, kTopRuleRow, 1, ui.attrHeading);
  for (int k = 1; k <= kLines; ++k) {
    DrawLabel(ui, settings, k);
    DrawValue(ui, settings, k);
  }
  PrintAt(ui, rule, 0, kBottomRuleRow, 1, ui.attrHeading);
  PrintAt(ui, ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, ui.attrHeading);
}

// An emptied term is never kept: it takes its default as soon as its line
// is left.
void FillDefaults(Ui& ui, ManagerSettings& settings) {
  // All six lines are checked, not just the one being left, so a term that was already empty when
  // the screen opened is also filled once the first field is left.
  for (int k = 1; k <= kLines; ++k) {
    std::string& value = SettingsEntry(settings, Line(k).entry);
    if (!value.empty()) continue;
    value = Line(k).defaultValue;
    DrawValue(ui, settings, k);
  }
}

}  // namespace

void EditProfile(Program& prog) {
  ManagerSettings& settings = prog.dept.settings;
  DrawScreen(prog.ui, settings);
  int k = 1;
  for (;;) {
    // The settings file quotes every entry and has no escape for a quote.
    const FieldDescription field{.row = RowOf(k),
                                 .col = kValueCol,
                                 .length = Line(k).length,
                                 .denied = Line(k).isMark ? "\"." : "\""};
    std::string& value = SettingsEntry(settings, Line(k).entry);
    const FieldResult r = EditField(prog.ui, field, value);
    value = r.text;
    FillDefaults(prog.ui, settings);
    if (k == kSpecialEventNameLine) DrawLabel(prog.ui, settings, kSpecialEventMarkLine);

    const Key key = r.key;
    // Home has no meaning here; the other movement keys step through the lines.
    if (!IsExt(key, kScanHome) && StepThroughFields(key, k, kLines)) continue;
    if (IsExt(key, kScanF1)) {
      ShowHelp(prog.ui, Line(k).helpTopic);
    } else if (IsExt(key, kScanF10)) {
      // A refusal keeps the user on the same line with the edits still in memory; only Esc or a
      // completed save leaves the screen.
      if (RefusedAsReadOnly(prog)) continue;
      prog.dept.SaveSettings();
      return;
    } else if (IsChar(key, kCharEsc)) {
      // Reloading replaces the edited settings, which the menu and other screens also read.
      prog.dept.ReloadSettings();
      return;
    } else {
      ErrorBeep(prog.ui);
    }
  }
}
