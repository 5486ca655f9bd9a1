// Helpers of the viewer program's tests: the real executable run with a
// driver script, and the rows of its list in the dumps it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "headless_run.h"

namespace metaview_test {

// Runs the viewer on the headless backend with `script` (written to a file
// in `dir`), waiting at most a minute.
program_test::Run run_metaview(const program_test::TempDir& dir, const std::string& script);

// The rows of the list view in a dump, each "label<TAB>value".
std::vector<std::string> list_rows_of(const std::string& dump);

// The application-workspace colour behind the picture.
inline constexpr uint32_t kWorkspace = 0x808080;

}  // namespace metaview_test
