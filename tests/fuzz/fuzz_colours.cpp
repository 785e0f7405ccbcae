// RTVCOL.DAT: any bytes either give 40 numbers or fail with RtvError and
// leave the table alone; a table that was read writes and reads back the
// same, and the attributes can be computed from it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzWorkDir.h"
#include "platform/Headless.h"
#include "ui/Colours.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(fuzzwork::Path(kColourFile), std::ios::binary | std::ios::trunc) << bytes;

  static HeadlessPlatform hp;
  static Options options;
  static Ui ui(hp.platform, options);
  LoadDefaultColours(ui, 1);
  const std::array<int, 41> before = ui.colourTable;

  std::array<int, 41> parsed = before;
  bool parsedOk = true;
  try {
    ParseColourFile(bytes, parsed);
  } catch (const RtvError&) {
    parsedOk = false;
    CHECK(parsed == before);
  }

  bool readOk = true;
  try {
    ReadColourFile(fuzzwork::Disk(), ui);
  } catch (const RtvError&) {
    readOk = false;
    CHECK(ui.colourTable == before);
  }
  CHECK(readOk == parsedOk);
  if (!readOk) return 0;
  CHECK(ui.colourTable == parsed);
  ComputeAttributes(ui);

  std::array<int, 41> again = before;
  ParseColourFile(FormatColourFile(parsed), again);
  CHECK(again == parsed);
  return 0;
}
