/*
 * Splits a filter list into pairs, string by string, until an empty string stands where a
 * description would start.
 */
#include "commdlg/file_filter.h"

namespace platform::commdlg {

std::vector<std::pair<std::u16string, std::u16string>> parse_filter(const WCHAR* list) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  if (!list) return out;
  const WCHAR* p = list;
  while (*p) {
    std::u16string description(p);
    p += description.size() + 1;
    // Reading on here would pass the end of the list.
    if (!*p) break;
    std::u16string pattern(p);
    p += pattern.size() + 1;
    out.emplace_back(std::move(description), std::move(pattern));
  }
  return out;
}

}  // namespace platform::commdlg
