// A window that shows in its title and colour what happened to it, so that
// scripted runs can check the driver end to end.
#include <string>

#include <platform/gdi.h>
#include <platform/resources.h>
#include <platform/user.h>
#include <platform/utf.h>

// Opens one window and makes each input visible from outside, through its title, its fill colour
// or the exit code. wWinMain registers the class with the menu from this table, creates the window
// and runs the message loop, while proc turns each message into a title through show(). The colour
// and the tick count are kept between messages. Closing the window leads through WM_DESTROY to
// exit code 0.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .menus = {{1,
                 {menu_popup(u"&Program",
                             {menu_item(u"&Konec", 32768), menu_item(u"&Ask", 32769),
                              menu_item(u"&Popup", 32770), menu_item(u"&Quit 7", 32771),
                              menu_item(u"&Timer", 32772, kMenuChecked)})}}},
  };
  return table;
}

namespace {

COLORREF colour = RGB(255, 255, 255);
int ticks = 0;

void show(HWND h, const std::u16string& text) {
  SetWindowTextW(h, text.c_str());
  // RDW_UPDATENOW paints before the call returns, so title and colour already agree when the next
  // scripted step runs.
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

std::u16string num(long v) { return platform::to_utf16(std::to_string(v)); }

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: DragAcceptFiles(h, TRUE); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint marks the area as painted; without it WM_PAINT would keep coming back.
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(colour);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_CHAR:
      // The colour changes before show(), whose repaint then uses it. Other characters keep the
      // current colour.
      if (wp == u'r') colour = RGB(255, 0, 0);
      if (wp == u'g') colour = RGB(0, 255, 0);
      show(h, u"char " + std::u16string(1, static_cast<char16_t>(wp)));
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) PostMessageW(h, WM_CLOSE, 0, 0);
      return 0;
    case WM_LBUTTONUP:
      show(h, u"click " + num(GET_X_LPARAM(lp)) + u" " + num(GET_Y_LPARAM(lp)));
      return 0;
    case WM_RBUTTONUP: {
      HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(1));
      POINT p;
      GetCursorPos(&p);
      // The point is in screen coordinates, as GetCursorPos gives it. Without TPM_RETURNCMD the
      // choice arrives as WM_COMMAND, like one from the menu bar.
      TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, p.x, p.y, 0, h, nullptr);
      DestroyMenu(menu);
      return 0;
    }
    case WM_MOUSEWHEEL: show(h, u"wheel " + num(GET_WHEEL_DELTA_WPARAM(wp))); return 0;
    case WM_TIMER: show(h, u"tick " + num(++ticks)); return 0;
    case WM_DROPFILES: {
      WCHAR path[MAX_PATH];
      HDROP drop = reinterpret_cast<HDROP>(wp);
      // Index 0xFFFFFFFF asks for the number of files. Only the first path is read, so two dropped
      // files show "drop 2" and the first path. DragFinish frees the handle and must come last.
      UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      DragQueryFileW(drop, 0, path, MAX_PATH);
      DragFinish(drop);
      show(h, u"drop " + num(n) + u" " + path);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case 32768: PostMessageW(h, WM_CLOSE, 0, 0); break;
        case 32769: {
          int a = MessageBoxW(h, u"Continue?", u"Probe", MB_YESNO | MB_ICONQUESTION);
          show(h, a == IDYES ? u"yes" : a == IDNO ? u"no" : u"other");
          break;
        }
        // Ends the loop with exit code 7 while the window still exists, so WM_DESTROY does not
        // replace the code with 0.
        case 32771: PostQuitMessage(7); break;
        // The timer id is fixed, so choosing the item again restarts the one-second timer instead
        // of adding another.
        case 32772: SetTimer(h, 1, 1000, nullptr); break;
        // Item 32770 has no case of its own and shows "command 32770".
        default: show(h, u"command " + num(LOWORD(wp)));
      }
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(h, m, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  // A system colour index plus one may stand in for a brush handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszMenuName = MAKEINTRESOURCEW(1);
  wc.lpszClassName = u"DriverProbe";
  if (!RegisterClassExW(&wc)) return 3;
  std::u16string title = u"args [" + std::u16string(command_line) + u"] argc " + num(__argc);
  HWND h = CreateWindowExW(0, u"DriverProbe", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 500, 600,
                           nullptr, nullptr, instance, nullptr);
  if (!h) return 4;
  ShowWindow(h, SW_SHOW);
  MSG m{};
  // GetMessageW returns 0 for WM_QUIT and -1 on error, so the test must be for more than zero.
  // Exit codes 3, 4 and 5 tell apart a failed class, a failed window and a broken loop.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return m.message == WM_QUIT ? static_cast<int>(m.wParam) : 5;
}
