// A file mapped for reading while a decoder walks its bytes. Another process
// may shorten the file meanwhile; a read past its new end would end ours
// (SIGBUS). Instead, the pages lost read as zeros and the mapping says it
// was cut short, so the decode's result can be refused. A file the system
// will not map (a file system or special file without mapping, or no guard
// left for one more mapping) is read into memory instead, with the same
// outcome when it turns out shorter.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps the first `size` bytes of the open file, or reads them where it
  // cannot be mapped. 0, or -1 with errno set.
  int map(int fd, off_t size);
  std::span<const uint8_t> bytes() const { return {data_, size_}; }
  // Whether a read found the file shorter than it was when mapped.
  bool cut_short() const;

 private:
  int read_instead(int fd, size_t size);

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int slot_ = -1;
  std::unique_ptr<uint8_t[]> read_;  // the bytes, when read instead
  bool read_short_ = false;
};

// A reader of a mapped file is done with the bytes before `p`: their whole
// pages leave the process's memory (they come back from the file if read
// again), so a picture's file and its pixels are not held at once. No effect
// where `p` is not within a MappedFile.
void done_reading_before(const uint8_t* p);

}  // namespace platform
