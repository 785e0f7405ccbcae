// The department registry from any bytes: every operation must work without
// a crash or an exception, list only sound departments, and never make or
// remove anything outside the working directory or any path other than the
// directories the program names itself.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/Registry.h"
#include "util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_registry: %s\n", what);
    std::abort();
  }
}

// outer/work is the working directory; outer must only ever hold work.
const fs::path& Outer() {
  static const fs::path outer = [] {
    std::string tmpl = (fs::temp_directory_path() / "rotavia-fuzz-registry-XXXXXX").string();
    Require(::mkdtemp(tmpl.data()) != nullptr, "mkdtemp");
    fs::path p = tmpl;
    fs::create_directory(p / "work");
    // Kept apart from `outer`, which is destroyed before handlers
    // registered during its own initialisation run.
    static std::string removeAtExit;
    removeAtExit = tmpl;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removeAtExit, ec);
    });
    return p;
  }();
  return outer;
}

fs::path Work() {
  return Outer() / "work";
}

// The program's file system on the working directory.
DiskFileSystem& Disk() {
  static DiskFileSystem disk(Work());
  return disk;
}

void ClearWorkDir() {
  for (const auto& e : fs::directory_iterator(Work())) fs::remove_all(e.path());
}

// A name the program may create: RTVORG.DAT or a department directory.
bool IsProgramName(const std::string& name) {
  if (name == "RTVORG.DAT") return true;
  if (name.size() < 4 || name.compare(0, 3, "RTV") != 0) return false;
  size_t i = 3;
  int n = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000000)
    n = n * 10 + (name[i++] - '0');
  std::string expected = DirectoryNameFor(n);
  while (!expected.empty() && expected.back() == ' ') expected.pop_back();
  return !expected.empty() && expected == name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& outer = Outer();
  ClearWorkDir();
  {
    std::ofstream out(Work() / "RTVORG.DAT", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Data already in the directories the records may name.
  fs::create_directory(Work() / "RTV1DIR");
  std::ofstream(Work() / "RTV1DIR/RTV1994.DAT") << "x";

  const int count = static_cast<int>(size / kOrgRecordLength);
  int present = 0;
  std::vector<int> all = ListDepartments(Disk(), false, "", present);
  Require(static_cast<int>(all.size()) == present, "list and count differ");
  Require(DepartmentsExist(Disk()) == (present > 0), "DepartmentsExist disagrees with the list");
  int presentAgain = 0;
  std::vector<int> others = ListDepartments(Disk(), true, "RTV1DIR\\", presentAgain);
  Require(presentAgain == present, "excluding changed the count");

  size_t listed = 0;
  for (int r = 1; r <= count + 1; ++r) {
    OrgRecord rec = ReadDepartment(Disk(), r);
    std::string dir = DepartmentDirOf(rec, r);
    bool isListed = listed < all.size() && all[listed] == r;
    Require(isListed == !dir.empty(), "listed records are exactly the sound ones");
    if (isListed) {
      ++listed;
      Require(IsProgramName(dir), "a listed directory is not a program name");
      std::string name = rec.name;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      Require(IsNameInUse(Disk(), name), "a listed name is not in use");
    }
  }
  if (size >= 24) IsNameInUse(Disk(), std::string(reinterpret_cast<const char*>(data) + 1, 23));

  NewDepartment added = AddDepartment(Disk(), "Fuzz");
  Require(added.recordNumber >= 1 && added.recordNumber <= count + 1, "added outside the file");
  Require(added.deptDir ==
              DepartmentDirOf(ReadDepartment(Disk(), added.recordNumber), added.recordNumber),
          "added record is not sound");
  Require(fs::is_directory(Work() / added.deptDir), "no directory for the new department");
  Require(IsNameInUse(Disk(), "FUZZ"), "new name not in use");

  // Remove a damaged or free record and a sound one.
  for (int r = 1; r <= count; ++r) {
    if (DepartmentDirOf(ReadDepartment(Disk(), r), r).empty()) {
      RemoveDepartment(Disk(), r);
      break;
    }
  }
  if (!all.empty()) RemoveDepartment(Disk(), all.front());
  BlankDepartment(Disk(), count + 5);

  for (const auto& e : fs::directory_iterator(outer))
    Require(e.path().filename() == "work", "something was made beside the working directory");
  for (const auto& e : fs::directory_iterator(Work()))
    Require(IsProgramName(e.path().filename().string()),
            "a path the program does not name was made");
  // Only removing a sound record 1, or a new department taking record 1's
  // free slot (its leftovers are not the new department's), may delete
  // record 1's data.
  if ((all.empty() || all.front() != 1) && added.recordNumber != 1)
    Require(fs::exists(Work() / "RTV1DIR/RTV1994.DAT"), "another department's data went");
  return 0;
}
