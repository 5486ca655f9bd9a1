// A window program for the end-to-end tests: it says on stdout, one line per
// message, what the platform delivered (keys, mouse, drops, sizes, commands),
// so that a test can drive it with synthetic input and compare.
//
// The client area is white with a red 50 x 50 square at (0, 0), which lets a
// screenshot find where the client area really is. Menu "&Soubor": "&Zpráva"
// (a message box, with timer ticks printed while it is open), "&Nabídka" (a
// pop-up menu at the cursor), "&Konec" (exit code 0). The key M opens the
// pop-up menu too; T starts a 100 ms timer; C prints the pointer's screen
// position as the backend sees it; I adds a notification-area icon whose
// callback messages are printed as "tray ID MOUSE-MESSAGE" (the right button
// opens the pop-up menu at the pointer); H hides the
// cursor (ShowCursor(FALSE)), the next H shows it again; S switches the
// screen saver over and prints "saver BEFORE AFTER set RESULT"; D prints the
// current display mode and the listed ones, W switches to the first 800 x
// 600 mode, R back to the session's. Its minimum tracking size is 300 x 200.
#include <string>

#include <platform/gdi.h>
#include <platform/resources.h>
#include <platform/shell.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "probe_common.h"

using probe::num;
using probe::say;

namespace {

constexpr UINT kExit = 32768, kMessage = 32769, kPopup = 32770;
constexpr UINT kPopupFirst = 40001, kPopupSecond = 40002;
constexpr UINT kTrayMessage = WM_APP + 1;
int ticks = 0;
BOOL hidden = FALSE;  // ShowCursor's argument for the next H

void open_popup(HWND h) {
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, kPopupFirst, u"&První");
  AppendMenuW(m, MF_STRING, kPopupSecond, u"&Druhá");
  POINT p;
  GetCursorPos(&p);
  UINT chosen = TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, h, nullptr);
  DestroyMenu(m);
  say("popup " + num(chosen));
}

void on_drop(HDROP drop) {
  UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  POINT at{};
  DragQueryPoint(drop, &at);
  say("drop " + num(n) + " at " + num(at.x) + "," + num(at.y));
  for (UINT i = 0; i < n; ++i) {
    WCHAR path[260];
    DragQueryFileW(drop, i, path, 260);
    say("file " + platform::to_utf8(path));
  }
  DragFinish(drop);
}

std::string mode_text(const DEVMODEW& m) {
  return num(m.dmPelsWidth) + "x" + num(m.dmPelsHeight) + "x" + num(m.dmBitsPerPel) + "@" +
         num(m.dmDisplayFrequency);
}

// "current WxHxBITS@HZ", then "mode ..." for each listed mode and "modes end".
void print_modes() {
  DEVMODEW m{};
  m.dmSize = sizeof m;
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &m)) say("current " + mode_text(m));
  for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &m); ++i) say("mode " + mode_text(m));
  say("modes end");
}

LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      probe::paint_solid(h, RECT{0, 0, 50, 50}, RGB(255, 0, 0));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      say(std::string(msg == WM_KEYDOWN ? "keydown " : "syskeydown ") + num(static_cast<long>(wp)));
      if (msg == WM_KEYDOWN && wp == 'M') open_popup(h);
      if (msg == WM_KEYDOWN && wp == 'T') SetTimer(h, 1, 100, nullptr);
      if (msg == WM_KEYDOWN && wp == 'I') {
        NOTIFYICONDATAW d{};
        d.cbSize = sizeof d;
        d.hWnd = h;
        d.uID = 1;
        d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        d.uCallbackMessage = kTrayMessage;
        d.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        std::u16string tip = u"Probe";
        tip.copy(d.szTip, tip.size());
        say("tray added " + num(Shell_NotifyIconW(NIM_ADD, &d)));
      }
      if (msg == WM_KEYDOWN && wp == 'D') print_modes();
      if (msg == WM_KEYDOWN && wp == 'W') {
        // The first listed mode of 800 x 600, whatever its rate.
        DEVMODEW m{};
        m.dmSize = sizeof m;
        for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &m); ++i)
          if (m.dmPelsWidth == 800 && m.dmPelsHeight == 600) {
            say("switch " + num(ChangeDisplaySettingsW(&m, 0)));
            break;
          }
      }
      if (msg == WM_KEYDOWN && wp == 'R') say("reset " + num(ChangeDisplaySettingsW(nullptr, 0)));
      if (msg == WM_KEYDOWN && wp == 'H') {
        say("showcursor " + num(ShowCursor(hidden)));
        hidden = !hidden;
      }
      if (msg == WM_KEYDOWN && wp == 'S') {
        BOOL before = FALSE, after = FALSE;
        SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &before, 0);
        BOOL set = SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, !before, nullptr, 0);
        SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &after, 0);
        say("saver " + num(before) + " " + num(after) + " set " + num(set));
      }
      if (msg == WM_KEYDOWN && wp == 'C') {
        POINT p{};
        if (platform::backend().cursor_pos(&p)) say("cursor " + num(p.x) + " " + num(p.y));
      }
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      say(std::string(msg == WM_KEYUP ? "keyup " : "syskeyup ") + num(static_cast<long>(wp)));
      break;
    case WM_CHAR:
      say("char " + num(static_cast<long>(wp)));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP: {
      const char* name = msg == WM_LBUTTONDOWN     ? "lbuttondown "
                         : msg == WM_LBUTTONDBLCLK ? "lbuttondblclk "
                         : msg == WM_RBUTTONDOWN   ? "rbuttondown "
                                                   : "lbuttonup ";
      say(name + num(GET_X_LPARAM(lp)) + " " + num(GET_Y_LPARAM(lp)));
      return 0;
    }
    case WM_MOUSEWHEEL:
      say("wheel " + num(GET_WHEEL_DELTA_WPARAM(wp)));
      return 0;
    case WM_SIZE:
      say("size " + num(LOWORD(lp)) + " " + num(HIWORD(lp)));
      return 0;
    case kTrayMessage:
      say("tray " + num(static_cast<long>(wp)) + " " + num(static_cast<long>(lp)));
      if (lp == WM_RBUTTONUP) {
        // As a tray program does: its menu at the pointer, from the callback.
        SetForegroundWindow(h);
        open_popup(h);
      }
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {300, 200};
      return 0;
    case WM_TIMER:
      say("tick " + num(++ticks));
      return 0;
    case WM_DROPFILES:
      on_drop(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_COMMAND:
      say("command " + num(LOWORD(wp)));
      if (LOWORD(wp) == kExit) PostMessageW(h, WM_CLOSE, 0, 0);
      if (LOWORD(wp) == kMessage)
        say("box " + num(MessageBoxW(h, u"Zpráva pro test", u"Probe", MB_OKCANCEL | MB_ICONINFORMATION)));
      if (LOWORD(wp) == kPopup) open_popup(h);
      return 0;
  }
  return probe::default_proc(h, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = u"Probe";
  if (!RegisterClassExW(&wc)) return 1;

  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kMessage, u"&Zpráva");
  AppendMenuW(file, MF_STRING, kPopup, u"&Nabídka");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kExit, u"&Konec");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&Soubor");

  HWND h = CreateWindowExW(0, u"Probe", u"Probe", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                           nullptr, bar, instance, nullptr);
  if (!h) return 2;
  DragAcceptFiles(h, TRUE);
  ShowWindow(h, SW_SHOW);
  say("ready");
  return probe::run_messages();
}
