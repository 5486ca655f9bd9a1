// The dialog manager's own record of each dialog window.
#pragma once

#include <memory>

#include <platform/dialogs.h>

namespace platform::dialogs {

struct DialogState {
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int default_id = 0;         // set by DM_SETDEFID; 0: the BS_DEFPUSHBUTTON control, else IDOK
  HWND saved_focus = nullptr;  // the control that had the focus when the dialog was left
  HWND disabled_owner = nullptr;  // the owner a modal dialog disabled, until it gives it back
};

// Null for windows that are not dialogs (or no longer are).
std::shared_ptr<DialogState> state_of(HWND dialog);

// Creates a dialog from template `id` of the active resource table; null
// (with the last error set) when the template or a control cannot be made.
HWND create_dialog(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init,
                   bool modal);

// Moves the focus to a control as the dialog manager does: an edit field
// gets its whole text selected.
void focus_control(HWND dialog, HWND control);

// The font of the dialogs and their controls.
HFONT dialog_font();

// The class name of the dialogs.
inline constexpr WCHAR kDialogClass[] = u"#32770";

}  // namespace platform::dialogs
