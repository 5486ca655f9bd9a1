// Static texts (left, centred, right), frames, icons and owner-drawn statics.
#include <platform/resources.h>

#include "controls/control_common.h"
#include "gdi/dc_surface.h"

namespace platform::controls {
namespace {

// The icon stays null until STM_SETICON, and an SS_ICON control then shows just its background.
struct StaticState : ControlState {
  HICON icon = nullptr;
};

void paint(HWND h, StaticState* s) {
  PaintPass pass(h, s->font);
  HDC dc = pass.dc();
  const RECT& r = pass.client();
  DWORD style = style_of(h);
  DWORD type = style & SS_TYPEMASK;
  if (type == SS_OWNERDRAW) {
    // The owner paints the whole control; the layer draws nothing itself.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    if (HWND parent = GetParent(h))
      SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  // Filled before anything else, because the frame, icon and text cases do not cover the whole
  // area themselves.
  FillRect(dc, &r, parent_brush(h, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
  switch (type) {
    case SS_BLACKRECT: fill(dc, r, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill(dc, r, COLOR_BTNSHADOW); break;
    case SS_WHITERECT: fill(dc, r, COLOR_WINDOW); break;
    case SS_ETCHEDFRAME: frame(dc, r, COLOR_BTNSHADOW); break;
    case SS_ICON:
      if (s->icon) {
        // The icon at its natural size in the top-left corner.
        SIZE sz{32, 32};
        platform::icon_size(s->icon, &sz);
        cairo_surface_t* pic = platform::icon_surface(s->icon, sz.cx);
        cairo_surface_t* target = platform::dc_surface(dc);
        // If either surface is missing, the icon is skipped and the background remains.
        if (pic && target) {
          cairo_t* cr = cairo_create(target);
          cairo_set_source_surface(cr, pic, 0, 0);
          cairo_paint(cr);
          cairo_destroy(cr);
        }
      }
      break;
    default: {
      std::u16string label = window_text(h);
      UINT format = DT_WORDBREAK;
      if (type == SS_CENTER) format |= DT_CENTER;
      if (type == SS_RIGHT) format |= DT_RIGHT;
      // These types replace the format outright, dropping the word break. SS_NOPREFIX and
      // SS_CENTERIMAGE are handled afterwards so that their flags are not lost here.
      if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      // DT_VCENTER works only for a single line, so the word break has to go. Horizontal alignment
      // is kept: with SS_CENTER the text is centred both ways.
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      text(dc, label, r, format, IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    }
  }
  // Comes last so that the border lies over the fill and the content.
  if (style & SS_SUNKEN) sunken_border(dc, r);
}

// Owner-drawn statics are the program's pictures: no native peer.
bool wants_peer(HWND h) { return (style_of(h) & SS_TYPEMASK) != SS_OWNERDRAW; }

constexpr ControlClass<StaticState> kStatic{u"Static", paint, wants_peer};

}  // namespace

LRESULT CALLBACK static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer;
  auto* s = begin_message(kStatic, h, msg, wp, lp, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // HTTRANSPARENT hands the mouse to the window underneath, so a static without SS_NOTIFY does
      // not take clicks meant for what lies behind it.
      return (style_of(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_CLICKED);
      return 0;
    case STM_SETICON: {
      // Just the handle is swapped; the former icon goes back to the caller and is not destroyed
      // here.
      HICON old = s->icon;
      s->icon = reinterpret_cast<HICON>(wp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(s->icon);
    case WM_SETTEXT:
      return set_label(h, s->peer, wp, lp);
    case WM_ENABLE:
      // The text colour depends on the enabled state, so the label has to be redrawn.
      InvalidateRect(h, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace platform::controls
