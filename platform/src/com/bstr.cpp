// Counted strings: a length word in bytes before the characters, a zero after them.
#include <cstdlib>
#include <cstring>

#include <platform/automation.h>

namespace {
constexpr size_t kPrefix = sizeof(DWORD);
}

// Three characters take 4 + 6 + 2 = 12 bytes: the prefix holds 6 and the caller gets the address
// of byte 4.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  DWORD stored = static_cast<DWORD>(bytes);
  std::memcpy(block, &stored, kPrefix);
  auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
  // Without a source text the characters are zeroed, so a caller can reserve a length and fill it
  // in later.
  if (text) std::memcpy(chars, text, bytes);
  else std::memset(chars, 0, bytes);
  chars[length] = 0;
  return chars;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  UINT n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
  // free needs the start of the block, which lies kPrefix bytes before the characters.
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

// Reads the prefix instead of scanning, so zeros inside the text are counted too.
UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  DWORD bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - kPrefix, kPrefix);
  return bytes / sizeof(OLECHAR);
}
