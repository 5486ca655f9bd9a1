/*
 * Cuts one control's text out of a dump, taking what lies between its quoted start and the
 * rectangle after it.
 */
#include "dump_text.h"

namespace program_test {

std::string control_text(const std::string& dump, int id) {
  const std::string key = "id=" + std::to_string(id) + " text=\"";
  const size_t at = dump.find(key);
  if (at == std::string::npos) return "<no control>";
  const size_t from = at + key.size();
  return dump.substr(from, dump.find("\" rect=", from) - from);
}

}  // namespace program_test
