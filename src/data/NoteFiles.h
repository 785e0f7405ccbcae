#pragma once
// The note files of a year: the note index file EIND<yyyy>.DAT (one pointer
// per day index for each employee record), the note file WIN<yyyy>.DAT (one
// 128-byte note per record) and the free-slot file OVER<yyyy>.DAT (numbers of
// freed note records, 0 for an emptied entry).

#include <array>
#include <cstdint>
#include <string>

#include "data/DayCode.h"
#include "data/RecordFile.h"

inline constexpr int kNoteIndexRecordLength = 768;
inline constexpr int kNoteRecordLength = 128;
inline constexpr int kFreeSlotRecordLength = 2;
inline constexpr int kNoteTextLength = 120;
inline constexpr int kNoteLineLength = 30;

// (month - 1) * 31 + day: every month owns 31 slots, 1..372.
constexpr int DayIndex(int month, int day) {
  return (month - 1) * 31 + day;
}

struct NoteIndexRecord {
  // pointer[k] for day index k = 1..372; 0 is no note, a positive value is
  // the note's record number. pointer[0] is unused.
  std::array<int16_t, kDayIndexCount + 1> pointer{};
};
// The pointer of day index k is the 16-bit integer at bytes 2k - 1 and 2k;
// byte 0 and bytes 745..767 are written as 0.
NoteIndexRecord ParseNoteIndexRecord(const std::string& bytes);
std::string SerialiseNoteIndexRecord(const NoteIndexRecord& record);

struct NoteRecord {
  std::string noteText = std::string(kNoteTextLength, ' ');  // four lines of 30
  std::string reserved = std::string(8, ' ');                // carried unchanged
};
NoteRecord ParseNoteRecord(const std::string& bytes);
std::string SerialiseNoteRecord(const NoteRecord& record);
// A note whose text is all blanks is a free record.
bool IsFreeNote(const NoteRecord& record);

struct FreeSlotRecord {
  int16_t slot = 0;
};
FreeSlotRecord ParseFreeSlotRecord(const std::string& bytes);
std::string SerialiseFreeSlotRecord(const FreeSlotRecord& record);

// A note record number for a new note: the first positive entry of the
// free-slot file (the entry becomes 0), else the record after the end of the
// note file. An entry that names no free note (beyond the note file, or a
// note with text) is stale: it is cleared and passed over, so a damaged list
// never hands out a note in use. The free-slot file is flushed to disk.
int AllocateNoteSlot(RecordFile& freeSlotFile, const RecordFile& noteFile);

// Lists note record n as free: into the first 0 entry, else appended. A
// number already listed is not listed twice (it would be handed out to two
// notes). Numbers below 1 are ignored. The free-slot file is flushed to disk.
void ReleaseNoteSlot(RecordFile& freeSlotFile, int n);

// ListFreeSlot on the bytes of a free-slot file, for a caller that writes
// the file whole.
void ListFreeSlotIn(std::string& freeSlotBytes, int n);

// The same two without the flush, for a caller that changes many entries and
// flushes once.
int TakeFreeSlot(RecordFile& freeSlotFile, const RecordFile& noteFile);
void ListFreeSlot(RecordFile& freeSlotFile, int n);
