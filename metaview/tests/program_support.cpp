/*
 * Recovers the list rows from a program's text dump in one pass, using a flag that follows
 * whichever window the latest "window " line named.
 */
#include "program_support.h"

#include <sstream>

namespace metaview_test {

std::vector<std::string> list_rows_of(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream lines(dump);
  bool in_list = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("window ") != std::string::npos) {
      in_list = line.find("class=\"SysListView32\"") != std::string::npos;
      continue;
    }
    const size_t at = line.find("row ");
    if (!in_list || at == std::string::npos) continue;
    // Splits at the first ": " after "row ", so later colons stay in the text.
    const size_t colon = line.find(": ", at);
    if (colon != std::string::npos) rows.push_back(line.substr(colon + 2));
  }
  return rows;
}

}  // namespace metaview_test
