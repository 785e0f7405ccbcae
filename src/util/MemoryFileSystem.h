#pragma once
// A file system in memory, for tests: the same rules as the disk (names
// found without regard to case, open handles keep the file they opened
// after a rename over it, 76 for a missing directory, 53 for a missing
// file), and faults at any step.
//
// Every call that would reach the disk is one step (a read, a write, a
// flush, a rename, ...; see FileStepKind), counted in order, overall and
// per kind. A fault names a step: "the n-th step", or "the n-th step of this
// kind". It either fails that step with an errno value (mapped as the disk
// maps it; the steps after it work again) or crashes there: the step and
// everything after it do not happen, every later call throws
// SimulatedCrash, and Restart() brings the file system back as the next
// run of the program finds it.
//
// A power-loss crash models what the disk keeps when the machine stops (as
// SQLite's crash tests do): a create, rename or removal survives only when
// its directory was flushed after it (FlushDirectory), and bytes written
// since a file's last flush survive or not per 512-byte sector, so an
// unflushed write may come back whole, absent or torn at a sector edge.
// Which sectors survive is the test's choice (Restart's `keep`); by default
// none.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "util/FileSystem.h"

// Thrown by every call of a crashed MemoryFileSystem. It is no RtvError, so
// no error handling of the program catches it.
struct SimulatedCrash : std::exception {
  const char* what() const noexcept override { return "simulated crash"; }
};

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  std::string Root() const override { return "memory:"; }
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
  std::optional<std::string> ReadWhole(const std::string& path) override;
  EntryKind Kind(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Remove(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir, const std::string& pattern) override;
  void MakeDirectory(const std::string& path) override;
  void RemoveDirectory(const std::string& path) override;
  void FlushDirectory(const std::string& dir) override;
  std::unique_ptr<FileLock> Lock(const std::string& path, int64_t offset, LockWait wait) override;
  // Planting, putting back and restarting count as changes too: bytes read
  // before them are not what the files hold.
  std::optional<uint64_t> ChangeCount() const override { return changes_; }

  // Faults. `step` counts from 1 over the steps taken since the last
  // ClearFaults (of every kind, or of `kind` only).
  enum class Crash { kKill, kPowerLoss };
  void FailAt(int step, int err, std::optional<FileStepKind> kind = std::nullopt);
  void CrashAt(int step, Crash crash = Crash::kKill,
               std::optional<FileStepKind> kind = std::nullopt);
  // Removes the faults and starts counting again.
  void ClearFaults();
  int Steps() const { return steps_; }
  int Steps(FileStepKind kind) const;
  // Whether a fault was reached since the last ClearFaults.
  bool FaultHit() const { return faultHit_; }
  bool Crashed() const { return crashed_; }
  // After a power-loss crash, before Restart: the sectors of the files that
  // survive whose bytes changed since the file's last flush, in path and
  // sector order.
  static constexpr size_t kSectorSize = 512;
  struct DirtySector {
    std::string path;
    size_t sector = 0;
    bool operator==(const DirtySector&) const = default;
  };
  std::vector<DirtySector> DirtySectors() const;
  // After a crash: the files as a new run finds them, no locks held, faults
  // cleared. After a power loss `keep` says which dirty sectors reached the
  // disk (none when empty); a file's length is the new one when the sector
  // holding its end was kept, else the flushed one.
  using KeepSector = std::function<bool(const DirtySector&)>;
  void Restart(const KeepSector& keep = nullptr);

  // Every file and directory, by program path as stored ("RTV1DIR\\" for a
  // directory, with an empty value; "RTV1DIR\\RTV1994.DAT" for a file).
  // Taking and putting them back are no steps.
  using Snapshot = std::map<std::string, std::string>;
  Snapshot Take() const;
  void Put(const Snapshot& files);
  // One file's bytes, or no value; no step.
  std::optional<std::string> Peek(const std::string& path) const;
  // Writes a file, making its directories; no step.
  void Plant(const std::string& path, const std::string& bytes);

  struct Node;
  // Called by every operation and by handles: counts the step and applies a
  // fault that names it.
  void Step(FileStepKind kind, const std::string& path);

 private:
  struct Fault {
    int step;
    std::optional<FileStepKind> kind;
    int err;  // 0 for a crash
    Crash crash;
  };
  struct Found;
  Found Resolve(const std::string& path) const;
  std::shared_ptr<Node> FindDirectory(const std::string& path) const;
  void CheckAlive() const;
  // A directory `name` in `in`, made (as flushed) when missing; no step.
  static std::shared_ptr<Node> PlantedDirectory(Node& in, const std::string& name);
  friend class MemoryFileLock;

  std::shared_ptr<Node> root_;
  std::vector<Fault> faults_;
  int steps_ = 0;
  uint64_t changes_ = 0;
  std::map<FileStepKind, int> kindSteps_;
  bool faultHit_ = false;
  bool crashed_ = false;
  Crash crashKind_ = Crash::kKill;
  std::set<std::pair<std::string, int64_t>> locks_;
};
