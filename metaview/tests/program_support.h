// Helpers of the viewer program's tests: the rows of its list in the dumps
// it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace metaview_test {

// The rows of the list view in a dump, each "label<TAB>value".
std::vector<std::string> list_rows_of(const std::string& dump);

// The application-workspace colour behind the picture.
inline constexpr uint32_t kWorkspace = 0x808080;

}  // namespace metaview_test
