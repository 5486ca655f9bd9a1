// The stock texts of GTK's own dialogs (file and colour choosers, buttons)
// in Czech, as the rest of the programs' texts, whatever the user's locale.
#pragma once

namespace platform::gtk {

// After GTK has set the locale: messages from Czech catalogues. A "C" or
// "POSIX" message locale would make gettext ignore the language list, so it
// becomes C.UTF-8 for messages alone.
void use_czech_messages();

}  // namespace platform::gtk
