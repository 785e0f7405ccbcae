/*
 * Collects the values the reports print from out of the running program. Settings and holidays are
 * kept by reference, so the program must outlive the returned facts.
 */
#include "report/ReportFacts.h"

#include "reportscreens/PrinterPrompts.h"

ReportFacts ReportFactsOf(const Program& prog) {
  return ReportFacts{prog.settings,
                     prog.holidays,
                     prog.calendar,
                     prog.dept.deptName,
                     prog.dept.currentYearText,
                     prog.platform.clock.Date(),
                     ReportToday(prog),
                     prog.options.optAltDate,
                     prog.options.optAltCurrency,
                     prog.options.optPrinterType};
}
