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

#include "data/OptionsFile.h"

namespace fs = std::filesystem;

namespace {

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

bool Same(const Options& a, const Options& b) {
  return a.optPrinterType == b.optPrinterType && a.optAutoAdvance == b.optAutoAdvance &&
         a.optSoundOff == b.optSoundOff && a.optAltDate == b.optAltDate &&
         a.optAltCurrency == b.optAltCurrency;
}

// The loaders work on files below the working directory. Each run enters a
// temporary directory made once and goes back afterwards, so libFuzzer's own
// relative paths keep their meaning; a crash inside a run still writes its
// input where libFuzzer would have.
fs::path gHome, gWork;

struct InWorkDir {
  InWorkDir() { fs::current_path(gWork); }
  ~InWorkDir() { fs::current_path(gHome); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gHome = fs::current_path();
  // Saves flush to disk; a memory file system keeps the runs fast.
  std::error_code ec;
  fs::path base = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string tmpl = (base / "rotavia-fuzz-XXXXXX").string();
  CHECK(::mkdtemp(tmpl.data()) != nullptr);
  gWork = tmpl;
  std::atexit([] {
    std::error_code err;
    fs::remove_all(gWork, err);
  });
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string prefix = "-artifact_prefix=" + (gHome / "").string();
  bool given = false;
  for (char* a : args)
    given = given || std::string(a).rfind("-artifact_prefix=", 0) == 0 ||
            std::string(a).rfind("-exact_artifact_path=", 0) == 0;
  if (!given) args.push_back(prefix.data());
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InWorkDir inWorkDir;
  std::ofstream("RTVATR.DAT", std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data), size);

  for (int altDate : {0, 1}) {
    Options o;
    o.optAltDate = altDate;
    LoadOptions(o);
    CHECK(o.optPrinterType >= 1 && o.optPrinterType <= 4);
    for (int v : {o.optAutoAdvance, o.optSoundOff, o.optAltDate, o.optAltCurrency})
      CHECK(v == 0 || v == 1);
  }

  Options o;
  LoadOptions(o);
  SaveOptions(o);
  std::ifstream in("RTVATR.DAT", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string line = ss.str();
  CHECK(line.size() == 61 && line.substr(59) == "\r\n");
  for (size_t column : {1, 15, 29, 43, 57}) CHECK(line[column - 1] == ' ' && line[column] >= '0');

  Options back;
  back.optAltDate = 1 - o.optAltDate;
  LoadOptions(back);
  CHECK(Same(back, o));
  return 0;
}
