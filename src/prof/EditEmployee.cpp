/*
 * Shows one employee as a form and edits it as an array of texts, whose numbers 1 to 15 are also
 * the rows of the layout table. A review loads a record into the texts, and F10 writes it back and
 * leaves; adding starts with empty texts and offers a new empty form after each record saved.
 * Nothing is written before F10, and Esc drops what was typed since. With the alternative date
 * option at 1, the date has day and month swapped on loading and again on saving.
 */
#include "prof/EditEmployee.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/ManagerSettings.h"
#include "state/ReadOnly.h"
#include "ui/FieldEditor.h"
#include "ui/Help.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/Phone.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// The screen's fifteen fields in the order the cursor visits them: the label
// at column 2 of the field's row, then where the field is edited, what it
// takes and its help topic.
struct FieldLayout {
  const char* label;  // nullptr: the profile's word for the date
  int row, col, length;
  const char* allowed;
  // ShowValue passes the same numbers of decimals itself, so a change here must be made there too.
  int decimals;
  int helpTopic;
};

constexpr int kFields = 15;
// These numbers index both kLayout and the texts, so moving a field means changing them, the table
// and the two conversion functions together.
constexpr int kDateField = 7, kPhoneField = 8, kEmergencyField = 9, kPayField = 10;
constexpr int kDeferredField = 11, kEarnedField = 12;

constexpr int kTitleRow = 2, kUpperRuleRow = 3, kLowerRuleRow = 23;
constexpr int kKeyLineRow = 24, kKeyLineCol = 6, kLabelCol = 2;
constexpr int kPhoneTailCol = 50;  // the three places a formatted phone number adds
// The last columns are where the fields end: 40 + 6 - 1 = 45 for the pay and 40 + 5 - 1 = 44 for
// the days.
constexpr int kAmountMinCol = 39, kPayLastCol = 45, kDaysLastCol = 44;

// Entry 0 is a blank filler, so that a field's number is its index.
const FieldLayout kLayout[kFields + 1] = {
    {},
    {"Last name ---------------------------", 5, 40, 20, "", 0, 5},
    {"First name or initials --------------", 6, 40, 10, "", 0, 5},
    {"Street ------------------------------", 7, 40, 32, "", 0, 5},
    {"City, State and Zip -----------------", 8, 40, 32, "", 0, 5},
    {"ID ----------------------------------", 9, 40, 15, "", 0, 5},
    {"Job code or title -------------------", 10, 40, 3, "", 0, 21},
    {nullptr, 11, 40, 10, "1234567890-/", 0, 5},
    {"Phone number ------------------------", 12, 40, 10, "1234567890", 0, 5},
    {"Emergency Phone number --------------", 13, 40, 10, "1234567890", 0, 5},
    {"Hourly Pay rate ---------------------", 14, 40, 6, "", 2, 5},
    {"Deferred days from previous year(s) -", 15, 40, 5, "", 1, 5},
    {"Earned Vacation this year -----------", 16, 40, 5, "", 1, 5},
    {"Comments:", 17, 12, 60, "", 0, 5},
    {"Comments:", 18, 12, 60, "", 0, 5},
    {"Comments:", 19, 12, 60, "", 0, 5},
};

// The leading whole number of a text: an optional "-" and digits, 0 when
// there is none; kept within [lo, hi].
long long NumberOf(const std::string& text, long long lo, long long hi) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  const bool negative = text[i] == '-';
  if (negative) ++i;
  long long v = 0;
  // Reading stops at the first character that is not a digit: "12.5" gives 12, and a lone "-"
  // gives 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Stopping here also keeps a long row of digits from overflowing v. For a 16-bit field "99999"
    // passes 65535 and is then clamped to 32767.
    if (v > hi - lo) break;  // already beyond either bound
  }
  return std::clamp(negative ? -v : v, lo, hi);
}

// The limits are those of the target type, so the cast cannot change the value.
template <class Int>
Int FieldNumber(const std::string& text) {
  return static_cast<Int>(
      NumberOf(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

int CurrentYear(const Clock& clock) {
  const std::string date = clock.Date();
  // The year is taken from the last four characters, so the clock's date must end in it and be no
  // shorter.
  return static_cast<int>(NumberOf(date.substr(date.size() - 4), 0, 9999));
}

std::string DateLabel(const ManagerSettings& settings) {
  const std::string& term = DateReference(settings);
  // Makes the label 37 characters wide like the fixed ones: a term of 10 letters, a blank and 26
  // dashes. A term over 36 letters gets no dashes; a negative count would become a huge size.
  const int dashes = 36 - static_cast<int>(term.size());
  return term + " " + std::string(static_cast<size_t>(std::max(dashes, 0)), '-');
}

// An amount right-aligned to end at column `lastCol`; one too long for that
// starts at column 39, just after its label, and runs on to the right. The
// toolkit's options give the currency form.
void ShowAmount(Ui& ui, const std::string& value, int decimals, int row, int lastCol) {
  const std::string shown = FormatAmount(value, ui.options.optAltCurrency, decimals);
  // A pay text of 5 characters starts at column 41 and ends at 45; one of 8 would start at 38 and
  // is moved to 39, clear of the label.
  const int col = std::max(kAmountMinCol, lastCol - static_cast<int>(shown.size()) + 1);
  PrintAt(ui, shown, 0, row, col, ui.attrCompleted);
}

void ShowValue(Ui& ui, const EmployeeTexts& texts, int k) {
  const FieldLayout& f = kLayout[k];
  const std::string& text = texts[static_cast<size_t>(k)];
  switch (k) {
    case kPhoneField:
    case kEmergencyField:
      ShowPhone(ui, text, f.row, f.col, ui.attrCompleted, ui.attrCompleted);
      break;
    case kPayField:
      ShowAmount(ui, text, 2, f.row, kPayLastCol);
      break;
    case kDeferredField:
    case kEarnedField:
      ShowAmount(ui, text, 1, f.row, kDaysLastCol);
      break;
    default:
      PrintAt(ui, text, 0, f.row, f.col, ui.attrCompleted);
      break;
  }
}

void DrawScreen(Ui& ui, const OpenDepartment& dept, EmployeeScreenMode mode,
                const EmployeeTexts& texts) {
  ClearScreen(ui);
  const std::string& client = ClientType(dept.settings);
  const std::string title =
      mode == EmployeeScreenMode::kAdd
          ? "Add a new " + client + " to the " + dept.currentYearText + " file."
          : "Review or Change " + Article(client) + client + " " + dept.currentYearText + " file.";
  // Centres the title on 80 columns, a 40-character one starting at column 20, and never starts
  // left of column 1.
  PrintAt(ui, title, 0, kTitleRow, std::max(1, (80 - static_cast<int>(title.size())) / 2),
          ui.attrHeading);
  PrintAt(ui, std::string(80, '-'), 0, kUpperRuleRow, 1, ui.attrHeading);
  PrintAt(ui, std::string(80, '-'), 0, kLowerRuleRow, 1, ui.attrHeading);
  PrintAt(ui, ui.editorKeyLine, 0, kKeyLineRow, kKeyLineCol, ui.attrHeading);
  for (int k = 1; k <= kFields; ++k) {
    const FieldLayout& f = kLayout[k];
    PrintAt(ui, f.label ? std::string(f.label) : DateLabel(dept.settings), 0, f.row, kLabelCol,
            ui.attrNormal);
    ShowValue(ui, texts, k);
  }
}

FieldResult EditOneField(Ui& ui, int k, const std::string& text) {
  const FieldLayout& f = kLayout[k];
  return EditField(ui,
                   {.row = f.row,
                    .col = f.col,
                    .length = f.length,
                    .decimals = f.decimals,
                    .allowed = f.allowed},
                   text);
}

// What follows a key: kStay goes on with the same texts, kNextPerson draws an empty form, kLeave
// ends the edit.
enum class Outcome { kStay, kNextPerson, kLeave };

// F10: the record is written, or refused with a message.
Outcome Save(Program& prog, EmployeeScreenMode mode, int recordNumber, EmployeeTexts& texts,
             int& k) {
  if (texts[1].empty()) {
    ShowMessage(prog.ui, Message::kMandatoryField);
    // k is the caller's cursor, so editing resumes at the last name.
    k = 1;
    return Outcome::kStay;
  }
  std::string& date = texts[kDateField];
  // Undoes the swap made for the screen. It must follow the check above: no later path returns
  // kStay, so a date still being edited is not left swapped and then swapped again by the next
  // F10. An empty date is left alone.
  if (prog.options.optAltDate == 1 && date.size() == 10) date = SwapDayMonth(1, date);
  if (mode == EmployeeScreenMode::kReview) {
    prog.dept.year->Update(recordNumber, EmployeeRecordOf(texts));
    return Outcome::kLeave;
  }
  // A refused Add ends the whole call, and the texts typed for this person are dropped.
  if (!prog.dept.year->Add(EmployeeRecordOf(texts))) {
    ShowMessage(prog.ui, Message::kTooManyRecords);
    WaitKeyFor(prog.ui, 3000);
    return Outcome::kLeave;
  }
  return Outcome::kNextPerson;
}

}  // namespace

EmployeeTexts EmployeeTextsOf(const EmployeeRecord& r) {
  EmployeeTexts t;
  const std::string* text[] = {&r.lastName,      &r.firstName, &r.street,
                               &r.cityStateZip,  &r.idText,    &r.jobCode,
                               &r.referenceDate, &r.phone,     &r.emergencyPhone};
  // The pointer order above fixes texts 1 to 9 and must match the layout table and
  // EmployeeRecordOf.
  for (size_t k = 1; k <= 9; ++k) t[k] = TrimRight(*text[k - 1]);
  t[10] = std::to_string(r.payRate);
  t[11] = std::to_string(r.deferredDays);
  t[12] = std::to_string(r.earnedVacation);
  t[13] = TrimRight(r.comment1);
  t[14] = TrimRight(r.comment2);
  t[15] = TrimRight(r.comment3);
  // This text and the next have no field on the form. They are carried along so that saving a
  // review does not lose them.
  t[16] = r.dayCodes.Stored();
  t[17] = r.reservedTail;
  return t;
}

EmployeeRecord EmployeeRecordOf(const EmployeeTexts& t) {
  // The result is built from a new record and the texts alone, in a review too. A member added to
  // EmployeeRecord must pass through both conversions, or a review resets it to the new record's
  // value.
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = t[1];
  r.firstName = t[2];
  r.street = t[3];
  r.cityStateZip = t[4];
  r.idText = t[5];
  r.jobCode = t[6];
  r.referenceDate = t[7];
  r.phone = t[8];
  r.emergencyPhone = t[9];
  // An emptied amount becomes 0, and one too large becomes the largest its type holds.
  r.payRate = FieldNumber<int32_t>(t[10]);
  r.deferredDays = FieldNumber<int16_t>(t[11]);
  r.earnedVacation = FieldNumber<int16_t>(t[12]);
  r.comment1 = t[13];
  r.comment2 = t[14];
  r.comment3 = t[15];
  // The serialiser pads texts with blanks, so empty ones become blank fields.
  r.dayCodes = YearCodes::FromStored(t[16]);
  r.reservedTail = t[17];
  return r;
}

void EditEmployee(Program& prog, EmployeeScreenMode mode, int recordNumber) {
  EmployeeTexts texts;
  if (mode == EmployeeScreenMode::kReview) {
    texts = EmployeeTextsOf(prog.dept.year->ReadEmployee(recordNumber));
    std::string& date = texts[kDateField];
    if (prog.options.optAltDate == 1 && date.size() == 10) date = SwapDayMonth(1, date);
  }
  for (;;) {
    // One pass of this loop is one person; within it only single fields are redrawn.
    DrawScreen(prog.ui, prog.dept, mode, texts);
    int k = 1;
    Outcome outcome = Outcome::kStay;
    while (outcome == Outcome::kStay) {
      const FieldLayout& f = kLayout[k];
      std::string& text = texts[static_cast<size_t>(k)];
      // The formatted number is three columns wider than the digits typed.
      if (k == kPhoneField || k == kEmergencyField)
        PrintAt(prog.ui, "   ", 0, f.row, kPhoneTailCol, prog.ui.attrNormal);
      const FieldResult typed = EditOneField(prog.ui, k, text);
      // Stored before the key is looked at, so F10 also saves the field the cursor is in.
      text = typed.text;
      if (k == kDateField) {
        if (!ValidateDate(text, prog.options.optAltDate, CurrentYear(prog.platform.clock))) {
          ShowMessage(prog.ui, Message::kBadDate);
          // A refused date is cleared and asked for again, and the key that ended it is ignored,
          // so F10 cannot save a bad date.
          text.clear();
          continue;
        }
        PrintAt(prog.ui, text, 0, f.row, f.col, prog.ui.attrCompleted);
      } else if (k == kPhoneField || k == kEmergencyField) {
        ShowValue(prog.ui, texts, k);
      }

      // Keys that move between the fields change k here; the rest are handled below.
      if (StepThroughFields(typed.key, k, kFields)) continue;

      if (IsChar(typed.key, kCharEsc)) return;
      if (IsExt(typed.key, kScanF1)) {
        ShowHelp(prog.ui, f.helpTopic);
      } else if (IsExt(typed.key, kScanF10)) {
        // A read-only refusal leaves the outcome at kStay, so the typed texts remain on the form.
        if (!RefusedAsReadOnly(prog)) outcome = Save(prog, mode, recordNumber, texts, k);
      } else {
        ErrorBeep(prog.ui);
      }
    }
    if (outcome == Outcome::kLeave) return;
    // Reached only after a successful Add; emptying the texts keeps one person's data out of the
    // next record.
    texts = EmployeeTexts{};
  }
}
