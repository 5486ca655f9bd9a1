// Work split into parts run side by side on the process's one set of worker
// threads (the same the layer's own pixel work uses), so a program's loops over
// a big picture need no threads of their own.
#pragma once

#include <functional>

namespace platform {

// How many parts a job may usefully be split into: the workers plus the
// calling thread (1 when the machine has one processor).
int parallel_width();

// Runs work(0) ... work(parts - 1), each once, on the workers and the calling
// thread, and returns when all have run. Parts must not throw. A job started
// while another runs (or from inside a part) runs on the calling thread alone.
void run_parts(int parts, const std::function<void(int)>& work);

}  // namespace platform
