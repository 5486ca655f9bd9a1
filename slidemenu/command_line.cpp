/*
 * Turns selected paths into one argument string, keeping their order and quoting each.
 */
#include "command_line.h"

#include <platform/cmdline.h>

std::u16string slideshow_command_line(const std::vector<std::u16string>& paths) {
  std::u16string line = u" ";
  for (const auto& p : paths) {
    line += u' ';
    line += platform::quoted_argument(p);
  }
  return line;
}
