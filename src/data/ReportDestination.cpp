/*
 * Converts the report destination between a DestinationChoice and the few text lines kept on disk.
 * Loading runs the bytes through Lines, Parse and Valid in turn, and a refusal at one of these
 * steps ends in the default choice. Saving puts the choice through the same Valid before the text
 * is built, so a file written here is one that Parse accepts. kKinds links the two directions: it
 * gives the first line of the file and says whether a target line follows.
 */
#include "data/ReportDestination.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {

struct KindName {
  DestinationKind kind;
  const char* name;
  bool hasTarget;
};

constexpr KindName kKinds[] = {{DestinationKind::kTextFile, "TEXT", false},
                               {DestinationKind::kPdfFile, "PDF", false},
                               {DestinationKind::kPrintQueue, "QUEUE", true},
                               {DestinationKind::kDevice, "DEVICE", true}};

// Null for a value outside the table, which SaveDestination turns into an error before it uses the
// name.
const KindName* Find(DestinationKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool KnownPaper(const std::string& name) {
  const std::vector<std::string>& names = PaperNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The rules that span several fields, shared by reader and writer. A queue with 3 copies on "a4"
// passes; a PDF file with 3 copies does not, though both values are in range.
bool Valid(const DestinationChoice& c) {
  if (c.copies < 1 || c.copies > kMaxCopies) return false;
  if (!c.paper.empty() && !KnownPaper(c.paper)) return false;
  const bool queue = c.kind == DestinationKind::kPrintQueue;
  if (!queue && (c.raw || c.copies != 1)) return false;
  switch (c.kind) {
    case DestinationKind::kTextFile:
      return c.target.empty() && c.paper.empty();
    case DestinationKind::kPdfFile:
      return c.target.empty();
    case DestinationKind::kPrintQueue:
      return IsQueueName(c.target);
    case DestinationKind::kDevice:
      return IsDevicePath(c.target) && c.paper.empty();
  }
  return false;
}

// "COPIES n": n of one or two digits without a leading zero.
std::optional<int> CopiesLine(const std::string& line) {
  const std::string prefix = "COPIES ";
  if (line.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string n = line.substr(prefix.size());
  // Two digits at most also keep stoi from overflowing. "COPIES 12" gives 12; "COPIES 05" and
  // "COPIES 100" give nothing.
  if (n.empty() || n.size() > 2 || n[0] == '0') return std::nullopt;
  for (char c : n)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(n);
}

// The lines of the file; nothing when a line end is not CR LF or LF, or the
// last line has no line end.
std::optional<std::vector<std::string>> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') {
      // A CR counts only as the first half of CR LF. It is skipped here and the LF closes the line
      // on the next round.
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return std::nullopt;
      continue;
    }
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    line += c;
  }
  // Text left over means the last line was cut off: "PDF\r\nPAPER a4" is refused whole. Empty
  // input passes here as no lines, and Parse refuses it.
  if (!line.empty()) return std::nullopt;
  return lines;
}

// Walks the lines with next as cursor. For QUEUE, laser, COPIES 3, PAPER a4 it goes from 1 to 2
// past the target, then to 3 and 4, which equals the line count, so the choice goes on to Valid.
std::optional<DestinationChoice> Parse(const std::string& bytes) {
  auto lines = Lines(bytes);
  if (!lines || lines->empty()) return std::nullopt;
  for (const KindName& k : kKinds) {
    if ((*lines)[0] != k.name) continue;
    DestinationChoice c{k.kind, ""};
    size_t next = 1;
    if (k.hasTarget) {
      if (lines->size() < 2) return std::nullopt;
      c.target = (*lines)[next++];
    }
    // The choices in their order, each at most once; Valid refuses those
    // that do not belong to the kind.
    if (next < lines->size() && (*lines)[next] == "RAW") {
      c.raw = true;
      ++next;
    }
    if (next < lines->size())
      if (std::optional<int> n = CopiesLine((*lines)[next])) {
        if (*n == 1) return std::nullopt;  // one copy is written as no line
        c.copies = *n;
        ++next;
      }
    if (next < lines->size() && (*lines)[next].rfind("PAPER ", 0) == 0) {
      c.paper = (*lines)[next].substr(6);
      if (c.paper.empty()) return std::nullopt;
      ++next;
    }
    // A line that no step consumed, being unknown, repeated or out of order, leaves next short of
    // the end and refuses the file.
    if (next != lines->size() || !Valid(c)) return std::nullopt;
    return c;
  }
  return std::nullopt;
}

}  // namespace

bool IsQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 32 || c >= 127) return false;
    if (std::string_view("/\\?#'\"").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool IsDevicePath(const std::string& path) {
  if (path.size() > 255 || path.rfind("/dev/", 0) != 0) return false;
  for (char ch : path) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 32 || c >= 127) return false;
  }
  // Every part after "/dev" must be a real name.
  std::string_view rest(path);
  // The prefix test above guarantees these five characters. "/dev/usb/lp0" leaves "usb/lp0",
  // checked as "usb" and "lp0"; "/dev/" leaves one empty part and is refused.
  rest.remove_prefix(5);
  for (;;) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

const std::vector<std::string>& PaperNames() {
  static const std::vector<std::string> kNames = {"a3",    "a4",        "a5",      "b5",    "letter",
                                                  "legal", "executive", "tabloid", "ledger"};
  return kNames;
}

DestinationChoice LoadDestination(FileSystem& fs) {
  std::string bytes;
  try {
    if (fs.Kind(kDestinationFile) != EntryKind::kFile) return {};
    std::unique_ptr<FileHandle> file = fs.Open(kDestinationFile, FileSystem::OpenMode::kExisting);
    // Only as much as the format can hold is read: a longer file is damaged.
    bytes = file->ReadAt(0, kDestinationFileLimit + 1);
  } catch (const RtvError&) {
    return {};
  }
  // The read asked for one byte more than the limit, so 513 bytes here tell a longer file from one
  // of exactly 512.
  if (bytes.size() > kDestinationFileLimit) return {};
  return Parse(bytes).value_or(DestinationChoice{});
}

void SaveDestination(FileSystem& fs, const DestinationChoice& choice) {
  const KindName* k = Find(choice.kind);
  // Checked before the file is touched, so a refused choice leaves the earlier file as it was.
  if (!k || !Valid(choice)) throw RtvError(kErrIllegalFunction, kDestinationFile);
  std::string text = std::string(k->name) + "\r\n";
  if (k->hasTarget) text += choice.target + "\r\n";
  if (choice.raw) text += "RAW\r\n";
  // A single copy is left out because Parse refuses "COPIES 1"; the line order below must stay the
  // one Parse expects.
  if (choice.copies != 1) text += "COPIES " + std::to_string(choice.copies) + "\r\n";
  if (!choice.paper.empty()) text += "PAPER " + choice.paper + "\r\n";
  fs.ReplaceWhole(kDestinationFile, text);
}
