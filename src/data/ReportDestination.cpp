/*
 * Stores the chosen report destination as a short text file and reads it back strictly. Saving
 * looks up the kind's name, validates the choice and replaces the file; loading splits the bytes
 * into lines, matches the first against the same table and validates the result. Both directions
 * share Valid, so what is saved can also be loaded. Loading turns read errors and bad content into
 * the default choice, while saving throws.
 */
#include "data/ReportDestination.h"

#include <optional>
#include <string_view>
#include <vector>

#include "util/Errors.h"
#include "util/FileSystem.h"

namespace {

struct KindName {
  DestinationKind kind;
  const char* name;
  // Decides the line count: two lines with a target, otherwise exactly one.
  bool hasTarget;
};

constexpr KindName kKinds[] = {{DestinationKind::kTextFile, "TEXT", false},
                               {DestinationKind::kPdfFile, "PDF", false},
                               {DestinationKind::kPrintQueue, "QUEUE", true},
                               {DestinationKind::kDevice, "DEVICE", true}};

const KindName* Find(DestinationKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool Valid(const DestinationChoice& c) {
  switch (c.kind) {
    case DestinationKind::kTextFile:
    case DestinationKind::kPdfFile:
      return c.target.empty();
    case DestinationKind::kPrintQueue:
      return IsQueueName(c.target);
    case DestinationKind::kDevice:
      return IsDevicePath(c.target);
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return false;
}

// The lines of the file; nothing when a line end is not CR LF or LF, or the
// last line has no line end.
std::optional<std::vector<std::string>> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') {
      // A CR is dropped only right before LF, so "TEXT\r\n" and "TEXT\n" both give "TEXT".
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
  // Text left over means the last line was never ended, as in a file cut short.
  if (!line.empty()) return std::nullopt;
  return lines;
}

std::optional<DestinationChoice> Parse(const std::string& bytes) {
  auto lines = Lines(bytes);
  if (!lines || lines->empty()) return std::nullopt;
  for (const KindName& k : kKinds) {
    if ((*lines)[0] != k.name) continue;
    DestinationChoice c{k.kind, ""};
    if (k.hasTarget) {
      if (lines->size() != 2) return std::nullopt;
      c.target = (*lines)[1];
    } else if (lines->size() != 1) {
      return std::nullopt;
    }
    if (!Valid(c)) return std::nullopt;
    return c;
  }
  return std::nullopt;
}

}  // namespace

bool IsQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (char ch : name) {
    // Plain char may be signed; unsigned, bytes from 128 up fall under c >= 127 and are refused.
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
  // Drops "/dev/" and then checks part by part: "/dev/usb/lp0" gives "usb" and "lp0". "/dev/"
  // alone leaves an empty part and fails, as does a trailing slash.
  rest.remove_prefix(5);
  for (;;) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

DestinationChoice LoadDestination(FileSystem& fs) {
  std::optional<std::string> bytes;
  try {
    bytes = fs.ReadWhole(kDestinationFile);
  } catch (const RtvError&) {
    return {};
  }
  if (!bytes) return {};
  return Parse(*bytes).value_or(DestinationChoice{});
}

void SaveDestination(FileSystem& fs, const DestinationChoice& choice) {
  const KindName* k = Find(choice.kind);
  // Checked before any write, so a refused choice leaves the existing file as it was.
  if (!k || !Valid(choice)) throw RtvError(kErrIllegalFunction, kDestinationFile);
  std::string text = std::string(k->name) + "\r\n";
  if (k->hasTarget) text += choice.target + "\r\n";
  fs.ReplaceWhole(kDestinationFile, text);
}
