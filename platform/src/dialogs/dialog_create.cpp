// Dialogs from templates: the window, its controls in tab order, and
// WM_INITDIALOG.
#include <map>

#include <platform/gdi.h>
#include <platform/resources.h>

#include "controls/system_classes.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_units.h"

namespace platform::dialogs {
namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;

// What adopt_pending needs at WM_NCCREATE, before CreateWindowExW has returned a handle to
// create_dialog.
struct Pending {
  DLGPROC proc = nullptr;
  bool modal = false;
};
// The dialog being created; DefDlgProcW adopts it at WM_NCCREATE, so the
// dialog procedure sees the messages of creation too.
thread_local Pending* pending = nullptr;

// The map holds shared pointers so that the modal loop can still read `ended` and `result` after
// WM_NCDESTROY has erased the entry.
std::map<HWND, std::shared_ptr<DialogState>>& states() {
  static std::map<HWND, std::shared_ptr<DialogState>> m;
  return m;
}

const DialogResource* find_template(LPCWSTR name) {
  UINT id = 0;
  if (!name || !resource_number(name, &id)) return nullptr;
  return find_dialog_resource(id);
}

// A child dialog's position is relative to its parent, so its units are only converted. DS_CENTER
// ignores the template's position: a 300 pixel wide window in a work area from 0 to 1280 starts at
// 490. Otherwise the position counts from the owner's client corner, or from the screen's without
// an owner.
POINT dialog_origin(const DialogResource& t, HWND owner, SIZE outer, BaseUnits b) {
  if (t.style & WS_CHILD) return {du_to_px_x(t.x, b), du_to_px_y(t.y, b)};
  if (t.style & DS_CENTER) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return {wa.left + (wa.right - wa.left - outer.cx) / 2,
            wa.top + (wa.bottom - wa.top - outer.cy) / 2};
  }
  POINT origin{0, 0};
  if (owner) ClientToScreen(owner, &origin);
  return {origin.x + du_to_px_x(t.x, b), origin.y + du_to_px_y(t.y, b)};
}

}  // namespace

HFONT dialog_font() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

std::shared_ptr<DialogState> state_of(HWND dialog) {
  auto it = states().find(dialog);
  return it == states().end() ? nullptr : it->second;
}

// Called by DefDlgProcW.
void adopt_pending(HWND dialog) {
  // Messages that come when nothing is being created, or for a dialog already recorded, change
  // nothing.
  if (!pending || states().count(dialog)) return;
  auto st = std::make_shared<DialogState>();
  st->modal = pending->modal;
  states()[dialog] = st;
  if (pending->proc) SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending->proc));
  // Cleared at once, so another dialog window created while this one handles its creation messages
  // cannot take the same record.
  pending = nullptr;
}
void forget_dialog(HWND dialog) { states().erase(dialog); }

HWND create_dialog(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init,
                   bool modal) {
  controls::register_system_classes();
  const DialogResource* t = find_template(name);
  if (!t) {
    SetLastError(kErrorResourceNameNotFound);
    return nullptr;
  }
  BaseUnits b = base_units();
  // Visibility is held back until the controls exist and WM_INITDIALOG has run; the end of this
  // function shows the dialog.
  DWORD style = t->style & ~WS_VISIBLE;
  DWORD ex = t->exstyle;
  if (t->style & DS_MODALFRAME) ex |= WS_EX_DLGMODALFRAME;
  // The template's size is the client area's.
  RECT outer{0, 0, du_to_px_x(t->cx, b), du_to_px_y(t->cy, b)};
  AdjustWindowRectEx(&outer, style, FALSE, ex);
  // The adjusted rectangle grows outwards from 0,0, so its left and top can be negative. With 3
  // pixel frames a 300 pixel client area runs from -3 to 303, which makes the window 306 wide.
  SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  POINT at = dialog_origin(*t, owner, size, b);

  Pending p{proc, modal};
  pending = &p;
  HWND dialog = CreateWindowExW(ex, kDialogClass, t->caption ? t->caption : u"", style, at.x, at.y,
                                size.cx, size.cy, owner, nullptr, instance, nullptr);
  // `p` lives on this stack frame, so the pointer must not outlive the call, even when creation
  // failed before WM_NCCREATE.
  pending = nullptr;
  if (!dialog) return nullptr;

  for (const DialogControlResource& c : t->controls) {
    // For a child window the menu argument carries the control id. The WORD cast keeps it to 16
    // bits, so -1 arrives as 65535.
    auto menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(static_cast<WORD>(c.id)));
    HWND control = CreateWindowExW(
        c.exstyle | WS_EX_NOPARENTNOTIFY, c.class_name, c.text ? c.text : u"", c.style | WS_CHILD,
        du_to_px_x(c.x, b), du_to_px_y(c.y, b), du_to_px_x(c.cx, b), du_to_px_y(c.cy, b), dialog,
        menu, instance, nullptr);
    // With DS_NOFAILCREATE a control that cannot be made is left out and the dialog goes on
    // without it.
    if (!control && !(t->style & DS_NOFAILCREATE)) {
      // Kept across DestroyWindow, whose messages may change the last error.
      DWORD error = GetLastError();
      DestroyWindow(dialog);
      SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // The dialog procedure already receives messages while controls are created and may destroy
    // the dialog in answer to one.
    if (!IsWindow(dialog)) return nullptr;
    // The dialog font: MS Shell Dlg 8 is the layer's GUI font.
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font()), FALSE);
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  LRESULT set_focus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
  if (!IsWindow(dialog)) return nullptr;
  auto st = state_of(dialog);
  // The focus goes to the first tab stop once the dialog is shown.
  if (st && set_focus && first) st->saved_focus = first;
  if ((t->style & WS_VISIBLE) || modal) {
    // A procedure that called EndDialog during WM_INITDIALOG never has its dialog shown.
    if (!(st && st->ended)) ShowWindow(dialog, SW_SHOW);
    // Activation may already have put the focus inside the dialog, and then it is not moved again.
    if (st && set_focus && first && IsWindow(first) && IsChild(dialog, GetFocus()) == FALSE)
      focus_control(dialog, first);
  }
  return dialog;
}

void focus_control(HWND dialog, HWND control) {
  if (!control) return;
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  // The state is looked up only after SetFocus, since the messages that sends can end in the
  // dialog's destruction.
  if (auto st = state_of(dialog)) st->saved_focus = control;
}

}  // namespace platform::dialogs
