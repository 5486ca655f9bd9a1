/*
 * Packs a path into a shell item list and reads it back. make_item writes a 16-bit size, a
 * four-byte mark, the UTF-16 text and a zero size; item_path accepts just that kind of first item,
 * and the exported functions wrap the two. Lists come from the task allocator, so ILFree hands
 * them to CoTaskMemFree.
 */
#include "commdlg/item_ids.h"

#include <cstring>

#include <platform/utf.h>

namespace platform::commdlg {
namespace {

constexpr BYTE kMark[4] = {'P', 'A', 'T', 'H'};
constexpr size_t kHead = sizeof(USHORT) + sizeof kMark;

}  // namespace

PIDLIST_ABSOLUTE make_item(const std::u16string& path) {
  // /tmp gives 6 + 8 = 14, with 2 more bytes allocated for the end.
  size_t item = kHead + path.size() * sizeof(char16_t);
  // The size field has 16 bits, so 32764 characters is the longest path.
  if (item > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item + sizeof(USHORT)));
  if (!bytes) return nullptr;
  USHORT cb = static_cast<USHORT>(item), end = 0;
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, kMark, sizeof kMark);
  if (!path.empty()) std::memcpy(bytes + kHead, path.data(), path.size() * sizeof(char16_t));
  std::memcpy(bytes + item, &end, sizeof end);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

std::optional<std::u16string> item_path(PCIDLIST_ABSOLUTE pidl) {
  if (!pidl) return std::nullopt;
  auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  USHORT cb;
  std::memcpy(&cb, bytes, sizeof cb);
  // The size test comes first, so a short item is not read beyond its end.
  if (cb < kHead || std::memcmp(bytes + sizeof cb, kMark, sizeof kMark) != 0) return std::nullopt;
  if ((cb - kHead) % sizeof(char16_t) != 0) return std::nullopt;
  std::u16string path((cb - kHead) / sizeof(char16_t), u'\0');
  if (!path.empty()) std::memcpy(path.data(), bytes + kHead, cb - kHead);
  return path;
}

}  // namespace platform::commdlg

using namespace platform::commdlg;

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path) {
  if (!path) return FALSE;
  auto p = item_path(pidl);
  // A path of MAX_PATH characters would leave no room for the terminator.
  if (!p || p->empty() || p->size() >= MAX_PATH) {
    path[0] = 0;
    return FALSE;
  }
  std::memcpy(path, p->data(), p->size() * sizeof(char16_t));
  path[p->size()] = 0;
  return TRUE;
}

PIDLIST_ABSOLUTE ILCreateFromPathW(LPCWSTR path) {
  if (!path || !*path) return nullptr;
  return make_item(path);
}

void ILFree(PIDLIST_ABSOLUTE pidl) { CoTaskMemFree(pidl); }
