// Files the programs leave behind: their whole contents, and the image
// format they were written in.
#pragma once

#include <string>

namespace program_test {

// The bytes of `file`; empty when it cannot be read.
std::string text_of(const std::string& file);

// "bmp", "jpeg", "png", "gif" or "tiff" from the file's first bytes;
// "unknown" for other bytes, "none" when the file is missing or shorter.
std::string format_of(const std::string& file);

}  // namespace program_test
