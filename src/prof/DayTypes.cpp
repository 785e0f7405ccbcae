#include "prof/DayTypes.h"

#include <utility>

#include "data/ManagerSettings.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/TimeText.h"

namespace {

constexpr int kRowsPerPage = 12;
constexpr int kDayTypePositions = 72;  // 12 rows of six fields
constexpr int kLastPosition = 76;      // page 2 adds the four blank-day hours
constexpr int kHelpTopic = 8;
constexpr int kFieldColumns[6] = {19, 23, 42, 48, 55, 61};
constexpr int kNameCol = 23;
constexpr int kFirstRow = 8;  // Day Type row i of a page on row kFirstRow - 1 + i
constexpr int kEqualsCol = 21;
constexpr int kBlankDayRow = 21, kBlankDayCol = 10;
constexpr int kTitleRow = 2, kTitleCol = 30;
constexpr int kUpperRuleRow = 3, kLowerRuleRow = 23, kKeyLineRow = 24, kKeyLineCol = 2;
constexpr int kHeadingRow = 5, kHeadingCol = 16;  // three lines

enum class FieldKind { kCode, kName, kStart, kStop };

struct Position {
  int row = 0, col = 0, length = 0;
  int entry = 0;    // managerSettings entry
  int dayType = 0;  // Day Type row 1..24, 0 for the blank-day hours
  FieldKind kind = FieldKind::kCode;
};

// Positions run along each row, six to a row, and the settings entries follow the same order, with
// page 2 continuing at entry 73. For example, p = 9 on page 2 gives i = 2 and field = 2: screen
// row 9, column 42, entry 81, Day Type 14, a start time. DrawPage uses the same rows and columns,
// so the two must change together.
Position PositionOf(int page, int p) {
  Position pos;
  if (p <= kDayTypePositions) {
    const int i = (p - 1) / 6 + 1, field = (p - 1) % 6;
    pos.row = kFirstRow - 1 + i;
    pos.col = kFieldColumns[field];
    pos.entry = page == 1 ? p : kDayTypePositions + p;
    pos.dayType = (page - 1) * kRowsPerPage + i;
    pos.kind = field == 0       ? FieldKind::kCode
               : field == 1     ? FieldKind::kName
               : field % 2 == 0 ? FieldKind::kStart
                                : FieldKind::kStop;
  } else {
    // The four hours stand under the time columns, hence the offset of 2: p = 75 gives field 2,
    // column 55, the second start time.
    const int field = p - kDayTypePositions - 1;  // 0..3
    pos.row = kBlankDayRow;
    pos.col = kFieldColumns[2 + field];
    pos.entry = kBlankDayStart1 + field;
    pos.kind = field % 2 == 0 ? FieldKind::kStart : FieldKind::kStop;
  }
  pos.length = pos.kind == FieldKind::kCode ? 1 : pos.kind == FieldKind::kName ? 13 : 5;
  return pos;
}

bool IsTime(FieldKind kind) {
  return kind == FieldKind::kStart || kind == FieldKind::kStop;
}

bool BeginsWith24(const std::string& s) {
  // Comparing from index 0 is valid for a string of any length, so an empty or one-character text
  // simply does not match.
  return s.compare(0, 2, "24") == 0;
}

// Times compare as text, which gives clock order only while they have the form HH:MM. Both an
// empty entry and 00:00 count as absent.
bool Present(const std::string& time) {
  return time > "00:00";
}

// The characters a code may not be: the double quote, which the settings
// file cannot hold inside an entry, and everything from 128 up, because bit
// 7 of a stored day code is the note flag (254 is also the sort's marker for
// a free row).
std::string RefusedInCodes() {
  std::string s = "\"";
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int c = 128; c <= 255; ++c) s += static_cast<char>(c);
  return s;
}

void DrawPage(Ui& ui, const ManagerSettings& settings, int page) {
  SetColours(ui, ui.colourTable[1], ui.colourTable[2], ui.screenBorder);
  ClearScreen(ui);
  const std::string rule(80, '-');
  PrintAt(ui, "Day Type identification. - Page " + std::to_string(page), 0, kTitleRow, kTitleCol,
          ui.attrHeading);
  PrintAt(ui, rule, 0, kUpperRuleRow, 1, ui.attrHeading);
  PrintAt(ui, "Day    Day                    If Working Hours", 0, kHeadingRow, kHeadingCol,
          ui.attrNormal);
  PrintAt(ui, "Type   Name               Start  Stop  Start  Stop", 0, kHeadingRow + 1, kHeadingCol,
          ui.attrNormal);
  PrintAt(ui, "----   ----               -----  ----  -----  ----", 0, kHeadingRow + 2, kHeadingCol,
          ui.attrNormal);
  for (int i = 1; i <= kRowsPerPage; ++i) {
    const int row = kFirstRow - 1 + i;
    const auto r = DayTypeRow(settings, (page - 1) * kRowsPerPage + i);
    PrintAt(ui, "=", 0, row, kEqualsCol, ui.attrNormal);
    PrintAt(ui, r.code, 0, row, kFieldColumns[0], ui.attrCompleted);
    if (r.name.empty())
      PrintAt(ui, "Not assigned", 0, row, kNameCol, ui.attrNormal);
    else
      PrintAt(ui, r.name, 0, row, kNameCol, ui.attrCompleted);
    const std::string* times[4] = {&r.start1, &r.stop1, &r.start2, &r.stop2};
    for (int t = 0; t < 4; ++t)
      PrintAt(ui, *times[t], 0, row, kFieldColumns[2 + t], ui.attrCompleted);
  }
  if (page == 2) {
    PrintAt(ui, "Blank Day Type in Editors", 0, kBlankDayRow, kBlankDayCol, ui.attrNormal);
    for (int t = 0; t < 4; ++t)
      PrintAt(ui, SettingsEntry(settings, kBlankDayStart1 + t), 0, kBlankDayRow,
              kFieldColumns[2 + t], ui.attrCompleted);
  }
  PrintAt(ui, rule, 0, kLowerRuleRow, 1, ui.attrHeading);
  PrintAt(ui,
          std::string(1, static_cast<char>(24)) + "=Up   " + static_cast<char>(25) + " or " +
              ui.enterSymbol + "=Down   F1=Help   F10=Save  Esc=Cancel   Page Up/Down=Next Page",
          0, kKeyLineRow, kKeyLineCol, ui.attrHeading);
}

bool IsDuplicateCode(const ManagerSettings& settings, const std::string& code, int dayType) {
  for (int r = 1; r <= kDayTypeRows; ++r)
    if (r != dayType && DayTypeRow(settings, r).code == code) return true;
  return false;
}

// Where the cursor is: the page and the position on it, 1..72 for the Day
// Types' six fields a row, then on page 2 73..76 for the blank-day hours.
struct Cursor {
  int page = 1, p = 1;
};

enum class CursorMove { kField, kPage, kNotAMove };

// Tab, Enter, Shift+Tab, Left and the arrows step through the fields, the
// arrows wrapping round the page's columns, and Home goes to the first
// field; Page Up and Page Down turn to the other page's first field, whose
// Day Types are to be drawn.
CursorMove MoveCursor(Cursor& c, Key key) {
  int& p = c.p;
  CursorMove move = CursorMove::kField;
  if (IsChar(key, kCharTab) || IsChar(key, kCharEnter)) {
    p = p == kLastPosition ? 1 : p + 1;
  } else if (IsExt(key, kScanUp)) {
    if (p <= 2)
      p += 66;
    else if (p <= 6)
      p += 70;
    else
      p -= p <= kDayTypePositions ? 6 : 4;
  } else if (IsExt(key, kScanDown)) {
    if (p == 67 || p == 68)
      p -= 66;
    else if (p >= 73)
      p -= 70;
    else
      p += p <= 68 ? 6 : 4;
  } else if (IsExt(key, kScanHome)) {
    p = 1;
  } else if (IsExt(key, kScanShiftTab) || IsExt(key, kScanLeft)) {
    p = p == 1 ? kLastPosition : p - 1;
  } else if (IsExt(key, kScanPgUp) || IsExt(key, kScanPgDn)) {
    c.page = 3 - c.page;
    p = 1;
    move = CursorMove::kPage;
  } else {
    return CursorMove::kNotAMove;
  }
  // Page 1 has no blank-day hours: what would go there goes to the same
  // column's first row.
  if (c.page == 1 && p > kDayTypePositions) p -= 70;
  if (c.page == 2 && p > kLastPosition) p = 1;
  return move;
}

struct Refusal {
  int row = 0;  // Day Type row, 25 for the blank-day hours; 0: none
  PeriodCheck check = PeriodCheck::kConsistent;
};

// The F10 check over every Day Type row and then the blank-day hours: the
// first row refused.
Refusal CheckAllPeriods(ManagerSettings& settings) {
  for (int r = 1; r <= kDayTypeRows; ++r) {
    auto row = DayTypeRow(settings, r);
    const PeriodCheck c = CheckPeriods(row.start1, row.stop1, row.start2, row.stop2);
    if (c != PeriodCheck::kConsistent) return {r, c};
  }
  auto& m = settings.managerSettings;
  const size_t b = kBlankDayStart1;
  // These are the stored entries themselves, so a period that CheckPeriods moves is moved in the
  // settings too.
  const PeriodCheck c = CheckPeriods(m.at(b), m.at(b + 1), m.at(b + 2), m.at(b + 3));
  if (c != PeriodCheck::kConsistent) return {kDayTypeRows + 1, c};
  return {};
}

Message MessageOf(PeriodCheck check) {
  switch (check) {
    case PeriodCheck::kStartOrStopMissing:
      return Message::kStartOrStopMissing;
    case PeriodCheck::kOver24Hours:
      return Message::kOver24Hours;
    case PeriodCheck::kConsistent:
      break;
  }
  return Message::kNone;
}

}  // namespace

// Completes a short entry to HH:MM before checking it: "8" becomes "8:", then "08:" and finally
// "08:00", while "8:3" becomes "08:30". An empty text ends as 00:00, which CheckPeriods reads as
// no time. Three or more characters without a colon, such as "830", are refused, as is a colon
// after the third character or later. The text is fit to store only when the message is kNone.
NormalisedTime NormaliseTime(const std::string& typed) {
  NormalisedTime t{typed, Message::kNone};
  std::string& s = t.text;
  if (s.find(':') == std::string::npos && s.size() < 3) s += ':';
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon > 2) {
    t.message = Message::kBadTime;
    return t;
  }
  for (; colon < 2; ++colon) s.insert(0, "0");
  while (s.size() < 5) s += '0';
  // A start at 24 has a message of its own, given before this check.
  switch (CheckTimeText(s, TimeRole::kStop)) {
    case TimeTextFault::kNone:
    case TimeTextFault::kStartAt24:
      break;
    case TimeTextFault::kMalformed:
      t.message = Message::kBadTime;
      break;
    case TimeTextFault::kAfter24:
      t.message = Message::kLaterThan24;
      break;
  }
  return t;
}

// Sorts the row by which times are present, one bit each: start1 1, stop1 2, start2 4, stop2 8. A
// lone second period is moved into the first, so the arguments may change even though the result
// is only a verdict. A swap leads to mask 2 or 3, which returns at once, so the loop runs at most
// twice.
PeriodCheck CheckPeriods(std::string& start1, std::string& stop1, std::string& start2,
                         std::string& stop2) {
  for (;;) {
    const int mask = (Present(start1) ? 1 : 0) + (Present(stop1) ? 2 : 0) +
                     (Present(start2) ? 4 : 0) + (Present(stop2) ? 8 : 0);
    switch (mask) {
      case 0:
      // A stop without a start is accepted, since a start at midnight is 00:00 and so counts as
      // absent.
      case 2:
      case 3:
        return PeriodCheck::kConsistent;
      case 8:
      case 9:
        // Only the stop has to move: mask 8 becomes 2 and mask 9 becomes 3.
        std::swap(stop1, stop2);
        continue;
      case 12:
        std::swap(start1, start2);
        std::swap(stop1, stop2);
        continue;
      case 11:
      case 14:
      case 15: {
        // Each time earlier than the one before it crosses midnight once.
        const int crossings =
            (stop1 < start1 ? 1 : 0) + (start2 < stop1 ? 1 : 0) + (stop2 < start2 ? 1 : 0);
        // One crossing is allowed if the last stop is no later than the first start. 18:00-23:00
        // and 00:00-04:00 cross once and end before 18:00, so they pass; 08:00-12:00 and
        // 13:00-09:00 cross once but run past 08:00, so they exceed 24 hours.
        if (crossings > 1 || (crossings == 1 && stop2 > start1)) return PeriodCheck::kOver24Hours;
        return PeriodCheck::kConsistent;
      }
      default:
        return PeriodCheck::kStartOrStopMissing;
    }
  }
}

void EditDayTypes(Program& prog) {
  const std::string refusedInCodes = RefusedInCodes();
  Cursor cursor;
  DrawPage(prog.ui, prog.dept.settings, cursor.page);
  for (;;) {
    const Position pos = PositionOf(cursor.page, cursor.p);
    std::string& entry = SettingsEntry(prog.dept.settings, pos.entry);

    const FieldResult typed = EditField(
        prog.ui,
        {.row = pos.row,
         .col = pos.col,
         .length = pos.length,
         // Blanks around a code or a name would make a
         // blank-looking Day Type that is not free.
         .align = FieldAlign::kTrimBoth,
         .letterCase = pos.kind == FieldKind::kCode ? FieldCase::kUpper : FieldCase::kAsTyped,
         .allowed = IsTime(pos.kind) ? "1234567890:" : "",
         .denied = pos.kind == FieldKind::kCode   ? refusedInCodes
                   : pos.kind == FieldKind::kName ? "\""
                                                  : ""},
        entry);
    std::string text = typed.text;

    if (pos.kind == FieldKind::kCode) {
      if (!text.empty() && IsDuplicateCode(prog.dept.settings, text, pos.dayType)) {
        ShowMessage(prog.ui, Message::kDuplicateDayType);
        continue;
      }
    } else if (IsTime(pos.kind)) {
      const NormalisedTime t = NormaliseTime(text);
      if (pos.kind == FieldKind::kStart && (BeginsWith24(text) || BeginsWith24(t.text))) {
        ShowMessage(prog.ui, Message::kMidnightStart);
        continue;
      }
      if (t.message != Message::kNone) {
        ShowMessage(prog.ui, t.message);
        continue;
      }
      text = t.text;
      PrintAt(prog.ui, text, 0, pos.row, pos.col, prog.ui.attrCompleted);
    } else if (text.empty()) {
      PrintAt(prog.ui, "Not assigned", 0, pos.row, kNameCol, prog.ui.attrNormal);
    }
    entry = text;

    const Key key = typed.key;
    const CursorMove move = MoveCursor(cursor, key);
    if (move == CursorMove::kPage) DrawPage(prog.ui, prog.dept.settings, cursor.page);
    if (move != CursorMove::kNotAMove) continue;
    if (!key.extended) {
      if (key.code != kCharEsc) {
        ErrorBeep(prog.ui);
        continue;
      }
      prog.dept.ReloadSettings();
      return;
    }
    switch (key.code) {
      case kScanF1:
        ShowHelp(prog.ui, kHelpTopic);
        break;
      case kScanF10: {
        const Refusal refused = CheckAllPeriods(prog.dept.settings);
        if (refused.row == 0) {
          if (RefusedAsReadOnly(prog)) break;
          prog.dept.SaveSettings();
          return;
        }
        // The refused row's first start, or the blank day's.
        cursor.page = refused.row > kRowsPerPage ? 2 : 1;
        cursor.p = refused.row > kDayTypeRows ? kDayTypePositions + 1
                                              : 6 * ((refused.row - 1) % kRowsPerPage + 1) - 3;
        DrawPage(prog.ui, prog.dept.settings, cursor.page);
        ShowMessage(prog.ui, MessageOf(refused.check));
        break;
      }
      default:
        ErrorBeep(prog.ui);
        break;
    }
  }
}
