// Dialogs from templates: modal and modeless dialogs and their end.
#pragma once

#include "types.h"
#include "user.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Window words of a dialog.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

// Runs dialog template `name` modally; the result is what EndDialog gave,
// or -1 when the dialog cannot be created. `init` arrives as the lParam of
// WM_INITDIALOG.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init);
// A modeless dialog of template `name`, or null.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init);
// Ends a modal dialog with `result` once its handler returns.
BOOL EndDialog(HWND dialog, INT_PTR result);
