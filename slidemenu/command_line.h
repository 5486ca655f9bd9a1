// The slideshow's command line for a selection of files.
#pragma once

#include <string>
#include <vector>

// A blank (the empty program word), then each path after a blank in double
// quotes, escaped so that the slideshow's split gives back exactly the path.
std::u16string slideshow_command_line(const std::vector<std::u16string>& paths);
