// The kernel handle table and CloseHandle.
#include <cerrno>

#include "core/handles.h"
#include "system/kernel_objects.h"

namespace platform {
namespace {
HandleTable<KernelObject>& table() {
  // One table serves every kind of kernel object here, files and searches alike. As a
  // function-local static it is built on first use, whatever the order of static initialization.
  static HandleTable<KernelObject> t(0x30000000);
  return t;
}
}  // namespace

HANDLE add_kernel_object(std::unique_ptr<KernelObject> obj) { return table().add<HANDLE>(std::move(obj)); }

// The pointer is borrowed: the table keeps ownership, so don't hold on to it past
// close_kernel_object().
KernelObject* kernel_object(HANDLE h) {
  if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
  return table().get(h);
}

bool close_kernel_object(HANDLE h) { return kernel_object(h) && table().remove(h); }

// Gives the general mapping. Callers that need another code test errno first, as CreateFileW does
// to report EEXIST as ERROR_FILE_EXISTS. Unlisted values such as ELOOP become ERROR_GEN_FAILURE.
DWORD win32_error_from_errno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace platform

BOOL CloseHandle(HANDLE h) {
  // Takes any handle from the table, including one from FindFirstFileW.
  if (!platform::close_kernel_object(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
