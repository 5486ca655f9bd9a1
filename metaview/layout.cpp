#include "metaview/layout.h"

namespace metaview {

RECT list_rect(int width, int height) { return RECT{0, height - kListHeight, width, height}; }

std::optional<frame::FitRect> picture_rect(int width, int height, UINT image_width, UINT image_height) {
  const int area_height = height - kPictureMargin;
  // A negative height taken as unsigned would be a huge area: the picture
  // would be drawn over the list.
  if (width <= 0 || area_height <= 0) return std::nullopt;
  return frame::fit_rect(static_cast<UINT>(width), static_cast<UINT>(area_height), image_width, image_height,
                         frame::FitPlacement::Centred);
}

}  // namespace metaview
