#pragma once
// Shared by the file-loader fuzz targets: a check that aborts (so libFuzzer
// reports the input), and a temporary working directory made once, which
// every run enters and leaves again so that libFuzzer's own relative paths
// keep their meaning.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace fuzzwork {

inline std::filesystem::path& Home() {
  static std::filesystem::path home;
  return home;
}

inline std::filesystem::path& Work() {
  static std::filesystem::path work;
  return work;
}

// Call from LLVMFuzzerInitialize: makes the directory (in memory where
// /dev/shm exists, since saves flush to disk) and points crash artifacts at
// the directory the fuzzer was started from.
inline void Initialise(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  Home() = fs::current_path();
  std::error_code ec;
  fs::path base = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string tmpl = (base / "rotavia-fuzz-XXXXXX").string();
  CHECK(::mkdtemp(tmpl.data()) != nullptr);
  Work() = tmpl;
  std::atexit([] {
    std::error_code err;
    fs::remove_all(Work(), err);
  });
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string prefix = "-artifact_prefix=" + (Home() / "").string();
  bool given = false;
  for (char* a : args)
    given = given || std::string(a).rfind("-artifact_prefix=", 0) == 0 ||
            std::string(a).rfind("-exact_artifact_path=", 0) == 0;
  if (!given) args.push_back(prefix.data());
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
}

// One run inside the working directory.
struct InWorkDir {
  InWorkDir() { std::filesystem::current_path(Work()); }
  ~InWorkDir() { std::filesystem::current_path(Home()); }
};

}  // namespace fuzzwork
