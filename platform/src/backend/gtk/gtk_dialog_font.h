// The font the layer's dialogs are laid out for ("MS Shell Dlg" 8, which the
// layer's font set maps to this family at this pixel size), as the native
// controls draw it.
#pragma once

#include <platform/types.h>

namespace platform::gtk {

inline constexpr const char* kDialogFontFamily = "DejaVu Sans Condensed";
inline constexpr int kDialogFontPixels = 11;

// Dialog base units of that font: the average width of the 52 Latin letters
// ((width / 26 + 1) / 2) and the height of the font, in pixels.
SIZE measure_dialog_base_units();

}  // namespace platform::gtk
