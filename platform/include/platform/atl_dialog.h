// The template library's dialogs: CDialogImpl over the dialog manager.
#pragma once

#include "atl_window.h"
#include "dialogs.h"

// The dialog procedure of CDialogImpl classes: binds the dialog to the
// object being created, routes messages through the message map and gives
// the dialog manager the handler's result.
template <class TBase = CWindow>
class CDialogImplBaseT : public CWindowImplRoot<TBase> {
 public:
  static INT_PTR CALLBACK StartDialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = CDialogImplBaseT::template ObjectOf<CDialogImplBaseT>(hwnd);
    return self ? self->Route(hwnd, msg, wparam, lparam) : FALSE;
  }
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return StartDialogProc(hwnd, msg, wparam, lparam);
  }
  virtual void OnFinalMessage(HWND /*hwnd*/) {}

 private:
  INT_PTR Route(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    BOOL handled = this->RouteThroughMap(hwnd, msg, wparam, lparam, result, [](LRESULT&) {});
    if (this->TakeFinalMessage()) {
      OnFinalMessage(hwnd);
      return handled ? static_cast<INT_PTR>(result) : FALSE;
    }
    if (!handled) return FALSE;
    if (platform::dialog_returns_directly(msg)) return static_cast<INT_PTR>(result);
    if (this->m_hWnd) ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
  }
};

// A dialog class of the program on dialog template T::IDD.
template <class T, class TBase = CWindow>
class CDialogImpl : public CDialogImplBaseT<TBase> {
 public:
  // Runs the dialog modally; the result is EndDialog's.
  INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM init = 0) {
    platform::set_creating_window(static_cast<CDialogImplBaseT<TBase>*>(this));
    INT_PTR result = ::DialogBoxParamW(platform::module_instance(), MAKEINTRESOURCEW(static_cast<T*>(this)->IDD),
                                       owner, T::StartDialogProc, init);
    platform::take_creating_window();
    return result;
  }
  BOOL EndDialog(int result) { return ::EndDialog(this->m_hWnd, result); }
  // A modeless dialog.
  HWND Create(HWND owner, LPARAM init = 0) {
    platform::set_creating_window(static_cast<CDialogImplBaseT<TBase>*>(this));
    HWND hwnd = ::CreateDialogParamW(platform::module_instance(), MAKEINTRESOURCEW(static_cast<T*>(this)->IDD),
                                     owner, T::StartDialogProc, init);
    platform::take_creating_window();
    return hwnd;
  }
  BOOL DestroyWindow() { return ::DestroyWindow(this->m_hWnd); }
};
