// Input: one byte of item count, one byte that shortens the block the reader
// is told about, then 14 bytes per item (id selector 4, length 4, type 2,
// value offset 4), then the value bytes. Offsets past the data point outside
// the block, so lying pointers and lengths are exercised too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "metaview/tags/exif_tags.h"

namespace {
const PROPID kListed[] = {0x010E, 0x0110, 0x013B, 0x5013, 0x8298, 0x829A, 0x829D, 0x8822, 0x8827,
                          0x9004, 0x9202, 0x9203, 0x9204, 0x9205, 0x9207, 0x9208, 0x9209, 0x920A};
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint8_t g_outside[16];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const UINT count = data[0] % 17;
  const UINT shorten = data[1];
  data += 2;
  size -= 2;
  if (size < size_t(count) * 14) return 0;
  const uint8_t* values = data + count * 14;
  const size_t value_size = size - count * 14;

  const size_t head = count * sizeof(PropertyItem);
  const size_t total = head + value_size;
  std::unique_ptr<uint8_t[]> block(new uint8_t[total ? total : 1]);
  if (value_size) memcpy(block.get() + head, values, value_size);
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* rec = data + i * 14;
    uint32_t selector = le32(rec);
    PropertyItem item;
    // Mostly tags of the table, sometimes any number.
    item.id = (selector & 0x80000000u) ? selector : kListed[selector % std::size(kListed)];
    item.length = le32(rec + 4);
    item.type = WORD(rec[8] | (rec[9] << 8));
    uint32_t offset = le32(rec + 10);
    if (offset == 0xFFFFFFFFu)
      item.value = nullptr;
    else if (offset % (value_size + 2) <= value_size)
      item.value = block.get() + head + offset % (value_size + 2);
    else
      item.value = g_outside;
    memcpy(block.get() + i * sizeof(PropertyItem), &item, sizeof item);
  }
  const UINT told = UINT(total > shorten ? total - shorten : 0);
  auto* items = reinterpret_cast<const PropertyItem*>(block.get());
  try {
    metaview::block_rows(items, count, told);
  } catch (...) {
    // Out of memory in a string is the only thing that may raise.
  }
  return 0;
}
