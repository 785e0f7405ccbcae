/*
 * Turns 1-based record numbers into byte offsets on one owned file handle, and packs little-endian
 * integers into record bytes. Open or Create comes first: without a handle, Size, RecordCount,
 * Read and Write throw, while Sync and Close do nothing. Record n starts at (n - 1) *
 * recordLength_, so with length 56 record 3 covers bytes 112 to 167.
 */
#include "data/RecordFile.h"

#include "util/Errors.h"

void RecordFile::Open(FileSystem& fs, const std::string& programPath, int recordLength) {
  // The old handle goes first, so a throwing fs.Open leaves the object closed.
  Close();
  handle_ = fs.Open(programPath, FileSystem::OpenMode::kCreate);
  recordLength_ = recordLength;
  path_ = programPath;
}

void RecordFile::Create(FileSystem& fs, const std::string& programPath, int recordLength) {
  Close();
  handle_ = fs.Open(programPath, FileSystem::OpenMode::kTruncate);
  recordLength_ = recordLength;
  path_ = programPath;
}

void RecordFile::Close() {
  // Everything that must reach the disk was flushed; a failing close of a
  // file only read from changes nothing.
  handle_.reset();
}

uint64_t RecordFile::Size() const {
  if (!handle_) throw RtvError(kErrBadFileNumber, path_);
  return handle_->Size();
}

int RecordFile::RecordCount() const {
  // The division drops a partial last record: 130 bytes at length 56 count as 2.
  return static_cast<int>(Size() / static_cast<uint64_t>(recordLength_));
}

std::string RecordFile::Read(int n) const {
  if (!handle_) throw RtvError(kErrBadFileNumber, path_);
  if (n < 1) throw RtvError(kErrBadRecordNumber, path_);
  // Both factors are widened before multiplying, so a large offset cannot overflow int.
  std::string bytes =
      handle_->ReadAt(static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(recordLength_),
                      static_cast<size_t>(recordLength_));
  bytes.resize(static_cast<size_t>(recordLength_), '\0');
  return bytes;
}

void RecordFile::Write(int n, const std::string& bytes) {
  if (!handle_) throw RtvError(kErrBadFileNumber, path_);
  if (n < 1) throw RtvError(kErrBadRecordNumber, path_);
  std::string rec = bytes;
  rec.resize(static_cast<size_t>(recordLength_), '\0');
  handle_->WriteAt(static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(recordLength_), rec);
}

void RecordFile::Sync() {
  if (!handle_) return;
  handle_->Flush();
}

int16_t GetInt16(const std::string& b, size_t o) {
  // Going through uint8_t stops a byte of 0x80 or more from sign-extending over its neighbour:
  // bytes 02 80 give 0x8002, which is -32766.
  return static_cast<int16_t>(static_cast<uint8_t>(b[o]) | (static_cast<uint8_t>(b[o + 1]) << 8));
}

int32_t GetInt32(const std::string& b, size_t o) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[o + static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

void PutInt16(std::string& b, size_t o, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  b[o] = static_cast<char>(v & 0xFF);
  b[o + 1] = static_cast<char>(v >> 8);
}

void PutInt32(std::string& b, size_t o, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) b[o + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
