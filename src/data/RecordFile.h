#pragma once
// A file of fixed-length records, numbered from 1, on a FileSystem. The
// record count is the file length divided by the record length. Every
// failure throws RtvError with the mapped error number.

#include <cstdint>
#include <memory>
#include <string>

#include "util/FileSystem.h"

class RecordFile {
 public:
  RecordFile() = default;
  // Opens for reading and writing, creating an empty file (readable by the
  // user only) when none exists.
  RecordFile(FileSystem& fs, const std::string& programPath, int recordLength) {
    Open(fs, programPath, recordLength);
  }
  RecordFile(RecordFile&& other) noexcept = default;
  RecordFile& operator=(RecordFile&& other) noexcept = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void Open(FileSystem& fs, const std::string& programPath, int recordLength);
  // Opens a new, empty file, cutting an existing one to length 0.
  void Create(FileSystem& fs, const std::string& programPath, int recordLength);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  int RecordLength() const { return recordLength_; }
  int RecordCount() const;
  // Record n (1-based); past the end, the missing bytes read as zero.
  std::string Read(int n) const;
  // Writes record n (1-based); `bytes` is cut or zero-padded to the length.
  void Write(int n, const std::string& bytes);
  // Flushes the file's data to disk.
  void Sync();
  // The file's length in bytes.
  uint64_t Size() const;
  const std::string& Path() const { return path_; }

 private:
  std::unique_ptr<FileHandle> handle_;
  int recordLength_ = 0;
  std::string path_;
};

// Little-endian integers inside record bytes.
int16_t GetInt16(const std::string& bytes, size_t offset);
int32_t GetInt32(const std::string& bytes, size_t offset);
void PutInt16(std::string& bytes, size_t offset, int16_t value);
void PutInt32(std::string& bytes, size_t offset, int32_t value);
