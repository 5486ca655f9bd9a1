// Reading what the headless backend's dump says about a program's windows.
#pragma once

#include <string>

namespace program_test {

// The text of the first control with id `id` in `dump`, as the dump quotes
// it (a quote or backslash escaped); "<no control>" when there is none.
std::string control_text(const std::string& dump, int id);

}  // namespace program_test
