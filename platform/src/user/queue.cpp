// The message queue: sending, posting, retrieval order, timers.
#include <algorithm>
#include <cstdio>

#include "user/driving.h"
#include "user/user_state.h"

namespace platform::user {

namespace {

// A broadcast of these system commands reaches "the system" once, however
// many of our windows hear it.
int& pending_system_broadcasts() {
  static int n = 0;
  return n;
}

// The filter -1 takes only messages without a window, null takes all, and a window takes its own
// and its descendants'. A range of 0 to 0 means no limit.
bool matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
    return false;
  }
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool in_range(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

void fill(MSG* out, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  *out = MSG{h, msg, wp, lp, static_cast<DWORD>(now()), state().cursor};
}

// WM_PAINT for one window, with nothing else between.
HWND last_painted = nullptr;
// Counts removed WM_PAINTs for the same window in a row; a removed posted message or a timer
// starts it again.
int paint_repeats = 0;

// The next message by Win32's order: posted, quit, paint, timer.
bool take(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  auto& st = state();
  for (auto it = st.posted.begin(); it != st.posted.end();) {
    // Messages for windows that no longer exist are dropped on the way, even when the caller only
    // peeks.
    if (it->hwnd && !get(it->hwnd)) {
      it = st.posted.erase(it);
      continue;
    }
    if (matches(*it, filter, lo, hi)) {
      *out = *it;
      if (remove) {
        st.posted.erase(it);
        // The key state moves on when a key message is read, not when it arrives, so it fits the
        // messages the program has seen.
        note_key_message(*out);
        paint_repeats = 0;
      }
      st.message_time = out->time;
      return true;
    }
    ++it;
  }
  // WM_QUIT ignores the filter and the range, but comes only once no posted message matches.
  if (st.quit_posted) {
    fill(out, nullptr, WM_QUIT, static_cast<WPARAM>(st.quit_code), 0);
    if (remove) st.quit_posted = false;
    return true;
  }
  // WM_PAINT is never queued: it is made up here while a window has an update, so it comes again
  // until BeginPaint or a validation clears that. Removing it clears nothing.
  if (in_range(WM_PAINT, lo, hi)) {
    if (HWND p = next_paint_window(filter)) {
      // A window that never validates would get WM_PAINT for ever and the
      // loop would never be idle again: after many in a row it is validated.
      if (remove) {
        // The first paint of a window counts 0, so the limit is met at its 1001st in a row. That
        // WM_PAINT is still delivered after the validation.
        paint_repeats = p == last_painted ? paint_repeats + 1 : 0;
        last_painted = p;
        if (paint_repeats >= 1000) {
          std::fprintf(stderr, "platform: a window does not validate its WM_PAINT; validated\n");
          ValidateRect(p, nullptr);
          paint_repeats = 0;
        }
      }
      fill(out, p, WM_PAINT, 0, 0);
      return true;
    }
  }
  if (in_range(WM_TIMER, lo, hi)) {
    uint64_t t = now();
    Timer* best = nullptr;
    for (auto& tm : st.timers) {
      if (tm.due > t) continue;
      if (tm.hwnd && !get(tm.hwnd)) continue;
      MSG probe{tm.hwnd, WM_TIMER, 0, 0, 0, {}};
      if (!matches(probe, filter, lo, hi)) continue;
      // The timer due longest goes first; with equal times the earlier entry wins.
      if (!best || tm.due < best->due) best = &tm;
    }
    if (best) {
      fill(out, best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
      if (remove) {
        // Counted from now, not from the missed time, so a late timer does not fire in a burst:
        // due at 100 with interval 10 and read at 135, it is next due at 145.
        best->due = t + best->interval;
        paint_repeats = 0;
      }
      return true;
    }
  }
  return false;
}

// How long a wait may last before a timer needs attention: 0 when one is already due, INFINITE
// without timers. The cap keeps a long delay from being cut off by the cast or read as INFINITE.
DWORD wait_budget() {
  uint64_t due;
  if (!next_timer_due(&due)) return INFINITE;
  uint64_t t = now();
  return due <= t ? 0 : static_cast<DWORD>(std::min<uint64_t>(due - t, 0x7FFFFFFF));
}

}  // namespace

uint64_t now() { return backend().now_ms(); }

// `due` is written only when the result is true.
bool next_timer_due(uint64_t* due) {
  bool any = false;
  for (auto& t : state().timers) {
    if (!any || t.due < *due) *due = t.due;
    any = true;
  }
  return any;
}

// Stamps the message with the time and cursor position of posting, not of reading. The window is
// not checked here; take() drops messages for dead ones.
void post(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m{h, msg, wp, lp, static_cast<DWORD>(now()), state().cursor};
  state().posted.push_back(m);
}

void drop_messages_of(HWND h) {
  auto& q = state().posted;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == h; }), q.end());
}

void kill_timers_of(HWND h) {
  auto& t = state().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == h; }), t.end());
}

// Each call uses up one of the copies that PostMessageW counted, so it should be called once per
// copy handled.
bool take_system_broadcast() {
  if (pending_system_broadcasts() == 0) return false;
  --pending_system_broadcasts();
  return true;
}

}  // namespace platform::user

using namespace platform::user;
using platform::backend;

LRESULT SendMessageW(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    // A copy, because the window procedures may create or destroy windows; those destroyed before
    // their turn are skipped.
    std::vector<HWND> tops = state().top_levels;
    for (HWND t : tops)
      if (get(t)) SendMessageW(t, msg, wp, lp);
    return 0;
  }
  Window* w = get_or_fail(h);
  if (!w) return 0;
  // The procedure is called directly, without the queue, and its result is returned. Without one,
  // the default handling applies.
  WNDPROC proc = w->proc;
  return proc ? proc(h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

BOOL PostMessageW(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    if (msg == WM_SYSCOMMAND) {
      // The low four bits of a system command are reserved for the system, so 0xF141 still counts
      // as SC_SCREENSAVE, 0xF140.
      UINT cmd = static_cast<UINT>(wp) & 0xFFF0;
      if (cmd == SC_SCREENSAVE) backend().start_screen_saver();
      if (cmd == SC_MONITORPOWER) backend().set_monitor_power(static_cast<int>(lp));
    }
    bool system = msg == WM_SYSCOMMAND && (((static_cast<UINT>(wp) & 0xFFF0) == SC_SCREENSAVE) ||
                                           ((static_cast<UINT>(wp) & 0xFFF0) == SC_MONITORPOWER));
    for (HWND t : state().top_levels) {
      if (!get(t)) continue;
      post(t, msg, wp, lp);
      // The backend has acted once already. Counting every posted copy lets
      // take_system_broadcast() recognise each of them.
      if (system) ++pending_system_broadcasts();
    }
    return TRUE;
  }
  if (h && !get(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  post(h, msg, wp, lp);
  return TRUE;
}

// There is a single thread, and PostThreadMessageW accepts only this id.
DWORD GetCurrentThreadId() { return 1; }

BOOL PostThreadMessageW(DWORD thread, UINT msg, WPARAM wp, LPARAM lp) {
  if (thread != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  post(nullptr, msg, wp, lp);
  return TRUE;
}

void PostQuitMessage(int code) {
  // A flag instead of a queued message, so messages already posted are still read first.
  state().quit_posted = true;
  state().quit_code = code;
}

// Returns 0 for WM_QUIT and -1 on failure, so a loop that tests only for nonzero would go on after
// an error.
BOOL GetMessageW(LPMSG msg, HWND h, UINT lo, UINT hi) {
  if (!msg || (h && h != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !get(h))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    if (take(msg, h, lo, hi, true)) return msg->message != WM_QUIT;
    // Presented only when nothing is left to read, so the drawing of a whole run of messages
    // reaches the display together.
    present_dirty();
    // False means that no event can arrive any more; failing here keeps the program from waiting
    // for ever.
    if (!backend().wait_events(wait_budget())) {
      std::fprintf(stderr, "platform: GetMessageW: nothing is queued and nothing will come\n");
      SetLastError(ERROR_GEN_FAILURE);
      return -1;
    }
  }
}

BOOL PeekMessageW(LPMSG msg, HWND h, UINT lo, UINT hi, UINT remove) {
  if (!msg) return FALSE;
  if (h && h != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !get(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (take(msg, h, lo, hi, (remove & PM_REMOVE) != 0)) return TRUE;
  // The backend is polled only when nothing is waiting, and drawing is presented only when the
  // poll brought nothing either.
  backend().poll_events();
  if (take(msg, h, lo, hi, (remove & PM_REMOVE) != 0)) return TRUE;
  present_dirty();
  return FALSE;
}

BOOL WaitMessage() {
  MSG m;
  // Looks without removing, so the message is still there for the next GetMessageW or
  // PeekMessageW.
  if (take(&m, nullptr, 0, 0, false)) return TRUE;
  present_dirty();
  return backend().wait_events(wait_budget()) ? TRUE : FALSE;
}

// Derives the character from the key and the key state and puts it at the front of the queue. It
// returns TRUE for every key press, also for keys that give no character.
BOOL TranslateMessage(const MSG* m) {
  if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
  UINT vk = static_cast<UINT>(m->wParam);
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  char16_t ch = 0;
  // Ctrl+A to Ctrl+Z give 1 to 26. Otherwise Shift and Caps Lock cancel each other out: with
  // exactly one of them 'A' stays 65, else 65 + 32 gives 'a'.
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl)
      ch = static_cast<char16_t>(vk - 'A' + 1);
    else
      ch = static_cast<char16_t>((shift != caps) ? vk : vk + 32);
  } else if (vk >= '0' && vk <= '9') {
    // Indexed by the digit, so it starts with the character over 0: Shift+2 gives '@'.
    static const char16_t shifted[] = u")!@#$%^&*(";
    ch = shift ? shifted[vk - '0'] : static_cast<char16_t>(vk);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    ch = static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
  } else {
    switch (vk) {
      case VK_SPACE: ch = u' '; break;
      case VK_RETURN: ch = u'\r'; break;
      case VK_ESCAPE: ch = 0x1B; break;
      case VK_BACK: ch = 0x08; break;
      case VK_TAB: ch = u'\t'; break;
      case VK_OEM_PERIOD: ch = shift ? u'>' : u'.'; break;
      case VK_OEM_COMMA: ch = shift ? u'<' : u','; break;
      case VK_OEM_MINUS: ch = shift ? u'_' : u'-'; break;
      case VK_OEM_PLUS: ch = shift ? u'+' : u'='; break;
    }
  }
  if (!ch) return TRUE;
  UINT out = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes next, before the key's release.
  state().posted.push_front(MSG{m->hwnd, out, ch, m->lParam, m->time, m->pt});
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* m) {
  if (!m) return 0;
  // take() puts the timer's callback in lParam. It is called instead of the window procedure, and
  // before the window test, because a thread timer has no window.
  if (m->message == WM_TIMER && m->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(m->lParam);
    proc(m->hwnd, WM_TIMER, m->wParam, static_cast<DWORD>(now()));
    return 0;
  }
  if (!m->hwnd) return 0;
  if (!get_or_fail(m->hwnd)) return 0;
  return SendMessageW(m->hwnd, m->message, m->wParam, m->lParam);
}

DWORD GetMessageTime() { return state().message_time; }

DWORD GetTickCount() { return static_cast<DWORD>(now()); }

void Sleep(DWORD ms) { backend().sleep_ms(ms); }

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (h && !get(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // At least 10 ms, so that a timer set to 0 does not come due on every read.
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  auto& timers = state().timers;
  if (!h) {
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == id && id != 0; });
    // Without a window, an id counts only when it names an existing timer, which is then
    // restarted. Otherwise the requested id is ignored and a new one is returned.
    if (it == timers.end()) {
      id = state().next_thread_timer++;
      timers.push_back({nullptr, id, elapse, proc, now() + elapse});
    } else {
      it->interval = elapse, it->proc = proc, it->due = now() + elapse;
    }
    return id;
  }
  for (auto& t : timers) {
    // The same window and id restart the existing timer instead of adding a second.
    if (t.hwnd == h && t.id == id) {
      t.interval = elapse, t.proc = proc, t.due = now() + elapse;
      // Zero would mean failure, so id 0 is reported as 1, while the timer itself keeps id 0.
      return id ? id : 1;
    }
  }
  timers.push_back({h, id, elapse, proc, now() + elapse});
  return id ? id : 1;
}

BOOL KillTimer(HWND h, UINT_PTR id) {
  auto& timers = state().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == h && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}
