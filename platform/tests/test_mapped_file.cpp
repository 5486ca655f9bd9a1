// Files mapped while decoders read them, and shortened meanwhile by others.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "system/mapped_file.h"
#include "temp_folder.h"

namespace {

constexpr size_t kSize = 64 * 1024;

int open_written(const TempFolder& dir, const std::string& name) {
  dir.write(name, std::string(kSize, '\xAB'));
  return open((dir.path() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
}

// The pages the file lost read as zeros instead of ending the process; the
// bytes it kept stay; the mapping says it was cut short.
TEST(MappedFile, AFileShortenedWhileMappedReadsAsZerosAndSaysSo) {
  TempFolder dir;
  const int fd = open_written(dir, "a.jpg");
  ASSERT_GE(fd, 0);
  platform::MappedFile file;
  ASSERT_EQ(file.map(fd, kSize), 0);
  ASSERT_EQ(file.bytes().size(), kSize);
  EXPECT_FALSE(file.cut_short());
  EXPECT_EQ(file.bytes()[kSize - 1], 0xAB);
  // Another process shortens it; pages already read may stay, the others are gone.
  ASSERT_EQ(truncate((dir.path() + "/a.jpg").c_str(), 100), 0);
  const volatile uint8_t* p = file.bytes().data();
  EXPECT_EQ(p[50], 0xAB);
  EXPECT_EQ(p[kSize / 2], 0);
  EXPECT_TRUE(file.cut_short());
  close(fd);

  // Another mapping of the same process is not marked by the first one's loss.
  const int other = open_written(dir, "b.jpg");
  platform::MappedFile second;
  ASSERT_EQ(second.map(other, kSize), 0);
  EXPECT_EQ(second.bytes()[kSize / 2], 0xAB);
  EXPECT_FALSE(second.cut_short());
  close(other);
}

// A stream of bytes (here a socket) cannot be mapped: its bytes are read
// instead, and one that ends before the size it was given reads as zeros
// from there and says so.
TEST(MappedFile, WhatCannotBeMappedIsReadWithTheSameOutcome) {
  for (const size_t written : {kSize, size_t(100)}) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    std::thread writer([&] {
      const std::string bytes(written, '\xAB');
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = send(ends[1], bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
      }
      close(ends[1]);
    });
    platform::MappedFile file;
    const int mapped = file.map(ends[0], kSize);
    close(ends[0]);  // a writer still writing is told, not stopped
    writer.join();
    ASSERT_EQ(mapped, 0) << written;
    ASSERT_EQ(file.bytes().size(), kSize);
    EXPECT_EQ(file.bytes()[0], 0xAB);
    EXPECT_EQ(file.bytes()[written - 1], 0xAB);
    EXPECT_EQ(file.bytes()[kSize - 1], written == kSize ? 0xAB : 0) << written;
    EXPECT_EQ(file.cut_short(), written < kSize) << written;
  }
}

// Kilobytes of the mapping that starts at `p` resident in this process.
long resident_kb(const void* p) {
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(p));
  std::ifstream maps("/proc/self/smaps");
  bool in = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.find('-') != std::string::npos && line.find(' ') > line.find('-')) in = line.rfind(start, 0) == 0;
    if (in && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

// Bytes a decoder is done with leave the process's memory and still read
// as the file's when wanted again; memory that is no mapped file is left alone.
TEST(MappedFile, BytesReadLeaveMemoryAndComeBackFromTheFile) {
  TempFolder dir;
  const size_t size = 8 << 20;
  std::string content(size, '\0');
  for (size_t i = 0; i < size; ++i) content[i] = char(i * 7 / 4096);
  dir.write("big.jpg", content);
  const int fd = open((dir.path() + "/big.jpg").c_str(), O_RDONLY | O_CLOEXEC);
  platform::MappedFile file;
  ASSERT_EQ(file.map(fd, off_t(size)), 0);
  const volatile uint8_t* p = file.bytes().data();
  unsigned sum = 0;
  for (size_t i = 0; i < size; i += 4096) sum += p[i];
  (void)sum;
  const long before = resident_kb(file.bytes().data());
  ASSERT_GE(before, 7 * 1024);
  platform::done_reading_before(file.bytes().data() + size - 1);
  EXPECT_LT(resident_kb(file.bytes().data()), 1024);
  for (size_t i : {size_t(0), size_t(4096 * 3 + 5), size - 2}) EXPECT_EQ(p[i], uint8_t(content[i])) << i;
  close(fd);

  std::vector<uint8_t> heap(size, 0x5A);
  platform::done_reading_before(heap.data() + size - 1);
  EXPECT_EQ(size_t(std::count(heap.begin(), heap.end(), 0x5A)), size);
}

// A bus error outside the guarded mappings still ends the process.
TEST(MappedFileDeathTest, ABusErrorElsewhereStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder dir;
  EXPECT_EXIT(
      {
        const int fd = open_written(dir, "c.jpg");
        platform::MappedFile guarded;
        if (guarded.map(fd, kSize) != 0) _exit(10);
        void* raw = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
        if (raw == MAP_FAILED) _exit(11);
        if (ftruncate(open((dir.path() + "/c.jpg").c_str(), O_RDWR), 0) != 0) _exit(12);
        volatile uint8_t b = static_cast<const volatile uint8_t*>(raw)[kSize / 2];
        (void)b;
        _exit(0);
      },
      // Killed by the signal, or ended by a sanitizer that reports it first.
      [](int status) {
        return WIFSIGNALED(status) ? WTERMSIG(status) == SIGBUS
                                   : WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) < 10;
      },
      "");
}

}  // namespace
