// Open files behind kernel handles: CreateFileW, reading, writing, size and
// times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

using namespace platform;

namespace {

// Owns the descriptor and closes it when destroyed. The requested access is kept so that ReadFile
// and WriteFile can refuse with ERROR_ACCESS_DENIED before making a system call.
class OpenFile : public KernelObject {
 public:
  OpenFile(int fd, DWORD access) : fd_(fd), access_(access) {}
  ~OpenFile() override { close(fd_); }
  int fd() const { return fd_; }
  bool can_read() const { return access_ & GENERIC_READ; }
  bool can_write() const { return access_ & GENERIC_WRITE; }

 private:
  int fd_;
  DWORD access_;
};

OpenFile* file_of(HANDLE h) {
  OpenFile* f = kernel_object_as<OpenFile>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

bool facts_of(HANDLE h, FileFacts* facts) {
  OpenFile* f = file_of(h);
  if (!f) return false;
  // An empty name with AT_EMPTY_PATH asks about the descriptor itself, so the answer stays right
  // after the file is renamed or deleted, and O_PATH descriptors work too.
  if (!file_facts_at(f->fd(), "", AT_EMPTY_PATH, facts)) {
    fail_errno();
    return false;
  }
  return true;
}

}  // namespace

// The share mode, security attributes and template handle are ignored.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                   HANDLE) {
  std::string p;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int oflags = O_CLOEXEC;
  bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
  // With neither generic right the file is opened by O_PATH, which needs no permission on the file
  // itself. Such a handle still serves GetFileSize and GetFileTime, but not reading or writing.
  oflags |= rd && wr ? O_RDWR : wr ? O_WRONLY : rd ? O_RDONLY : O_PATH;
  switch (disposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING: oflags |= O_TRUNC; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  // open() ignores O_CREAT and O_TRUNC when O_PATH is set, so the request would otherwise be
  // dropped silently.
  if ((oflags & (O_CREAT | O_TRUNC)) && (oflags & O_PATH)) {
    // Creating or emptying a file needs the right to write it.
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  struct stat before;
  // Must be asked before open(), which may create the file; afterwards a new file could not be
  // told from an old one.
  bool existed = stat(p.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode) && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Opening a FIFO would wait for its other end; files are then read and
  // written blocking as usual.
  int fd = open(p.c_str(), oflags | O_NONBLOCK, 0666);
  // Skipped for O_PATH descriptors, on which F_SETFL fails, and after a failed open, so that errno
  // still holds open()'s error for the tests below.
  if (fd >= 0 && !(oflags & O_PATH)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (fd < 0) {
    // Only CREATE_NEW sets O_EXCL and so gets here for an existing file. The general mapping would
    // give ERROR_ALREADY_EXISTS instead.
    if (errno == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else if (errno == ENOENT && (oflags & O_CREAT))
      SetLastError(ERROR_PATH_NOT_FOUND);  // the folder is missing
    else
      fail_errno();
    return INVALID_HANDLE_VALUE;
  }
  bool reports_existing = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  // The last error is set on success too: CREATE_ALWAYS or OPEN_ALWAYS on an existing file returns
  // a valid handle along with ERROR_ALREADY_EXISTS.
  SetLastError(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return add_kernel_object(std::make_unique<OpenFile>(fd, access));
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD to_read, LPDWORD read_out, LPVOID) {
  OpenFile* f = file_of(h);
  if (!f) return FALSE;
  if (read_out) *read_out = 0;
  if (!f->can_read()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  // read() may return less than asked, so it is repeated until the buffer is full or the file
  // ends. Asking for 10 bytes with 4 left gives TRUE and a count of 4; at the end of the file it
  // gives TRUE and 0.
  while (done < to_read) {
    ssize_t n = read(f->fd(), static_cast<char*>(buffer) + done, to_read - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail_errno();
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read_out) *read_out = done;
  return TRUE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD to_write, LPDWORD written_out, LPVOID) {
  OpenFile* f = file_of(h);
  if (!f) return FALSE;
  if (written_out) *written_out = 0;
  if (!f->can_write()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DWORD done = 0;
  while (done < to_write) {
    ssize_t n = write(f->fd(), static_cast<const char*>(buffer) + done, to_write - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes written before the error, for example before the disk filled up, are in the file, so
      // the caller is told how many.
      if (written_out) *written_out = done;
      return fail_errno();
    }
    done += static_cast<DWORD>(n);
  }
  if (written_out) *written_out = done;
  return TRUE;
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  FileFacts facts;
  if (!facts_of(h, &facts)) return INVALID_FILE_SIZE;
  if (high) *high = static_cast<DWORD>(facts.size >> 32);
  SetLastError(ERROR_SUCCESS);  // a size of INVALID_FILE_SIZE is then no failure
  // For a size of 0x1FFFFFFFF, `high` gets 1 and the result is 0xFFFFFFFF, the same value as
  // INVALID_FILE_SIZE. Only the last error tells the two apart.
  return static_cast<DWORD>(facts.size);
}

BOOL GetFileSizeEx(HANDLE h, PLARGE_INTEGER size) {
  FileFacts facts;
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!facts_of(h, &facts)) return FALSE;
  size->QuadPart = static_cast<LONGLONG>(facts.size);
  return TRUE;
}

BOOL GetFileTime(HANDLE h, FILETIME* creation, FILETIME* access, FILETIME* write) {
  FileFacts facts;
  if (!facts_of(h, &facts)) return FALSE;
  // Each pointer may be null when the caller doesn't want that time.
  if (creation) *creation = facts.creation;
  if (access) *access = facts.access;
  if (write) *write = facts.write;
  return TRUE;
}
