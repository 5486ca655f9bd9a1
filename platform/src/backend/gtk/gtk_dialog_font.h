// The font the layer's dialogs are laid out for ("MS Shell Dlg" 8, which the
// layer's font set maps to this family at this pixel size), as the native
// controls draw it.
#pragma once

namespace platform::gtk {

inline constexpr const char* kDialogFontFamily = "DejaVu Sans Condensed";
inline constexpr int kDialogFontPixels = 11;

}  // namespace platform::gtk
