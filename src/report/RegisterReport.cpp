#include "report/RegisterReport.h"

#include <algorithm>

#include "reportscreens/PrinterPrompts.h"
#include "reportscreens/YesNoMarks.h"
#include "ui/PopUp.h"
#include "ui/Screen.h"
#include "ui/Sound.h"
#include "util/Dates.h"
#include "util/Text.h"

namespace {

// Marking window: mark i on row 7 + i, its text from column 22 (32
// characters), its field at column 55.
constexpr Rect kMarkWindow{5, 20, 23, 59};
constexpr int kMarkTextCol = 22;
constexpr int kMarkTitleRow = 6;
constexpr int kFirstMarkRow = 8;
constexpr int kMarkFieldCol = 55;
constexpr int kMarkTextWidth = 32;
constexpr int kMarkEscRow = 21, kMarkF10Row = 22;

// The printed register.
constexpr int kJobCodeTab = 33;
constexpr int kHeadingLines = 4;
constexpr int kLinesPerPage = 56;

const char* const kFormFeed = "\f";

std::string MarkText(int mark, const ManagerSettings& settings) {
  static const char* const kTexts[] = {"",
                                       "Name",
                                       "Address",
                                       "ID",
                                       "Job Code or title",
                                       "Phone Numbers",
                                       "",
                                       "Pay Rate",
                                       "Deferred vacation",
                                       "Earned vacation",
                                       "Comments line 1",
                                       "Comments line 2",
                                       "Comments line 3"};
  const std::string word = mark == kMarkReferenceDate ? DateReference(settings) : kTexts[mark];
  return word + " " +
         std::string(static_cast<size_t>(std::max(0, kMarkTextWidth - 1 - Len(word))), '-');
}

// The stored month-first reference date in the user's order, blanks kept
// in place around the hyphens.
std::string ReferenceDate(const std::string& stored, int optAltDate) {
  const std::string d = FitWidth(stored, 10);
  if (optAltDate != 1) return d;
  return d.substr(3, 2) + "-" + d.substr(0, 2) + "-" + d.substr(6, 4);
}

class RegisterPrint {
 public:
  RegisterPrint(ReportPrinter& printer, const ReportFacts& facts, const RegisterMarks& marks,
                const PrintingControl& control)
      : p_(printer), f_(facts), marks_(marks), control_(control) {}

  void Run(const std::vector<EmployeeRecord>& records) {
    Heading();
    for (const EmployeeRecord& r : records) {
      Employee(r);
      if (control_.pollSuspend()) {
        p_.SendControl(kFormFeed);
        return;
      }
      if (lines_ > kLinesPerPage) {
        p_.SendControl(kFormFeed);
        Heading();
      }
    }
    p_.SendControl(kFormFeed);
  }

 private:
  bool Marked(RegisterMark m) const { return marks_[static_cast<size_t>(m)]; }

  void Line(const std::string& text) {
    p_.WriteText(text);
    p_.EndLine();
    ++lines_;
  }

  void Employee(const EmployeeRecord& r) {
    if (Marked(kMarkName)) {
      p_.WriteText(TrimRight(r.lastName) + " " + TrimRight(r.firstName) + " ");
      ++lines_;
    }
    if (Marked(kMarkJobCode)) {
      p_.TabTo(kJobCodeTab);
      p_.WriteText("Job code or title: " + r.jobCode);
    }
    p_.EndLine();
    if (Marked(kMarkAddress)) Line(TrimRight(r.street) + "   " + TrimRight(r.cityStateZip));
    if (Marked(kMarkId)) Line(ClientType(f_.settings) + " ID: " + TrimRight(r.idText) + " ");
    if (Marked(kMarkPhones))
      Line("Home Phone:" + PhoneForm(r.phone) + "   Emerg.Phone:" + PhoneForm(r.emergencyPhone) +
           " ");
    std::string text;
    if (Marked(kMarkReferenceDate))
      text +=
          DateReference(f_.settings) + ":" + ReferenceDate(r.referenceDate, f_.optAltDate) + "  ";
    if (Marked(kMarkPayRate))
      text += "Pay Rate: " + FormatAmount(std::to_string(r.payRate), f_.optAltCurrency, 2);
    if (Marked(kMarkReferenceDate) || Marked(kMarkPayRate)) Line(text);
    text.clear();
    if (Marked(kMarkEarned))
      text +=
          "Earned vac.: " + FormatAmount(std::to_string(r.earnedVacation), f_.optAltCurrency, 1) +
          "  ";
    if (Marked(kMarkDeferred))
      text +=
          "Deferred vac: " + FormatAmount(std::to_string(r.deferredDays), f_.optAltCurrency, 1) +
          "  ";
    if (Marked(kMarkEarned) || Marked(kMarkDeferred)) Line(text);
    const std::string* comments[] = {&r.comment1, &r.comment2, &r.comment3};
    for (int i = 0; i < 3; ++i)
      if (Marked(static_cast<RegisterMark>(kMarkComment1 + i)))
        Line("Comments line " + std::to_string(i + 1) + ":" +
             FitWidth(*comments[static_cast<size_t>(i)], 60));
    p_.EndLine();
    ++lines_;
  }

  void Heading() {
    const std::string title = f_.deptName + " " + ClientType(f_.settings) + " Register";
    p_.TabTo(CentreB(title));
    p_.WriteText(title);
    p_.EndLine();
    control_.showStatus();
    const std::string asOf = "As of " + f_.reportToday + ".";
    p_.TabTo(CentreB(asOf));
    p_.WriteText(asOf);
    p_.EndLine();
    const std::string& classification = ReportClassification(f_.settings);
    p_.TabTo(CentreB(classification));
    p_.WriteText(classification);
    p_.EndLine();
    p_.EndLine();
    lines_ = kHeadingLines;
  }

  ReportPrinter& p_;
  const ReportFacts& f_;
  const RegisterMarks& marks_;
  const PrintingControl& control_;
  int lines_ = 0;
};

}  // namespace

void WithRegisterMarks(Ui& ui, const ManagerSettings& settings,
                       const std::function<void(const RegisterMarks&)>& print) {
  PopUp window(ui, kMarkWindow, 1, ui.attrWindow1);
  const uint8_t attr = ui.attrWindow1;
  PrintAt(ui, "Mark the information to be printed.", 0, kMarkTitleRow, kMarkTextCol, attr);
  for (int i = 1; i <= kRegisterMarks; ++i) {
    PrintAt(ui, MarkText(i, settings), 0, kFirstMarkRow + i - 1, kMarkTextCol, attr);
    PrintAt(ui, "No", 0, kFirstMarkRow + i - 1, kMarkFieldCol, attr);
  }
  PrintAt(ui, "Esc= Report Menu", 0, kMarkEscRow, kMarkTextCol, attr);
  PrintAt(ui, "Press F10 to continue", 0, kMarkF10Row, kMarkTextCol, attr);

  RegisterMarks marks{};
  int current = 1;
  // F10 with nothing marked starts again from the first mark.
  while (EditYesNoMarks(ui, {kFirstMarkRow, kMarkFieldCol, attr}, marks, current)) {
    for (int i = 1; i <= kRegisterMarks; ++i) {
      if (marks[static_cast<size_t>(i)]) {
        print(marks);
        return;
      }
    }
    current = 1;
    ErrorBeep(ui);
  }
}

std::string PhoneForm(const std::string& phone) {
  const std::string digits = TrimRight(phone);
  if (digits.empty()) return "";
  const std::string n =
      Len(digits) >= 10 ? digits.substr(0, 10) : Spaces(10 - Len(digits)) + digits;
  return "(" + n.substr(0, 3) + ")" + n.substr(3, 3) + "-" + n.substr(6, 4);
}

void PrintRegister(ReportPrinter& printer, const ReportFacts& facts,
                   const std::vector<EmployeeRecord>& records, const RegisterMarks& marks,
                   const PrintingControl& control) {
  RegisterPrint(printer, facts, marks, control).Run(records);
}

std::string RegisterReport(Program& prog, ReportOutput& output) {
  std::string line25;
  WithRegisterMarks(prog.ui, prog.settings, [&](const RegisterMarks& marks) {
    const std::vector<EmployeeRecord> records = prog.dept.year->Records();
    line25 = PrintReportBody(prog, output, "Register",
                             [&](ReportPrinter& p, const ReportFacts& f, const PrintingControl& c) {
                               PrintRegister(p, f, records, marks, c);
                             });
  });
  return line25;
}
