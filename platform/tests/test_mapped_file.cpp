// Files mapped while decoders read them, and shortened meanwhile by others.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <string>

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

// A bus error outside the guarded mappings still ends the process.
TEST(MappedFileDeathTest, ABusErrorElsewhereStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder dir;
  EXPECT_EXIT(
      {
        const int fd = open_written(dir, "c.jpg");
        platform::MappedFile guarded;
        if (guarded.map(fd, kSize) != 0) _exit(3);
        void* raw = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
        if (raw == MAP_FAILED) _exit(4);
        if (ftruncate(open((dir.path() + "/c.jpg").c_str(), O_RDWR), 0) != 0) _exit(5);
        volatile uint8_t b = static_cast<const volatile uint8_t*>(raw)[kSize / 2];
        (void)b;
        _exit(0);
      },
      testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
