// The text dump of the test driver: the layer's description of the windows
// and menus, then what this backend recorded.
#pragma once

#include <string>

namespace platform {

// The windows and menus (user/describe.h), every message box shown, the
// dialogs, pop-up menus and switches recorded, the notification-area icons
// and the cursor.
std::string dump_text();

}  // namespace platform
