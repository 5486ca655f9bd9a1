#include "core/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace platform {
namespace {

constexpr unsigned kMaxThreads = 4;

class Pool {
 public:
  Pool() {
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    for (unsigned i = 1; i < n; ++i) {
      try {
        std::thread(&Pool::serve, this).detach();
        ++workers_;
      } catch (const std::system_error&) {
        break;  // fewer workers; the caller does the rest
      }
    }
    // Each worker past its start before the first job: a process that ends
    // soon after never has a thread half set up (whose start-up records a
    // leak checker at exit would take for leaks).
    std::unique_lock<std::mutex> lock(m_);
    started_cv_.wait(lock, [&] { return started_ == workers_; });
  }

  int width() const { return workers_ + 1; }

  void run(int parts, const std::function<void(int)>& work) {
    std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
    if (!busy.owns_lock() || workers_ == 0 || parts == 1) {
      for (int i = 0; i < parts; ++i) work(i);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      work_ = &work;
      parts_ = parts;
      next_.store(0);
      done_ = 0;
      ++generation_;
    }
    wake_.notify_all();
    // The caller takes parts too, so the job ends even when no worker wakes
    // (a forked child has none).
    int finished = take_parts(work, parts);
    std::unique_lock<std::mutex> lock(m_);
    done_ += finished;
    // No worker may still hold this job when the next one reuses the counter.
    finished_.wait(lock, [&] { return done_ == parts_ && active_ == 0; });
    work_ = nullptr;
  }

 private:
  int take_parts(const std::function<void(int)>& work, int parts) {
    int n = 0;
    for (int i; (i = next_.fetch_add(1)) < parts; ++n) work(i);
    return n;
  }

  void serve() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_);
    ++started_;
    started_cv_.notify_one();
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (!work_) continue;
      const std::function<void(int)>* work = work_;
      const int parts = parts_;
      ++active_;
      lock.unlock();
      int finished = take_parts(*work, parts);
      lock.lock();
      --active_;
      done_ += finished;
      if (done_ == parts_ && active_ == 0) finished_.notify_one();
    }
  }

  int workers_ = 0;
  int started_ = 0;  // workers that reached serve()
  std::condition_variable started_cv_;
  std::mutex busy_;  // one job at a time
  std::mutex m_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* work_ = nullptr;
  int parts_ = 0;
  std::atomic<int> next_{0};
  int done_ = 0;
  int active_ = 0;  // workers inside the current job
  unsigned generation_ = 0;
};

// Never destroyed: detached workers may still wait on it while the process exits.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

}  // namespace

int parallel_width() { return pool().width(); }

void run_parts(int parts, const std::function<void(int)>& work) {
  if (parts <= 0) return;
  if (parts == 1) {
    work(0);
    return;
  }
  pool().run(parts, work);
}

}  // namespace platform
