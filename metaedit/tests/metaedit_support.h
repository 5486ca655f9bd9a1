// Helpers of the editor's tests: photographs tagged and read back with
// exiftool.
#pragma once

#include <string>

namespace metaedit_test {

// Runs exiftool with `arguments` (already quoted for the shell); its stdout.
std::string exiftool(const std::string& arguments);

// One tag of `file` as exiftool prints it with -s3 (no trailing newline);
// empty when the file has no such tag.
std::string tag_of(const std::string& file, const std::string& tag);

// A small JPEG (needs a GDI+ session) with the three text tags set by
// exiftool; a tag with an empty text is not written.
void write_tagged_jpeg(const std::string& file, const std::string& title, const std::string& author,
                       const std::string& copyright, int width = 40, int height = 30);

}  // namespace metaedit_test
