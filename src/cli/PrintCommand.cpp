/*
 * Prints one report of a year snapshot to a destination and turns failures into a CliError of one
 * line. CommandLineDestination picks the destination from the arguments; PrintToDestination checks
 * the request, gathers the facts and lets RunReport drive the chosen report through a
 * ReportPrinter. OutputDestination collects the printer stream in memory and converts it to text
 * or PDF once the report ends. A failure travels back in two parts: the number kept by NoRetry and
 * the destination's own words.
 */
#include "cli/PrintCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/CliText.h"
#include "cli/Output.h"
#include "platform/LocalClock.h"
#include "report/DeviceDestination.h"
#include "report/FileDestination.h"
#include "report/PdfRender.h"
#include "report/PrinterTypes.h"
#include "report/QueueDestination.h"
#include "report/ReportText.h"
#include "report/StatisticsReports.h"
#include "util/Dates.h"

namespace fs = std::filesystem;

namespace {

const char* ReportName(CliReport report) {
  switch (report) {
    case CliReport::kSchedule:
      return kMonthlyReportName;
    case CliReport::kPosting:
      return "Posting";
    case CliReport::kStatistics:
      return "Statistics";
    case CliReport::kRegister:
      return "Register";
  }
  return "Report";
}

const char* FailureText(int errorNumber) {
  switch (errorNumber) {
    case 24:
      return "device timeout";
    case 25:
      return "device fault";
    case 27:
      return "out of paper (or the disk is full)";
    case 68:
      return "device unavailable";
    default:
      return "failed";
  }
}

// No one to ask: the first failure ends the report, and is remembered.
class NoRetry final : public PrinterRecovery {
 public:
  bool RetryAfterFailure(int errorNumber) override {
    failure = errorNumber;
    return false;
  }
  // Read by PrintToDestination when RunReport gives no result; it stays 0 if no retry was ever
  // asked for.
  int failure = 0;
};

// Text or PDF, to standard output (text only) or to a file replaced in one
// step when the report ends.
class OutputDestination final : public ReportDestination {
 public:
  OutputDestination(bool pdf, fs::path path, std::string paper)
      : pdf_(pdf), path_(std::move(path)), paper_(std::move(paper)) {}
  PrinterStatus Begin(const ReportStart& start) override {
    start_ = start;
    bytes_.clear();
    return PrinterStatus::kOk;
  }
  // Nothing is written before End, so a report given up half way leaves the output file as it was.
  PrinterStatus Write(const std::string& bytes) override {
    bytes_ += bytes;
    return PrinterStatus::kOk;
  }
  PrinterStatus Status() override { return PrinterStatus::kOk; }
  // The type is fixed whatever the department has set, because End reads the collected bytes back
  // as type 1. The two numbers must change together.
  int StreamPrinterType(int) const override { return 1; }
  std::string FailureReason() const override { return why; }
  // A CliError is caught here and becomes a status, with its text kept in `why`, where
  // PrintToDestination finds it through FailureReason.
  PrinterStatus End(ReportResult& result) override {
    const PrintedText text = ReadPrinterStream(bytes_, 1);
    try {
      if (!pdf_) {
        WriteOutput(path_, PlainText(text));
      } else {
        const PrinterStatus status = WritePdf(text);
        if (status != PrinterStatus::kOk) return status;
      }
    } catch (const CliError& e) {
      why = e.what();
      return PrinterStatus::kDeviceFault;
    }
    // Empty when the text went to standard output.
    result.file = path_.string();
    return PrinterStatus::kOk;
  }
  void Abandon() override { bytes_.clear(); }
  std::string why;

 private:
  // RenderPdf writes to a descriptor, so this does its own temporary file and rename in place of
  // WriteOutput. It needs a path that is not empty, which CommandLineDestination sees to.
  PrinterStatus WritePdf(const PrintedText& text) {
    const fs::path temp = path_.string() + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw CliError("cannot write " + path_.string() + ": " + std::strerror(errno));
    PrinterStatus status =
        RenderPdf(SplitPages(text), ChosenPaperSize(paper_), fd, ReportTitle(start_));
    // Each step runs only while the status is good, so a PDF that failed to render or to flush is
    // never renamed over the old file.
    if (status == PrinterStatus::kOk && ::fsync(fd) != 0) status = FileFailure(errno);
    ::close(fd);
    if (status == PrinterStatus::kOk && ::rename(temp.c_str(), path_.c_str()) != 0) {
      // Saved before unlink, which may change errno.
      const int err = errno;
      ::unlink(temp.c_str());
      throw CliError("cannot write " + path_.string() + ": " + std::strerror(err));
    }
    if (status != PrinterStatus::kOk) {
      ::unlink(temp.c_str());
      why = "cannot write " + path_.string();
    }
    return status;
  }

  bool pdf_;
  fs::path path_;
  std::string paper_;
  ReportStart start_;
  std::string bytes_;
};

}  // namespace

ReportClock ProgramClockFor(const std::string& deptName) {
  LocalClock clock;
  // The example department lives in 1994: the first six characters of today's date are kept, so
  // 03-15-2020 becomes 03-15-1994.
  if (deptName == "Example Department") clock.SetDate(clock.Date().substr(0, 6) + "1994");
  return {clock.Date(), clock.Time()};
}

ReportResult PrintToDestination(const YearSnapshot& year, const PrintChoices& choices,
                                const ReportClock& clock, ReportDestination& destination) {
  const std::string dept = Cp437ToUtf8(year.department.deptName);
  // Checked before RunReport, so the destination is not even begun for an empty year.
  if (year.employees.empty())
    throw CliError("department \"" + dept + "\" has nobody listed in " + year.year);
  // Stays 0 for the other reports, which do not take it.
  int32_t postingStart = 0;
  if (choices.report == CliReport::kPosting) {
    std::string error;
    const std::optional<std::string> start =
        ReadPostingStart(choices.start, year.year, clock.date, error);
    if (!start) throw CliError(error);
    postingStart = DateToDayNumber(*start);
  }

  const MonthNames monthNames = EnglishMonthNames();
  const Options& o = year.options;
  ReportFacts facts{year.settings,
                          year.holidays,
                          year.months,
                          monthNames,
                          year.department.deptName,
                          year.year,
                          clock.date,
                          SwapDayMonth(o.optAltDate, clock.date),
                          o.optAltDate,
                          o.optAltCurrency,
                          o.optPrinterType};
  // Nobody presses the spacebar: the report runs to its end.
  const PrintingControl control{[] {}, [] { return false; }};
  ReportStart start{ReportName(choices.report), year.department.deptName, o.optPrinterType,
                    clock.date, clock.time};
  start.year = year.year;
  start.title = ReportFullTitle(start.report, ClientType(year.settings));

  ReportPrinter printer;
  NoRetry recovery;
  const std::optional<ReportResult> result =
      RunReport(printer, destination, recovery, start, [&](ReportPrinter& p) {
        // The destination decides which printer's codes the stream carries, and this replaces the
        // department's own setting in the facts. It has to happen before the reset and the report
        // are sent, since both depend on it.
        facts.optPrinterType = destination.StreamPrinterType(o.optPrinterType);
        const std::string& reset = PrinterTypeFor(facts.optPrinterType).printerReset;
        // A printer type without a reset string gets none.
        if (!reset.empty()) p.SendControl(reset);
        switch (choices.report) {
          case CliReport::kSchedule:
            PrintMonthlySchedule(p, facts, year.records, choices.months, control);
            break;
          case CliReport::kPosting:
            PrintPostingSchedule(p, facts, year.records, choices.posting, postingStart, control);
            break;
          case CliReport::kStatistics:
            PrintDepartmentStatistics(p, facts, year.records, control);
            break;
          case CliReport::kRegister:
            PrintRegister(p, facts, year.records, choices.fields, control);
            break;
        }
      });
  if (!result) {
    std::string why = destination.FailureReason();
    const std::string failure =
        std::string(FailureText(recovery.failure)) + " (" + std::to_string(recovery.failure) + ")";
    // An OutputDestination's reason already reads as a whole message, so it is shown without the
    // failure number. Other destinations get the number added below.
    if (dynamic_cast<OutputDestination*>(&destination) && !why.empty()) throw CliError(why);
    if (!why.empty()) {
      // One line: the destination's words, then the failure.
      if (why.back() == '.') why.pop_back();
      // With the words "printer not found." and failure 25 the line reads "printer not found -
      // device fault (25)".
      throw CliError(why + " - " + failure);
    }
    // The destination gave no words of its own, so the number and its text are all there is to
    // show.
    throw CliError("the report could not be printed: " + failure);
  }
  return *result;
}

std::unique_ptr<ReportDestination> CommandLineDestination(const CliArguments& args,
                                                          const fs::path& output,
                                                          const fs::path& dataDir,
                                                          const std::string& printServer) {
  // `output` plays no part for a queue or a device; they go by `toName`.
  if (args.to == "queue")
    return std::make_unique<QueueDestination>(
        args.toName, printServer,
        QueueSettings{.raw = args.raw, .copies = args.copies, .paper = args.paper});
  if (args.to == "device") return std::make_unique<DeviceDestination>(args.toName);
  // Must come before the last return: OutputDestination can put a PDF only into a named file, so
  // one without a name goes to FileDestination.
  if (args.to == "pdf" && output.empty())
    // The reports folder is the data directory's, as for the menu.
    return std::make_unique<FileDestination>(FileDestination::Format::kPdf, dataDir.string(),
                                             args.paper);
  // What is left is a PDF with a file name, or plain text, for which an empty `output` means
  // standard output.
  return std::make_unique<OutputDestination>(args.to == "pdf", output, args.paper);
}
