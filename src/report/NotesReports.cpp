/*
 * Prints notes as blocks side by side, either those of one day for all employees or those of one
 * employee over a range. ForEachDateNote and ForEachRangeNote find the notes through a NoteReader
 * and serve both the Has functions and the reports, so a question and its report agree on what
 * counts as a note. Each note becomes a block for BlockPrint::Add, which prints a row once its
 * columns are full; Finish prints what is left and ends the page. The derived classes supply the
 * heading and the place of the page test.
 */
#include "report/NotesReports.h"

#include "data/NoteFiles.h"
#include "report/PrinterTypes.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

// The printed blocks: block j of a row from column 1 + 32 (j - 1).
constexpr int kBlockSpacing = 32;
constexpr int kNotesWidth = 130, kNormalWidth = 80;
constexpr int kHeadingLines = 4;
constexpr int kLinesPerPage = 57;
constexpr int kRangeLineTab = 18;

const char* const kFormFeed = "\f";

void AddNoteLines(std::vector<std::string>& block, const std::string& note) {
  // The fixed width matters: substr throws when its start lies past the end of the text, as it
  // would for the later lines of a short note.
  const std::string text = FitWidth(note, kNoteTextLength);
  for (int line = 0; line < kNoteTextLength / kNoteLineLength; ++line)
    block.push_back(text.substr(static_cast<size_t>(line * kNoteLineLength), kNoteLineLength));
}

// The blocks of one row, their page and the pitch of the printer type.
class BlockPrint {
 public:
  BlockPrint(ReportPrinter& printer, const ReportFacts& facts, const PrintingControl& control,
             int blockLines, int rowLines)
      : p_(printer),
        f_(facts),
        control_(control),
        type_(PrinterTypeFor(facts.optPrinterType)),
        blocks_(static_cast<size_t>(type_.noteColumns)),
        blockLines_(blockLines),
        rowLines_(rowLines) {}
  virtual ~BlockPrint() = default;

  // Fills the block of the current column; a full row is printed. False
  // when the user stopped the report.
  bool Add(std::vector<std::string> block) {
    // The heading waits for the first block, so a report without notes sends nothing, and headed_
    // also tells found() whether there was a note.
    if (!headed_) {
      headed_ = true;
      Heading();
    }
    blocks_[static_cast<size_t>(column_ - 1)] = std::move(block);
    if (++column_ <= type_.noteColumns) return true;
    column_ = 1;
    return Row();
  }

  bool found() const { return headed_; }
  bool stopped() const { return stopped_; }

  // After the last note: the blocks of the unfinished row (blank lines
  // when the last row was full), normal pitch and the form feed.
  void Finish() {
    // A full last row leaves only blank lines: they start no new page.
    if (column_ == 1 && lines_ > kLinesPerPage) {
      p_.EndLine();
      End();
      return;
    }
    // Row answers false when a stop has already ended the report, so End is not sent a second
    // time.
    if (Row()) End();
  }

 protected:
  virtual void Heading() = 0;
  // The page test comes before the row's first line end in the employee
  // report, after it in the department report.
  virtual bool PageTestFirst() const = 0;

  // Rows leave the printer in compressed pitch, so a heading after a page break has to go back to
  // normal first.
  void NormalPitch() {
    if (type_.changesLineWidth) p_.SendControl(type_.normalPitch);
  }

  void Centred(int column, const std::string& text, bool endLine) {
    p_.TabTo(column);
    p_.WriteText(text);
    if (endLine) p_.EndLine();
  }

  ReportPrinter& p_;
  const ReportFacts& f_;
  const PrintingControl& control_;
  const PrinterType& type_;
  int lines_ = 0;

 private:
  void PageTest() {
    // Tested before a row, not after it. In the department report, with 4 heading lines and 7 per
    // row, the eighth row starts at 53 and still fits the test; the ninth finds 60 and goes to a
    // new page.
    if (lines_ <= kLinesPerPage) return;
    p_.SendControl(kFormFeed);
    lines_ = 0;
    Heading();
  }

  // False when the user stopped: the report has then been ended.
  bool Row() {
    if (PageTestFirst()) {
      PageTest();
      p_.EndLine();
    } else {
      p_.EndLine();
      PageTest();
    }
    // Set for each row, after the page test, because a heading printed there has gone back to
    // normal pitch.
    if (type_.changesLineWidth) {
      p_.SetLineWidth(kNotesWidth);
      p_.SendControl(type_.compressedPitch);
    }
    p_.EndLine();
    for (int line = 0; line < blockLines_; ++line) {
      for (size_t j = 0; j < blocks_.size(); ++j) {
        p_.TabTo(1 + kBlockSpacing * static_cast<int>(j));
        const std::vector<std::string>& b = blocks_[j];
        // A block with fewer lines, or a column without a block, is written as empty text, so each
        // row keeps its full height.
        p_.WriteText(static_cast<size_t>(line) < b.size() ? b[static_cast<size_t>(line)] : "");
        if (control_.pollSuspend()) {
          End();
          stopped_ = true;
          return false;
        }
      }
    }
    lines_ += rowLines_;
    // Without this, an unfinished last row would print blocks of the row before it again in its
    // unused columns.
    for (auto& b : blocks_) b.clear();
    column_ = 1;
    return true;
  }

  // Puts back normal pitch and width before the form feed, so that what is printed next does not
  // inherit the settings of the notes. It must run once per report, from Finish or from a stop in
  // Row.
  void End() {
    if (type_.changesLineWidth) {
      p_.SendControl(type_.normalPitch);
      p_.SetLineWidth(kNormalWidth);
    }
    p_.SendControl(kFormFeed);
  }

  std::vector<std::vector<std::string>> blocks_;
  int blockLines_;
  int rowLines_;
  int column_ = 1;
  bool headed_ = false;
  bool stopped_ = false;
};

class DateNotesPrint final : public BlockPrint {
 public:
  // A block has 6 lines here, with the name and the day type above the note, and a row counts as 7
  // towards the page.
  DateNotesPrint(ReportPrinter& printer, const ReportFacts& facts, const PrintingControl& control,
                 const std::string& dateText)
      : BlockPrint(printer, facts, control, 6, 7), dateText_(dateText) {}

 private:
  void Heading() override {
    NormalPitch();
    const std::string title =
        f_.deptName + " notes for: " + dateText_ + " as of: " + f_.reportToday + ".";
    Centred(CentreB(title), title, true);
    const std::string& classification = ReportClassification(f_.settings);
    Centred(CentreB(classification), classification, false);
    // Set rather than added, since a heading starts a page; this also replaces the 0 from the page
    // test.
    lines_ = kHeadingLines;
    control_.showStatus();
  }
  bool PageTestFirst() const override { return false; }

  std::string dateText_;
};

class EmployeeNotesPrint final : public BlockPrint {
 public:
  EmployeeNotesPrint(ReportPrinter& printer, const ReportFacts& facts,
                     const PrintingControl& control, const EmployeeRecord& employee,
                     std::string startText, std::string endText)
      : BlockPrint(printer, facts, control, 5, 6),
        employee_(employee),
        startText_(std::move(startText)),
        endText_(std::move(endText)) {}

 private:
  void Heading() override {
    NormalPitch();
    p_.EndLine();
    control_.showStatus();
    const std::string title = f_.currentYearText + " Notes for: " + FirstAndLast(employee_) +
                              " as of " + f_.reportToday + ".";
    Centred(CentreA(title), title, true);
    const std::string& classification = ReportClassification(f_.settings);
    Centred(CentreA(classification), classification, true);
    lines_ = kHeadingLines;
    p_.TabTo(kRangeLineTab);
    p_.WriteText("Notes between " + startText_ + " and " + endText_ + ".");
    p_.EndLine();
  }
  bool PageTestFirst() const override { return true; }

  // Held by reference, so the record must outlive the print object.
  const EmployeeRecord& employee_;
  std::string startText_, endText_;
};

// Takes month-first text with two digits for each part: "03-15" gives 3 here and 15 in DayOf. stoi
// throws when the part does not start with a number.
int MonthOf(const std::string& monthFirst) {
  return std::stoi(monthFirst.substr(0, 2));
}
int DayOf(const std::string& monthFirst) {
  return std::stoi(monthFirst.substr(3, 2));
}

// Calls `each` with the index into records and the note of every employee
// with a note on day index k, in record order, until it answers false.
void ForEachDateNote(const std::vector<EmployeeRecord>& records, const NoteReader& notes, int k,
                     const std::function<bool(size_t, const std::string&)>& each) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (IsBlankEmployee(records[i])) continue;
    // Index i stands for record i + 1, so the vector must hold the file's records in order with
    // the blank ones left in. Dropping them earlier would give later employees the wrong notes.
    const std::optional<std::string> note = notes(static_cast<int>(i) + 1, k);
    if (note && !each(i, *note)) return;
  }
}

// Calls `each` with the day index and the note of every note of employee
// record n in the range, in day order, until it answers false. Every day
// index between the two counts, also those of days a month does not have.
void ForEachRangeNote(int n, const NoteReader& notes, const NoteRange& range,
                      const std::function<bool(int, const std::string&)>& each) {
  const int first = DayIndex(MonthOf(range.start), DayOf(range.start));
  const int last = DayIndex(MonthOf(range.end), DayOf(range.end));
  // A range whose start lies after its end runs no round and so finds no notes.
  for (int k = first; k <= last; ++k) {
    const std::optional<std::string> note = notes(n, k);
    if (note && !each(k, *note)) return;
  }
}

}  // namespace

std::string DayTypeDisplayName(const ManagerSettings& settings, DayCode dayCode) {
  const char code = dayCode.Code();
  if (code == ' ') return "Daytype=Blank";
  for (int i = 1; i <= kDayTypeRows; ++i) {
    const auto row = DayTypeRow(settings, i);
    // The first row with exactly this one-character code gives the name. A code that no row holds
    // is shown as itself.
    if (row.code.size() == 1 && row.code[0] == code) return row.name;
  }
  return std::string(1, code);
}

std::string FirstAndLast(const EmployeeRecord& r) {
  return TrimRight(r.firstName) + " " + TrimRight(r.lastName);
}

// The lambda copies store, so it does not refer to the caller's object. Numbers out of range and
// notes of blanks alone both give nothing, which lets the loops ask for any record and day without
// testing first.
NoteReader YearNotesReader(const DepartmentYear& store) {
  return [store](int n, int k) -> std::optional<std::string> {
    if (n < 1 || n > store.RecordCount() || k < 1 || k > kDayIndexCount) return std::nullopt;
    std::string text = store.ReadNote(n, k);
    if (Trim(text).empty()) return std::nullopt;
    return text;
  };
}

bool HasDateNotes(const std::vector<EmployeeRecord>& records, const NoteReader& notes, int month,
                  int day) {
  // The callback sets found and answers false in one expression, which ends the search at the
  // first note.
  bool found = false;
  ForEachDateNote(records, notes, DayIndex(month, day),
                  [&](size_t, const std::string&) { return !(found = true); });
  return found;
}

bool HasEmployeeNotes(int n, const NoteReader& notes, const NoteRange& range) {
  bool found = false;
  ForEachRangeNote(n, notes, range, [&](int, const std::string&) { return !(found = true); });
  return found;
}

bool PrintDateNotes(ReportPrinter& printer, const ReportFacts& facts,
                    const std::vector<EmployeeRecord>& records, const NoteReader& notes, int month,
                    int day, const std::string& dateText, const PrintingControl& control) {
  DateNotesPrint print(printer, facts, control, dateText);
  const int k = DayIndex(month, day);
  // Add answers false after a stop, and passing that on ends the loop over the employees as well.
  ForEachDateNote(records, notes, k, [&](size_t i, const std::string& note) {
    const EmployeeRecord& r = records[i];
    std::vector<std::string> block = {
        FirstAndLast(r),
        "-" + DayTypeDisplayName(facts.settings, r.dayCodes.Day(k)) + "-"};
    AddNoteLines(block, note);
    return print.Add(std::move(block));
  });
  if (!print.found()) return false;
  // After a stop Row has already sent the closing form feed, and Finish would print a further row
  // after it.
  if (!print.stopped()) print.Finish();
  return true;
}

bool PrintEmployeeNotes(ReportPrinter& printer, const ReportFacts& facts,
                        const EmployeeRecord& employee, int n, const NoteReader& notes,
                        const NoteRange& range, const PrintingControl& control) {
  // The dates are swapped only for the printed line; the loop below reads month and day from the
  // month-first originals.
  EmployeeNotesPrint print(printer, facts, control, employee,
                           SwapDayMonth(facts.optAltDate, range.start),
                           SwapDayMonth(facts.optAltDate, range.end));
  ForEachRangeNote(n, notes, range, [&](int k, const std::string& note) {
    // Turns a day index, with 31 to every month, back into month and day: 34 gives month 2, day 3.
    // The last day divides evenly, so 62 first gives month 3, day 0, which is then put right as
    // month 2, day 31.
    int month = k / 31 + 1, day = k % 31;
    if (day == 0) {
      --month;
      day = 31;
    }
    const std::string monthFirst = (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                                   (day < 10 ? "0" : "") + std::to_string(day) + "-" +
                                   facts.currentYearText;
    std::vector<std::string> block = {
        SwapDayMonth(facts.optAltDate, monthFirst) + " - " +
        DayTypeDisplayName(facts.settings, employee.dayCodes.Day(k)) + " -"};
    AddNoteLines(block, note);
    return print.Add(std::move(block));
  });
  if (!print.found()) return false;
  if (!print.stopped()) print.Finish();
  return true;
}
