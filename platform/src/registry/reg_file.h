// The registry store on disk: one file per user, read once and again only
// when it changed, replaced whole on every change under an advisory lock so
// that programs saving at the same time keep each other's changes.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "registry/reg_store.h"

namespace platform::reg {

// $XDG_CONFIG_HOME/varneta/registry.reg, or ~/.config/varneta/registry.reg.
std::string store_path();

struct Loaded {
  Document doc;
  bool healthy = true;  // false: the file exists but could not be read as text
};

// The current contents, shared until the file changes (size, time, inode or
// device). A file that cannot be read, or not as text, is reported on
// standard error (once per process) and reads as empty.
std::shared_ptr<const Loaded> load_store();

// Takes the lock, brings the contents up to date, runs `change` on a copy
// and, when the change sets `write`, replaces the file with the result (a
// temporary file beside it, renamed over it; through a symlink, beside its
// target). A file that is not text is first moved aside to
// "registry.reg.bad-<time>"; one that could not be read is never written
// over. Returns the change's result, or the error of the write.
LONG update_store(const std::function<LONG(Loaded& current, bool& write)>& change);

}  // namespace platform::reg
