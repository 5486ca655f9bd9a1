/*
 * Shows the system colour dialog with a palette shared between calls.
 */
#include "show/colour_choice.h"

#include <platform/commdlg.h>

namespace slideshow {

COLORREF* custom_colours() {
  // Static because ChooseColorW writes the user's edits back into this array.
  static COLORREF colours[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FFFF,
                                 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return colours;
}

bool choose_colour(HWND owner, COLORREF* colour) {
  CHOOSECOLORW cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = *colour;
  cc.lpCustColors = custom_colours();
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  // False covers a dialog that failed as well as a cancelled one.
  if (!ChooseColorW(&cc)) return false;
  *colour = cc.rgbResult;
  return true;
}

}  // namespace slideshow
