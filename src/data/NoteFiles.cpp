/*
 * Converts the year's note index, note and free-slot records between raw bytes and structs, and
 * hands out and takes back note record numbers. Parsing first brings the bytes to the record
 * length, so short input reads as zeros at the end. AllocateNoteSlot and ReleaseNoteSlot do their
 * work through TakeFreeSlot and ListFreeSlot and then sync; callers of those two sync themselves.
 */
#include "data/NoteFiles.h"

#include <cstdint>

namespace {

// Cuts or blank-pads to exactly width, so a serialised note is 120 + 8 = 128 bytes whatever its
// fields hold.
std::string Fit(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

}  // namespace

NoteIndexRecord ParseNoteIndexRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kNoteIndexRecordLength, '\0');
  NoteIndexRecord r;
  for (int k = 1; k <= kDayIndexCount; ++k)
    r.pointer[k] = GetInt16(b, static_cast<size_t>(2 * k - 1));
  return r;
}

std::string SerialiseNoteIndexRecord(const NoteIndexRecord& record) {
  std::string b(kNoteIndexRecordLength, '\0');
  for (int k = 1; k <= kDayIndexCount; ++k)
    PutInt16(b, static_cast<size_t>(2 * k - 1), record.pointer[k]);
  return b;
}

NoteRecord ParseNoteRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kNoteRecordLength, '\0');
  NoteRecord r;
  r.noteText = b.substr(0, kNoteTextLength);
  r.reserved = b.substr(kNoteTextLength, 8);
  return r;
}

std::string SerialiseNoteRecord(const NoteRecord& record) {
  return Fit(record.noteText, kNoteTextLength) + Fit(record.reserved, 8);
}

// Only blanks count as free: a text of zero bytes, as padding a short record gives, is in use.
bool IsFreeNote(const NoteRecord& record) {
  return record.noteText.find_first_not_of(' ') == std::string::npos;
}

FreeSlotRecord ParseFreeSlotRecord(const std::string& bytes) {
  std::string b = bytes;
  b.resize(kFreeSlotRecordLength, '\0');
  return FreeSlotRecord{GetInt16(b, 0)};
}

std::string SerialiseFreeSlotRecord(const FreeSlotRecord& record) {
  std::string b(kFreeSlotRecordLength, '\0');
  PutInt16(b, 0, record.slot);
  return b;
}

int AllocateNoteSlot(RecordFile& freeSlotFile, const RecordFile& noteFile) {
  int slot = TakeFreeSlot(freeSlotFile, noteFile);
  freeSlotFile.Sync();
  return slot;
}

void ReleaseNoteSlot(RecordFile& freeSlotFile, int n) {
  ListFreeSlot(freeSlotFile, n);
  freeSlotFile.Sync();
}

int TakeFreeSlot(RecordFile& freeSlotFile, const RecordFile& noteFile) {
  int count = freeSlotFile.RecordCount();
  int notes = noteFile.RecordCount();
  for (int r = 1; r <= count; ++r) {
    int slot = ParseFreeSlotRecord(freeSlotFile.Read(r)).slot;
    if (slot <= 0) continue;
    freeSlotFile.Write(r, SerialiseFreeSlotRecord(FreeSlotRecord{0}));
    if (slot <= notes && IsFreeNote(ParseNoteRecord(noteFile.Read(slot)))) return slot;
  }
  // Nothing reserves this number: with 40 notes, two calls without a note written in between both
  // return 41.
  return notes + 1;
}

void ListFreeSlot(RecordFile& freeSlotFile, int n) {
  if (n < 1 || n > INT16_MAX) return;
  int count = freeSlotFile.RecordCount();
  int firstEmpty = 0;
  for (int r = 1; r <= count; ++r) {
    int slot = ParseFreeSlotRecord(freeSlotFile.Read(r)).slot;
    if (slot == n) return;
    // The scan goes on after the first 0 entry, because n may still be listed further down.
    // Negative entries are neither handed out nor reused.
    if (slot == 0 && firstEmpty == 0) firstEmpty = r;
  }
  int at = firstEmpty != 0 ? firstEmpty : count + 1;
  freeSlotFile.Write(at, SerialiseFreeSlotRecord(FreeSlotRecord{static_cast<int16_t>(n)}));
}

void ListFreeSlotIn(std::string& bytes, int n) {
  if (n < 1 || n > INT16_MAX) return;
  const size_t count = bytes.size() / kFreeSlotRecordLength;
  size_t firstEmpty = count;
  for (size_t r = 0; r < count; ++r) {
    int slot = GetInt16(bytes, r * kFreeSlotRecordLength);
    if (slot == n) return;
    if (slot == 0 && firstEmpty == count) firstEmpty = r;
  }
  // A partial entry at the end is no entry: appending writes over it.
  bytes.resize(count * kFreeSlotRecordLength);
  // Offsets count from 0 here: 5 bytes without a 0 entry are cut to 4, grow to 6, and n goes to
  // offset 4.
  if (firstEmpty == count) bytes.resize((count + 1) * kFreeSlotRecordLength, '\0');
  PutInt16(bytes, firstEmpty * kFreeSlotRecordLength, static_cast<int16_t>(n));
}
