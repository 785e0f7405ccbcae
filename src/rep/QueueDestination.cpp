/*
 * Collects a report in memory and hands it to a CUPS print queue as one job. Begin checks the
 * queue and empties the buffer, Write only appends, and End does all the sending: it connects,
 * checks the queue again, creates a job, sends the document in pieces and closes it. A failure
 * after the job exists cancels it. The CUPS library is loaded at run time through LoadCups, so
 * every entry point first has to deal with its absence. Each call that needs the service opens its
 * own short-lived Connection.
 */
#include "rep/QueueDestination.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>

#include "data/ReportDestination.h"
#include "rep/ReportText.h"

namespace {

// The types come from the CUPS header through decltype, so a pointer always has the signature the
// header declares, without linking to the library.
struct Cups {
  decltype(&httpConnect2) connect;
  decltype(&httpClose) close;
  decltype(&httpSetTimeout) setTimeout;
  decltype(&cupsServer) server;
  decltype(&ippPort) port;
  decltype(&cupsGetDests2) getDests;
  decltype(&cupsGetNamedDest) getNamedDest;
  decltype(&cupsFreeDests) freeDests;
  decltype(&cupsGetOption) getOption;
  decltype(&cupsCreateJob) createJob;
  decltype(&cupsStartDocument) startDocument;
  decltype(&cupsWriteRequestData) writeRequestData;
  decltype(&cupsFinishDocument) finishDocument;
  decltype(&cupsCancelJob2) cancelJob;
  decltype(&cupsLastError) lastError;
};

template <typename F>
bool Look(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(lib, name));
  return f != nullptr;
}

const Cups* LoadCups() {
  // The static is set once, and a failure is remembered too: without the library every later call
  // returns null and does not try again. The library is never closed, because the pointers are
  // used until the program ends.
  static const Cups* loaded = []() -> const Cups* {
    void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Cups c{};
    // All or nothing: one missing function makes the result null, so callers never have to test a
    // single pointer.
    bool ok = Look(lib, "httpConnect2", c.connect) && Look(lib, "httpClose", c.close) &&
              Look(lib, "httpSetTimeout", c.setTimeout) && Look(lib, "cupsServer", c.server) &&
              Look(lib, "ippPort", c.port) && Look(lib, "cupsGetDests2", c.getDests) &&
              Look(lib, "cupsGetNamedDest", c.getNamedDest) &&
              Look(lib, "cupsFreeDests", c.freeDests) && Look(lib, "cupsGetOption", c.getOption) &&
              Look(lib, "cupsCreateJob", c.createJob) &&
              Look(lib, "cupsStartDocument", c.startDocument) &&
              Look(lib, "cupsWriteRequestData", c.writeRequestData) &&
              Look(lib, "cupsFinishDocument", c.finishDocument) &&
              Look(lib, "cupsCancelJob2", c.cancelJob) && Look(lib, "cupsLastError", c.lastError);
    return ok ? &c : nullptr;
  }();
  return loaded;
}

// Limits for connecting and for a request that gets no answer, so that a silent server cannot hold
// up the program for good.
constexpr int kConnectMs = 5000;
constexpr double kRequestSeconds = 15;

// One connection to the print service, closed when it goes out of scope.
class Connection {
 public:
  Connection(const Cups& cups, const std::string& server) : cups_(cups) {
    // An empty name means the server and port CUPS is set up with. A port written in the name
    // replaces that port.
    std::string host = server.empty() ? cups.server() : server;
    int port = cups.port();
    // A name starting with "/" is the path of a local socket and has no port. Otherwise
    // "printhost:8631" is split into "printhost" and 8631, while a colon not followed by digits
    // alone stays part of the name.
    if (!host.empty() && host[0] != '/') {
      // host:port, where the port is all digits.
      size_t colon = host.rfind(':');
      if (colon != std::string::npos && colon + 1 < host.size() &&
          host.find_first_not_of("0123456789", colon + 1) == std::string::npos &&
          host.find(']', colon) == std::string::npos) {
        port = std::stoi(host.substr(colon + 1));
        host.resize(colon);
      }
    }
    http_ = cups.connect(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         kConnectMs, nullptr);
    // The callback receives `this`, so the object must stay where it is while the connection is
    // open. That is one reason copying is deleted below.
    if (http_) cups.setTimeout(http_, kRequestSeconds, &Connection::GiveUp, this);
  }
  ~Connection() {
    if (http_) cups_.close(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return http_; }
  bool timedOut() const { return timedOut_; }

  // The status for a failed request: the service's answer, or a timeout.
  PrinterStatus Failure() const {
    // A timeout noted by GiveUp comes before the last error, which need not say that the wait was
    // cut short.
    if (timedOut_) return PrinterStatus::kDeviceTimeout;
    switch (cups_.lastError()) {
      case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
      case IPP_STATUS_ERROR_BUSY:
      case IPP_STATUS_ERROR_DEVICE:
        // The queue was reached but cannot print at the moment, unlike the default case.
        return PrinterStatus::kDeviceFault;
      case IPP_STATUS_ERROR_TIMEOUT:
        return PrinterStatus::kDeviceTimeout;
      default:
        // Not found, not allowed, no answer: the queue cannot be used.
        return PrinterStatus::kDeviceUnavailable;
    }
  }

 private:
  // CUPS calls this when a request has waited too long. Returning 0 ends the wait, and the flag
  // lets Failure report a timeout.
  static int GiveUp(http_t*, void* self) {
    static_cast<Connection*>(self)->timedOut_ = true;
    return 0;
  }
  const Cups& cups_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
};

// Whether the queue exists and takes jobs now.
PrinterStatus CheckQueue(const Cups& cups, Connection& conn, const std::string& queue) {
  if (!conn.http()) return PrinterStatus::kDeviceUnavailable;
  cups_dest_t* dest = cups.getNamedDest(conn.http(), queue.c_str(), nullptr);
  if (!dest)
    return conn.timedOut() ? PrinterStatus::kDeviceTimeout : PrinterStatus::kDeviceUnavailable;
  // Both strings belong to `dest`, so they are compared before freeDests. A missing option counts
  // as neither stopped nor refusing.
  const char* state = cups.getOption("printer-state", dest->num_options, dest->options);
  const char* accepting =
      cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  bool stopped = state && std::string(state) == "5";  // IPP_PSTATE_STOPPED
  bool refusing = accepting && std::string(accepting) == "false";
  cups.freeDests(1, dest);
  return stopped || refusing ? PrinterStatus::kDeviceFault : PrinterStatus::kOk;
}

}  // namespace

PrinterStatus QueueDestination::Status() {
  const Cups* cups = LoadCups();
  // The name is checked before any connection is made.
  if (!cups || !IsQueueName(queue_)) return status_ = PrinterStatus::kDeviceUnavailable;
  Connection conn(*cups, server_);
  return status_ = CheckQueue(*cups, conn, queue_);
}

PrinterStatus QueueDestination::Begin(const ReportStart& start) {
  // Kept for End, which needs the printer type for the format and the names for the job title.
  start_ = start;
  bytes_.clear();
  return Status();
}

PrinterStatus QueueDestination::Write(const std::string& bytes) {
  // Nothing is sent yet, so this cannot report a printer failure. Those appear in Begin or End.
  bytes_ += bytes;
  return PrinterStatus::kOk;
}

PrinterStatus QueueDestination::End(ReportResult& result) {
  const Cups* cups = LoadCups();
  if (!cups || !IsQueueName(queue_)) return status_ = PrinterStatus::kDeviceUnavailable;
  Connection conn(*cups, server_);
  // The queue may have changed while the report was being built. kOk also proves that the
  // connection exists, which the calls below rely on.
  if (PrinterStatus s = CheckQueue(*cups, conn, queue_); s != PrinterStatus::kOk)
    return status_ = s;

  // Types 1 to 3 have their own control codes, so their bytes go to the printer unchanged. Any
  // other type is sent as plain UTF-8 text.
  const bool raw = start_.printerType >= 1 && start_.printerType <= 3;
  const std::string document =
      raw ? bytes_ : Utf8(ReadPrinterStream(bytes_, start_.printerType).text);
  const std::string title =
      Utf8(ReadPrinterStream(start_.report + " - " + start_.deptName, 4).text);
  int job = cups->createJob(conn.http(), queue_.c_str(), title.c_str(), 0, nullptr);
  // No job exists yet, so there is nothing to cancel.
  if (job <= 0) return status_ = conn.Failure();
  auto cancel = [&] {
    // The status is read first because cancelJob makes a request of its own and would replace the
    // last error.
    PrinterStatus s = conn.Failure();
    cups->cancelJob(conn.http(), queue_.c_str(), job, 0);
    return status_ = s;
  };
  if (cups->startDocument(conn.http(), queue_.c_str(), job, title.c_str(),
                          raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE)
    return cancel();
  constexpr size_t kChunk = 16384;
  // 40000 bytes go out as 16384, 16384 and 7232. An empty document skips the loop and is still
  // finished below.
  for (size_t done = 0; done < document.size(); done += kChunk) {
    size_t n = std::min(kChunk, document.size() - done);
    if (cups->writeRequestData(conn.http(), document.data() + done, n) != HTTP_STATUS_CONTINUE)
      return cancel();
  }
  // IPP success codes end at this value, and anything above it is an error.
  if (cups->finishDocument(conn.http(), queue_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
    return cancel();
  result.queue = queue_;
  result.job = job;
  // The buffer is emptied only after success. After a failure it still holds the whole report, so
  // End can be called again.
  bytes_.clear();
  return status_ = PrinterStatus::kOk;
}

void QueueDestination::Abandon() {
  // No job is left open between calls, so dropping the buffer is enough.
  bytes_.clear();
  status_ = PrinterStatus::kOk;
}

// Returns nothing when the service cannot be asked, and an empty list when it answers that it has
// no queues.
std::optional<std::vector<std::string>> ListPrintQueues(const std::string& server) {
  const Cups* cups = LoadCups();
  if (!cups) return std::nullopt;
  Connection conn(*cups, server);
  if (!conn.http()) return std::nullopt;
  cups_dest_t* dests = nullptr;
  int count = cups->getDests(conn.http(), &dests);
  // A count of 0 can mean either, so the last error decides. "Not found" is the answer of a
  // service without queues and is not a failure.
  if (count == 0 && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cups->lastError() != IPP_STATUS_ERROR_NOT_FOUND) {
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
  // Moves the default queue to the front and keeps the others sorted: a, b, c with default c
  // becomes c, a, b.
  if (it != names.end()) std::rotate(names.begin(), it, it + 1);
  return names;
}
