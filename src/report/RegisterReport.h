#pragma once
// The register: the employees' basic data, as many of twelve kinds of
// information as the user marks, a few fields to a line, in normal pitch on
// 80 columns.

#include <array>
#include <vector>

#include "data/EmployeeFile.h"
#include "report/ReportFacts.h"
#include "report/ReportOutput.h"
#include "report/ReportPrinter.h"

// The twelve marks, 1..12 (0 unused): name, address, ID, job code, phones,
// reference date, pay rate, deferred vacation, earned vacation, the three
// comment lines.
enum RegisterMark {
  kMarkName = 1,
  kMarkAddress,
  kMarkId,
  kMarkJobCode,
  kMarkPhones,
  kMarkReferenceDate,
  kMarkPayRate,
  kMarkDeferred,
  kMarkEarned,
  kMarkComment1,
  kMarkComment2,
  kMarkComment3,
};
inline constexpr int kRegisterMarks = 12;
using RegisterMarks = std::array<bool, kRegisterMarks + 1>;

// A phone number of up to ten digits as "(AAA)PPP-NNNN", right-aligned
// first; an empty number stays empty.
std::string PhoneForm(const std::string& phone);

// Prints the marked fields of every record of the year file. The printer
// reset of the type comes before, from whoever runs the report.
void PrintRegister(ReportPrinter& printer, const ReportFacts& facts,
                   const std::vector<EmployeeRecord>& records, const RegisterMarks& marks,
                   const PrintingControl& control);
