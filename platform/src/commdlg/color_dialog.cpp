// The colour dialog: the backend shows it; the layer reads and writes the
// structure.
#include <cstring>

#include <platform/commdlg.h>

#include "backend/backend.h"
#include "commdlg/commdlg_error.h"

BOOL ChooseColorW(LPCHOOSECOLORW cc) {
  using platform::commdlg::set_error;
  set_error(0);
  if (!cc) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (cc->lStructSize != sizeof(CHOOSECOLORW) && cc->lStructSize != CHOOSECOLOR_SIZE_32BIT) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // The custom colours are not optional.
  if (!cc->lpCustColors) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  platform::ColorDialogRequest req;
  req.owner = cc->hwndOwner;
  req.initial = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFFu) : 0;
  std::memcpy(req.custom, cc->lpCustColors, sizeof req.custom);
  req.flags = cc->Flags;
  auto chosen = platform::backend().color_dialog(req);
  if (!chosen) return FALSE;
  cc->rgbResult = *chosen & 0x00FFFFFFu;
  std::memcpy(cc->lpCustColors, req.custom, sizeof req.custom);
  return TRUE;
}
