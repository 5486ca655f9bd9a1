// The metadata rows of a photograph: which tags are listed, their labels and
// how each stored value becomes text. The tag number alone decides how a
// value is read; the item's type is never looked at.
#pragma once
#include <cstdint>
#include <vector>

#include <platform/atl_string.h>
#include <platform/gdiplus_types.h>

namespace metaview {

struct TagRow {
  CString label;
  CString value;
};

// Describes item `index` of a property block: `count` items at the start of a
// buffer of `block_size` bytes, followed by the value data they point into.
// For a tag of the table, sets both texts and returns true; otherwise returns
// false and leaves them alone. Value bytes are read only inside the buffer and
// inside the item's length; a number whose bytes are not all there gives no
// row.
bool describe_item(const PropertyItem* block, UINT count, UINT block_size, UINT index, CString& label,
                   CString& value);

// The rows of every listed item of the block, in block order, duplicates kept.
std::vector<TagRow> block_rows(const PropertyItem* block, UINT count, UINT block_size);

// Divides the two terms by their greatest common divisor as far as the
// stepwise search finds it; a zero smaller term leaves both as they are.
void reduce_fraction(int32_t& smaller, int32_t& larger);

}  // namespace metaview
