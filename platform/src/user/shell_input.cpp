// Message boxes, beeps and dropped files.
#include <algorithm>

#include <platform/shell_ext.h>

#include "user/user_state.h"

namespace platform::user {

namespace {

// What an HDROP stands for. The table behind drops() owns it until DragFinish removes it.
struct DropData {
  std::vector<std::u16string> paths;
  POINT point{};
  bool in_client = true;
};

HandleTable<DropData>& drops() {
  static HandleTable<DropData> t{0x6000000};
  return t;
}

}  // namespace

}  // namespace platform::user

namespace platform::input {

// Finds the window under the point, climbs to the first one that accepts files and posts it
// WM_DROPFILES with a new drop handle. If none up to the top-level window accepts, the drop is
// discarded.
void drop_files(HWND top, POINT client, const std::vector<std::u16string>& paths) {
  using namespace platform::user;
  if (!get(top)) return;
  POINT local;
  HWND h = child_at(top, client, &local);
  // The nearest window that accepts files gets them.
  while (Window* w = get(h)) {
    if (w->ex_style & WS_EX_ACCEPTFILES) break;
    if (!w->parent) return;
    // Moves the point into the parent's client coordinates: x 5 in a child with rect.left 50 and
    // client.left 2 becomes 57.
    local.x += w->rect.left + w->client.left;
    local.y += w->rect.top + w->client.top;
    h = w->parent;
  }
  if (!get(h)) return;
  auto d = std::make_unique<DropData>();
  d->paths = paths;
  d->point = local;
  HDROP drop = drops().add<HDROP>(std::move(d));
  // The receiver now has the handle and must end it with DragFinish.
  post(h, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

}  // namespace platform::input

using namespace platform::user;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  // Brings finished drawing to the display before the box takes over.
  present_dirty();
  std::u16string t = text ? text : u"";
  std::u16string c = caption ? caption : u"Error";
  return platform::backend().message_box(get(owner) ? owner : nullptr, t, c, type);
}

BOOL MessageBeep(UINT type) {
  platform::backend().beep(type);
  return TRUE;
}

void DragAcceptFiles(HWND h, BOOL accept) {
  Window* w = get(h);
  if (!w) return;
  if (accept)
    w->ex_style |= WS_EX_ACCEPTFILES;
  else
    w->ex_style &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR out, UINT max_count) {
  DropData* d = drops().get(drop);
  if (!d) return 0;
  // This index asks for the number of files, not for a path.
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(d->paths.size());
  if (index >= d->paths.size()) return 0;
  const std::u16string& p = d->paths[index];
  // The length without the closing zero, so the caller's buffer needs one more.
  if (!out) return static_cast<UINT>(p.size());
  if (max_count == 0) return 0;
  // Leaves room for the closing zero: a path of 10 characters with max_count 5 copies 4 and
  // returns 4.
  UINT n = std::min<UINT>(static_cast<UINT>(p.size()), max_count - 1);
  std::copy_n(p.data(), n, out);
  out[n] = 0;
  return n;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point) {
  DropData* d = drops().get(drop);
  if (!d || !point) return FALSE;
  *point = d->point;
  return d->in_client;
}

void DragFinish(HDROP drop) { drops().remove(drop); }

// Makes a handle without posting a message; its point stays at 0,0. The caller must finish it.
HDROP platform::create_drop_handle(const std::vector<std::u16string>& paths) {
  auto d = std::make_unique<DropData>();
  d->paths = paths;
  return drops().add<HDROP>(std::move(d));
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // An hGlobal is taken to be a drop handle here, not a memory block, so only handles from the
  // drop table belong in it.
  if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) DragFinish(reinterpret_cast<HDROP>(medium->hGlobal));
  if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
  // Cleared so that a second call on the same medium releases nothing again.
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}
