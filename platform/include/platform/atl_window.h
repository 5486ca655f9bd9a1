// The template library's windows: CWindow, the window-class record, message
// maps and CWindowImpl.
#pragma once

#include <cstdio>

#include "atl_helpers.h"
#include "atl_string.h"
#include "gdi.h"
#include "resources.h"
#include "user.h"

namespace platform {
// The object whose window is being created: the window procedure binds the
// first window it sees without an object to it.
void set_creating_window(void* object);
void* take_creating_window();
// The object bound to a window, or null.
void bind_window(HWND hwnd, void* object);
void unbind_window(HWND hwnd);
void* bound_window(HWND hwnd);
// Sizes for CreateWindowExW; CW_USEDEFAULT in the rectangle stays CW_USEDEFAULT.
int rect_width(const RECT& r);
int rect_height(const RECT& r);
}  // namespace platform

// A rectangle passed as a pointer or a reference.
class _U_RECT {
 public:
  _U_RECT(LPRECT r) : m_lpRect(r) {}
  _U_RECT(RECT& r) : m_lpRect(&r) {}
  LPRECT m_lpRect;
};

// A menu handle or a child window id.
class _U_MENUorID {
 public:
  _U_MENUorID(HMENU menu) : m_hMenu(menu) {}
  _U_MENUorID(UINT id) : m_hMenu(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))) {}
  HMENU m_hMenu;
};

// A window handle and thin wrappers of the calls that take one.
class CWindow {
 public:
  static RECT rcDefault;
  HWND m_hWnd = nullptr;

  CWindow(HWND hwnd = nullptr) : m_hWnd(hwnd) {}
  CWindow& operator=(HWND hwnd) {
    m_hWnd = hwnd;
    return *this;
  }
  operator HWND() const { return m_hWnd; }
  void Attach(HWND hwnd) { m_hWnd = hwnd; }
  HWND Detach() {
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    return h;
  }
  static LPCWSTR GetWndClassName() { return nullptr; }

  HWND Create(LPCWSTR class_name, HWND parent, _U_RECT rect = nullptr, LPCWSTR name = nullptr,
              DWORD style = 0, DWORD ex_style = 0, _U_MENUorID menu = 0U, LPVOID param = nullptr) {
    RECT r = rect.m_lpRect ? *rect.m_lpRect : rcDefault;
    m_hWnd = ::CreateWindowExW(ex_style, class_name, name, style, r.left, r.top, platform::rect_width(r),
                               platform::rect_height(r), parent, menu.m_hMenu, platform::module_instance(), param);
    return m_hWnd;
  }
  BOOL DestroyWindow() {
    if (!::DestroyWindow(m_hWnd)) return FALSE;
    m_hWnd = nullptr;
    return TRUE;
  }
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  HWND SetFocus() { return ::SetFocus(m_hWnd); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  HWND GetWindow(UINT cmd) const { return ::GetWindow(m_hWnd, cmd); }
  LONG GetStyle() const { return ::GetWindowLongW(m_hWnd, GWL_STYLE); }
  LONG GetExStyle() const { return ::GetWindowLongW(m_hWnd, GWL_EXSTYLE); }

  BOOL GetClientRect(LPRECT r) const { return ::GetClientRect(m_hWnd, r); }
  BOOL GetWindowRect(LPRECT r) const { return ::GetWindowRect(m_hWnd, r); }
  BOOL ClientToScreen(LPPOINT p) const { return ::ClientToScreen(m_hWnd, p); }
  BOOL ScreenToClient(LPPOINT p) const { return ::ScreenToClient(m_hWnd, p); }
  BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  BOOL MoveWindow(LPCRECT r, BOOL repaint = TRUE) {
    return ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
  }
  BOOL SetWindowPos(HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insert_after, x, y, cx, cy, flags);
  }
  BOOL SetWindowPos(HWND insert_after, LPCRECT r, UINT flags) {
    return ::SetWindowPos(m_hWnd, insert_after, r->left, r->top, r->right - r->left, r->bottom - r->top, flags);
  }
  // Centres on `center` (or the owner when it is visible and not minimised,
  // else the work area), kept inside the work area; a child centres in its parent.
  BOOL CenterWindow(HWND center = nullptr);

  BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
  BOOL InvalidateRect(LPCRECT r, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, r, erase); }
  BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT r = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, r, region, flags);
  }
  HDC GetDC() { return ::GetDC(m_hWnd); }
  int ReleaseDC(HDC dc) { return ::ReleaseDC(m_hWnd, dc); }
  HDC BeginPaint(LPPAINTSTRUCT ps) { return ::BeginPaint(m_hWnd, ps); }
  void EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }

  LRESULT SendMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::SendMessageW(m_hWnd, msg, wparam, lparam);
  }
  BOOL PostMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::PostMessageW(m_hWnd, msg, wparam, lparam);
  }

  BOOL SetWindowText(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
  int GetWindowText(LPWSTR out, int max) const { return ::GetWindowTextW(m_hWnd, out, max); }
  int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
  BOOL GetWindowText(CString& out) const {
    int n = GetWindowTextLength();
    ::GetWindowTextW(m_hWnd, out.GetBuffer(n), n + 1);
    out.ReleaseBuffer();
    return TRUE;
  }

  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  BOOL SetDlgItemText(int id, LPCWSTR text) { return ::SetWindowTextW(GetDlgItem(id), text); }
  UINT GetDlgItemText(int id, LPWSTR out, int max) const {
    HWND item = GetDlgItem(id);
    if (!item) {
      if (out && max > 0) out[0] = 0;
      return 0;
    }
    return static_cast<UINT>(::GetWindowTextW(item, out, max));
  }
  BOOL GetDlgItemText(int id, CString& out) const { return CWindow(GetDlgItem(id)).GetWindowText(out); }
  BOOL SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE) {
    WCHAR text[16];
    swprintf_s(text, 16, is_signed ? u"%d" : u"%u", value);
    return SetDlgItemText(id, text);
  }
  UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL is_signed = TRUE) const {
    WCHAR text[64];
    if (!GetDlgItem(id)) {
      if (ok) *ok = FALSE;
      return 0;
    }
    GetDlgItemText(id, text, 64);
    return platform::parse_dialog_int(text, is_signed, ok);
  }
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::SendMessageW(GetDlgItem(id), msg, wparam, lparam);
  }
  // Button check states (BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2).
  BOOL CheckDlgButton(int id, UINT check) {
    HWND item = GetDlgItem(id);
    if (!item) return FALSE;
    ::SendMessageW(item, kButtonSetCheck, check, 0);
    return TRUE;
  }
  UINT IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(::SendMessageW(GetDlgItem(id), kButtonGetCheck, 0, 0));
  }

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse_ms, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  HICON SetIcon(HICON icon, BOOL big = TRUE) {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                                                  reinterpret_cast<LPARAM>(icon)));
  }
  HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
  BOOL SetMenu(HMENU menu) { return ::SetMenu(m_hWnd, menu); }
  LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrW(m_hWnd, index); }
  LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrW(m_hWnd, index, value); }
  int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK) {
    return ::MessageBoxW(m_hWnd, text, caption, type);
  }

 private:
  static constexpr UINT kButtonGetCheck = 0x00F0;
  static constexpr UINT kButtonSetCheck = 0x00F1;
};

// Styles a window class gives its windows when Create passes none.
template <DWORD t_dwStyle = 0, DWORD t_dwExStyle = 0>
class CWinTraits {
 public:
  static DWORD GetWndStyle(DWORD style) { return style == 0 ? t_dwStyle : style; }
  static DWORD GetWndExStyle(DWORD ex_style) { return ex_style == 0 ? t_dwExStyle : ex_style; }
};
typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0> CControlWinTraits;
typedef CWinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>
    CFrameWinTraits;
typedef CWinTraits<0, 0> CNullTraits;

// The window-class record: what the class is registered with, filled once
// by the class's GetWndClassInfo and registered on its first window.
struct CWndClassInfo {
  WNDCLASSEXW m_wc;
  LPCWSTR m_lpszOrigName;   // system class to copy (superclassing), or null
  WNDPROC pWndProc;         // that class's procedure
  LPCWSTR m_lpszCursorID;   // e.g. IDC_ARROW
  BOOL m_bSystemCursor;     // cursor from the system, not the program
  ATOM m_atom;              // 0 until registered
  WCHAR m_szAutoName[5 + sizeof(void*) * 2 + 1];  // name made up when the record has none

  // The class atom: an existing class of the record's name is used as it
  // is; otherwise the record is registered (instance filled in,
  // CS_GLOBALCLASS cleared). *super_proc receives the procedure that
  // unhandled messages go to. 0 on failure.
  ATOM Register(WNDPROC* super_proc);
};

// A class record with the usual fields: style, background, the arrow cursor.
#define DECLARE_WND_CLASS_EX(WndClassName, style, bkgnd)                                        \
  static CWndClassInfo& GetWndClassInfo() {                                                    \
    static CWndClassInfo wc = {{sizeof(WNDCLASSEXW), (style), StartWindowProc, 0, 0, nullptr, \
                                nullptr, nullptr, reinterpret_cast<HBRUSH>(                     \
                                    static_cast<INT_PTR>((bkgnd) + 1)),                        \
                                nullptr, (WndClassName), nullptr},                             \
                               nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};                     \
    return wc;                                                                                 \
  }
#define DECLARE_WND_CLASS(WndClassName) \
  DECLARE_WND_CLASS_EX(WndClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, COLOR_WINDOW)
#define DECLARE_WND_CLASS2(WndClassName, EnclosingClass) DECLARE_WND_CLASS(WndClassName)

// Something that routes window messages to handlers (a message map).
class CMessageMap {
 public:
  virtual ~CMessageMap() = default;
  // TRUE when a handler took the message; `result` is then its result.
  virtual BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result,
                                    DWORD map_id) = 0;
};

// The message being handled by a window object.
struct _ATL_MSG : MSG {
  BOOL bHandled;
};

// What CWindowImpl and CDialogImpl share: the handle, the message map and
// the message being handled.
template <class TBase = CWindow>
class CWindowImplRoot : public TBase, public CMessageMap {
 public:
  const _ATL_MSG* m_pCurrentMsg = nullptr;
  bool m_bDestroyed = false;  // WM_NCDESTROY seen, OnFinalMessage still to come
  const _ATL_MSG* GetCurrentMessage() const { return m_pCurrentMsg; }
  // Sends a control's notification back to the control (as OCM_ messages).
  LRESULT ReflectNotifications(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);

 protected:
  // The object of a window's message: the one bound to the window, else the
  // one being created, which is bound now; null for neither.
  template <class Derived>
  static Derived* ObjectOf(HWND hwnd) {
    auto* self = static_cast<Derived*>(platform::bound_window(hwnd));
    if (self) return self;
    self = static_cast<Derived*>(platform::take_creating_window());
    if (!self) return nullptr;
    self->m_hWnd = hwnd;
    platform::bind_window(hwnd, self);
    return self;
  }
  // Routes a message through the message map with it as the current message
  // (a message sent meanwhile has its own and gives this one back). What the
  // map leaves goes to `unhandled(result)` while the message is still
  // current. At WM_NCDESTROY the object lets go of the window. TRUE when the
  // map handled the message.
  template <class Unhandled>
  BOOL RouteThroughMap(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result,
                       Unhandled unhandled) {
    _ATL_MSG current;
    current.hwnd = hwnd;
    current.message = msg;
    current.wParam = wparam;
    current.lParam = lparam;
    current.time = 0;
    current.pt = {0, 0};
    current.bHandled = TRUE;
    const _ATL_MSG* outer = m_pCurrentMsg;
    m_pCurrentMsg = &current;
    BOOL handled = this->ProcessWindowMessage(hwnd, msg, wparam, lparam, result, 0);
    if (!handled) unhandled(result);
    m_pCurrentMsg = outer;
    if (msg == WM_NCDESTROY) {
      platform::unbind_window(hwnd);
      m_bDestroyed = true;
    }
    return handled;
  }
  // True once, when the outermost message after WM_NCDESTROY is done: the
  // handle is then cleared and OnFinalMessage is due (it may delete the
  // object, so only then).
  bool TakeFinalMessage() {
    if (!m_bDestroyed || m_pCurrentMsg) return false;
    m_bDestroyed = false;
    this->m_hWnd = nullptr;
    return true;
  }
};

#define OCM__BASE (WM_USER + 0x1c00)

// Message-map macros. A handler's signature:
//   MESSAGE_HANDLER:  LRESULT f(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled)
//   COMMAND_*:        LRESULT f(WORD code, WORD id, HWND control, BOOL& handled)
//   NOTIFY_*:         LRESULT f(int id, LPNMHDR header, BOOL& handled)
// `handled` is TRUE when the handler is called; a handler that clears it
// lets the message go on to the next entry and finally to the default.
#define BEGIN_MSG_MAP(theClass)                                                                  \
 public:                                                                                         \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, \
                            DWORD dwMsgMapID = 0) override {                                     \
    BOOL bHandled = TRUE;                                                                        \
    (void)hWnd;                                                                                  \
    (void)uMsg;                                                                                  \
    (void)wParam;                                                                                \
    (void)lParam;                                                                                \
    (void)lResult;                                                                               \
    (void)bHandled;                                                                              \
    switch (dwMsgMapID) {                                                                        \
      case 0:

#define ALT_MSG_MAP(msgMapID) \
  break;                      \
  case msgMapID:

#define MESSAGE_HANDLER(msg, func)                    \
  if (uMsg == (msg)) {                                \
    bHandled = TRUE;                                  \
    lResult = func(uMsg, wParam, lParam, bHandled);   \
    if (bHandled) return TRUE;                        \
  }

#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func) \
  if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {       \
    bHandled = TRUE;                                   \
    lResult = func(uMsg, wParam, lParam, bHandled);    \
    if (bHandled) return TRUE;                         \
  }

#define COMMAND_HANDLER(id, code, func)                                                     \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam) && (code) == HIWORD(wParam)) {           \
    bHandled = TRUE;                                                                        \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                              \
  }

#define COMMAND_ID_HANDLER(id, func)                                                        \
  if (uMsg == WM_COMMAND && (id) == LOWORD(wParam)) {                                       \
    bHandled = TRUE;                                                                        \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                              \
  }

#define COMMAND_CODE_HANDLER(code, func)                                                    \
  if (uMsg == WM_COMMAND && (code) == HIWORD(wParam)) {                                     \
    bHandled = TRUE;                                                                        \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                              \
  }

#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                        \
  if (uMsg == WM_COMMAND && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast)) {    \
    bHandled = TRUE;                                                                        \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                              \
  }

#define NOTIFY_HANDLER(id, cd, func)                                                             \
  if (uMsg == WM_NOTIFY && static_cast<UINT_PTR>(id) == reinterpret_cast<LPNMHDR>(lParam)->idFrom && \
      static_cast<UINT>(cd) == reinterpret_cast<LPNMHDR>(lParam)->code) {                        \
    bHandled = TRUE;                                                                             \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);       \
    if (bHandled) return TRUE;                                                                   \
  }

#define NOTIFY_ID_HANDLER(id, func)                                                              \
  if (uMsg == WM_NOTIFY && static_cast<UINT_PTR>(id) == reinterpret_cast<LPNMHDR>(lParam)->idFrom) { \
    bHandled = TRUE;                                                                             \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);       \
    if (bHandled) return TRUE;                                                                   \
  }

#define NOTIFY_CODE_HANDLER(cd, func)                                                      \
  if (uMsg == WM_NOTIFY && static_cast<UINT>(cd) == reinterpret_cast<LPNMHDR>(lParam)->code) { \
    bHandled = TRUE;                                                                       \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                             \
  }

#define NOTIFY_RANGE_HANDLER(idFirst, idLast, func)                                        \
  if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom >= static_cast<UINT_PTR>(idFirst) && \
      reinterpret_cast<LPNMHDR>(lParam)->idFrom <= static_cast<UINT_PTR>(idLast)) {        \
    bHandled = TRUE;                                                                       \
    lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled); \
    if (bHandled) return TRUE;                                                             \
  }

#define CHAIN_MSG_MAP(theChainClass)                                                     \
  {                                                                                      \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
  }

#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                             \
  {                                                                                      \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
  }

#define REFLECT_NOTIFICATIONS()                                       \
  {                                                                   \
    bHandled = TRUE;                                                  \
    lResult = this->ReflectNotifications(uMsg, wParam, lParam, bHandled); \
    if (bHandled) return TRUE;                                        \
  }

#define END_MSG_MAP() \
  break;              \
  default:            \
    break;            \
    }                 \
    return FALSE;     \
    }

// The window procedure of CWindowImpl classes: binds a new window to the
// object being created, routes messages through its message map and the
// rest to the default procedure, and lets the object go at WM_NCDESTROY.
template <class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImplBaseT : public CWindowImplRoot<TBase> {
 public:
  WNDPROC m_pfnSuperWindowProc = ::DefWindowProcW;

  static DWORD GetWndStyle(DWORD style) { return TWinTraits::GetWndStyle(style); }
  static DWORD GetWndExStyle(DWORD ex_style) { return TWinTraits::GetWndExStyle(ex_style); }

  static LRESULT CALLBACK StartWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = CWindowImplBaseT::template ObjectOf<CWindowImplBaseT>(hwnd);
    return self ? self->Route(hwnd, msg, wparam, lparam) : ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    return StartWindowProc(hwnd, msg, wparam, lparam);
  }

  LRESULT DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
    return ::CallWindowProcW(m_pfnSuperWindowProc, this->m_hWnd, msg, wparam, lparam);
  }
  LRESULT DefWindowProc() {
    const _ATL_MSG* m = this->m_pCurrentMsg;
    return m ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
  }
  // Called after the last message of the window; the object may delete itself here.
  virtual void OnFinalMessage(HWND /*hwnd*/) {}

  HWND Create(HWND parent, _U_RECT rect, LPCWSTR name, DWORD style, DWORD ex_style, _U_MENUorID menu,
              ATOM atom, LPVOID param) {
    if (atom == 0) return nullptr;
    const WCHAR* class_name = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom));
    return CreateOfClass(parent, rect, name, style, ex_style, menu, class_name, param);
  }
  HWND CreateOfClass(HWND parent, _U_RECT rect, LPCWSTR name, DWORD style, DWORD ex_style,
                     _U_MENUorID menu, LPCWSTR class_name, LPVOID param) {
    RECT r = rect.m_lpRect ? *rect.m_lpRect : CWindow::rcDefault;
    platform::set_creating_window(this);
    HWND hwnd = ::CreateWindowExW(ex_style, class_name, name, style, r.left, r.top, platform::rect_width(r),
                                  platform::rect_height(r), parent, menu.m_hMenu, platform::module_instance(),
                                  param);
    // A window that failed before its first message leaves the slot filled.
    platform::take_creating_window();
    return hwnd;
  }

 private:
  LRESULT Route(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    this->RouteThroughMap(hwnd, msg, wparam, lparam, result,
                          [&](LRESULT& r) { r = DefWindowProc(msg, wparam, lparam); });
    if (this->TakeFinalMessage()) OnFinalMessage(hwnd);
    return result;
  }
};

typedef CWindowImplBaseT<CWindow> CWindowImplBase;

// A window class of the program: T supplies the message map and, through
// DECLARE_WND_CLASS* or its own GetWndClassInfo, the class record.
template <class T, class TBase = CWindow, class TWinTraits = CControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TWinTraits> {
 public:
  // A class with a made-up name, as DECLARE_WND_CLASS(nullptr) gives.
  static CWndClassInfo& GetWndClassInfo() {
    static CWndClassInfo wc = {{sizeof(WNDCLASSEXW), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                CWindowImplBaseT<TBase, TWinTraits>::StartWindowProc, 0, 0, nullptr, nullptr,
                                nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)),
                                nullptr, nullptr, nullptr},
                               nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};
    return wc;
  }

  // Registers the class on the first creation (reusing an existing class of
  // that name) and creates the window bound to this object.
  HWND Create(HWND parent, _U_RECT rect = nullptr, LPCWSTR name = nullptr, DWORD style = 0,
              DWORD ex_style = 0, _U_MENUorID menu = 0U, LPVOID param = nullptr) {
    CWndClassInfo& info = T::GetWndClassInfo();
    if (info.m_lpszOrigName == nullptr) info.m_lpszOrigName = T::GetWndClassName();
    ATOM atom = info.Register(&this->m_pfnSuperWindowProc);
    if (!atom) return nullptr;
    style = T::GetWndStyle(style);
    ex_style = T::GetWndExStyle(ex_style);
    return this->CreateOfClass(parent, rect, name, style, ex_style, menu, info.m_wc.lpszClassName, param);
  }
};

template <class TBase>
LRESULT CWindowImplRoot<TBase>::ReflectNotifications(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      if (lparam) child = reinterpret_cast<HWND>(lparam);
      break;
    case WM_NOTIFY:
      child = *reinterpret_cast<HWND*>(lparam);  // the first member of the header
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(wparam) == WM_CREATE || LOWORD(wparam) == WM_DESTROY) child = reinterpret_cast<HWND>(lparam);
      else child = ::GetDlgItem(this->m_hWnd, HIWORD(wparam));
      break;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
      if (wparam) child = ::GetDlgItem(this->m_hWnd, static_cast<int>(wparam));
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      child = reinterpret_cast<HWND>(lparam);
      break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      child = reinterpret_cast<HWND>(lparam);
      break;
    default:
      break;
  }
  if (!child) {
    handled = FALSE;
    return 1;
  }
  return ::SendMessageW(child, OCM__BASE + msg, wparam, lparam);
}
