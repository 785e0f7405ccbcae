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

#include "platform/Headless.h"
#include "ui/Colours.h"
#include "util/Errors.h"

namespace fs = std::filesystem;

namespace {

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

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
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(kColourFile, std::ios::binary | std::ios::trunc) << bytes;

  static HeadlessPlatform hp;
  static Ui ui(hp.platform);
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
    ReadColourFile(ui);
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
