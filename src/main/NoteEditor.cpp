#include "main/NoteEditor.h"

#include <algorithm>
#include <array>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Errors.h"

namespace {

constexpr int kTop = 8, kLeft = 18, kBottom = 19, kRight = 51;
constexpr int kHelpTopic = 19;

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

std::string PadLine(std::string line) {
  line.resize(kNoteLineLength, ' ');
  return line;
}

// The field editor draws in attrInput and attrCompleted; the note window
// wants its own colour for both while it is open.
class FieldColours {
 public:
  explicit FieldColours(Program& prog)
      : prog_(prog), input_(prog.ui.attrInput), completed_(prog.ui.attrCompleted) {
    prog.ui.attrInput = prog.ui.attrMessage;
    prog.ui.attrCompleted = prog.ui.attrMessage;
  }
  ~FieldColours() {
    prog_.ui.attrInput = input_;
    prog_.ui.attrCompleted = completed_;
  }
  FieldColours(const FieldColours&) = delete;
  FieldColours& operator=(const FieldColours&) = delete;

 private:
  Program& prog_;
  uint8_t input_, completed_;
};

void DrawWindow(Program& prog, const std::string& weekdayText, const std::string& displayName,
                int day, int month) {
  const uint8_t attr = prog.ui.attrMessage;
  DrawBox(prog.ui, attr, 1, attr, 0, kTop, kLeft, kBottom, kRight);
  PrintAt(prog.ui, " Note for: ", 0, 8, 29, attr);
  PrintAt(prog.ui, displayName.substr(0, 31), 0, 9, 20, attr);
  const std::string& monthName =
      prog.calendar.monthNames.at(static_cast<size_t>(std::clamp(month, 1, 12)));
  std::string date = weekdayText.empty() ? "" : weekdayText.substr(0, weekdayText.size() - 1);
  if (prog.options.optAltDate == 1) {
    date += ", " + std::to_string(day) + " " + monthName;
  } else {
    date += ", " + monthName + " " + std::to_string(day);
  }
  PrintAt(prog.ui, date + ", " + prog.dept.currentYearText, 0, 10, 19, attr);
  const std::string divider = std::string(1, static_cast<char>(195)) +
                              std::string(32, static_cast<char>(196)) + static_cast<char>(180);
  PrintAt(prog.ui, divider, 0, 11, 18, attr);
  PrintAt(prog.ui, divider, 0, 16, 18, attr);
  PrintAt(prog.ui, "F1=Help       Esc or F3=Cancel", 0, 17, 20, attr);
  PrintAt(prog.ui, "F4=Clear            F10=Save", 0, 18, 20, attr);
}

void ShowLines(Program& prog, const std::array<std::string, 4>& lines) {
  for (int i = 0; i < 4; ++i) {
    PrintAt(prog.ui, PadLine(lines[static_cast<size_t>(i)]), 0, 12 + i, 20, prog.ui.attrMessage);
  }
}

}  // namespace

NoteResult EditNote(Program& prog, int recordNumber, uint8_t& dayCode,
                    const std::string& weekdayText, const std::string& displayName, int day,
                    int month) {
  NoteResult result;
  const int k = DayIndex(month, day);
  if (k < 1 || k > kDayIndexCount) return result;

  FieldColours colours(prog);
  prog.ui.messageNumber = 0;
  SetCursor(prog.ui, 0, 0, 0);
  ++prog.ui.windowDepth;
  WindowCall(prog.ui, 1, kTop, kLeft, kBottom, kRight, prog.ui.windowDepth, 1);
  DrawWindow(prog, weekdayText, displayName, day, month);

  RecordFile indexFile = OpenNoteIndexFile(prog.dept.deptDir, prog.dept.currentYearText);
  NoteIndexRecord index = ParseNoteIndexRecord(indexFile.Read(recordNumber));
  const int existing = index.pointer[static_cast<size_t>(k)];
  RecordFile noteFile;
  NoteRecord note;
  if (existing > 0) {
    noteFile = OpenNoteFile(prog.dept.deptDir, prog.dept.currentYearText);
    note = ParseNoteRecord(noteFile.Read(existing));
    // A record never written reads as zero bytes: that is no text.
    std::replace(note.noteText.begin(), note.noteText.end(), '\0', ' ');
  }
  const std::string original = note.noteText;
  std::array<std::string, 4> lines;
  for (size_t i = 0; i < 4; ++i) lines[i] = original.substr(i * kNoteLineLength, kNoteLineLength);
  ShowLines(prog, lines);

  bool saved = false;
  std::string text;
  int line = 1;
  while (!saved) {
    SetUpField(prog.ui,
               {.row = 11 + line, .col = 20, .length = kNoteLineLength, .frame = 0, .align = 2},
               lines[static_cast<size_t>(line - 1)]);
    EditField(prog.ui);
    lines[static_cast<size_t>(line - 1)] = prog.ui.fieldText;

    if (StepThroughFields(prog.ui.fieldKey, line, 4)) continue;

    switch (prog.ui.fieldKey) {
      case kScanF1:
        ShowHelp(prog.ui, kHelpTopic);
        break;
      case kScanF4:
        for (std::string& l : lines) l = std::string(kNoteLineLength, ' ');
        ShowLines(prog, lines);
        break;
      case kScanF10: {
        text.clear();
        for (const std::string& l : lines) text += PadLine(l);
        const bool blank = IsBlank(text);
        if (existing == 0 && blank) {
          ErrorBeep(prog.ui);
          break;
        }
        if (existing > 0 && blank) {
          // The pointer goes first: a note listed as free is never still
          // reachable from an index record, even after a crash in between.
          index.pointer[static_cast<size_t>(k)] = 0;
          indexFile.Write(recordNumber, SerialiseNoteIndexRecord(index));
          indexFile.Sync();
          note.noteText = text;
          noteFile.Write(existing, SerialiseNoteRecord(note));
          noteFile.Sync();
          RecordFile freeSlots = OpenFreeSlotFile(prog.dept.deptDir, prog.dept.currentYearText);
          ReleaseNoteSlot(freeSlots, existing);
        } else if (existing > 0) {
          note.noteText = text;
          noteFile.Write(existing, SerialiseNoteRecord(note));
          noteFile.Sync();
        } else {
          noteFile = OpenNoteFile(prog.dept.deptDir, prog.dept.currentYearText);
          RecordFile freeSlots = OpenFreeSlotFile(prog.dept.deptDir, prog.dept.currentYearText);
          const int slot = AllocateNoteSlot(freeSlots, noteFile);
          NoteRecord fresh;
          fresh.noteText = text;
          noteFile.Write(slot, SerialiseNoteRecord(fresh));
          noteFile.Sync();
          index.pointer[static_cast<size_t>(k)] = static_cast<int16_t>(slot);
          indexFile.Write(recordNumber, SerialiseNoteIndexRecord(index));
          indexFile.Sync();
        }
        saved = true;
        break;
      }
      case kCharEsc:
      case kScanF3:
        text = original;
        saved = true;
        break;
      default:
        ErrorBeep(prog.ui);
        break;
    }
  }

  noteFile.Close();
  indexFile.Close();
  WindowCall(prog.ui, 2, kTop, kLeft, kBottom, kRight, prog.ui.windowDepth, 1);
  --prog.ui.windowDepth;

  const bool wasBlank = IsBlank(original);
  const bool isBlank = IsBlank(text);
  result.created = wasBlank && !isBlank;
  result.removed = !wasBlank && isBlank;
  if (result.created && dayCode < 128) dayCode = static_cast<uint8_t>(dayCode + 128);
  if (result.removed && dayCode >= 128) dayCode = static_cast<uint8_t>(dayCode - 128);
  return result;
}

void WriteDayCodeToDisk(Program& prog, int recordNumber, int dayIndex, uint8_t code) {
  if (recordNumber < 1 || recordNumber > prog.dept.yearFile.RecordCount() || dayIndex < 1 ||
      dayIndex > kDayIndexCount) {
    throw RtvError(kErrBadRecordNumber, prog.dept.yearFile.Path());
  }
  EmployeeRecord record = ParseEmployeeRecord(prog.dept.yearFile.Read(recordNumber));
  record.dayCodes[static_cast<size_t>(dayIndex - 1)] = static_cast<char>(code);
  prog.dept.yearFile.Write(recordNumber, SerialiseEmployeeRecord(record));
  prog.dept.yearFile.Sync();
  prog.dept.yearFile.Close();
  prog.dept.yearFile = OpenYearFile(prog.dept.deptDir, prog.dept.currentYearText);
}
