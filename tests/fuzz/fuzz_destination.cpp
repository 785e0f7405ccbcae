// RTVDST.DAT: any bytes load without a crash into a choice the program can
// use (a valid queue name or device path, nothing for the file kinds), and
// that choice saves and loads back the same.

#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzWorkDir.h"
#include "data/ReportDestination.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzwork::InWorkDir inWorkDir;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(kDestinationFile, std::ios::binary | std::ios::trunc) << bytes;

  DestinationChoice c = LoadDestination();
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
      // No part is "." or ".." ("..x" is a name like any other).
      CHECK((c.target + "/").find("/../") == std::string::npos);
      CHECK((c.target + "/").find("/./") == std::string::npos);
      break;
  }
  SaveDestination(c);
  CHECK(LoadDestination() == c);
  return 0;
}
