// The monthly editor's F10 on disk: SaveDayCodes over 100 employees against
// the plain sequence (write a temporary, fsync, rename, fsync the directory)
// of the same bytes in the same directory, one after the other in every
// iteration so that the disk's ups and downs fall on both. The counters
// split SaveDayCodes at its file steps, to show where the time goes. As in
// the editor, the year was read (Employees) before the first save, and each
// save keeps what it wrote: no save reads the file again.
//
// The directory is made below the current one (the build directory when run
// as make bench does), so it lies on the disk the program's data would.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/EmployeeFile.h"
#include "schedule/DepartmentYear.h"
#include "util/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Department {
  fs::path root;
  std::vector<DepartmentYear::DayCodes> codes;

  Department() {
    root = fs::absolute(fs::path("rtv-savebench-" + std::to_string(::getpid())));
    fs::remove_all(root);
    fs::create_directories(root / "RTV1DIR");
    std::string year;
    for (int n = 1; n <= kMaxEmployeeRecords; ++n) {
      EmployeeRecord r = NewEmployeeRecord();
      r.lastName = "Employee" + std::to_string(n);
      r.dayCodes = YearCodes::FromStored(std::string(kDayIndexCount, 'D'));
      year += SerialiseEmployeeRecord(r);
      codes.push_back({n, YearCodes::FromStored(std::string(kDayIndexCount, 'E'))});
    }
    DiskFileSystem disk(root);
    disk.ReplaceWhole(YearFilePath("RTV1DIR\\", "1994"), year);
  }
  ~Department() { fs::remove_all(root); }
  Department(const Department&) = delete;
  Department& operator=(const Department&) = delete;

  // Alternates the codes so that every save changes the file.
  void Flip(int i) {
    for (auto& e : codes)
      e.dayCodes = YearCodes::FromStored(std::string(kDayIndexCount, (i & 1) ? 'D' : 'E'));
  }
};

// What measure.py times as the plain save, in C.
void PlainSave(const fs::path& dir, const std::string& bytes) {
  const std::string tmp = (dir / "PLAIN.DAT.tmp").string();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 ||
      ::rename(tmp.c_str(), (dir / "PLAIN.DAT").c_str()) != 0)
    std::abort();
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0 || ::fsync(d) != 0 || ::close(d) != 0) std::abort();
}

void BM_SaveDayCodesAgainstPlain(benchmark::State& state) {
  Department d;
  DiskFileSystem disk(d.root);
  // Time from the start of the save to each step, kept per step kind (the
  // last step of a kind wins; a save has one of each).
  Clock::time_point start;
  std::map<FileStepKind, Clock::time_point> at;
  disk.SetStepHook([&](FileStepKind kind, const std::string&) { at[kind] = Clock::now(); });
  DepartmentYear year = DepartmentYear::Open(disk, "RTV1DIR\\", "1994");
  year.Employees();
  const std::string bytes(static_cast<size_t>(year.YearFileSize()), 'x');
  std::vector<double> save, plain, lookup, write, fsync, rename, dirsync;
  int i = 0;
  const auto pause = std::chrono::milliseconds(state.range(0));
  auto timePlain = [&] {
    std::this_thread::sleep_for(pause);
    const Clock::time_point t0 = Clock::now();
    PlainSave(d.root / "RTV1DIR", bytes);
    plain.push_back(Microseconds(Clock::now() - t0));
  };
  for (auto _ : state) {
    // Each goes first every other time: the one that follows the other's
    // flush finds the disk's queue and the kernel's threads awake.
    if (i & 1) timePlain();
    d.Flip(i++);
    std::this_thread::sleep_for(pause);
    at.clear();
    start = Clock::now();
    year.SaveDayCodes(d.codes);
    const Clock::time_point end = Clock::now();
    if (i & 1) timePlain();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    save.push_back(Microseconds(end - start));
    lookup.push_back(Microseconds(at[FileStepKind::kOpen] - start));
    write.push_back(Microseconds(at[FileStepKind::kFlush] - at[FileStepKind::kOpen]));
    fsync.push_back(Microseconds(at[FileStepKind::kRename] - at[FileStepKind::kFlush]));
    rename.push_back(Microseconds(at[FileStepKind::kFlushDir] - at[FileStepKind::kRename]));
    dirsync.push_back(Microseconds(end - at[FileStepKind::kFlushDir]));
  }
  // Medians in microseconds.
  state.counters["save_us"] = Median(save);
  state.counters["plain_us"] = Median(plain);
  state.counters["ratio"] = Median(plain) > 0 ? Median(save) / Median(plain) : 0;
  // From the start to the temporary's creation: the directory opened.
  state.counters["lookup_us"] = Median(lookup);
  state.counters["write_us"] = Median(write);
  state.counters["fsync_us"] = Median(fsync);
  state.counters["rename_us"] = Median(rename);
  state.counters["dirsync_us"] = Median(dirsync);
}

}  // namespace

// Back to back, and after a pause like the one between a person's keys.
BENCHMARK(BM_SaveDayCodesAgainstPlain)->UseManualTime()->Iterations(200)->Arg(0);
BENCHMARK(BM_SaveDayCodesAgainstPlain)->UseManualTime()->Iterations(40)->Arg(50);
