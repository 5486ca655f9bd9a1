#include "system/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <new>

namespace platform {

namespace {

// The mappings being read, where the handler finds them without locking.
struct Guarded {
  std::atomic<uintptr_t> begin{0}, end{0};
  std::atomic<bool> cut{false};
  std::atomic<uintptr_t> released{0};  // pages below this left the process
};
constexpr int kSlots = 32;
Guarded guarded[kSlots];
struct sigaction previous;
uintptr_t page_mask = ~uintptr_t(4095);

void on_bus_error(int sig, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guarded& g : guarded) {
    const uintptr_t begin = g.begin.load(std::memory_order_acquire), end = g.end.load(std::memory_order_acquire);
    if (!begin || at < begin || at >= end) continue;
    // Zero pages from the lost one to the end: the read resumes, the decode
    // ends on bytes that are no picture, and the caller is told.
    const uintptr_t page = at & page_mask;
    if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED)
      break;
    g.cut.store(true, std::memory_order_release);
    return;
  }
  // Not ours: as the process would have had it.
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) return previous.sa_sigaction(sig, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    return previous.sa_handler(sig);
  }
  signal(sig, SIG_DFL);  // the faulting read runs again and ends the process
}

bool install_handler() {
  page_mask = ~uintptr_t(sysconf(_SC_PAGESIZE) - 1);
  struct sigaction action{};
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, &previous) == 0;
}

int take_slot(uintptr_t begin, uintptr_t end) {
  static const bool installed = install_handler();
  if (!installed) return -1;
  for (int i = 0; i < kSlots; ++i) {
    uintptr_t free = 0;
    if (guarded[i].end.load() == 0 && guarded[i].begin.compare_exchange_strong(free, begin)) {
      guarded[i].cut.store(false);
      guarded[i].released.store(begin);
      guarded[i].end.store(end, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

}  // namespace

int MappedFile::map(int fd, off_t size) {
  if (size <= 0) return 0;
  void* p = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return read_instead(fd, size_t(size));
  const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
  slot_ = take_slot(begin, begin + size_t(size));
  if (slot_ < 0) {
    // Unguarded, a shortened file would end the process.
    munmap(p, size_t(size));
    return read_instead(fd, size_t(size));
  }
  data_ = static_cast<const uint8_t*>(p);
  size_ = size_t(size);
  madvise(p, size_, MADV_SEQUENTIAL);
  return 0;
}

void done_reading_before(const uint8_t* p) {
  // Released a few pages at a time: one call per row of a picture is cheap.
  constexpr uintptr_t kStep = uintptr_t(1) << 20;
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  for (Guarded& g : guarded) {
    const uintptr_t begin = g.begin.load(std::memory_order_acquire), end = g.end.load(std::memory_order_acquire);
    if (!begin || at < begin || at > end) continue;
    const uintptr_t from = g.released.load(), upto = at & page_mask;
    if (upto < from + kStep) return;
    madvise(reinterpret_cast<void*>(from), upto - from, MADV_DONTNEED);
    g.released.store(upto);
    return;
  }
}

int MappedFile::read_instead(int fd, size_t size) {
  read_.reset(new (std::nothrow) uint8_t[size]);
  if (!read_) {
    errno = ENOMEM;
    return -1;
  }
  // From the start, as a mapping would see it; a pipe has no offsets.
  size_t got = 0;
  bool sequential = false;
  while (got < size) {
    const ssize_t n = sequential ? ::read(fd, read_.get() + got, size - got)
                                 : pread(fd, read_.get() + got, size - got, off_t(got));
    if (n < 0 && errno == ESPIPE && !sequential && got == 0) {
      sequential = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      read_.reset();
      errno = err;
      return -1;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  // Shorter than it said: the rest reads as zeros, as lost pages of a mapping do.
  std::fill(read_.get() + got, read_.get() + size, uint8_t(0));
  read_short_ = got < size;
  data_ = read_.get();
  size_ = size;
  return 0;
}

bool MappedFile::cut_short() const {
  return read_short_ || (slot_ >= 0 && guarded[slot_].cut.load(std::memory_order_acquire));
}

MappedFile::~MappedFile() {
  if (!data_ || read_) return;
  // Out of the handler's sight before the address range can be reused.
  guarded[slot_].begin.store(0, std::memory_order_release);
  guarded[slot_].end.store(0, std::memory_order_release);
  munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace platform
