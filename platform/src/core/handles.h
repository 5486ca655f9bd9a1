// A table that hands out small opaque handle values for the layer's objects,
// so that a stale or made-up handle is detected instead of dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

// Values start at `base` and step by 4 (never 0, never reused while the
// process lives), so handles of different kinds rarely collide by accident.
template <typename Object>
class HandleTable {
 public:
  explicit HandleTable(uintptr_t base) : next_(base) {}

  template <typename Handle>
  Handle add(std::unique_ptr<Object> obj) {
    uintptr_t h = next_;
    next_ += 4;
    objects_[h] = std::move(obj);
    return reinterpret_cast<Handle>(h);
  }
  template <typename Handle>
  Object* get(Handle h) const {
    auto it = objects_.find(reinterpret_cast<uintptr_t>(h));
    return it == objects_.end() ? nullptr : it->second.get();
  }
  template <typename Handle>
  bool remove(Handle h) {
    return objects_.erase(reinterpret_cast<uintptr_t>(h)) != 0;
  }
  size_t size() const { return objects_.size(); }
  template <typename F>
  void for_each(F&& f) const {
    for (auto& [h, obj] : objects_) f(h, *obj);
  }

 private:
  uintptr_t next_;
  std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects_;
};

}  // namespace platform
