/*
 * Checks the byte layout of employee records, note index records, notes and free-slot entries, and
 * how the operations on their four files change them. The first tests parse and serialise in
 * memory; those on the fixture write raw bytes into a temporary department directory, run an
 * operation and compare the files again. The byte builders are independent of the parser and
 * serialiser, so a mistake those two share still shows. An employee's year record and note index
 * record share one record number, and the index points to notes by their 1-based record number.
 * Deleting or reordering must therefore move both files in step, and a deletion also hands the
 * employee's notes to the free-slot list.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/EmployeeFile.h"
#include "data/NoteFiles.h"
#include "support/HexFixture.h"
#include "support/TestProgram.h"
#include "util/Errors.h"
#include "util/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The open functions take the department with its trailing backslash, while the fixture's own
// paths name the same directory with a forward slash.
const std::string kDept = "RTV1DIR\\";
const std::string kYear = "1994";

// Resizing cuts as well as pads: a string longer than the width loses its end without any error,
// so test values must fit their field.
std::string Padded(const std::string& s, size_t width) {
  std::string r = s;
  r.resize(width, ' ');
  return r;
}

// An employee record built byte by byte at the documented offsets.
std::string EmployeeBytes(const std::string& last, const std::string& first) {
  // Only the two name fields are set. The rest is blanks, the binary numbers included, so such a
  // record suits comparisons of whole records or names but not checks of the pay rate or day
  // counts.
  std::string b(768, ' ');
  b.replace(0, 20, Padded(last, 20));
  b.replace(20, 10, Padded(first, 10));
  return b;
}

// Builds a 768-byte note index record from pairs of day index and note number. Day index k takes
// bytes 2k-1 and 2k, low byte first, and byte 0 stays unused: note 300 (0x012c) on day index 129
// puts 2c in byte 257 and 01 in byte 258. Days not listed keep pointer 0, meaning no note.
std::string IndexBytes(std::initializer_list<std::pair<int, int>> pointers) {
  std::string b(768, '\0');
  for (auto [k, p] : pointers) {
    b[static_cast<size_t>(2 * k - 1)] = static_cast<char>(p & 0xFF);
    b[static_cast<size_t>(2 * k)] = static_cast<char>((p >> 8) & 0xFF);
  }
  return b;
}

// 120 text bytes and 8 reserved bytes make the 128-byte note record. An empty text gives a note
// that counts as free, whatever the reserved bytes hold.
std::string NoteBytes(const std::string& text, const std::string& reserved) {
  return Padded(text, 120) + Padded(reserved, 8);
}

// The free-slot file is a bare run of two-byte little-endian numbers without a header, so the
// joined entries are the expected file content. Negative numbers come out in two's complement: -1
// gives ff ff.
std::string SlotBytes(std::initializer_list<int> slots) {
  std::string b;
  for (int s : slots) {
    b += static_cast<char>(s & 0xFF);
    b += static_cast<char>((s >> 8) & 0xFF);
  }
  return b;
}

// Gives each test its own work directory with an empty department directory in it, which has to
// exist beforehand because the open functions create files but no directories. The disk member
// refers into work, so work must stay declared before it.
struct EmployeeFiles : testing::Test {
  TempWorkDir work;
  DiskFileSystem& disk = work.disk;
  EmployeeFiles() { fs::create_directory(work.path() / "RTV1DIR"); }
  // Reads the file by path through the test helper instead of a RecordFile, so comparisons see
  // what is really on disk, including its exact length.
  std::string DeptFile(const std::string& name) const {
    return ReadTestFile(work.path(), "RTV1DIR/" + name);
  }
  void WriteDeptFile(const std::string& name, const std::string& bytes) const {
    WriteTestFile(work.path(), "RTV1DIR/" + name, bytes);
  }
};

// One employee record as RTV<yyyy>.DAT holds it, written out by hand. Every
// text field but the third comment reaches its last byte, so a field read
// one byte off shows; the numbers are little-endian: pay rate 1250 at 0x8b,
// deferred days 25 at 0x8f, earned vacation -5 at 0x91. Day codes start at
// 0x147: 'V' on day index 1, '2' on day index 60 (0x182), 'S' with the note
// flag (0xd3) on day index 372 (0x2ba). Job code at 0x2bb, then the reserved
// tail, which carries a 0x01 in its last byte.
const std::string& EmployeeRecordFixture() {
  // The 48 rows of 16 bytes cover the whole record, so none of the '?' filler should remain. If a
  // row were dropped, question marks would turn up in the parsed fields and fail the comparison.
  // The string is built once, on the first call, and shared by reference.
  static const std::string bytes =
      FromHex(768, '?',
              {
                  "0000: 41 62 65 72 63 72 6f 6d  62 69 65 2d 53 6d 69 74  |Abercrombie-Smit|",
                  "0010: 68 73 6f 6e 41 6e 6e 65  6d 61 72 69 65 2e 31 32  |hsonAnnemarie.12|",
                  "0020: 30 30 20 4e 6f 72 74 68  20 4c 61 6b 65 73 68 6f  |00 North Lakesho|",
                  "0030: 72 65 20 44 72 69 76 65  20 23 31 34 42 2e 53 70  |re Drive #14B.Sp|",
                  "0040: 72 69 6e 67 66 69 65 6c  64 2c 20 49 6c 6c 69 6e  |ringfield, Illin|",
                  "0050: 6f 69 73 20 36 32 37 30  31 2d 30 34 58 2e 49 44  |ois 62701-04X.ID|",
                  "0060: 2d 30 30 34 32 2d 37 37  2d 39 31 35 5a 30 33 2d  |-0042-77-915Z03-|",
                  "0070: 31 35 2d 31 39 39 30 32  31 37 35 35 35 30 31 32  |15-1990217555012|",
                  "0080: 33 32 31 37 35 35 35 30  31 39 39 e2 04 00 00 19  |32175550199.....|",
                  "0090: 00 fb ff 46 69 72 73 74  20 63 6f 6d 6d 65 6e 74  |...First comment|",
                  "00a0: 20 6c 69 6e 65 2c 20 73  69 78 74 79 20 63 68 61  | line, sixty cha|",
                  "00b0: 72 61 63 74 65 72 73 20  6c 6f 6e 67 20 75 70 20  |racters long up |",
                  "00c0: 74 6f 20 69 74 73 20 6c  61 73 74 3a 20 31 20 53  |to its last: 1 S|",
                  "00d0: 65 63 6f 6e 64 20 63 6f  6d 6d 65 6e 74 20 6c 69  |econd comment li|",
                  "00e0: 6e 65 2c 20 61 6c 73 6f  20 73 69 78 74 79 20 63  |ne, also sixty c|",
                  "00f0: 68 61 72 61 63 74 65 72  73 20 75 70 20 74 6f 20  |haracters up to |",
                  "0100: 74 68 65 20 65 6e 64 3a  20 32 2e 54 68 69 72 64  |the end: 2.Third|",
                  "0110: 20 63 6f 6d 6d 65 6e 74  20 6c 69 6e 65 3b 20 74  | comment line; t|",
                  "0120: 68 65 20 6c 61 73 74 20  6f 66 20 74 68 65 20 74  |he last of the t|",
                  "0130: 68 72 65 65 2c 20 66 75  6c 6c 20 77 69 64 74 68  |hree, full width|",
                  "0140: 20 2e 2e 2e 20 33 20 56  20 20 20 20 20 20 20 20  | ... 3 V        |",
                  "0150: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0160: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0170: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0180: 20 20 32 20 20 20 20 20  20 20 20 20 20 20 20 20  |  2             |",
                  "0190: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01a0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01b0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01c0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01d0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01e0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "01f0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0200: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0210: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0220: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0230: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0240: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0250: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0260: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0270: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0280: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "0290: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "02a0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "02b0: 20 20 20 20 20 20 20 20  20 20 d3 52 4e 37 74 61  |          .RN7ta|",
                  "02c0: 69 6c 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |il              |",
                  "02d0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "02e0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 20  |                |",
                  "02f0: 20 20 20 20 20 20 20 20  20 20 20 20 20 20 20 01  |               .|",
              });
  return bytes;
}

}  // namespace

TEST(EmployeeRecordBytes, EveryFieldSitsAtItsOffset) {
  const std::string& b = EmployeeRecordFixture();
  // The string counts from 0 and day indexes from 1, so day index 60 is at position 59 and 372 at
  // 371. 0xD3 is 'S' (0x53) with the note flag 0x80 added.
  std::string dayCodes(372, ' ');
  dayCodes[0] = 'V';
  dayCodes[59] = '2';
  dayCodes[371] = static_cast<char>(0xD3);
  // The tail starts right after the three job code bytes, at 0x2be (702), and runs to the end of
  // the record: 768 - 702 = 66 bytes, here four letters, 61 blanks and the final 0x01.
  std::string tail = "tail" + std::string(62, ' ');
  tail[65] = '\x01';

  EmployeeRecord r = ParseEmployeeRecord(b);
  EXPECT_EQ(r.lastName, "Abercrombie-Smithson");
  EXPECT_EQ(r.firstName, "Annemarie.");
  EXPECT_EQ(r.street, "1200 North Lakeshore Drive #14B.");
  EXPECT_EQ(r.cityStateZip, "Springfield, Illinois 62701-04X.");
  EXPECT_EQ(r.idText, "ID-0042-77-915Z");
  EXPECT_EQ(r.referenceDate, "03-15-1990");
  EXPECT_EQ(r.phone, "2175550123");
  EXPECT_EQ(r.emergencyPhone, "2175550199");
  EXPECT_EQ(r.payRate, 1250);
  EXPECT_EQ(r.deferredDays, 25);
  EXPECT_EQ(r.earnedVacation, -5);
  // Parsing returns the full 60 characters with the trailing blank still there. Code that compares
  // or shows such fields has to allow for the padding.
  EXPECT_EQ(r.comment1, "First comment line, sixty characters long up to its last: 1 ");
  EXPECT_EQ(r.comment2, "Second comment line, also sixty characters up to the end: 2.");
  EXPECT_EQ(r.comment3, "Third comment line; the last of the three, full width ... 3 ");
  EXPECT_EQ(r.dayCodes.Stored(), dayCodes);
  EXPECT_EQ(r.jobCode, "RN7");
  EXPECT_EQ(r.reservedTail, tail);
  // December 31 is the last slot: 11 * 31 + 31 = 372. Code() gives the letter without the flag,
  // and HasNote() reports the flag on its own.
  EXPECT_EQ(r.dayCodes.Day(12, 31).Code(), 'S');
  EXPECT_TRUE(r.dayCodes.Day(12, 31).HasNote());

  // The other way: the fields, with trailing blanks left to the padding,
  // give the same bytes.
  EmployeeRecord w = NewEmployeeRecord();
  w.lastName = "Abercrombie-Smithson";
  w.firstName = "Annemarie.";
  w.street = "1200 North Lakeshore Drive #14B.";
  w.cityStateZip = "Springfield, Illinois 62701-04X.";
  w.idText = "ID-0042-77-915Z";
  w.referenceDate = "03-15-1990";
  w.phone = "2175550123";
  w.emergencyPhone = "2175550199";
  w.payRate = 1250;
  w.deferredDays = 25;
  w.earnedVacation = -5;
  // This is 59 characters, one fewer than the parsed value above, so the byte comparison below
  // holds only if the serialiser pads the field to 60.
  w.comment1 = "First comment line, sixty characters long up to its last: 1";
  w.comment2 = "Second comment line, also sixty characters up to the end: 2.";
  w.comment3 = "Third comment line; the last of the three, full width ... 3";
  w.dayCodes = YearCodes::FromStored(dayCodes);
  w.jobCode = "RN7";
  w.reservedTail = tail;
  EXPECT_EQ(SerialiseEmployeeRecord(w), b);
}

TEST(EmployeeRecordBytes, AnyBytesRoundTripAndFieldsArePadded) {
  std::string b(768, '\0');
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition, and the byte is taken from bits 16 to 23 because the lowest
  // bits of such a generator repeat after very few steps.
  unsigned state = 12345;
  for (char& c : b) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  // Arbitrary bytes survive only if parsing neither trims nor normalises anything, so a record
  // with odd content can be read and written back without loss.
  EXPECT_EQ(SerialiseEmployeeRecord(ParseEmployeeRecord(b)), b);

  EmployeeRecord r = NewEmployeeRecord();
  EXPECT_EQ(r.reservedTail, std::string(66, ' '));
  EXPECT_EQ(r.dayCodes.Stored(), std::string(372, ' '));
  EXPECT_TRUE(IsBlankEmployee(r));
  r.lastName = "Smith";
  r.firstName = "Ann";
  r.payRate = -1;
  std::string out = SerialiseEmployeeRecord(r);
  EXPECT_EQ(out.substr(0, 30), Padded("Smith", 20) + Padded("Ann", 10));
  // The pay rate is a signed four-byte number at offset 139 (0x8b), so -1 fills all four bytes
  // with 0xff.
  EXPECT_EQ(out.substr(139, 4), std::string(4, '\xff'));
  EXPECT_EQ(DisplayName(r), "Smith Ann");
  EXPECT_FALSE(IsBlankEmployee(r));
}

// A day's code as the record stores it, and what the schedules see of it.
TEST(DayCodes, NoteFlagAndBlankForms) {
  // The top bit of a stored byte is the note flag and the lower seven bits are the code; both 0
  // and 32 show as blank. Changing the code keeps the flag, and changing the flag keeps the code,
  // so 0 becomes 128 and 32 becomes 160. Cleared() is the special case: without a note it gives
  // 32, even from 0, but with a note it gives 128, even from 160.
  const struct {
    unsigned char stored;
    char shown;
    bool note;
    unsigned char withX, withNote, withoutNote, cleared;
  } cases[] = {
      {'D', 'D', false, 'X', 'D' + 128, 'D', ' '},
      {'D' + 128, 'D', true, 'X' + 128, 'D' + 128, 'D', 128},
      {32, ' ', false, 'X', 160, 32, 32},
      {0, ' ', false, 'X', 128, 0, 32},
      {160, ' ', true, 'X' + 128, 160, 32, 128},
      {128, ' ', true, 'X' + 128, 128, 0, 128},
  };
  for (const auto& c : cases) {
    // Half of the cases lie above 127, which a signed char cannot hold as a positive number, so
    // both sides of each comparison are converted to char.
    const DayCode d = DayCode::FromStored(static_cast<char>(c.stored));
    const std::string where = "stored " + std::to_string(int{c.stored});
    EXPECT_EQ(d.Stored(), static_cast<char>(c.stored)) << where;
    EXPECT_EQ(d.Code(), c.shown) << where;
    EXPECT_EQ(d.IsBlank(), c.shown == ' ') << where;
    EXPECT_EQ(d.HasNote(), c.note) << where;
    EXPECT_EQ(d.WithCode('X').Stored(), static_cast<char>(c.withX)) << where;
    EXPECT_EQ(d.WithNote(true).Stored(), static_cast<char>(c.withNote)) << where;
    EXPECT_EQ(d.WithNote(false).Stored(), static_cast<char>(c.withoutNote)) << where;
    EXPECT_EQ(d.Cleared().Stored(), static_cast<char>(c.cleared)) << where;
  }
  // A default day code is a blank (32), not a zero byte. Both show as blank, but they differ in
  // the file.
  EXPECT_EQ(DayCode().Stored(), ' ');
  EXPECT_EQ(DayCode::Of('V'), DayCode::FromStored('V'));
}

// The schedule editors' save puts the Day Types into a stored record and
// leaves every note flag as the note operations wrote it, on every day.
TEST(DayCodes, PutDayTypesKeepsTheStoredNoteFlags) {
  EmployeeRecord stored = NewEmployeeRecord();
  // Codes repeat every 4 days, stored flags every 3 and edited flags every 5. These periods have
  // no common factor, so the 372 days cover each combination of code, stored flag and edited flag.
  for (int k = 1; k <= kDayIndexCount; ++k)
    stored.dayCodes.Day(k) = DayCode::Of("ABC "[k % 4]).WithNote(k % 3 == 0);
  std::string bytes = SerialiseEmployeeRecord(stored);
  YearCodes edited;
  // The edited flags are decoys that must be ignored. Day index 5 is edited to 'E' with a note but
  // had none stored, so it ends as plain 'E'; day index 3 is edited to a zero byte without a note
  // but had one stored, so it ends as 128.
  for (int k = 1; k <= kDayIndexCount; ++k)
    edited.Day(k) = DayCode::Of("DEN\0"[k % 4]).WithNote(k % 5 == 0);
  // The codes are written in place through a bare pointer that carries no length, so the buffer
  // must hold a whole employee record.
  PutDayTypes(bytes.data(), edited);
  const EmployeeRecord after = ParseEmployeeRecord(bytes);
  for (int k = 1; k <= kDayIndexCount; ++k) {
    EXPECT_EQ(after.dayCodes.Day(k), edited.Day(k).WithNote(k % 3 == 0)) << "day index " << k;
    EXPECT_EQ(StoredDayCode(bytes, k), after.dayCodes.Day(k)) << "day index " << k;
  }
  // Everything else of the record is as it was.
  stored.dayCodes = after.dayCodes;
  // Once the day codes are taken over from the result, equal bytes prove that nothing outside the
  // day code area was touched.
  EXPECT_EQ(SerialiseEmployeeRecord(stored), bytes);

  // The flags set from the note index: false when nothing changes.
  EXPECT_FALSE(PutNoteFlags(bytes, [](int k) { return k % 3 == 0; }));
  // Clears the flags on the 124 multiples of 3 and sets the one on day 7, so there is a change to
  // report. The flags follow the callback on each day, which means old ones are removed as well as
  // new ones added.
  EXPECT_TRUE(PutNoteFlags(bytes, [](int k) { return k == 7; }));
  for (int k = 1; k <= kDayIndexCount; ++k)
    EXPECT_EQ(StoredDayCode(bytes, k).HasNote(), k == 7) << "day index " << k;
}

// The index is (month - 1) * 31 + day, in leap years and others alike: February 29 is 31 + 29 = 60
// and March 1 is 62 + 1 = 63. Indexes 61 and 62 belong to no real date, but they still take up
// space in the records.
TEST(DayIndexes, EveryMonthOwnsThirtyOneSlots) {
  const struct {
    int month, day, index;
  } cases[] = {{1, 1, 1}, {1, 31, 31}, {2, 29, 60}, {3, 1, 63}, {5, 5, 129}, {12, 31, 372}};
  for (const auto& c : cases)
    EXPECT_EQ(DayIndex(c.month, c.day), c.index) << c.month << "-" << c.day;
}

TEST(NoteRecordBytes, PointersAndReservedBytes) {
  // A note index record: pointer 7 on day index 1 (bytes 1-2), 300 on day
  // index 129, May 5 (bytes 0x101-0x102), -2 on day index 372 (bytes
  // 0x2e7-0x2e8); junk in the unused bytes 0, 0x2e9 and 0x2ff.
  const std::string withJunk = FromHex(768, '\0',
                                       {
                                           "0000: 78 07 00  |x..|",
                                           "0100: 00 2c 01  |.,.|",
                                           "02e7: fe ff 79  |..y|",
                                           "02ff: 7a  |z|",
                                       });
  // The pointer array is indexed by day index, from 1, to match the file. The numbers are signed
  // 16-bit values with the low byte first: 2c 01 is 0x012c = 300, and fe ff is -2 rather than
  // 65534.
  NoteIndexRecord idx = ParseNoteIndexRecord(withJunk);
  EXPECT_EQ(idx.pointer[1], 7);
  EXPECT_EQ(idx.pointer[DayIndex(5, 5)], 300);
  EXPECT_EQ(idx.pointer[372], -2);
  EXPECT_EQ(idx.pointer[2], 0);
  // The unused bytes are written as zero.
  EXPECT_EQ(SerialiseNoteIndexRecord(idx), FromHex(768, '\0',
                                                   {
                                                       "0001: 07 00  |..|",
                                                       "0101: 2c 01  |,.|",
                                                       "02e7: fe ff  |..|",
                                                   }));

  // A note: four lines of 30 characters (line 2 at 0x1e, line 4 at 0x5a),
  // then 8 reserved bytes at 0x78.
  const std::string note = FromHex(128, ' ',
                                   {
                                       "0000: 6c 69 6e 65 20 6f 6e 65  |line one|",
                                       "001e: 6c 69 6e 65 20 74 77 6f  |line two|",
                                       "005a: 6c 61 73 74 20 6c 69 6e 65  |last line|",
                                       "0078: 52 53 56 01 02 78 79 7a  |RSV..xyz|",
                                   });
  NoteRecord n = ParseNoteRecord(note);
  // The four lines come back as one 120-character string without separators, so line n starts at
  // 30 * (n - 1). The empty third line keeps its 30 blanks, otherwise the fourth would move up.
  EXPECT_EQ(n.noteText, Padded("line one", 30) + Padded("line two", 30) + Padded("", 30) +
                            Padded("last line", 30));
  EXPECT_EQ(n.reserved, "RSV\x01\x02xyz");
  EXPECT_EQ(SerialiseNoteRecord(n), note);
  EXPECT_FALSE(IsFreeNote(n));
  // Only the text decides whether a note is free. Reserved bytes stay behind when a note is
  // released, so they must not make it look used.
  EXPECT_TRUE(IsFreeNote(ParseNoteRecord(NoteBytes("", "kept"))));
  EXPECT_EQ(SerialiseNoteRecord(NoteRecord{}), std::string(128, ' '));

  // 01 02 reads as 0x0201 = 513, low byte first. The explicit length makes the string exactly one
  // two-byte entry.
  EXPECT_EQ(ParseFreeSlotRecord(std::string("\x01\x02", 2)).slot, 513);
  EXPECT_EQ(SerialiseFreeSlotRecord(FreeSlotRecord{-3}), std::string("\xfd\xff", 2));
}

TEST_F(EmployeeFiles, FilesAreCreatedEmptyForTheUserOnly) {
  // The four open functions share one signature, so a table can run them through the same checks.
  // Opening a file that does not exist creates it with no records.
  const struct {
    RecordFile (*open)(FileSystem&, const std::string&, const std::string&);
    const char* name;
    int length;
  } files[] = {{OpenYearFile, "RTV1994.DAT", 768},
               {OpenNoteIndexFile, "EIND1994.DAT", 768},
               {OpenNoteFile, "WIN1994.DAT", 128},
               {OpenFreeSlotFile, "OVER1994.DAT", 2}};
  for (const auto& f : files) {
    RecordFile file = f.open(disk, kDept, kYear);
    EXPECT_EQ(file.RecordLength(), f.length) << f.name;
    EXPECT_EQ(RecordCount(file), 0) << f.name;
    struct stat st {};
    ASSERT_EQ(::stat((work.path() / "RTV1DIR" / f.name).c_str(), &st), 0) << f.name;
    // st_mode also holds the file type, so it is masked down to the permission bits. 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << f.name;
  }
}

TEST_F(EmployeeFiles, FilesAreFoundWhateverTheirCase) {
  // Only the names on disk change; the test goes on asking for the upper-case directory and file.
  fs::rename(work.path() / "RTV1DIR", work.path() / "rtv1dir");
  WriteTestFile(work.path(), "rtv1dir/rtv1994.dat",
                EmployeeBytes("Lower", "Case") + EmployeeBytes("Two", ""));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  // Two records show that the existing file was opened. The check after it makes sure no
  // upper-case twin was created beside it, which would split the data on a case-sensitive file
  // system.
  EXPECT_EQ(RecordCount(year), 2);
  EXPECT_FALSE(fs::exists(work.path() / "rtv1dir/RTV1994.DAT"));
}

TEST_F(EmployeeFiles, MissingDepartmentDirectoryIsPathNotFound) {
  using Open = RecordFile (*)(FileSystem&, const std::string&, const std::string&);
  for (Open open :
       {Open{OpenYearFile}, Open{OpenNoteIndexFile}, Open{OpenNoteFile}, Open{OpenFreeSlotFile}}) {
    try {
      open(disk, "RTV7DIR\\", kYear);
      ADD_FAILURE() << "opened without its directory";
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrPathNotFound);
    }
  }
  EXPECT_FALSE(fs::exists(work.path() / "RTV7DIR"));
}

TEST_F(EmployeeFiles, RecordCountIgnoresAPartialRecord) {
  // 2035 bytes hold two whole records and 499 bytes of a third. The count rounds down, so an
  // unfinished write at the end is not taken for an employee.
  WriteDeptFile("RTV1994.DAT", std::string(768 * 2 + 499, ' '));
  EXPECT_EQ(RecordCount(OpenYearFile(disk, kDept, kYear)), 2);
}

// Allocation over a free-slot list; the note file holds `notes` records,
// those listed in `written` with text, the rest blank.
TEST_F(EmployeeFiles, AllocateNoteSlotReusesTheFirstFreeEntry) {
  // Entries are tried from the start of the list. Zero and negative entries are passed over; a
  // positive one is set to 0 whether it is used or found stale. With {9, 2} and three notes, 9 is
  // past the end and dropped, then note 2 is blank and returned, leaving {0, 0}. If nothing usable
  // is left, the answer is the note count plus one.
  const struct {
    const char* what;
    std::vector<int> slots;
    int notes;
    std::vector<int> written;
    int expected;
    std::vector<int> slotsAfter;
  } cases[] = {
      {"empty list appends", {}, 3, {1, 2, 3}, 4, {}},
      {"first positive entry", {0, 2, 3}, 3, {1}, 2, {0, 0, 3}},
      {"negative entries are no numbers", {-1, 0, 1}, 2, {2}, 1, {-1, 0, 0}},
      {"all entries used up", {0, 0}, 5, {1, 2, 3, 4, 5}, 6, {0, 0}},
      {"entry beyond the note file is stale", {9, 2}, 3, {1, 3}, 2, {0, 0}},
      {"entry naming a note with text is stale", {1, 2}, 2, {1}, 2, {0, 0}},
      {"only stale entries append", {1}, 1, {1}, 2, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string slots;
    for (int s : c.slots) slots += SlotBytes({s});
    std::string notes;
    for (int n = 1; n <= c.notes; ++n) {
      bool text = std::find(c.written.begin(), c.written.end(), n) != c.written.end();
      notes += NoteBytes(text ? "note " + std::to_string(n) : "", "");
    }
    WriteDeptFile("OVER1994.DAT", slots);
    WriteDeptFile("WIN1994.DAT", notes);
    RecordFile over = OpenFreeSlotFile(disk, kDept, kYear);
    RecordFile win = OpenNoteFile(disk, kDept, kYear);
    EXPECT_EQ(AllocateNoteSlot(over, win), c.expected);
    std::string after;
    for (int s : c.slotsAfter) after += SlotBytes({s});
    EXPECT_EQ(DeptFile("OVER1994.DAT"), after);
    // The note file stays as it was, even when the number returned lies one past its end.
    // Allocation only picks the number and updates the list; writing the note is left to the
    // caller.
    EXPECT_EQ(DeptFile("WIN1994.DAT"), notes);
  }
}

TEST_F(EmployeeFiles, ReleaseNoteSlotFillsTheFirstEmptyEntryOrAppends) {
  // Only an entry of exactly 0 counts as empty. A negative entry is neither reused nor changed, so
  // {-1, 3} grows to {-1, 3, 9}. A number already listed leaves the list alone even when an empty
  // entry is available, as {4, 9, 0} with 9 shows, and releasing 0 does nothing.
  const struct {
    const char* what;
    std::vector<int> slots;
    int released;
    std::vector<int> slotsAfter;
  } cases[] = {
      {"empty file gets record 1", {}, 5, {5}},
      {"record 2 holds 0", {4, 0, 6, 0}, 9, {4, 9, 6, 0}},
      {"all positive appends", {4, 6}, 9, {4, 6, 9}},
      {"negative is not empty", {-1, 3}, 9, {-1, 3, 9}},
      {"already listed is not listed twice", {4, 9, 0}, 9, {4, 9, 0}},
      {"zero is no note", {4}, 0, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string slots;
    for (int s : c.slots) slots += SlotBytes({s});
    WriteDeptFile("OVER1994.DAT", slots);
    RecordFile over = OpenFreeSlotFile(disk, kDept, kYear);
    ReleaseNoteSlot(over, c.released);
    std::string after;
    for (int s : c.slotsAfter) after += SlotBytes({s});
    EXPECT_EQ(DeptFile("OVER1994.DAT"), after);
  }
}

TEST_F(EmployeeFiles, DeleteEmployeeFreesItsNotesAndCompactsBothFiles) {
  // Adams has notes on January 1 (note 3) and May 5 (note 1); Brown on
  // March 1 (note 2). Note 4 was freed earlier and is listed.
  const std::string adams = EmployeeBytes("Adams", "Al");
  const std::string brown = EmployeeBytes("Brown", "Bo");
  const std::string carter = EmployeeBytes("Carter", "Cy");
  // The pointers run against the order of the notes: the earlier date has note 3 and the later one
  // note 1. This way the resulting list shows that notes are released by day index, not by note
  // number.
  const std::string adamsIdx = IndexBytes({{DayIndex(1, 1), 3}, {DayIndex(5, 5), 1}});
  const std::string brownIdx = IndexBytes({{DayIndex(3, 1), 2}});
  const std::string carterIdx = IndexBytes({});
  WriteDeptFile("RTV1994.DAT", adams + brown + carter);
  WriteDeptFile("EIND1994.DAT", adamsIdx + brownIdx + carterIdx);
  WriteDeptFile("WIN1994.DAT", NoteBytes("Adams May 5", "resv0001") +
                                   NoteBytes("Brown Mar 1", "resv0002") +
                                   NoteBytes("Adams Jan 1", "resv0003") + NoteBytes("", ""));
  WriteDeptFile("OVER1994.DAT", SlotBytes({0, 4}));

  RecordFile year = OpenYearFile(disk, kDept, kYear);
  DeleteEmployee(disk, kDept, kYear, 1);
  // The deletion opens the files by name and rewrites them, so the year file is opened again
  // before anything is read from it.
  year = OpenYearFile(disk, kDept, kYear);

  ASSERT_TRUE(year.IsOpen());
  EXPECT_EQ(RecordCount(year), 2);
  EXPECT_EQ(year.Read(1), brown);
  EXPECT_EQ(DeptFile("RTV1994.DAT"), brown + carter);
  // The index records of Brown and Carter have to move up together with their year records.
  // Otherwise Brown, now record 1, would inherit the pointers to the deleted employee's notes.
  EXPECT_EQ(DeptFile("EIND1994.DAT"), brownIdx + carterIdx);
  // Texts blanked, reserved bytes kept, the other employee's note untouched.
  EXPECT_EQ(DeptFile("WIN1994.DAT"), NoteBytes("", "resv0001") +
                                         NoteBytes("Brown Mar 1", "resv0002") +
                                         NoteBytes("", "resv0003") + NoteBytes("", ""));
  // January 1 is released first, into the empty entry; May 5 is appended.
  EXPECT_EQ(DeptFile("OVER1994.DAT"), SlotBytes({3, 4, 1}));
  // A rewrite that succeeds leaves no backup files behind in the department directory.
  EXPECT_FALSE(fs::exists(work.path() / "RTV1DIR/RTV1994.BAK"));
  EXPECT_FALSE(fs::exists(work.path() / "RTV1DIR/EIND1994.BAK"));

  // The next note anybody saves reuses the lowest-positioned entry.
  RecordFile over = OpenFreeSlotFile(disk, kDept, kYear);
  RecordFile win = OpenNoteFile(disk, kDept, kYear);
  // The list is {3, 4, 1} and all three notes are blank, so they are handed out by position, not
  // by size. After that each entry is 0, and the fourth call gives 5, one past the four notes in
  // the file.
  EXPECT_EQ(AllocateNoteSlot(over, win), 3);
  EXPECT_EQ(AllocateNoteSlot(over, win), 4);
  EXPECT_EQ(AllocateNoteSlot(over, win), 1);
  EXPECT_EQ(AllocateNoteSlot(over, win), 5);

  // The last record goes too.
  DeleteEmployee(disk, kDept, kYear, 2);
  // Carter became record 2 when Adams was removed, so deleting record 2 leaves Brown alone. Record
  // numbers held from before a deletion no longer fit.
  year = OpenYearFile(disk, kDept, kYear);
  EXPECT_EQ(DeptFile("RTV1994.DAT"), brown);
  EXPECT_EQ(DeptFile("EIND1994.DAT"), brownIdx);
}

TEST_F(EmployeeFiles, DeletingTheOnlyEmployeeLeavesBothFilesEmpty) {
  WriteDeptFile("RTV1994.DAT", EmployeeBytes("Only", "One"));
  WriteDeptFile("EIND1994.DAT", IndexBytes({}));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  DeleteEmployee(disk, kDept, kYear, 1);
  year = OpenYearFile(disk, kDept, kYear);
  EXPECT_EQ(RecordCount(year), 0);
  // The size query throws for a missing file, so this also shows that the emptied files stay in
  // place with length 0 instead of being removed.
  EXPECT_EQ(fs::file_size(work.path() / "RTV1DIR/RTV1994.DAT"), 0u);
  EXPECT_EQ(fs::file_size(work.path() / "RTV1DIR/EIND1994.DAT"), 0u);
  // Without notes the note files are not made.
  EXPECT_FALSE(fs::exists(work.path() / "RTV1DIR/WIN1994.DAT"));
}

TEST_F(EmployeeFiles, DeleteEmployeeSkipsDamagedPointers) {
  WriteDeptFile("RTV1994.DAT", EmployeeBytes("A", "") + EmployeeBytes("B", ""));
  // 900 is beyond the note file; note 1 twice; -5 is no note.
  WriteDeptFile("EIND1994.DAT", IndexBytes({{1, 900}, {2, 1}, {3, 1}, {4, -5}}) + IndexBytes({}));
  // With a single note in the file, 900 and -5 are skipped, and the first pointer to note 1 blanks
  // and lists it. The second pointer to it adds nothing, so the list ends as {1}. Damaged pointers
  // do not stop the deletion.
  WriteDeptFile("WIN1994.DAT", NoteBytes("one", "r"));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  DeleteEmployee(disk, kDept, kYear, 1);
  year = OpenYearFile(disk, kDept, kYear);
  EXPECT_EQ(DeptFile("WIN1994.DAT"), NoteBytes("", "r"));
  EXPECT_EQ(DeptFile("OVER1994.DAT"), SlotBytes({1}));
}

TEST_F(EmployeeFiles, RewriteInOrderMovesEachIndexRecordWithItsEmployee) {
  const std::string e[] = {EmployeeBytes("A", "1"), EmployeeBytes("B", "2"),
                           EmployeeBytes("C", "3")};
  // Each index record has its pointer on a different day, so the bytes tell which employee it came
  // from.
  const std::string x[] = {IndexBytes({{1, 1}}), IndexBytes({{2, 2}}), IndexBytes({{3, 3}})};
  WriteDeptFile("RTV1994.DAT", e[0] + e[1] + e[2]);
  WriteDeptFile("EIND1994.DAT", x[0] + x[1] + x[2]);
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  // The order gives old record numbers in their new sequence: {3, 1, 2} puts old record 3 first,
  // then 1, then 2. It does not say where each old record goes.
  RewriteInOrder(disk, kDept, kYear, {3, 1, 2});
  year = OpenYearFile(disk, kDept, kYear);
  EXPECT_EQ(DeptFile("RTV1994.DAT"), e[2] + e[0] + e[1]);
  EXPECT_EQ(DeptFile("EIND1994.DAT"), x[2] + x[0] + x[1]);
  ASSERT_TRUE(year.IsOpen());
  EXPECT_EQ(year.Read(1), e[2]);
  EXPECT_FALSE(fs::exists(work.path() / "RTV1DIR/RTV1994.BAK"));
  EXPECT_FALSE(fs::exists(work.path() / "RTV1DIR/EIND1994.BAK"));
}

TEST_F(EmployeeFiles, RewriteMakesTheIndexAsLongAsTheYearFile) {
  // A note index file left short (an older crash) gets zero records.
  WriteDeptFile("RTV1994.DAT", EmployeeBytes("A", "") + EmployeeBytes("B", ""));
  WriteDeptFile("EIND1994.DAT", IndexBytes({{5, 5}}));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  // Record B has no index record, so moving it to the front must put a zero record in the index
  // there, with A's pointers second. Copying only the existing index record would leave A's notes
  // attached to B.
  RewriteInOrder(disk, kDept, kYear, {2, 1});
  year = OpenYearFile(disk, kDept, kYear);
  EXPECT_EQ(DeptFile("EIND1994.DAT"), IndexBytes({}) + IndexBytes({{5, 5}}));
}

TEST_F(EmployeeFiles, BadRecordNumbersChangeNothing) {
  const std::string rtv = EmployeeBytes("A", "") + EmployeeBytes("B", "");
  const std::string eind = IndexBytes({{1, 1}}) + IndexBytes({});
  WriteDeptFile("RTV1994.DAT", rtv);
  WriteDeptFile("EIND1994.DAT", eind);
  WriteDeptFile("WIN1994.DAT", NoteBytes("note", ""));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  // With two employees on file these are a repeated number, a zero, a number past the end and a
  // negative one. Accepting {1, 1} would write A twice and lose B.
  const std::vector<std::vector<int>> orders = {{1, 1}, {0, 1}, {1, 3}, {-1}};
  for (const auto& order : orders) {
    try {
      RewriteInOrder(disk, kDept, kYear, order);
      ADD_FAILURE() << testing::PrintToString(order);
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrBadRecordNumber);
    }
    EXPECT_TRUE(year.IsOpen());
  }
  // Valid numbers are 1 and 2, so 0 and 3 test both edges of the range.
  for (int n : {0, 3, -7}) {
    try {
      DeleteEmployee(disk, kDept, kYear, n);
      year = OpenYearFile(disk, kDept, kYear);
      ADD_FAILURE() << n;
    } catch (const RtvError& e) {
      EXPECT_EQ(e.number(), kErrBadRecordNumber);
    }
    EXPECT_TRUE(year.IsOpen());
  }
  // Compared after all seven refused calls, so the numbers must be checked before anything is
  // written. The note file counts too: a refused deletion must not have blanked a note.
  EXPECT_EQ(DeptFile("RTV1994.DAT"), rtv);
  EXPECT_EQ(DeptFile("EIND1994.DAT"), eind);
  EXPECT_EQ(DeptFile("WIN1994.DAT"), NoteBytes("note", ""));
}

TEST_F(EmployeeFiles, AddEmployeeStopsAtOneHundredRecords) {
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  RecordFile index = OpenNoteIndexFile(disk, kDept, kYear);
  // Record 100 is accepted whatever was there before it.
  WriteDeptFile("RTV1994.DAT", std::string(768 * 99, ' '));
  // The 99 records were written after the year file was opened, so the number 100 can only come
  // from the file's current length, not from a count remembered at opening.
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = "Hundred";
  std::optional<int> n = AddEmployee(year, index, r);
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(*n, 100);
  EXPECT_EQ(year.Read(100), SerialiseEmployeeRecord(r));
  // The index file was still empty, yet its new record goes to number 100 to match the year file.
  // The file grows to 100 * 768 bytes, so the 99 missing records before it are filled in as well.
  EXPECT_EQ(index.Read(100), std::string(768, '\0'));
  EXPECT_EQ(fs::file_size(work.path() / "RTV1DIR/EIND1994.DAT"), 768u * 100);

  r.lastName = "Too many";
  // A full file is reported by an empty result rather than an exception, and neither file grows,
  // so the two stay equally long.
  EXPECT_FALSE(AddEmployee(year, index, r).has_value());
  EXPECT_EQ(fs::file_size(work.path() / "RTV1DIR/RTV1994.DAT"), 768u * 100);
  EXPECT_EQ(fs::file_size(work.path() / "RTV1DIR/EIND1994.DAT"), 768u * 100);
}

TEST_F(EmployeeFiles, AddEmployeeWritesAGivenIndexRecord) {
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  RecordFile index = OpenNoteIndexFile(disk, kDept, kYear);
  NoteIndexRecord notes;
  // February 3 is day index 31 + 3 = 34. The other pointers are left at their default of 0, which
  // the comparison at the end relies on.
  notes.pointer[DayIndex(2, 3)] = 17;
  EmployeeRecord r = NewEmployeeRecord();
  r.lastName = "First";
  EXPECT_EQ(AddEmployee(year, index, r, notes), 1);
  // Without an index record argument the new employee gets a zero one. It must still be written so
  // that index record 2 exists beside year record 2.
  EXPECT_EQ(AddEmployee(year, index, r), 2);
  EXPECT_EQ(DeptFile("EIND1994.DAT"), IndexBytes({{DayIndex(2, 3), 17}}) + IndexBytes({}));
}

TEST_F(EmployeeFiles, ReadYearSkipsBlankRecords) {
  WriteDeptFile("RTV1994.DAT", EmployeeBytes("Adams  ", "Al") + EmployeeBytes("", "Ghost") +
                                   std::string(768, '\0') + EmployeeBytes("van Dyke", "Dick"));
  RecordFile year = OpenYearFile(disk, kDept, kYear);
  std::vector<YearEntry> entries = ReadYear(year);
  // Record 2 is skipped although it has a first name: a blank last name is enough to make a record
  // blank. The record of zero bytes counts as blank too.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].recordNumber, 1);
  EXPECT_EQ(entries[0].displayName, "Adams Al");
  // Entries keep their position in the file, not in the returned list. The second entry is record
  // 4, and that is the number the other operations need.
  EXPECT_EQ(entries[1].recordNumber, 4);
  EXPECT_EQ(entries[1].displayName, "van Dyke Dick");
  // The display name drops the trailing blanks of both names, but the record inside the entry
  // keeps its fields at full width.
  EXPECT_EQ(entries[1].record.firstName, Padded("Dick", 10));
}
