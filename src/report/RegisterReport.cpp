/*
 * Prints the register page by page: a heading, then a block of lines per employee with the marked
 * fields, and a form feed at the end. Run checks between employees whether a new page is due;
 * Heading and Employee write through the shared printer and keep lines_, the count that check
 * rests on. No form feed goes before the first heading, so the printer has to stand at the top of
 * a page when the report starts.
 */
#include "report/RegisterReport.h"

#include <algorithm>

#include "util/Dates.h"
#include "util/Text.h"

namespace {

// The printed register.
constexpr int kJobCodeTab = 33;
constexpr int kHeadingLines = 4;
// The limit is tested between employees, so a block may run past it. With all twelve marks set a
// block counts ten lines: after the heading and five employees lines_ is 54, the sixth still goes
// on the page and brings it to 64, and the seventh starts the next one.
constexpr int kLinesPerPage = 56;

const char* const kFormFeed = "\f";

// The stored month-first reference date in the user's order, blanks kept
// in place around the hyphens.
std::string ReferenceDate(const std::string& stored, int optAltDate) {
  // With optAltDate 1, "03-15-1990" becomes "15-03-1990"; the substr positions rely on the fixed
  // ten-character layout.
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
      // The next page is begun only by an employee who goes on it, so the
      // report never ends with a page that holds its heading alone.
      if (lines_ > kLinesPerPage) {
        p_.SendControl(kFormFeed);
        Heading();
      }
      Employee(r);
      // Asked after a whole block, so a stopped report ends with a complete employee and still
      // ejects its page.
      if (control_.pollSuspend()) {
        p_.SendControl(kFormFeed);
        return;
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
      // A name that has already passed column 33 makes TabTo begin a new line, so the job code
      // keeps its column.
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
    // The three comment marks must stay consecutive in the enum: i from 0 to 2 selects marks 10 to
    // 12.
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
    // Set, not added to, so the count starts afresh on each page.
    lines_ = kHeadingLines;
  }

  ReportPrinter& p_;
  const ReportFacts& f_;
  const RegisterMarks& marks_;
  const PrintingControl& control_;
  int lines_ = 0;
};

}  // namespace

// Seven characters such as 5551234 get three blanks in front and come out as "(   )555-1234"; of
// more than ten the first ten are kept. The padding keeps the substr calls within the string.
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
