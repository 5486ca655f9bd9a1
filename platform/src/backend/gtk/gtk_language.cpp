/*
 * Makes gettext pick Czech catalogues by adjusting the message locale and the process environment.
 */
#include "backend/gtk/gtk_language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform::gtk {

void use_czech_messages() {
  const char* messages = setlocale(LC_MESSAGES, nullptr);
  if (!messages || strcmp(messages, "C") == 0 || strcmp(messages, "POSIX") == 0)
    setlocale(LC_MESSAGES, "C.UTF-8");
  // Replaces any LANGUAGE the user has set.
  setenv("LANGUAGE", "cs", 1);
}

}  // namespace platform::gtk
