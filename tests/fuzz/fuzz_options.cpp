// RTVATR.DAT: any bytes load without a crash into values the program can
// use, and the values saved load back the same.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzWorkDir.h"
#include "data/OptionsFile.h"

namespace fs = std::filesystem;

namespace {

bool Same(const Options& a, const Options& b) {
  return a.optPrinterType == b.optPrinterType && a.optAutoAdvance == b.optAutoAdvance &&
         a.optSoundOff == b.optSoundOff && a.optAltDate == b.optAltDate &&
         a.optAltCurrency == b.optAltCurrency;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzwork::Initialise(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded.
  std::ofstream(fuzzwork::Path("RTVATR.DAT"), std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data), size);

  for (int altDate : {0, 1}) {
    Options o;
    // The date option is preset to 0 and then to 1, and the load must end with usable values from
    // either start.
    o.optAltDate = altDate;
    LoadOptions(fuzzwork::Disk(), o);
    CHECK(o.optPrinterType >= 1 && o.optPrinterType <= 4);
    for (int v : {o.optAutoAdvance, o.optSoundOff, o.optAltDate, o.optAltCurrency})
      CHECK(v == 0 || v == 1);
  }

  Options o;
  LoadOptions(fuzzwork::Disk(), o);
  SaveOptions(fuzzwork::Disk(), o);
  std::ifstream in(fuzzwork::Path("RTVATR.DAT"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string line = ss.str();
  // 59 characters and a CR LF.
  CHECK(line.size() == 61 && line.substr(59) == "\r\n");
  // Columns count from 1 and the five fields start 14 apart, each with a blank before its value:
  // column 15 means a blank at index 14 and the value at index 15.
  for (size_t column : {1, 15, 29, 43, 57}) CHECK(line[column - 1] == ' ' && line[column] >= '0');

  Options back;
  // Starting from the opposite date order proves that the value came from the file; if the load
  // left it alone, the comparison would fail. The flag was checked above to be 0 or 1, so 1 minus
  // it flips it.
  back.optAltDate = 1 - o.optAltDate;
  LoadOptions(fuzzwork::Disk(), back);
  CHECK(Same(back, o));
  return 0;
}
