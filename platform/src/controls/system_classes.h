// The window classes of the dialog manager and the controls: "#32770",
// "Button", "Static", "Edit", "ListBox" and "SysListView32". Registering is
// idempotent; dialogs, InitCommonControlsEx and the folder browser call it.
#pragma once

namespace platform::controls {
bool register_system_classes();
}  // namespace platform::controls
