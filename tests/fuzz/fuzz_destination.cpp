// RTVDST.DAT: any bytes load without a crash into a choice the program can
// use (a valid queue name or device path, nothing for the file kinds), and
// that choice saves and loads back the same.

#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzWorkDir.h"
#include "data/ReportDestination.h"
#include "util/FileSystem.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(fuzzwork::Path(kDestinationFile), std::ios::binary | std::ios::trunc) << bytes;

  DestinationChoice c = LoadDestination(fuzzwork::Disk());
  CHECK(c.copies >= 1 && c.copies <= kMaxCopies);
  CHECK(c.kind == DestinationKind::kPrintQueue || (!c.raw && c.copies == 1));
  switch (c.kind) {
    case DestinationKind::kTextFile:
    case DestinationKind::kPdfFile:
      CHECK(c.target.empty());
      break;
    case DestinationKind::kPrintQueue:
      CHECK(IsQueueName(c.target));
      break;
    case DestinationKind::kDevice:
      CHECK(IsDevicePath(c.target));
      // No part of the path climbs out of /dev ("..U" is a name, ".." is not).
      for (size_t at = 0; at != std::string::npos;) {
        const size_t next = c.target.find('/', at + 1);
        const std::string part =
            c.target.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        CHECK(part != ".." && part != ".");
        at = next;
      }
      break;
  }
  SaveDestination(fuzzwork::Disk(), c);
  CHECK(LoadDestination(fuzzwork::Disk()) == c);
  return 0;
}
