#pragma once
// Shared by the file-loader fuzz targets: a check that aborts (so libFuzzer
// reports the input), and a temporary working directory made once with the
// program's file system on it. The process's own directory is never
// changed, so libFuzzer's relative paths keep their meaning.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "util/FileSystem.h"

#define CHECK(cond)                                                                 \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

namespace fuzzwork {

inline std::filesystem::path& Work() {
  static std::filesystem::path work;
  return work;
}

inline std::unique_ptr<DiskFileSystem>& DiskHolder() {
  static std::unique_ptr<DiskFileSystem> disk;
  return disk;
}

// The program's file system on the working directory.
inline DiskFileSystem& Disk() {
  return *DiskHolder();
}

// A native path below the working directory ("RTV1DIR/RTV1994.DAT").
inline std::filesystem::path Path(const std::string& name) {
  return Work() / name;
}

// Call from LLVMFuzzerInitialize: makes the directory, in memory where
// /dev/shm exists, since saves flush to disk.
inline void Initialise(int*, char***) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path base = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)
                      ? fs::path("/dev/shm")
                      : fs::temp_directory_path();
  std::string tmpl = (base / "rotavia-fuzz-XXXXXX").string();
  CHECK(::mkdtemp(tmpl.data()) != nullptr);
  Work() = tmpl;
  DiskHolder() = std::make_unique<DiskFileSystem>(Work());
  std::atexit([] {
    DiskHolder().reset();
    std::error_code err;
    fs::remove_all(Work(), err);
  });
}

}  // namespace fuzzwork
