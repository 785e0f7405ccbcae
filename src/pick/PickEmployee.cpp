#include "pick/PickEmployee.h"

#include <cctype>
#include <vector>

#include "data/EmployeeFile.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Text.h"

namespace {

struct PickEntry {
  int record;
  std::string text;
};

bool StartsWithIgnoringCase(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) !=
        std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

std::vector<PickEntry> Collect(Program& prog, const std::string& search) {
  std::vector<PickEntry> entries;
  const int count = RecordCount(prog.dept.yearFile);
  for (int n = 1; n <= count; ++n) {
    EmployeeRecord r = ParseEmployeeRecord(prog.dept.yearFile.Read(n));
    if (IsBlankEmployee(r)) continue;
    if (!search.empty() && !StartsWithIgnoringCase(r.lastName, search)) continue;
    entries.push_back({n, " " + Trim(r.lastName) + " " + Trim(r.firstName) + " "});
  }
  return entries;
}

void DrawPrompt(Program& prog) {
  DrawBox(prog.ui, prog.ui.attrWindow1, 1, prog.ui.attrWindow1, 0, 11, 25, 20, 67);
  PrintAt(prog.ui, "Enter the starting characters of the", 0, 13, 27, prog.ui.attrWindow1);
  PrintAt(prog.ui, "last name or Press " + prog.ui.enterSymbol + " for all names", 0, 15, 27,
          prog.ui.attrWindow1);
  PrintAt(prog.ui, "Press Esc to return to the Menu...", 0, 19, 27, prog.ui.attrWindow1);
}

// The list window; the chosen record, or 0 for Esc.
int ShowList(Program& prog, const std::vector<PickEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  const int last = std::min(23, n + 14);  // last visible row
  const int v = last - 14;                // visible rows
  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, 14, 30, last + 1, 65, prog.ui.windowDepth, 1);
  DrawBox(prog.ui, prog.ui.attrWindow2, 1, prog.ui.attrWindow2, 0, 14, 30, last + 1, 65);
  SetCursor(prog.ui, 0, 0, 0);
  int first = 1, row = 1;
  const std::string rule18(18, static_cast<char>(196)), rule20(20, static_cast<char>(196));
  auto draw = [&] {
    for (int i = 0; i < v; ++i)
      PrintAt(prog.ui, FitWidth(entries[static_cast<size_t>(first - 1 + i)].text, 34), 0, 15 + i,
              31, prog.ui.attrWindow2);
    PrintAt(prog.ui, first > 1 ? " Page Up for more " : rule18, 0, 14, 39, prog.ui.attrWindow2);
    PrintAt(prog.ui, first + v - 1 < n ? " Page Down for more " : rule20, 0, last + 1, 39,
            prog.ui.attrWindow2);
    SetAttr(prog.ui, 0, 14 + row, 31, prog.ui.attrWindowBar2, 34);
  };
  int chosen = -1;
  while (chosen < 0) {
    draw();
    Key k = WaitKey(prog.ui);
    if (IsChar(k, kCharEnter)) {
      chosen = entries[static_cast<size_t>(first + row - 2)].record;
    } else if (IsChar(k, kCharEsc)) {
      chosen = 0;
    } else if (IsExt(k, kScanUp)) {
      if (row > 1)
        --row;
      else if (first > 1)
        --first;
    } else if (IsExt(k, kScanDown)) {
      if (row < v)
        ++row;
      else if (first + v - 1 < n)
        ++first;
    } else if (IsExt(k, kScanPgUp)) {
      first = std::max(1, first - v);
    } else if (IsExt(k, kScanPgDn)) {
      first = std::min(n - v + 1, first + v);
    } else if (IsExt(k, kScanCtrlHome)) {
      first = 1;
      row = 1;
    } else {
      ErrorBeep(prog.ui);
    }
  }
  WindowCall(prog.ui, 2, 14, 30, last + 1, 65, prog.ui.windowDepth, 1);
  --prog.ui.windowDepth;
  return chosen;
}

}  // namespace

int PickEmployee(Program& prog) {
  if (RecordCount(prog.dept.yearFile) == 0) {
    ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.settings));
    return 0;
  }
  for (;;) {
    DrawPrompt(prog);
    SetUpField(prog.ui, {.row = 17, .col = 42, .length = 11}, "");
    EditField(prog.ui);
    if (prog.ui.fieldKey == kCharEsc) return 0;
    if (prog.ui.fieldKey != kCharEnter) {
      ErrorBeep(prog.ui);
      continue;
    }
    const std::string search = prog.ui.fieldText;
    OpenWorkingWindow(prog.ui);
    std::vector<PickEntry> entries = Collect(prog, search);
    CloseWorkingWindow(prog.ui);
    if (entries.empty()) {
      if (!search.empty() && static_cast<long>(RecordCount(prog.dept.yearFile)) * 768 > 500) {
        prog.ui.messageNumber = 4;
        ShowMessage(prog.ui, 4, search);
        continue;
      }
      ShowEmptyFileNotice(prog.ui, prog.dept.currentYearText, ClientType(prog.settings));
      return 0;
    }
    if (entries.size() == 1 && !search.empty()) return entries.front().record;
    int chosen = ShowList(prog, entries);
    if (chosen > 0) return chosen;
  }
}
