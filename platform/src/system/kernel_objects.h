// Objects behind kernel HANDLE values (open files, searches; processes may
// join), so that CloseHandle releases any of them and a made-up value is
// detected instead of dereferenced.
#pragma once

#include <memory>

#include <platform/types.h>

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

HANDLE add_kernel_object(std::unique_ptr<KernelObject> obj);
KernelObject* kernel_object(HANDLE h);
// False for an unknown handle.
bool close_kernel_object(HANDLE h);

template <typename T>
T* kernel_object_as(HANDLE h) {
  return dynamic_cast<T*>(kernel_object(h));
}

// The Win32 error code of an errno value.
DWORD win32_error_from_errno(int err);

}  // namespace platform
