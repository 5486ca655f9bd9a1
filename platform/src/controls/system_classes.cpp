/*
 * Registers the window classes for dialogs and controls by handing each name, procedure and look
 * to one helper. The helper records a describer where one is given and leaves an existing class as
 * it is. A static flag remembers full success, so later calls return at once while a failed one is
 * tried again.
 */
#include "controls/system_classes.h"

#include "controls/control_common.h"
#include "dialogs/dialog_state.h"
#include "user/describe.h"

namespace platform::controls {
namespace {

bool register_one(const char16_t* name, WNDPROC proc, int extra, UINT style, int background,
                  LPCWSTR cursor, user::DescribeControl describe = nullptr) {
  if (describe) user::set_class_describer(name, describe);
  WNDCLASSEXW existing{};
  if (GetClassInfoExW(nullptr, name, &existing)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursorW(nullptr, cursor);
  // -1 means no brush: default erasing then paints nothing and the control's own painting fills
  // the area.
  wc.hbrBackground = background >= 0 ? GetSysColorBrush(background) : nullptr;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

bool register_system_classes() {
  static bool done = false;
  if (done) return true;
  constexpr int kState = sizeof(LONG_PTR);
  bool ok = register_one(dialogs::kDialogClass, DefDlgProcW, 32, CS_DBLCLKS | CS_SAVEBITS,
                         COLOR_BTNFACE, IDC_ARROW);
  // The &= does not short-circuit, so one failure does not keep the remaining classes from being
  // registered.
  ok &= register_one(u"Button", button_proc, kState, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1,
                     IDC_ARROW, describe_button);
  ok &= register_one(u"Static", static_proc, kState, CS_DBLCLKS, -1, IDC_ARROW);
  ok &= register_one(u"Edit", edit_proc, kState, CS_DBLCLKS, -1, IDC_IBEAM);
  ok &= register_one(u"ListBox", listbox_proc, kState, CS_DBLCLKS, -1, IDC_ARROW, describe_listbox);
  ok &= register_one(u"SysListView32", listview_proc, kState, CS_DBLCLKS, -1, IDC_ARROW,
                     describe_listview);
  done = ok;
  return ok;
}

}  // namespace platform::controls
