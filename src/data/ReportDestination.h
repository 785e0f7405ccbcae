#pragma once
// Where printed reports go: the choice kept in RTVDST.DAT beside the options
// file. Two lines with CR LF ends: the kind ("TEXT", "PDF", "QUEUE",
// "DEVICE"), then the queue name or device path for the last two.

#include <string>

#include "util/FileSystem.h"

inline constexpr const char* kDestinationFile = "RTVDST.DAT";

enum class DestinationKind { kTextFile, kPdfFile, kPrintQueue, kDevice };

struct DestinationChoice {
  DestinationKind kind = DestinationKind::kTextFile;
  std::string target;  // queue name or device path; empty for the file kinds
  bool operator==(const DestinationChoice&) const = default;
};

// A queue name the print service accepts and the screen can show: 1 to 127
// printable ASCII characters without blanks, '/', '\\', '?', '#' or quotes.
bool IsQueueName(const std::string& name);

// An absolute path below /dev without "." or ".." parts, empty parts or
// blanks, at most 255 characters.
bool IsDevicePath(const std::string& path);

// The choice in the file. A missing, unreadable or damaged file (anything
// but exactly what SaveDestination writes, with CR LF or LF line ends) gives
// the default: a text file per report.
DestinationChoice LoadDestination(FileSystem& fs);

// Replaces the file, whole or not at all. A failed write throws RtvError; a
// choice the reader would refuse throws error 5 and writes nothing.
void SaveDestination(FileSystem& fs, const DestinationChoice& choice);
