// Keys of the desktop as the layer's virtual-key codes.
#pragma once

#include <platform/types.h>

namespace platform::gtk {

// The virtual-key code of a GDK key value (an X keysym), 0 for keys the
// programs cannot name. Letters map to 'A'..'Z' whatever the case.
UINT vk_from_keyval(unsigned keyval);

}  // namespace platform::gtk
