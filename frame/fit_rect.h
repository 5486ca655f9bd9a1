// The rectangle into which an image is drawn so that it fits an area: natural
// size when it fits, else scaled down with its aspect ratio kept, never
// enlarged.
#pragma once
#include <platform/types.h>

namespace frame {

enum class FitPlacement { Centred, TopLeft };

struct FitRect {
  UINT x;
  UINT y;
  UINT width;
  UINT height;
  bool operator==(const FitRect&) const = default;
};

// Area W x H, image w x h. Products are 32-bit unsigned (they wrap), divisions
// truncate, halvings drop the odd pixel to the right or bottom margin. A zero
// image side never divides: the side it would scale becomes 0.
FitRect fit_rect(UINT area_width, UINT area_height, UINT image_width, UINT image_height,
                 FitPlacement placement);

// The image's rectangle in `area` (an owner-drawn item's, say), placed at
// the area's top-left corner and sized as fit_rect sizes it.
FitRect fit_at_corner(const RECT& area, UINT image_width, UINT image_height);

}  // namespace frame
