// The registry store on disk: one file per user, replaced whole on every
// change, under an advisory lock so that programs saving at the same time keep
// each other's changes.
#pragma once
#include <functional>
#include <string>

#include "registry/reg_store.h"

namespace platform::reg {

// $XDG_CONFIG_HOME/varneta/registry.reg, or ~/.config/varneta/registry.reg.
std::string store_path();

struct Loaded {
  Store store;
  bool healthy = true;  // false: the file exists but could not be read or parsed
};

// The current contents. A file that cannot be read or parsed is reported on
// standard error (once per process) and reads as empty.
Loaded load_store();

// Takes the lock, re-reads the file, runs `change` on what it holds and, when
// the change sets `write`, replaces the file with the result (a temporary file
// renamed over it, mode 0600). Returns the change's result, or the error of
// the write.
LONG update_store(const std::function<LONG(Loaded& current, bool& write)>& change);

}  // namespace platform::reg
