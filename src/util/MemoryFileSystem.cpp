/*
 * A tree of directory nodes held in memory stands in for the disk, with two states side by side:
 * what the running program sees (data, entries) and what a power loss would leave (flushed,
 * flushedEntries). A file operation first calls Step, which counts it and may throw an injected
 * fault, then looks its path up through Resolve, and only then touches a node, so a failed or
 * crashed step leaves the tree as it was. Flushing a handle or a directory copies the first state
 * to the second. After a crash the operations throw until Restart rebuilds the visible state from
 * what survived.
 */
#include "util/MemoryFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>

#include "util/Errors.h"

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The FailedAt value separates a directory on the way from the entry itself, so the same ENOENT
// can become 76 or 53. ReadWhole and Kind rely on that difference to treat a missing directory as
// "not there".
[[noreturn]] void Throw(int err, FailedAt at, const std::string& path) {
  throw RtvError::FromErrno(err, at, path);
}

}  // namespace

// Nodes are shared: entries, flushedEntries and open handles may all hold the same one. That is
// why a handle still reads its file after the name was removed or renamed over, and why a removal
// that was not flushed can be undone by a power loss.
struct MemoryFileSystem::Node {
  bool directory = false;
  std::string data;
  std::string flushed;  // what survives a power loss
  // Entries by upper-case name: the name as stored and the node; and the
  // entries as the directory was last flushed, which a power loss brings
  // back.
  using Entries = std::map<std::string, std::pair<std::string, std::shared_ptr<Node>>>;
  Entries entries;
  Entries flushedEntries;
};

struct MemoryFileSystem::Found {
  std::shared_ptr<Node> dir;   // the directory holding the entry
  std::string key;             // upper-case name
  std::string name;            // as stored, or as written when missing
  std::shared_ptr<Node> node;  // null when missing
};

namespace {

class MemoryFileHandle : public FileHandle {
 public:
  MemoryFileHandle(std::string path, std::shared_ptr<MemoryFileSystem::Node> node,
                   MemoryFileSystem& fs)
      : FileHandle(std::move(path)), node_(std::move(node)), fs_(fs) {}

  std::string ReadAt(uint64_t offset, size_t length) override {
    fs_.Step(FileStepKind::kRead, Path());
    // Without this check substr would throw out_of_range for an offset past the end; a length
    // running over the end is cut by substr itself.
    if (offset >= node_->data.size()) return {};
    return node_->data.substr(static_cast<size_t>(offset), length);
  }
  void WriteAt(uint64_t offset, const std::string& bytes) override {
    fs_.Step(FileStepKind::kWrite, Path());
    std::string& d = node_->data;
    const size_t at = static_cast<size_t>(offset);
    // Growing first fills a gap with zeros and keeps the replace in range: 2 bytes written at
    // offset 5 of a 3-byte file give 7 bytes, with bytes 3 and 4 zero.
    if (d.size() < at + bytes.size()) d.resize(at + bytes.size(), '\0');
    d.replace(at, bytes.size(), bytes);
  }
  uint64_t Size() override {
    fs_.Step(FileStepKind::kRead, Path());
    return node_->data.size();
  }
  void Flush() override {
    fs_.Step(FileStepKind::kFlush, Path());
    node_->flushed = node_->data;
  }
  void Close() override {}

 private:
  std::shared_ptr<MemoryFileSystem::Node> node_;
  MemoryFileSystem& fs_;
};

}  // namespace

class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(MemoryFileSystem& fs, std::pair<std::string, int64_t> key)
      : fs_(fs), key_(std::move(key)) {}
  ~MemoryFileLock() override { fs_.locks_.erase(key_); }
  MemoryFileLock(const MemoryFileLock&) = delete;
  MemoryFileLock& operator=(const MemoryFileLock&) = delete;

 private:
  MemoryFileSystem& fs_;
  std::pair<std::string, int64_t> key_;
};

MemoryFileSystem::MemoryFileSystem() : root_(std::make_shared<Node>()) {
  root_->directory = true;
}

MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::CheckAlive() const {
  if (crashed_) throw SimulatedCrash();
}

void MemoryFileSystem::Step(FileStepKind kind, const std::string& path) {
  CheckAlive();
  // Counted before the faults are looked at, so a change that fails still makes earlier read marks
  // stale.
  if (IsChange(kind)) ++changes_;
  const int overall = ++steps_;
  const int ofKind = ++kindSteps_[kind];
  for (const Fault& f : faults_) {
    // A fault with a kind is compared with that kind's own count, and -1 never matches because
    // steps count from 1. With open, write, flush, write, a fault on write number 2 fires at the
    // fourth step overall. The counters have already moved on when it fires, so a retry is a new
    // step and does not meet the same fault again.
    if (f.step != (f.kind ? (*f.kind == kind ? ofKind : -1) : overall)) continue;
    faultHit_ = true;
    if (f.err == 0) {
      crashed_ = true;
      crashKind_ = f.crash;
      throw SimulatedCrash();
    }
    Throw(f.err, FailedAt::kEntry, path);
  }
}

int MemoryFileSystem::Steps(FileStepKind kind) const {
  auto it = kindSteps_.find(kind);
  return it == kindSteps_.end() ? 0 : it->second;
}

void MemoryFileSystem::FailAt(int step, int err, std::optional<FileStepKind> kind) {
  faults_.push_back(Fault{step, kind, err, Crash::kKill});
}

void MemoryFileSystem::CrashAt(int step, Crash crash, std::optional<FileStepKind> kind) {
  faults_.push_back(Fault{step, kind, 0, crash});
}

void MemoryFileSystem::ClearFaults() {
  // The crashed state and the change count stay: only Restart revives the file system, and a
  // change count set back could make an old ReadMark look current.
  faults_.clear();
  steps_ = 0;
  kindSteps_.clear();
  faultHit_ = false;
}

namespace {

using Sector = MemoryFileSystem::DirtySector;
constexpr size_t kSector = MemoryFileSystem::kSectorSize;

// The bytes of sector s of a file, padded with zeros to the sector's size.
std::string SectorOf(const std::string& bytes, size_t s) {
  std::string part = s * kSector < bytes.size() ? bytes.substr(s * kSector, kSector) : "";
  part.resize(kSector, '\0');
  return part;
}

// The sectors in which a file's bytes and its flushed bytes differ; the
// sector holding the end of the longer one when only the lengths differ.
std::vector<size_t> ChangedSectors(const std::string& data, const std::string& flushed) {
  // Because SectorOf pads with zeros, growth by zero bytes alone shows no differing sector. For
  // 600 flushed bytes and 100 zeros added, sector 1 compares equal, yet it is reported since the
  // lengths differ; Restart needs it to decide which length survives. Unequal inputs mean at least
  // one byte in the longer one, so count is at least 1 and last cannot wrap below zero.
  std::vector<size_t> changed;
  if (data == flushed) return changed;
  const size_t longest = std::max(data.size(), flushed.size());
  const size_t count = (longest + kSector - 1) / kSector;
  for (size_t s = 0; s < count; ++s)
    if (SectorOf(data, s) != SectorOf(flushed, s)) changed.push_back(s);
  const size_t last = count - 1;
  if (data.size() != flushed.size() && (changed.empty() || changed.back() != last))
    changed.push_back(last);
  return changed;
}

}  // namespace

std::vector<MemoryFileSystem::DirtySector> MemoryFileSystem::DirtySectors() const {
  std::vector<DirtySector> dirty;
  // The files as the flushed directories hold them: only those survive.
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& n,
                                                                  const std::string& prefix) {
    for (const auto& [key, entry] : n.flushedEntries) {
      const std::string path = prefix + entry.first;
      if (entry.second->directory) {
        walk(*entry.second, path + "\\");
        continue;
      }
      for (size_t s : ChangedSectors(entry.second->data, entry.second->flushed))
        dirty.push_back(DirtySector{path, s});
    }
  };
  walk(*root_, "");
  return dirty;
}

void MemoryFileSystem::Restart(const KeepSector& keep) {
  ++changes_;
  if (crashed_ && crashKind_ == Crash::kPowerLoss) {
    // One node can be reached by two names, for example when a rename between directories was
    // flushed in the target directory but not in the source. The set makes sure that it is
    // restored once, under the path met first.
    std::set<const Node*> done;
    std::function<void(Node&, const std::string&)> lose = [&](Node& n, const std::string& prefix) {
      if (!done.insert(&n).second) return;
      n.entries = n.flushedEntries;
      for (auto& [key, entry] : n.entries) {
        Node& child = *entry.second;
        const std::string path = prefix + entry.first;
        if (child.directory) {
          lose(child, path + "\\");
          continue;
        }
        if (!done.insert(&child).second) continue;
        const std::vector<size_t> changed = ChangedSectors(child.data, child.flushed);
        if (changed.empty()) continue;
        // Starts from the flushed bytes at the longer of both lengths and lays the kept sectors
        // over them. Say 600 bytes were flushed and the file was then appended to 1300: sectors 1
        // and 2 are dirty and endSector is 2. Keeping only sector 1 gives 600 bytes again; keeping
        // only sector 2 gives 1300, with zeros from 600 to 1023, a torn write. The min keeps the
        // last, partial sector (276 bytes here) from growing the result.
        std::string result = child.flushed;
        result.resize(std::max(child.data.size(), child.flushed.size()), '\0');
        bool endKept = false;
        const size_t endSector = (result.size() - 1) / kSector;
        for (size_t s : changed) {
          if (!keep || !keep(DirtySector{path, s})) continue;
          result.replace(
              s * kSector, std::min(kSector, result.size() - s * kSector),
              SectorOf(child.data, s).substr(0, std::min(kSector, result.size() - s * kSector)));
          if (s == endSector) endKept = true;
        }
        result.resize(endKept ? child.data.size() : child.flushed.size());
        // What survived is now the disk's content, so a second power loss starts from it.
        child.data = child.flushed = result;
      }
    };
    lose(*root_, "");
  }
  // After a kill the visible bytes and entries stay, as the system would still hold them, but they
  // remain unflushed and a later power loss can take them.
  crashed_ = false;
  locks_.clear();
  ClearFaults();
}

// Walks the directories by upper-case key and fails when one is missing or is a file. A missing
// last part is no error: node stays null and name is as written, so each caller decides whether
// that means 53, a creation or "none". For an entry that exists, name is the stored spelling,
// whatever case was asked for.
MemoryFileSystem::Found MemoryFileSystem::Resolve(const std::string& path) const {
  std::vector<std::string> parts = ProgramPathParts(path);
  if (parts.empty()) throw RtvError(kErrBadFileName, path);
  std::shared_ptr<Node> dir = root_;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = dir->entries.find(Upper(parts[i]));
    if (it == dir->entries.end()) Throw(ENOENT, FailedAt::kDirectory, path);
    if (!it->second.second->directory) Throw(ENOTDIR, FailedAt::kDirectory, path);
    dir = it->second.second;
  }
  Found f{dir, Upper(parts.back()), parts.back(), nullptr};
  auto it = dir->entries.find(f.key);
  if (it != dir->entries.end()) {
    f.name = it->second.first;
    f.node = it->second.second;
  }
  return f;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::FindDirectory(
    const std::string& path) const {
  // Resolve refuses a path without parts, so the root is answered here.
  if (ProgramPathParts(path).empty()) return root_;
  Found f = Resolve(path);
  if (!f.node || !f.node->directory) Throw(ENOENT, FailedAt::kDirectory, path);
  return f.node;
}

std::unique_ptr<FileHandle> MemoryFileSystem::Open(const std::string& path, OpenMode mode) {
  Step(FileStepKind::kOpen, path);
  Found f = Resolve(path);
  if (f.node && f.node->directory) Throw(EISDIR, FailedAt::kEntry, path);
  if (!f.node) {
    if (mode == OpenMode::kExisting) Throw(ENOENT, FailedAt::kEntry, path);
    f.node = std::make_shared<Node>();
    // Only the visible entries get the new file; until FlushDirectory runs on its directory, a
    // power loss drops it.
    f.dir->entries[f.key] = {f.name, f.node};
  } else if (mode == OpenMode::kExclusive) {
    Throw(EEXIST, FailedAt::kEntry, path);
  } else if (mode == OpenMode::kTruncate) {
    // An open is not a change to Step, so a truncation is counted here. The flushed bytes stay and
    // may come back after a power loss.
    ++changes_;
    f.node->data.clear();
  }
  return std::make_unique<MemoryFileHandle>(path, f.node, *this);
}

std::optional<std::string> MemoryFileSystem::ReadWhole(const std::string& path) {
  Step(FileStepKind::kRead, path);
  try {
    Found f = Resolve(path);
    if (!f.node) return std::nullopt;
    if (f.node->directory) Throw(EISDIR, FailedAt::kEntry, path);
    return f.node->data;
  } catch (const RtvError& e) {
    if (e.number() == kErrPathNotFound) return std::nullopt;
    throw;
  }
}

EntryKind MemoryFileSystem::Kind(const std::string& path) {
  if (ProgramPathParts(path).empty()) return EntryKind::kDirectory;
  Step(FileStepKind::kList, path);
  try {
    Found f = Resolve(path);
    if (!f.node) return EntryKind::kNone;
    return f.node->directory ? EntryKind::kDirectory : EntryKind::kFile;
  } catch (const RtvError& e) {
    if (e.number() == kErrPathNotFound) return EntryKind::kNone;
    throw;
  }
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  Step(FileStepKind::kRename, from);
  Found a = Resolve(from);
  Found b = Resolve(to);
  if (!a.node) Throw(ENOENT, FailedAt::kEntry, from);
  // Both names lead to one entry, as when only the case differs; the stored name stays as it was.
  if (a.node == b.node) return;
  if (b.node && b.node->directory != a.node->directory)
    Throw(a.node->directory ? ENOTDIR : EISDIR, FailedAt::kEntry, to);
  if (b.node && b.node->directory && !b.node->entries.empty())
    Throw(ENOTEMPTY, FailedAt::kEntry, to);
  a.dir->entries.erase(a.key);
  // Renaming over an entry keeps the stored name of the target.
  b.dir->entries[b.key] = {b.name, a.node};
}

void MemoryFileSystem::Remove(const std::string& path) {
  Step(FileStepKind::kRemove, path);
  Found f = Resolve(path);
  if (!f.node) Throw(ENOENT, FailedAt::kEntry, path);
  if (f.node->directory) Throw(EISDIR, FailedAt::kEntry, path);
  f.dir->entries.erase(f.key);
}

std::vector<std::string> MemoryFileSystem::List(const std::string& dir,
                                                const std::string& pattern) {
  Step(FileStepKind::kList, dir);
  std::shared_ptr<Node> d = FindDirectory(dir);
  std::vector<std::string> names;
  for (const auto& [key, entry] : d->entries)
    if (!entry.second->directory && MatchesPattern(entry.first, pattern))
      names.push_back(entry.first);
  // The map is ordered by upper-case key, but callers get the stored names in byte order: "a.dat"
  // and "B.DAT" come out as "B.DAT", "a.dat".
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryFileSystem::MakeDirectory(const std::string& path) {
  Step(FileStepKind::kMakeDir, path);
  Found f = Resolve(path);
  if (f.node) Throw(EEXIST, FailedAt::kEntry, path);
  auto node = std::make_shared<Node>();
  node->directory = true;
  f.dir->entries[f.key] = {f.name, node};
}

void MemoryFileSystem::RemoveDirectory(const std::string& path) {
  Step(FileStepKind::kRemoveDir, path);
  Found f = Resolve(path);
  if (!f.node) Throw(ENOENT, FailedAt::kDirectory, path);
  if (!f.node->directory) Throw(ENOTDIR, FailedAt::kDirectory, path);
  if (!f.node->entries.empty()) Throw(ENOTEMPTY, FailedAt::kEntry, path);
  f.dir->entries.erase(f.key);
}

void MemoryFileSystem::FlushDirectory(const std::string& dir) {
  Step(FileStepKind::kFlushDir, dir);
  std::shared_ptr<Node> d = FindDirectory(dir);
  // Copies names and node pointers, not file bytes or the entries of subdirectories. A file whose
  // directory was flushed but whose data was not survives a power loss with its old flushed bytes,
  // empty for a new file, plus the sectors kept.
  d->flushedEntries = d->entries;
}

std::unique_ptr<FileLock> MemoryFileSystem::Lock(const std::string& path, int64_t offset,
                                                 LockWait wait) {
  CheckAlive();
  std::string key;
  // Built from upper-cased parts, so spellings that differ in case meet in the same lock. Locking
  // takes no step and does not shift the numbers of planned faults.
  for (const std::string& p : ProgramPathParts(path)) key += Upper(p) + "\\";
  if (locks_.count({key, offset})) {
    // Nobody else could release it: waiting would never end.
    if (wait == LockWait::kTry) return nullptr;
    throw RtvError(kErrFileAlreadyOpen, path);
  }
  locks_.insert({key, offset});
  return std::make_unique<MemoryFileLock>(*this, std::make_pair(key, offset));
}

MemoryFileSystem::Snapshot MemoryFileSystem::Take() const {
  Snapshot files;
  std::function<void(const Node&, const std::string&)> walk = [&](const Node& n,
                                                                  const std::string& prefix) {
    for (const auto& [key, entry] : n.entries) {
      const std::string path = prefix + entry.first;
      if (entry.second->directory) {
        files[path + "\\"] = "";
        walk(*entry.second, path + "\\");
      } else {
        files[path] = entry.second->data;
      }
    }
  };
  walk(*root_, "");
  return files;
}

void MemoryFileSystem::Put(const Snapshot& files) {
  ++changes_;
  // A new root drops the old tree, while handles opened earlier keep their old nodes. The files
  // put back count as flushed, whatever they were when the snapshot was taken.
  root_ = std::make_shared<Node>();
  root_->directory = true;
  for (const auto& [path, bytes] : files) {
    if (!path.empty() && path.back() == '\\') {
      std::shared_ptr<Node> dir = root_;
      for (const std::string& part : ProgramPathParts(path)) dir = PlantedDirectory(*dir, part);
    } else {
      Plant(path, bytes);
    }
  }
}

std::optional<std::string> MemoryFileSystem::Peek(const std::string& path) const {
  // Does not check for a crash, so a test can look at the files before Restart.
  try {
    Found f = Resolve(path);
    if (!f.node || f.node->directory) return std::nullopt;
    return f.node->data;
  } catch (const RtvError&) {
    return std::nullopt;
  }
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::PlantedDirectory(
    Node& in, const std::string& name) {
  // The index operator adds an empty pair for an unknown name, so a null node means the directory
  // has yet to be made.
  auto& e = in.entries[Upper(name)];
  if (!e.second) {
    e.first = name;
    e.second = std::make_shared<Node>();
    e.second->directory = true;
  }
  // Planted entries are on the disk already.
  in.flushedEntries[Upper(name)] = e;
  return e.second;
}

void MemoryFileSystem::Plant(const std::string& path, const std::string& bytes) {
  ++changes_;
  std::vector<std::string> parts = ProgramPathParts(path);
  std::shared_ptr<Node> dir = root_;
  for (size_t i = 0; i + 1 < parts.size(); ++i) dir = PlantedDirectory(*dir, parts[i]);
  auto& e = dir->entries[Upper(parts.back())];
  if (!e.second) {
    e.first = parts.back();
    e.second = std::make_shared<Node>();
  }
  // An existing node is reused, so open handles see the planted bytes. Setting both copies leaves
  // no dirty sectors.
  e.second->data = bytes;
  e.second->flushed = bytes;
  dir->flushedEntries[Upper(parts.back())] = e;
}
