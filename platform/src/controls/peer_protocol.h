// What a native peer reports through input::peer_notify(control, code,
// value), reaching the control as PLATFORM_WM_PEER_NOTIFY. The layer's
// control state stays the truth: a report changes it as the user's action
// would, with the same notifications; the layer then echoes nothing back.
//
// And what the layer tells a peer: peer_set_text with the control's text,
// peer_set_state with a button's check state, or with a list's selected
// row; peer_focus when the control gets the focus; kPeerRowsChanged says a list's rows changed (read them with
// LB_GETCOUNT/LB_GETTEXT or LVM_GETITEMCOUNT/LVM_GETITEMTEXTW and the
// columns with LVM_GETCOLUMNW).
#pragma once

#include <platform/types.h>

namespace platform::controls {

enum PeerCode : UINT {
  kPeerClicked = 1,  // a button was clicked; value unused
  kPeerText = 2,     // an edit's text changed; value: const char16_t* (zero-terminated, valid during the call)
  kPeerSelect = 3,   // a list's selection moved; value: the row, -1 for none
  kPeerActivate = 4, // a list's row was double-clicked or activated; value: the row
  kPeerFocus = 5,    // the peer took the keyboard focus; value unused
};

inline constexpr int kPeerRowsChanged = -2;

}  // namespace platform::controls
