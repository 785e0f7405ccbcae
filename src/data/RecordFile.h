#pragma once
// A file of fixed-length records, numbered from 1, created when missing.
// The record count is the file length divided by the record length. Every
// failure throws RtvError with the mapped error number.

#include <cstdint>
#include <string>

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const std::string& programPath, int recordLength) { Open(programPath, recordLength); }
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens for reading and writing, creating an empty file (readable by the
  // user only) when none exists.
  void Open(const std::string& programPath, int recordLength);
  // Opens a new, empty file, cutting an existing one to length 0.
  void Create(const std::string& programPath, int recordLength);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  int RecordLength() const { return recordLength_; }
  int RecordCount() const;
  // Record n (1-based); past the end, the missing bytes read as zero.
  std::string Read(int n) const;
  // Writes record n (1-based); `bytes` is cut or zero-padded to the length.
  void Write(int n, const std::string& bytes);
  // Flushes the file's data to disk.
  void Sync();
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  int recordLength_ = 0;
  std::string path_;
};

// Little-endian integers inside record bytes.
int16_t GetInt16(const std::string& bytes, size_t offset);
int32_t GetInt32(const std::string& bytes, size_t offset);
void PutInt16(std::string& bytes, size_t offset, int16_t value);
void PutInt32(std::string& bytes, size_t offset, int32_t value);
