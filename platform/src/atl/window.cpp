// What CWindow and CWindowImpl do out of line: window binding, class
// registration and centring.
#include <unordered_map>

#include <platform/atl_window.h>

RECT CWindow::rcDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

namespace platform {

namespace {
void* g_creating = nullptr;
// The function-local static is built on first use, so the map is ready even when called while
// other globals are being initialized.
std::unordered_map<HWND, void*>& bindings() {
  static std::unordered_map<HWND, void*> map;
  return map;
}
}  // namespace

void set_creating_window(void* object) { g_creating = object; }
// Hands the object over once: a second call without a new set_creating_window gives null.
void* take_creating_window() {
  void* object = g_creating;
  g_creating = nullptr;
  return object;
}
void bind_window(HWND hwnd, void* object) { bindings()[hwnd] = object; }
void unbind_window(HWND hwnd) { bindings().erase(hwnd); }
void* bound_window(HWND hwnd) {
  // find is used because operator[] would add an empty entry for every unknown handle.
  auto it = bindings().find(hwnd);
  return it == bindings().end() ? nullptr : it->second;
}

int rect_width(const RECT& r) {
  // CW_USEDEFAULT in left marks the whole rectangle as default, as in CWindow::rcDefault, so
  // rect_height tests left as well.
  if (r.left == static_cast<LONG>(CW_USEDEFAULT)) return CW_USEDEFAULT;
  // Subtracting in 64 bits avoids signed overflow for extreme edges. {10, 20, 110, 70} gives width
  // 100 and, below, height 50.
  return static_cast<int>(static_cast<int64_t>(r.right) - r.left);
}
int rect_height(const RECT& r) {
  if (r.left == static_cast<LONG>(CW_USEDEFAULT)) return CW_USEDEFAULT;
  return static_cast<int>(static_cast<int64_t>(r.bottom) - r.top);
}

}  // namespace platform

ATOM CWndClassInfo::Register(WNDPROC* super_proc) {
  HINSTANCE instance = platform::module_instance();
  // Once an atom is stored, later calls skip the registration and only hand out the saved
  // procedure.
  if (m_atom == 0) {
    if (m_lpszOrigName) {
      // Superclassing: the new class starts from the system class and sends
      // what it does not handle to that class's procedure.
      WNDCLASSEXW orig{};
      orig.cbSize = sizeof orig;
      if (!::GetClassInfoExW(nullptr, m_lpszOrigName, &orig) && !::GetClassInfoExW(instance, m_lpszOrigName, &orig))
        return 0;
      // Kept in the object so that calls after the first can still report it through super_proc.
      pWndProc = orig.lpfnWndProc;
      m_wc.style = orig.style;
      m_wc.cbClsExtra = orig.cbClsExtra;
      // The original procedure may use its extra window bytes, so the new class must reserve the
      // same amount.
      m_wc.cbWndExtra = orig.cbWndExtra;
      if (!m_wc.hIcon) m_wc.hIcon = orig.hIcon;
      if (!m_wc.hCursor) m_wc.hCursor = orig.hCursor;
      if (!m_wc.hbrBackground) m_wc.hbrBackground = orig.hbrBackground;
    }
    if (!m_wc.lpszClassName) {
      // The object's address makes the name distinct among live CWndClassInfo objects. The name is
      // kept in a member because m_wc holds a pointer to it.
      swprintf_s(m_szAutoName, sizeof m_szAutoName / sizeof m_szAutoName[0], u"ATL:%p", static_cast<void*>(this));
      m_wc.lpszClassName = m_szAutoName;
    }
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    BOOL found = ::GetClassInfoExW(instance, m_wc.lpszClassName, &existing);
    // A class of this name already known to the instance is reused, since registering it again
    // would fail.
    if (found) {
      m_atom = static_cast<ATOM>(found);
    } else {
      m_wc.cbSize = sizeof(WNDCLASSEXW);
      m_wc.hInstance = instance;
      // The style may have been copied from a system class; dropping this bit keeps the new class
      // local to this instance.
      m_wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
      if (!m_wc.hCursor && m_lpszCursorID)
        m_wc.hCursor = ::LoadCursorW(m_bSystemCursor ? nullptr : instance, m_lpszCursorID);
      m_atom = ::RegisterClassExW(&m_wc);
    }
  }
  if (m_atom != 0 && m_lpszOrigName && pWndProc && super_proc) *super_proc = pWndProc;
  return m_atom;
}

BOOL CWindow::CenterWindow(HWND center) {
  LONG style = GetStyle();
  RECT window, reference, work;
  if (!GetWindowRect(&window)) return FALSE;
  if (!(style & WS_CHILD)) {
    if (!center) center = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimized window is no useful reference, so the work area takes its place.
    if (center && (!::IsWindowVisible(center) || ::IsIconic(center))) center = nullptr;
    if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return FALSE;
    if (!center || !::GetWindowRect(center, &reference)) reference = work;
  } else {
    // A child centres in its parent's client area, in the parent's coordinates.
    HWND parent = GetParent();
    // window was read in screen coordinates, so the calls below convert it and the reference to
    // the parent's client coordinates, which SetWindowPos expects for a child.
    if (!center) center = parent;
    ::GetClientRect(parent, &work);
    ::GetClientRect(center, &reference);
    ::MapWindowPoints(center, parent, reinterpret_cast<LPPOINT>(&reference), 2);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&window), 2);
  }
  POINT p = platform::center_position(window, reference, work);
  // SWP_NOSIZE makes the call ignore the two -1 sizes, so only the position changes.
  return ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
