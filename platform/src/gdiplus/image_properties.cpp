// Metadata of an image as property items.
#include <cstring>

#include "gdiplus/bitmap.h"

using namespace Gdiplus;
using platform::gdiplus::live_bitmap;

namespace {

// Two items with values of 2 and 8 bytes need two PropertyItem headers plus 10 bytes.
// GdipGetPropertySize reports this sum and GdipGetAllPropertyItems requires at least as much.
size_t block_size(const GpBitmap* b) {
  size_t n = b->properties.size() * sizeof(PropertyItem);
  for (const auto& p : b->properties) n += p.value.size();
  return n;
}

// A linear search that returns the first match. The pointer leads into the bitmap's own list, so
// it must not be kept across a set or remove.
const platform::codecs::Property* find(const GpBitmap* b, PROPID id) {
  for (const auto& p : b->properties)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

GpStatus WINAPI GdipGetPropertyCount(GpImage* image, UINT* count) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !count) return InvalidParameter;
  *count = UINT(b->properties.size());
  return Ok;
}

GpStatus WINAPI GdipGetPropertyIdList(GpImage* image, UINT count, PROPID* ids) {
  GpBitmap* b = live_bitmap(image);
  // The count must match exactly, so the caller asks GdipGetPropertyCount first and asks again
  // after adding or removing items.
  if (!b || !ids || count != b->properties.size()) return InvalidParameter;
  for (UINT i = 0; i < count; ++i) ids[i] = b->properties[i].id;
  return Ok;
}

GpStatus WINAPI GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !size) return InvalidParameter;
  const auto* p = find(b, id);
  if (!p) return PropertyNotFound;
  *size = UINT(sizeof(PropertyItem) + p->value.size());
  return Ok;
}

GpStatus WINAPI GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* buffer) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !buffer) return InvalidParameter;
  const auto* p = find(b, id);
  if (!p) return PropertyNotFound;
  // Exactly the size GdipGetPropertyItemSize reports for this id; a larger buffer is refused too.
  if (size != sizeof(PropertyItem) + p->value.size()) return InvalidParameter;
  // The value goes straight behind the header, so buffer->value points into the caller's own block
  // and lives as long as that block does.
  auto* bytes = reinterpret_cast<uint8_t*>(buffer + 1);
  if (!p->value.empty()) std::memcpy(bytes, p->value.data(), p->value.size());
  buffer->id = p->id;
  buffer->length = ULONG(p->value.size());
  buffer->type = p->type;
  buffer->value = p->value.empty() ? nullptr : bytes;
  return Ok;
}

GpStatus WINAPI GdipGetPropertySize(GpImage* image, UINT* total_size, UINT* count) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !total_size || !count) return InvalidParameter;
  *total_size = UINT(block_size(b));
  *count = UINT(b->properties.size());
  return Ok;
}

GpStatus WINAPI GdipGetAllPropertyItems(GpImage* image, UINT total_size, UINT count, PropertyItem* all) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !all) return InvalidParameter;
  // Unlike the count, the size may be larger than needed.
  if (count != b->properties.size() || total_size < block_size(b)) return InvalidParameter;
  // All headers come first, then the values without padding between them: values of 2, 8 and 4
  // bytes start 0, 2 and 10 bytes after the last header.
  auto* bytes = reinterpret_cast<uint8_t*>(all + count);
  for (UINT i = 0; i < count; ++i) {
    const auto& p = b->properties[i];
    all[i].id = p.id;
    all[i].length = ULONG(p.value.size());
    all[i].type = p.type;
    all[i].value = p.value.empty() ? nullptr : bytes;
    if (!p.value.empty()) std::memcpy(bytes, p.value.data(), p.value.size());
    bytes += p.value.size();
  }
  return Ok;
}

// This changes the list in memory; GdipSaveImageToFile finds the change later by comparing the
// list with the one the source file had.
GpStatus WINAPI GdipSetPropertyItem(GpImage* image, const PropertyItem* item) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !item || (item->length && !item->value)) return InvalidParameter;
  try {
    // The copy is complete before the list is touched, so running out of memory while copying the
    // value leaves the old item in place.
    platform::codecs::Property p;
    p.id = item->id;
    p.type = item->type;
    const auto* v = static_cast<const uint8_t*>(item->value);
    p.value.assign(v, v + item->length);
    for (auto& old : b->properties)
      if (old.id == p.id) {
        // Replacing in place keeps the item's position in the id list.
        old = std::move(p);
        return Ok;
      }
    b->properties.push_back(std::move(p));
    return Ok;
  } catch (...) {
    return OutOfMemory;
  }
}

GpStatus WINAPI GdipRemovePropertyItem(GpImage* image, PROPID id) {
  GpBitmap* b = live_bitmap(image);
  if (!b) return InvalidParameter;
  for (auto it = b->properties.begin(); it != b->properties.end(); ++it)
    if (it->id == id) {
      // Erasing invalidates the iterator, so the loop must end here.
      b->properties.erase(it);
      return Ok;
    }
  return PropertyNotFound;
}
