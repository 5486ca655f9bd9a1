// Windows, window classes, the message queue, timers, painting, menus, input,
// message boxes and system metrics: the user-interface calls of the programs.
#pragma once

#include <platform/types.h>
#include <platform/user_constants.h>
#include <platform/user_display.h>

// Declares the calls through which a program registers a window class, creates windows of it and
// then lives on messages. A WNDPROC given at registration receives what DispatchMessageW and
// SendMessageW deliver, and passes on what it does not handle to DefWindowProcW. Posted messages
// wait in the queue until GetMessageW or PeekMessageW takes them out. Several calls work in pairs
// that must be balanced, such as BeginPaint with EndPaint and GetDC with ReleaseDC. Positions are
// either screen or client coordinates, and ClientToScreen, ScreenToClient and MapWindowPoints
// convert between them.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

// By Win32 rules the caller sets cbSize to sizeof(WNDCLASSEXW) first. WNDCLASSW is the same
// description without cbSize and the small icon.
struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
typedef WNDCLASSEXW* LPWNDCLASSEXW;

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// The members are CreateWindowExW's arguments in reverse, so cy comes before cx and y before x;
// take care with positional initializers. lpCreateParams is that call's `param`, the usual way to
// hand an object to its window procedure.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
typedef MINMAXINFO* LPMINMAXINFO;

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
typedef WINDOWPOS* LPWINDOWPOS;

// Classes.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSEXW* out);
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);
DWORD SetClassLongW(HWND hwnd, int index, LONG value);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
DWORD GetClassLongW(HWND hwnd, int index);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
int GetClassNameW(HWND hwnd, LPWSTR out, int max_count);

// Windows.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Passes 0 as the extended style; otherwise the arguments go through unchanged.
inline HWND CreateWindowW(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExW(0, class_name, window_name, style, x, y, width, height, parent, menu,
                         instance, param);
}
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetDesktopWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR out, int max_count);
int GetWindowTextLengthW(HWND hwnd);
// Use this form for pointers and procedures: SetWindowLongW takes a 32-bit LONG and would cut a
// 64-bit address. It returns the previous value, so 0 alone does not prove failure.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG GetWindowLongW(HWND hwnd, int index);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
HWND WindowFromPoint(POINT screen_point);
// Takes client coordinates of `parent`, whereas WindowFromPoint takes screen coordinates.
HWND ChildWindowFromPoint(HWND parent, POINT client_point);

// Geometry.
BOOL GetClientRect(HWND hwnd, LPRECT out);
BOOL GetWindowRect(HWND hwnd, LPRECT out);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// A null window stands for the screen. A RECT has the layout of two POINTs, so it can be converted
// with count 2.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int command);
// Goes in as the wanted client area and comes out as the window around it. Left and top may turn
// negative, so take the size from the differences.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
int GetSystemMetrics(int index);
BOOL SystemParametersInfoW(UINT action, UINT uparam, PVOID pvparam, UINT win_ini);

// Messages.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Returns without waiting for the message to be handled, so anything a parameter points to must
// outlive the call; SendMessageW waits for the result.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam);
// Despite the BOOL, Win32 has three results: positive for a message, 0 for WM_QUIT and -1 for an
// error. A loop should test for > 0.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exit_code);
DWORD GetMessageTime();
DWORD GetCurrentThreadId();
// Wraps to 0 after about 49.7 days. Unsigned subtraction still gives the right interval: from
// 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
DWORD GetTickCount();
// Lets `ms` milliseconds pass (on the headless backend, on its virtual clock).
void Sleep(DWORD ms);

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Painting.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
// Takes the structure BeginPaint filled; that device context is given back here, not through
// ReleaseDC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// Cursor and keyboard.
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
// Changes a display count rather than a switch, so each hide needs a matching show.
int ShowCursor(BOOL show);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// The top bit means the key is down, which makes the SHORT negative.
SHORT GetAsyncKeyState(int vk);
SHORT GetKeyState(int vk);

// Menus.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCWSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Detaches a submenu but leaves it alive for its owner to destroy; DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR out, int max_count, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL IsMenu(HMENU menu);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

// Message boxes and beeps.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
BOOL MessageBeep(UINT type);

// The process's arguments: UTF-16 copies of argv, and the command line that
// splits back into them by the C run-time rules (program path included).
extern int __argc;
extern WCHAR** __wargv;
LPWSTR GetCommandLineW();

namespace platform {
// Sets the three above from main()'s arguments (UTF-8).
void set_process_arguments(int argc, char** argv);
}  // namespace platform

// Dropped files.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// Index 0xFFFFFFFF asks for the number of files. A null buffer asks for a name's length without
// the terminator, so allocate one more character.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR out, UINT max_count);
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the handle, so finish all queries on it first.
void DragFinish(HDROP drop);
