// The rows of an image's metadata, read through the imaging layer.
#pragma once
#include <vector>

#include <platform/gdiplus.h>

#include "metaview/tags/exif_tags.h"

namespace metaview {

// Fetches the image's whole property block and describes every item of it, in
// block order. No image, no block or a failed fetch: no rows.
std::vector<TagRow> list_rows(GpImage* image);

}  // namespace metaview
