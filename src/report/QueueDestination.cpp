/*
 * Collects a report in memory and hands it to a CUPS queue as one job. Begin asks the service
 * about the queue and settles whether it gets raw printer bytes, Write only gathers, and End asks
 * again, turns the bytes into the format to send, creates the job and sends the document in
 * pieces. The library is loaded at run time, and its calls on a connection go through a small
 * class that limits how long each may wait. Failures leave their status and wording in the object
 * for the caller to fetch.
 */
#include "report/QueueDestination.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "data/ReportDestination.h"
#include "report/PdfRender.h"
#include "report/ReportText.h"

namespace {

// The function types come from the CUPS header through decltype, which does not evaluate its
// operand, so naming them here needs no link to the library. A member added here also needs its
// Look in LoadCups, or it stays null.
struct Cups {
  decltype(&httpConnect2) connect;
  decltype(&httpClose) close;
  decltype(&httpSetTimeout) setTimeout;
  decltype(&cupsServer) server;
  decltype(&ippPort) port;
  decltype(&cupsGetDests2) getDests;
  decltype(&cupsFreeDests) freeDests;
  decltype(&cupsAddOption) addOption;
  decltype(&cupsFreeOptions) freeOptions;
  decltype(&cupsCreateJob) createJob;
  decltype(&cupsStartDocument) startDocument;
  decltype(&cupsWriteRequestData) writeRequestData;
  decltype(&cupsFinishDocument) finishDocument;
  decltype(&cupsCancelJob2) cancelJob;
  decltype(&cupsLastError) lastError;
  decltype(&cupsLastErrorString) lastErrorString;
  decltype(&cupsDoRequest) doRequest;
  decltype(&ippNewRequest) newRequest;
  decltype(&ippAddString) addString;
  decltype(&ippAddStrings) addStrings;
  decltype(&ippFindAttribute) findAttribute;
  decltype(&ippGetString) getString;
  decltype(&ippGetInteger) getInteger;
  decltype(&ippGetBoolean) getBoolean;
  decltype(&ippGetCount) getCount;
  decltype(&ippDelete) del;
};

template <typename F>
bool Look(void* lib, const char* name, F& f) {
  // The cast takes the member's type on trust from the name, so a name paired with the wrong
  // member still compiles.
  f = reinterpret_cast<F>(::dlsym(lib, name));
  return f != nullptr;
}

const Cups* LoadCups() {
  // The initializer runs once, on first use, and its outcome is kept: a missing library or
  // function stays a null result until the program ends. The handle is not closed after success,
  // because the pointers lead into the library.
  static const Cups* loaded = []() -> const Cups* {
    void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Cups c{};
    bool ok = Look(lib, "httpConnect2", c.connect) && Look(lib, "httpClose", c.close) &&
              Look(lib, "httpSetTimeout", c.setTimeout) && Look(lib, "cupsServer", c.server) &&
              Look(lib, "ippPort", c.port) && Look(lib, "cupsGetDests2", c.getDests) &&
              Look(lib, "cupsFreeDests", c.freeDests) && Look(lib, "cupsAddOption", c.addOption) &&
              Look(lib, "cupsFreeOptions", c.freeOptions) &&
              Look(lib, "cupsCreateJob", c.createJob) &&
              Look(lib, "cupsStartDocument", c.startDocument) &&
              Look(lib, "cupsWriteRequestData", c.writeRequestData) &&
              Look(lib, "cupsFinishDocument", c.finishDocument) &&
              Look(lib, "cupsCancelJob2", c.cancelJob) && Look(lib, "cupsLastError", c.lastError) &&
              Look(lib, "cupsLastErrorString", c.lastErrorString) &&
              Look(lib, "cupsDoRequest", c.doRequest) && Look(lib, "ippNewRequest", c.newRequest) &&
              Look(lib, "ippAddString", c.addString) && Look(lib, "ippAddStrings", c.addStrings) &&
              Look(lib, "ippFindAttribute", c.findAttribute) &&
              Look(lib, "ippGetString", c.getString) && Look(lib, "ippGetInteger", c.getInteger) &&
              Look(lib, "ippGetBoolean", c.getBoolean) && Look(lib, "ippGetCount", c.getCount) &&
              Look(lib, "ippDelete", c.del);
    return ok ? &c : nullptr;
  }();
  return loaded;
}

// How often a wait looks at the clock and at the user's keys.
constexpr double kPollSeconds = 0.2;

// One connection to the print service, closed when it goes out of scope.
// Every call through it ends after `limit` seconds, or earlier when
// `giveUp` says so; the timeout callback is where both are looked at.
class Connection {
 public:
  Connection(const Cups& cups, const std::string& server, double limit,
             std::function<bool()> giveUp)
      : cups_(cups), limit_(limit), giveUp_(std::move(giveUp)) {
    std::string host = server.empty() ? cups.server() : server;
    int port = cups.port();
    if (!host.empty() && host[0] != '/') {
      // host:port, where the port is all digits.
      size_t colon = host.rfind(':');
      // With "host:8631" the port becomes 8631 and the host "host". A bracketed IPv6 address keeps
      // its inner colons, since what follows the last of them is not all digits; a socket path,
      // starting with a slash, never gets here.
      if (colon != std::string::npos && colon + 1 < host.size() &&
          host.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
          host.find(']', colon) == std::string::npos) {
        port = std::stoi(host.substr(colon + 1));
        host.resize(colon);
      }
    }
    // Connecting has its own limit in milliseconds, at most 5 seconds: a limit of 15 gives 5000,
    // one of 2 gives 2000.
    http_ = cups.connect(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         static_cast<int>(std::min(limit, 5.0) * 1000), nullptr);
    // While a call waits for data, CUPS runs Waited at about this interval. It gets this object's
    // address, so the object must stay where it is; that and the single close are why copying is
    // ruled out.
    if (http_) cups.setTimeout(http_, std::min(kPollSeconds, limit), &Connection::Waited, this);
  }
  ~Connection() {
    if (http_) cups_.close(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return http_; }
  // A call starts: its time limit counts from now.
  void StartCall() { started_ = std::chrono::steady_clock::now(); }
  bool timedOut() const { return timedOut_; }
  bool cancelled() const { return cancelled_; }

 private:
  // Returning 1 lets CUPS go on waiting, 0 ends the call.
  static int Waited(http_t*, void* self) {
    auto* c = static_cast<Connection*>(self);
    if (c->giveUp_ && c->giveUp_()) {
      // Giving up counts as a time-out too, so callers test timedOut() first and use cancelled()
      // only to choose the wording. StartCall resets neither flag.
      c->cancelled_ = c->timedOut_ = true;
      return 0;
    }
    // Counted from the last StartCall, so the limit holds for one call and not for the whole job.
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - c->started_;
    if (waited.count() >= c->limit_) {
      c->timedOut_ = true;
      return 0;
    }
    return 1;
  }
  const Cups& cups_;
  double limit_;
  std::function<bool()> giveUp_;
  http_t* http_ = nullptr;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  bool timedOut_ = false;
  bool cancelled_ = false;
};

std::string Seconds(double limit) {
  return std::to_string(static_cast<int>(limit + 0.5)) + " s";
}

}  // namespace

PrinterStatus QueueDestination::Fail(PrinterStatus status, const std::string& why) {
  reason_ = why;
  return status_ = status;
}

// Asks the service about the queue: whether it is there and takes jobs,
// whether it is stopped and why, what it prints and on which paper.
PrinterStatus QueueDestination::Ask(QueueFacts& facts) {
  reason_.clear();
  const Cups* cups = LoadCups();
  if (!cups) return Fail(PrinterStatus::kDeviceUnavailable, "The print service's library (libcups) is missing.");
  if (!IsQueueName(queue_)) return Fail(PrinterStatus::kDeviceUnavailable, "No queue is chosen.");
  Connection conn(*cups, server_, limit_, [this] { return GiveUpWaiting(); });
  if (!conn.http())
    return Fail(PrinterStatus::kDeviceUnavailable, "The print service cannot be reached.");
  const std::string uri = "ipp://localhost/printers/" + queue_;
  ipp_t* request = cups->newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  static const char* const kWanted[] = {
      "printer-state",           "printer-state-message", "printer-state-reasons",
      "printer-is-accepting-jobs", "printer-make-and-model", "document-format-supported",
      "media-default"};
  cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                   static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  conn.StartCall();
  // cupsDoRequest frees the request itself, so only the answer is left to release; the guard below
  // does that on every return.
  ipp_t* answer = cups->doRequest(conn.http(), request, "/");
  struct Free {
    const Cups& c;
    ipp_t* a;
    ~Free() {
      if (a) c.del(a);
    }
  } freeAnswer{*cups, answer};
  // Looked at before the answer and the last error, because a call cut short also fails and would
  // otherwise be reported as a refusal.
  if (conn.timedOut())
    return Fail(PrinterStatus::kDeviceTimeout,
                conn.cancelled() ? "Queue " + queue_ + ": waiting for the print service given up."
                                 : "Queue " + queue_ + ": the print service did not answer in " +
                                       Seconds(limit_) + ".");
  const ipp_status_t error = cups->lastError();
  if (!answer || error > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (error == IPP_STATUS_ERROR_NOT_FOUND)
      return Fail(PrinterStatus::kDeviceUnavailable,
                  "Queue " + queue_ + ": the print service has no such queue.");
    const char* text = cups->lastErrorString();
    return Fail(PrinterStatus::kDeviceUnavailable,
                "Queue " + queue_ + ": " + (text && *text ? text : "the print service refused."));
  }
  auto text = [&](const char* name) -> std::string {
    ipp_attribute_t* a = cups->findAttribute(answer, name, IPP_TAG_ZERO);
    const char* v = a ? cups->getString(a, 0, nullptr) : nullptr;
    return v ? v : "";
  };
  // An attribute missing from the answer leaves the default of QueueFacts, so a queue that does
  // not say counts as accepting and not stopped.
  if (ipp_attribute_t* a = cups->findAttribute(answer, "printer-state", IPP_TAG_ENUM))
    facts.stopped = cups->getInteger(a, 0) == IPP_PSTATE_STOPPED;
  if (ipp_attribute_t* a = cups->findAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
    facts.accepting = cups->getBoolean(a, 0) != 0;
  facts.reason = text("printer-state-message");
  if (facts.reason.empty()) {
    if (ipp_attribute_t* a = cups->findAttribute(answer, "printer-state-reasons", IPP_TAG_ZERO)) {
      for (int i = 0; i < cups->getCount(a); ++i) {
        const char* r = cups->getString(a, i, nullptr);
        // "none" is the service's keyword for no reason. Two others, such as "paused" and
        // "media-low", become "paused, media-low".
        if (!r || std::string(r) == "none") continue;
        facts.reason += (facts.reason.empty() ? "" : ", ") + std::string(r);
      }
    }
  }
  // A queue without a driver is named so by the service, and passes any
  // document on unchanged: it lists every format, so its list says nothing.
  facts.raw = text("printer-make-and-model") == "Local Raw Printer";
  if (ipp_attribute_t* a = cups->findAttribute(answer, "document-format-supported", IPP_TAG_ZERO)) {
    for (int i = 0; i < cups->getCount(a); ++i) {
      const char* f = cups->getString(a, i, nullptr);
      if (!f) continue;
      facts.pdf = facts.pdf || std::string(f) == "application/pdf";
      facts.text = facts.text || std::string(f) == "text/plain";
    }
  }
  facts.media = text("media-default");
  // Only a refusing queue fails here; a stopped one passes as kOk, and End reports it in the
  // result.
  if (!facts.accepting)
    return Fail(PrinterStatus::kDeviceFault,
                "Queue " + queue_ + " does not take jobs" +
                    (facts.reason.empty() ? "." : ": " + facts.reason));
  return status_ = PrinterStatus::kOk;
}

PrinterStatus QueueDestination::Status() {
  QueueFacts facts;
  return Ask(facts);
}

PrinterStatus QueueDestination::Begin(const ReportStart& start) {
  start_ = start;
  bytes_.clear();
  QueueFacts facts;
  PrinterStatus s = Ask(facts);
  if (s == PrinterStatus::kOk) {
    // A queue that lists neither PDF nor plain text is treated as raw, as there is no other format
    // to offer it. When Ask fails, raw_ keeps its former value.
    raw_ = settings_.raw || facts.raw || (!facts.pdf && !facts.text);
  }
  return s;
}

int QueueDestination::StreamPrinterType(int chosen) const {
  // Bytes for a queue that is not raw are written in the codes of type 1, whatever printer was
  // chosen. End reads them back by this same answer, so writer and reader must agree on it.
  return raw_ ? chosen : 1;
}

PrinterStatus QueueDestination::Write(const std::string& bytes) {
  bytes_ += bytes;
  return PrinterStatus::kOk;
}

PrinterStatus QueueDestination::End(ReportResult& result) {
  QueueFacts facts;
  // The queue may have changed since Begin, so its facts are fetched afresh, but raw_ stays: the
  // bytes were already written to suit it. On failure bytes_ is kept until the next Begin or
  // Abandon.
  if (PrinterStatus s = Ask(facts); s != PrinterStatus::kOk) return s;
  const Cups* cups = LoadCups();
  Connection conn(*cups, server_, limit_, [this] { return GiveUpWaiting(); });
  if (!conn.http())
    return Fail(PrinterStatus::kDeviceUnavailable, "The print service cannot be reached.");

  PaperSize paper = SystemPaperSize();
  // The paper set by the user comes first, then the queue's default, then the system's.
  if (std::optional<PaperSize> p = PaperSizeNamed(settings_.paper))
    paper = *p;
  else if (std::optional<PaperSize> q = PaperSizeOfMedia(facts.media))
    paper = *q;

  // What the queue gets: the printer's bytes for a raw queue (a printer of
  // type Other gets plain text there too), else PDF pages or UTF-8 text.
  const PrintedText printed = ReadPrinterStream(bytes_, StreamPrinterType(start_.printerType));
  std::string document;
  const char* format = CUPS_FORMAT_TEXT;
  // Raw bytes go out only for types 1 to 3. Type 4 on a raw queue falls to the last branch and
  // gets plain text, as does a queue that takes text but no PDF.
  if (raw_ && start_.printerType >= 1 && start_.printerType <= 3) {
    document = bytes_;
    format = CUPS_FORMAT_RAW;
  } else if (!raw_ && facts.pdf) {
    if (PrinterStatus s = RenderPdf(SplitPages(printed), paper, document, ReportTitle(start_));
        s != PrinterStatus::kOk)
      return Fail(s, "The PDF of the report could not be made (cairo).");
    format = CUPS_FORMAT_PDF;
  } else {
    document = PlainText(printed);
  }

  const std::string title = ReportTitle(start_);
  cups_option_t* options = nullptr;
  int count = 0;
  // cupsAddOption returns the new count and may move the array, so both are carried from call to
  // call.
  count = cups->addOption("copies", std::to_string(settings_.copies).c_str(), count, &options);
  if (!paper.media.empty()) count = cups->addOption("media", paper.media.c_str(), count, &options);
  // Reads the connection's flags and the library's last error, so it has to run before any other
  // CUPS call replaces that error.
  auto failure = [&](const char* step) {
    if (conn.timedOut())
      return Fail(PrinterStatus::kDeviceTimeout,
                  conn.cancelled() ? "Queue " + queue_ + ": waiting for the print service given up."
                                   : "Queue " + queue_ + ": the print service did not answer in " +
                                         Seconds(limit_) + ".");
    const char* text = cups->lastErrorString();
    const std::string why = "Queue " + queue_ + ": " + step + (text && *text ? ": " + std::string(text) : "") + ".";
    switch (cups->lastError()) {
      case IPP_STATUS_ERROR_NOT_FOUND:
        return Fail(PrinterStatus::kDeviceUnavailable, why);
      default:
        return Fail(PrinterStatus::kDeviceFault, why);
    }
  };
  conn.StartCall();
  const int job = cups->createJob(conn.http(), queue_.c_str(), title.c_str(), count, options);
  cups->freeOptions(count, options);
  if (job <= 0) return failure("the job was refused");
  // Once a job exists, a failed step must also cancel it, or it would be left unfinished in the
  // queue. The failure is worded first and put back afterwards, so the caller learns of the step
  // that failed. The cancel runs on the failed call's clock: after a time-out, Waited ends it at
  // its first look.
  auto cancel = [&] {
    PrinterStatus s = failure("the job could not be sent");
    const std::string why = reason_;
    cups->cancelJob(conn.http(), queue_.c_str(), job, 0);
    reason_ = why;
    return status_ = s;
  };
  conn.StartCall();
  if (cups->startDocument(conn.http(), queue_.c_str(), job, title.c_str(), format, 1) !=
      HTTP_STATUS_CONTINUE)
    return cancel();
  constexpr size_t kChunk = 16384;
  for (size_t done = 0; done < document.size(); done += kChunk) {
    size_t n = std::min(kChunk, document.size() - done);
    // Each piece gets the full time limit, so a long document may take longer than limit_ in all.
    // One of 40000 bytes goes as 16384, 16384 and 7232.
    conn.StartCall();
    if (cups->writeRequestData(conn.http(), document.data() + done, n) != HTTP_STATUS_CONTINUE)
      return cancel();
  }
  conn.StartCall();
  if (cups->finishDocument(conn.http(), queue_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
    return cancel();
  result.queue = queue_;
  result.job = job;
  // The job has been accepted all the same, so this is news for the user and not a failure.
  if (facts.stopped) result.stopped = facts.reason.empty() ? "stopped" : facts.reason;
  bytes_.clear();
  return status_ = PrinterStatus::kOk;
}

void QueueDestination::Abandon() {
  // Jobs are created only in End, which cancels its own on failure, so dropping the bytes is
  // enough here.
  bytes_.clear();
  status_ = PrinterStatus::kOk;
}

std::optional<std::vector<std::string>> ListPrintQueues(const std::string& server, double limit) {
  const Cups* cups = LoadCups();
  if (!cups) return std::nullopt;
  Connection conn(*cups, server, limit, nullptr);
  if (!conn.http()) return std::nullopt;
  cups_dest_t* dests = nullptr;
  conn.StartCall();
  int count = cups->getDests(conn.http(), &dests);
  // No queues together with "not found" is a service that has none, which gives an empty list;
  // other errors give no list. After a time-out a partial list is dropped too.
  if (conn.timedOut() || (count == 0 && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                          cups->lastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
    cups->freeDests(count, dests);
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::string defaultName;
  for (int i = 0; i < count; ++i) {
    // Instances ("queue/instance") share their queue; the queue is listed once.
    if (dests[i].instance || !IsQueueName(dests[i].name)) continue;
    if (dests[i].is_default) defaultName = dests[i].name;
    names.push_back(dests[i].name);
  }
  cups->freeDests(count, dests);
  std::sort(names.begin(), names.end());
  auto it = std::find(names.begin(), names.end(), defaultName);
  // Moves the default to the front and keeps the others sorted: a, b, c with default c becomes c,
  // a, b.
  if (it != names.end()) std::rotate(names.begin(), it, it + 1);
  return names;
}
