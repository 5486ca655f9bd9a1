// The process's worker threads: every part of a job runs once, jobs reuse the
// same threads, and a job started from inside a part does not wait forever.
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/thread_pool.h"

namespace {

TEST(ThreadPool, RunsEveryPartOnceOnTheSameFewThreads) {
  std::mutex m;
  std::set<std::thread::id> threads;
  for (int job = 0; job < 50; ++job) {
    const int parts = 1 + job % 9;
    std::vector<std::atomic<int>> runs(parts);
    platform::run_parts(parts, [&](int i) {
      runs[i].fetch_add(1);
      std::lock_guard<std::mutex> lock(m);
      threads.insert(std::this_thread::get_id());
    });
    for (int i = 0; i < parts; ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << job << " part " << i;
  }
  // Threads started per job would show up as new ids each time.
  EXPECT_LE(int(threads.size()), platform::parallel_width());
  EXPECT_GE(platform::parallel_width(), 1);
}

TEST(ThreadPool, NestedAndConcurrentJobsFinish) {
  std::atomic<int> inner{0};
  auto nested = [&] {
    platform::run_parts(4, [&](int) { platform::run_parts(3, [&](int) { inner.fetch_add(1); }); });
  };
  std::thread other(nested);
  nested();
  other.join();
  EXPECT_EQ(inner.load(), 2 * 4 * 3);
}

}  // namespace
