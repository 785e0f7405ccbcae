#include "report/NotesReports.h"

#include <array>

#include "data/NoteFiles.h"
#include "reportscreens/PrinterPrompts.h"
#include "report/PrinterTypes.h"
#include "ui/FieldEditor.h"
#include "ui/Keys.h"
#include "ui/Messages.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/FileSystem.h"
#include "util/Text.h"

namespace {

// The employee's date window.
constexpr Rect kRangeWindow{10, 25, 22, 75};
constexpr int kRangeTextCol = 27;
constexpr int kRangeTitleRow = 11, kRangeNameRow = 13, kRangeAskRow = 15;
constexpr int kStartRow = 17, kStartLabelCol = 40;
constexpr int kEndRow = 18, kEndLabelCol = 42;
constexpr int kDateFieldCol = 52, kDateFieldLength = 5;
constexpr int kRangeEscRow = 20, kRangeF10Row = 21, kTodayCol = 65;

// The no-notes windows.
constexpr Rect kNoNotesWindow{12, 25, 22, 75};
constexpr int kNoNotesCol = 27, kNoNotesNameCol = 40;
constexpr int kNoNotesTitleRow = 13, kNoNotesNameRow = 15, kNoNotesDateRow = 17;
constexpr int kNoNotesKeyRow = 21;

// The printed blocks: block j of a row from column 1 + 32 (j - 1).
constexpr int kBlockSpacing = 32;
constexpr int kNotesWidth = 130, kNormalWidth = 80;
constexpr int kHeadingLines = 4;
constexpr int kLinesPerPage = 57;
constexpr int kRangeLineTab = 18;

const char* const kFormFeed = "\f";

void AddNoteLines(std::vector<std::string>& block, const std::string& note) {
  const std::string text = FitWidth(note, kNoteTextLength);
  for (int line = 0; line < kNoteTextLength / kNoteLineLength; ++line)
    block.push_back(text.substr(static_cast<size_t>(line * kNoteLineLength), kNoteLineLength));
}

std::string FirstAndLast(const EmployeeRecord& r) {
  return TrimRight(r.firstName) + " " + TrimRight(r.lastName);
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
    if (Row()) End();
  }

 protected:
  virtual void Heading() = 0;
  // The page test comes before the row's first line end in the employee
  // report, after it in the department report.
  virtual bool PageTestFirst() const = 0;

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
    if (type_.changesLineWidth) {
      p_.SetLineWidth(kNotesWidth);
      p_.SendControl(type_.compressedPitch);
    }
    p_.EndLine();
    for (int line = 0; line < blockLines_; ++line) {
      for (size_t j = 0; j < blocks_.size(); ++j) {
        p_.TabTo(1 + kBlockSpacing * static_cast<int>(j));
        const std::vector<std::string>& b = blocks_[j];
        p_.WriteText(static_cast<size_t>(line) < b.size() ? b[static_cast<size_t>(line)] : "");
        if (control_.pollSuspend()) {
          End();
          stopped_ = true;
          return false;
        }
      }
    }
    lines_ += rowLines_;
    for (auto& b : blocks_) b.clear();
    column_ = 1;
    return true;
  }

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

  const EmployeeRecord& employee_;
  std::string startText_, endText_;
};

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
  for (int k = first; k <= last; ++k) {
    const std::optional<std::string> note = notes(n, k);
    if (note && !each(k, *note)) return;
  }
}

bool IsBlankDate(const std::string& date) {
  return Trim(date).empty();
}

}  // namespace

std::string DayTypeDisplayName(const ManagerSettings& settings, char dayCode) {
  const char code = DayCodeChar(dayCode);
  if (code == ' ') return "Daytype=Blank";
  for (int i = 1; i <= kDayTypeRows; ++i) {
    const auto row = DayTypeRow(settings, i);
    if (row.code.size() == 1 && row.code[0] == code) return row.name;
  }
  return std::string(1, code);
}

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
  ForEachDateNote(records, notes, k, [&](size_t i, const std::string& note) {
    const EmployeeRecord& r = records[i];
    std::vector<std::string> block = {
        FirstAndLast(r),
        "-" + DayTypeDisplayName(facts.settings, r.dayCodes[static_cast<size_t>(k - 1)]) + "-"};
    AddNoteLines(block, note);
    return print.Add(std::move(block));
  });
  if (!print.found()) return false;
  if (!print.stopped()) print.Finish();
  return true;
}

bool PrintEmployeeNotes(ReportPrinter& printer, const ReportFacts& facts,
                        const EmployeeRecord& employee, int n, const NoteReader& notes,
                        const NoteRange& range, const PrintingControl& control) {
  EmployeeNotesPrint print(printer, facts, control, employee,
                           SwapDayMonth(facts.optAltDate, range.start),
                           SwapDayMonth(facts.optAltDate, range.end));
  ForEachRangeNote(n, notes, range, [&](int k, const std::string& note) {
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
        DayTypeDisplayName(facts.settings, employee.dayCodes[static_cast<size_t>(k - 1)]) + " -"};
    AddNoteLines(block, note);
    return print.Add(std::move(block));
  });
  if (!print.found()) return false;
  if (!print.stopped()) print.Finish();
  return true;
}

std::optional<NoteRange> AskNoteRange(Program& prog, const EmployeeRecord& employee) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow3;
  const std::string& year = prog.dept.currentYearText;
  const std::string systemDate = prog.platform.clock.Date();
  const int currentYear = std::stoi(systemDate.substr(6, 4));
  const bool thisYear = year == systemDate.substr(6, 4);
  const std::string today = SwapDayMonth(prog.options.optAltDate, systemDate);

  PopUp window(ui, kRangeWindow, 1, attr);
  PrintAt(ui, "Print the " + year + " Note report for:", 0, kRangeTitleRow, kRangeTextCol, attr);
  PrintAt(ui, FirstAndLast(employee), 0, kRangeNameRow, kRangeTextCol, attr);
  PrintAt(ui, "Requesting notes between these dates...", 0, kRangeAskRow, kRangeTextCol, attr);
  PrintAt(ui, "Start date:       " + year, 0, kStartRow, kStartLabelCol, attr);
  PrintAt(ui, "End date:       " + year, 0, kEndRow, kEndLabelCol, attr);
  if (thisYear) PrintAt(ui, ui.enterSymbol + "=Today", 0, kRangeF10Row, kTodayCol, attr);
  PrintAt(ui, "Esc= Report Menu", 0, kRangeEscRow, kRangeTextCol, attr);
  PrintAt(ui, "Press F10 to continue.", 0, kRangeF10Row, kRangeTextCol, attr);

  std::array<std::string, 3> dates = {"", std::string(10, ' '), std::string(10, ' ')};
  int current = 1;
  for (;;) {
    const int row = kStartRow + current - 1;
    std::string& date = dates[static_cast<size_t>(current)];
    const FieldResult f = EditField(
        ui,
        {.row = row, .col = kDateFieldCol, .length = kDateFieldLength, .allowed = "1234567890-/"},
        date.substr(0, kDateFieldLength));
    std::string text = f.text;
    if (IsChar(f.key, kCharEnter) && text.empty() && thisYear)
      text = today.substr(0, kDateFieldLength);
    if (!text.empty()) {
      text += "-" + year;
      if (!ValidateDate(text, prog.options.optAltDate, currentYear)) {
        ShowMessage(ui, Message::kBadDayMonth);
        continue;
      }
      PrintAt(ui, Spaces(7), 0, row, kDateFieldCol - 1, attr);
      PrintAt(ui, text, 0, row, kDateFieldCol, attr);
    }
    date = text;

    if (StepThroughFields(f.key, current, 2)) continue;
    if (IsChar(f.key, kCharEsc)) return std::nullopt;
    if (!IsExt(f.key, kScanF10)) {
      ErrorBeep(ui);
      continue;
    }
    if (IsBlankDate(dates[1]) || IsBlankDate(dates[2])) {
      current = IsBlankDate(dates[1]) ? 1 : 2;
      ShortBeep(ui);
      continue;
    }
    const NoteRange range{SwapDayMonth(prog.options.optAltDate, dates[1]),
                          SwapDayMonth(prog.options.optAltDate, dates[2])};
    if (DateToDayNumber(range.end) < DateToDayNumber(range.start)) {
      ShowMessage(ui, Message::kStartAfterEnd);
      current = 1;
      continue;
    }
    return range;
  }
}

void ShowNoDateNotes(Program& prog, const std::string& dateText) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow4;
  PopUp window(ui, kNoNotesWindow, 1, attr);
  PrintAt(ui, "No notes found for " + prog.dept.deptName, 0, kNoNotesTitleRow, kNoNotesCol, attr);
  PrintAt(ui, "For " + dateText + ".", 0, kNoNotesDateRow, kNoNotesCol, attr);
  PrintAt(ui, "Press any key for the Report Menu", 0, kNoNotesKeyRow, kNoNotesCol, attr);
  ShortBeep(ui);
  WaitKey(ui);
}

void ShowNoEmployeeNotes(Program& prog, const EmployeeRecord& employee, const NoteRange& range) {
  Ui& ui = prog.ui;
  const uint8_t attr = ui.attrWindow4;
  PopUp window(ui, kNoNotesWindow, 1, attr);
  PrintAt(ui, "No notes found for:", 0, kNoNotesTitleRow, kNoNotesCol, attr);
  PrintAt(ui, FirstAndLast(employee), 0, kNoNotesNameRow, kNoNotesNameCol, attr);
  PrintAt(ui,
          "Between " + SwapDayMonth(prog.options.optAltDate, range.start) + " and " +
              SwapDayMonth(prog.options.optAltDate, range.end) + ".",
          0, kNoNotesDateRow, kNoNotesCol, attr);
  PrintAt(ui, "Press any key for the Report Menu", 0, kNoNotesKeyRow, kNoNotesCol, attr);
  ShortBeep(ui);
  WaitKey(ui);
}

namespace {

NoteReader WorkingYearNotes(const Program& prog) {
  return YearNotesReader(*prog.dept.year);
}

}  // namespace

std::string DateNotesReport(Program& prog, ReportOutput& output) {
  const ReportDate date = AskReportDate(prog, "Print the Note report.", "Notes for:");
  if (date.cancelled) return "";
  const std::string dateText = SwapDayMonth(prog.options.optAltDate, date.date);
  const std::vector<EmployeeRecord> records = prog.dept.year->Records();
  const NoteReader notes = WorkingYearNotes(prog);
  if (!HasDateNotes(records, notes, date.month, date.day)) {
    if (AskPrinterReady(prog.ui)) ShowNoDateNotes(prog, dateText);
    return "";
  }
  return PrintReportBody(prog, output, "Notes",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintDateNotes(p, f, records, notes, date.month, date.day, dateText, c);
                         });
}

std::string EmployeeNotesReport(Program& prog, ReportOutput& output, int n) {
  const EmployeeRecord employee = prog.dept.year->ReadEmployee(n);
  const std::optional<NoteRange> range = AskNoteRange(prog, employee);
  if (!range) return "";
  const NoteReader notes = WorkingYearNotes(prog);
  if (!HasEmployeeNotes(n, notes, *range)) {
    if (AskPrinterReady(prog.ui)) ShowNoEmployeeNotes(prog, employee, *range);
    return "";
  }
  return PrintReportBody(prog, output, "EmployeeNotes",
                         [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                           PrintEmployeeNotes(p, f, employee, n, notes, *range, c);
                         });
}
