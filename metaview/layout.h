// Where the viewer's parts lie in its client area: the list along the bottom,
// the picture area above it, two pixels of background between them.
#pragma once
#include <optional>

#include <platform/types.h>

#include "frame/fit_rect.h"

namespace metaview {

inline constexpr int kListHeight = 280;
inline constexpr int kPictureMargin = 282;  // the list and the gap above it

// The list view's rectangle for a client area of `width` x `height`; it keeps
// its height, so its top is above the client area when the client is lower.
RECT list_rect(int width, int height);

// The picture's destination in the picture area, centred and never enlarged;
// none when the client area leaves no picture area (height 282 or less).
std::optional<frame::FitRect> picture_rect(int width, int height, UINT image_width, UINT image_height);

}  // namespace metaview
