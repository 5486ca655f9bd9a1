// A file or folder that nobody may change while the guard lives, the
// superuser included: permission bits alone stop everyone but root, so as
// root the path is made immutable as well.
#pragma once

#include <string>

namespace program_test {

class Unwritable {
 public:
  // `mode`: the permission bits while it lives (0444 for a file, 0555 for a folder).
  Unwritable(std::string path, unsigned mode);
  ~Unwritable();
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  // False when the file system let it be written all the same (no immutable
  // flag on it, say): the test then has nothing to show.
  bool works() const { return works_; }

 private:
  void set_immutable(bool on);
  std::string path_;
  unsigned old_mode_ = 0;
  bool works_ = false;
};

}  // namespace program_test
