#include "metaview/tags/list_rows.h"

#include <memory>

namespace metaview {

std::vector<TagRow> list_rows(GpImage* image) {
  if (!image) return {};
  UINT size = 0, count = 0;
  if (GdipGetPropertySize(image, &size, &count) != Gdiplus::Ok || count == 0 || size == 0) return {};
  // Held as 8-byte words so the item array at its start is aligned.
  std::unique_ptr<uint64_t[]> buffer(new uint64_t[(size + 7) / 8]);
  auto* block = reinterpret_cast<PropertyItem*>(buffer.get());
  if (GdipGetAllPropertyItems(image, size, count, block) != Gdiplus::Ok) return {};
  return block_rows(block, count, size);
}

}  // namespace metaview
