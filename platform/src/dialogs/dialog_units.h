// Dialog units and the number text of edit fields, as plain functions.
#pragma once

#include <optional>
#include <string>

#include <platform/types.h>

namespace platform::dialogs {

// Average character width and height of the dialog font in pixels. The
// layer's dialogs use "MS Shell Dlg" 8 at 96 dpi throughout; the backend
// tells their size (6 x 13 unless it measures the font).
struct BaseUnits {
  int x = 6;
  int y = 13;
};
BaseUnits base_units();

// A rectangle in dialog units to pixels (MulDiv rounding).
RECT to_pixels(const RECT& du, BaseUnits b);
int du_to_px_x(int du, BaseUnits b);
int du_to_px_y(int du, BaseUnits b);

// The number of a text by the rules of GetDlgItemInt; nothing on failure.
std::optional<UINT> parse_dialog_int(std::u16string_view text, bool is_signed);
// The text SetDlgItemInt writes.
std::u16string format_dialog_int(UINT value, bool is_signed);

}  // namespace platform::dialogs
