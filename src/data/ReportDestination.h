#pragma once
// Where printed reports go: the choice kept in RTVDST.DAT beside the options
// file. Lines with CR LF ends: the kind ("TEXT", "PDF", "QUEUE", "DEVICE"),
// then the queue name or device path for the last two, then the choices of
// that kind, each at most once and in this order: "RAW" (a queue that
// takes the printer's own bytes), "COPIES n" (a queue, 2 to 99) and
// "PAPER name" (a queue or PDF file; "a4", "letter", ...). A file of the
// older kind and target lines alone reads as before.

#include <string>
#include <utility>
#include <vector>

#include "util/FileSystem.h"

inline constexpr const char* kDestinationFile = "RTVDST.DAT";
// More than the longest file the format can hold (a device path of 255
// characters); a longer file is damaged and is not read.
inline constexpr size_t kDestinationFileLimit = 512;

enum class DestinationKind { kTextFile, kPdfFile, kPrintQueue, kDevice };

inline constexpr int kMaxCopies = 99;

struct DestinationChoice {
  DestinationChoice() = default;
  DestinationChoice(DestinationKind k, std::string t, bool r = false, int n = 1, std::string p = "")
      : kind(k), target(std::move(t)), raw(r), copies(n), paper(std::move(p)) {}

  DestinationKind kind = DestinationKind::kTextFile;
  std::string target;  // queue name or device path; empty for the file kinds
  bool raw = false;    // queue: send the printer type's bytes, unfiltered
  int copies = 1;      // queue: 1 to kMaxCopies
  std::string paper;   // queue or PDF: a name of PaperNames(); "" = the queue's or the locale's
  bool operator==(const DestinationChoice&) const = default;
};

// The paper names the choice may hold, lower case.
const std::vector<std::string>& PaperNames();

// A queue name the print service accepts and the screen can show: 1 to 127
// printable ASCII characters without blanks, '/', '\\', '?', '#' or quotes.
bool IsQueueName(const std::string& name);

// An absolute path below /dev without "." or ".." parts, empty parts or
// blanks, at most 255 characters.
bool IsDevicePath(const std::string& path);

// The choice in the file. A missing, unreadable, damaged or too long file
// (anything but exactly what SaveDestination writes, or wrote before the
// choices of a kind, with CR LF or LF line ends) gives the default: a text
// file per report.
DestinationChoice LoadDestination(FileSystem& fs);

// Replaces the file, whole or not at all. A failed write throws RtvError; a
// choice the reader would refuse throws error 5 and writes nothing.
void SaveDestination(FileSystem& fs, const DestinationChoice& choice);
