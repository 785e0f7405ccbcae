// The employee year file and the note files from any bytes. Input: one
// control byte, three 16-bit lengths (year file, note index file, note file),
// then the bytes of those files one after the other, the rest being the
// free-slot file. Records must round-trip, the slot operations must hand out
// only free notes, and DeleteEmployee / RewriteInOrder must keep both
// 768-byte files in step and leave no .BAK behind.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Kept with its trailing backslash for the program's own calls; Put and Get reach the same
// directory through Work() / "RTV1DIR".
const std::string kDept = "RTV1DIR\\";
const std::string kYear = "1994";

// Aborting makes the fuzzer record the current input as a crash, and unlike assert it also works
// in a build with NDEBUG.
void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_employee: %s\n", what);
    std::abort();
  }
}

// The working directory, made once, and the program's file system on it.
const fs::path& Work() {
  static const fs::path work = [] {
    // mkdtemp writes the final name over the X's in place. The string is static so that the exit
    // handler, which captures nothing, can still read it; it is built before the handler is
    // registered, so it is destroyed after the handler has run.
    static std::string tmpl = (fs::temp_directory_path() / "rotavia-fuzz-employee-XXXXXX").string();
    Require(::mkdtemp(tmpl.data()) != nullptr, "mkdtemp");
    std::atexit([] {
      // The error_code overload keeps remove_all from throwing a filesystem error out of an exit
      // handler, which would end in std::terminate.
      std::error_code ec;
      fs::remove_all(tmpl, ec);
    });
    return fs::path(tmpl);
  }();
  return work;
}

DiskFileSystem& Disk() {
  static DiskFileSystem disk(Work());
  return disk;
}

void Put(const std::string& name, const std::string& bytes) {
  // The stream closes when the function returns, so the bytes are in the file before the program
  // opens it. The directory must exist already, since a stream does not create one.
  std::ofstream out(Work() / "RTV1DIR" / name, std::ios::binary);
  out << bytes;
}

std::string Get(const std::string& name) {
  // A file that cannot be opened reads as an empty string, so the size checks treat a missing file
  // like an empty one.
  std::ifstream in(Work() / "RTV1DIR" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Whole records only: a partial tail is no record.
std::string Whole(const std::string& bytes, size_t length) {
  // The integer division drops the tail: 1000 bytes with length 768 give 1 * 768 = 768 bytes.
  return bytes.substr(0, bytes.size() / length * length);
}

// Record numbers start at 1, so record 2 of a 768-byte file starts at offset 768. A record past
// the end comes back empty and a partial last one comes back short; callers that need full length
// must pad it.
std::string Record(const std::string& bytes, int n, size_t length) {
  size_t from = static_cast<size_t>(n - 1) * length;
  return from < bytes.size() ? bytes.substr(from, length) : std::string();
}

// Takes each file apart in whole records and parses and writes each one again. Year, note and
// free-slot records must come back byte for byte, so the parsers may not lose even meaningless
// bytes.
void CheckRoundTrips(const std::string& year, const std::string& index, const std::string& notes,
                     const std::string& slots) {
  for (size_t at = 0; at + 768 <= year.size(); at += 768) {
    std::string rec = year.substr(at, 768);
    Require(SerialiseEmployeeRecord(ParseEmployeeRecord(rec)) == rec, "employee record round trip");
  }
  for (size_t at = 0; at + 768 <= index.size(); at += 768) {
    std::string rec = index.substr(at, 768);
    // An index record is the exception: byte 0 and the last 23 bytes (745 to 767) are written as
    // zeros whatever was read, while bytes 1 to 744 must survive.
    std::string expected = rec;
    expected[0] = '\0';
    std::fill(expected.begin() + 745, expected.end(), '\0');
    Require(SerialiseNoteIndexRecord(ParseNoteIndexRecord(rec)) == expected,
            "note index round trip");
  }
  for (size_t at = 0; at + 128 <= notes.size(); at += 128) {
    std::string rec = notes.substr(at, 128);
    Require(SerialiseNoteRecord(ParseNoteRecord(rec)) == rec, "note round trip");
  }
  for (size_t at = 0; at + 2 <= slots.size(); at += 2) {
    std::string rec = slots.substr(at, 2);
    Require(SerialiseFreeSlotRecord(ParseFreeSlotRecord(rec)) == rec, "free slot round trip");
  }
}

bool NoBakLeft() {
  for (const auto& e : fs::directory_iterator(Work() / "RTV1DIR")) {
    std::string name = e.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".BAK") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The header takes 1 + 3 * 2 = 7 bytes; with fewer there are no lengths to read, and size - at
  // below would wrap round.
  if (size < 7) return 0;
  const uint8_t control = data[0];
  size_t at = 7;
  std::string parts[3];
  for (int i = 0; i < 3; ++i) {
    // The lengths are stored low byte first: 0x00 0x03 means 768.
    size_t want = static_cast<size_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    // A length may promise more than is left. With 100 bytes of input and a wish for 768, the
    // first part gets 93 and the later ones are empty, so at never passes size.
    size_t take = std::min(want, size - at);
    parts[i].assign(reinterpret_cast<const char*>(data) + at, take);
    at += take;
  }
  const std::string& year = parts[0];
  const std::string& index = parts[1];
  const std::string& notes = parts[2];
  const std::string slots(reinterpret_cast<const char*>(data) + at, size - at);
  CheckRoundTrips(year, index, notes, slots);

  // Every input starts from an empty directory, so that no file of the previous input can
  // influence the result.
  fs::remove_all(Work() / "RTV1DIR");
  fs::create_directory(Work() / "RTV1DIR");
  Put("RTV1994.DAT", year);
  Put("EIND1994.DAT", index);
  Put("WIN1994.DAT", notes);
  Put("OVER1994.DAT", slots);

  {
    RecordFile over = OpenFreeSlotFile(Disk(), kDept, kYear);
    RecordFile win = OpenNoteFile(Disk(), kDept, kYear);
    const int noteCount = win.RecordCount();
    int slot = AllocateNoteSlot(over, win);
    // With 3 notes the slot may be 1 to 4, where 4 means a new note at the end of the file; that
    // one has no record yet, so the check for a free note leaves it out.
    Require(slot >= 1 && slot <= noteCount + 1, "allocated outside the note file");
    if (slot <= noteCount)
      Require(IsFreeNote(ParseNoteRecord(win.Read(slot))), "allocated a note in use");
    // A free-slot record is two bytes long, so a number has to fit 16 bits to be listed.
    if (slot <= INT16_MAX) {
      // A damaged list may hold a number twice already; releasing adds it at
      // most once.
      auto listed = [&] {
        int times = 0;
        for (int r = 1; r <= over.RecordCount(); ++r)
          times += ParseFreeSlotRecord(over.Read(r)).slot == slot;
        return times;
      };
      ReleaseNoteSlot(over, slot);
      // The first release must leave the number listed, and the second must not change how often.
      // If a damaged list held it twice, once is 2 and has to stay 2.
      int once = listed();
      ReleaseNoteSlot(over, slot);
      Require(once >= 1 && listed() == once, "a released number is listed again");
    }
  }

  RecordFile yearFile = OpenYearFile(Disk(), kDept, kYear);
  const int count = yearFile.RecordCount();
  for (const YearEntry& e : ReadYear(yearFile))
    Require(e.recordNumber >= 1 && e.recordNumber <= count && !IsBlankEmployee(e.record),
            "ReadYear entry");

  // The year file is compared by whole records, but the index file is kept raw, because a partial
  // last index record still belongs to an employee.
  const std::string yearBefore = Whole(Get("RTV1994.DAT"), 768);
  const std::string indexBefore = Get("EIND1994.DAT");
  // With 3 records, n runs from 1 to 4, and 4 does not exist. An empty file always gives 1, which
  // does not exist either.
  const int n = count == 0 ? 1 : 1 + control % (count + 1);  // one past the end now and then
  // The top bit of the control byte chooses between rewriting and deleting.
  if (control & 0x80) {
    // Reverse order, leaving out record n.
    std::vector<int> order;
    // With count 3 and n 2 the order is 3, 1. When n is one past the end nothing is left out and
    // the whole file is reversed.
    for (int r = count; r >= 1; --r)
      if (r != n) order.push_back(r);
    RewriteInOrder(Disk(), kDept, kYear, order);
    const std::string y = Get("RTV1994.DAT"), x = Get("EIND1994.DAT");
    Require(y.size() == order.size() * 768 && x.size() == y.size(), "rewrite sizes");
    for (size_t i = 0; i < order.size(); ++i) {
      Require(Record(y, static_cast<int>(i + 1), 768) == Record(yearBefore, order[i], 768),
              "rewrite order");
      // The index file may be shorter than the year file. What it lacks for an employee must
      // appear as zeros in the rewritten file, so that both files end up the same size.
      std::string idx = Record(indexBefore, order[i], 768);
      idx.resize(768, '\0');
      Require(Record(x, static_cast<int>(i + 1), 768) == idx, "index moved with its employee");
    }
  } else {
    try {
      DeleteEmployee(Disk(), kDept, kYear, n);
      // Getting here with n past the end means the delete failed to refuse. This must be checked
      // before the substr calls below, which would throw for an offset beyond the old data.
      Require(n <= count, "deleted a record that does not exist");
      const std::string y = Get("RTV1994.DAT"), x = Get("EIND1994.DAT");
      Require(static_cast<int>(y.size()) == (count - 1) * 768 && x.size() == y.size(),
              "delete sizes");
      // For n = 2 of 3 this is bytes 0 to 767 followed by everything from 1536. For the last
      // record the second part starts exactly at the end and is empty.
      Require(y == yearBefore.substr(0, static_cast<size_t>(n - 1) * 768) +
                       yearBefore.substr(static_cast<size_t>(n) * 768),
              "delete kept the others in order");
    } catch (const RtvError& e) {
      // The one error accepted is a bad record number for an n past the end; refusing an existing
      // record is a failure too.
      Require(e.number() == kErrBadRecordNumber && n > count, "unexpected error");
      Require(Whole(Get("RTV1994.DAT"), 768) == yearBefore, "a refused delete changed the file");
    }
  }
  Require(NoBakLeft(), ".BAK left");

  // Every listed free number names a blank note.
  RecordFile over = OpenFreeSlotFile(Disk(), kDept, kYear);
  RecordFile win = OpenNoteFile(Disk(), kDept, kYear);
  // Runs after the rewrite or delete, on freshly opened files, so it also covers what those did to
  // the notes. A result past the last note has no record to inspect.
  int next = AllocateNoteSlot(over, win);
  if (next <= win.RecordCount())
    Require(IsFreeNote(ParseNoteRecord(win.Read(next))), "free list names a note in use");
  return 0;
}
