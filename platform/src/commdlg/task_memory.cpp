// The task allocator: blocks carry their size in front, so GetSize and
// Realloc work and a foreign pointer is recognised by its mark.
#include <cstdlib>
#include <cstring>

#include <platform/commdlg.h>

namespace {

constexpr uint64_t kMark = 0x6b736174'6f6c6c61ull;  // identifies our blocks

struct alignas(16) Header {
  uint64_t mark;
  uint64_t size;
};

Header* header_of(void* block) {
  if (!block) return nullptr;
  Header* h = static_cast<Header*>(block) - 1;
  return h->mark == kMark ? h : nullptr;
}

class TaskAllocator final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    if (!out) return E_INVALIDARG;
    *out = this;
    return S_OK;
  }
  // A process-wide object: the count is kept for show, it is never deleted.
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return refs_ > 1 ? --refs_ : 1; }
  void* Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
  void* Realloc(void* block, SIZE_T size) override { return CoTaskMemRealloc(block, size); }
  void Free(void* block) override { CoTaskMemFree(block); }
  SIZE_T GetSize(void* block) override {
    Header* h = header_of(block);
    return h ? static_cast<SIZE_T>(h->size) : static_cast<SIZE_T>(-1);
  }
  int DidAlloc(void* block) override { return block ? (header_of(block) ? 1 : 0) : -1; }
  void HeapMinimize() override {}

 private:
  ULONG refs_ = 1;
};

TaskAllocator& allocator() {
  static TaskAllocator a;
  return a;
}

}  // namespace

LPVOID CoTaskMemAlloc(SIZE_T size) {
  if (size > (SIZE_T(1) << 40)) return nullptr;
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
  if (!h) return nullptr;
  h->mark = kMark;
  h->size = size;
  return h + 1;
}

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
  if (!block) return CoTaskMemAlloc(size);
  Header* h = header_of(block);
  if (!h) return nullptr;
  if (size == 0) {
    CoTaskMemFree(block);
    return nullptr;
  }
  void* fresh = CoTaskMemAlloc(size);
  if (!fresh) return nullptr;
  std::memcpy(fresh, block, h->size < size ? h->size : size);
  CoTaskMemFree(block);
  return fresh;
}

void CoTaskMemFree(LPVOID block) {
  Header* h = header_of(block);
  if (!h) return;  // null or not ours: nothing to do, never a crash
  h->mark = 0;
  std::free(h);
}

HRESULT SHGetMalloc(IMalloc** out) {
  if (!out) return E_INVALIDARG;
  allocator().AddRef();
  *out = &allocator();
  return S_OK;
}
