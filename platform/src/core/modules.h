// Parts of the layer that live in modules of their own, each with the
// libraries only some paths need (GTK for a display, libtiff for TIFF files,
// exiv2 for metadata), opened on first use so that a process that never takes
// those paths never loads them. A module binds to the layer of the program
// that opens it, which exports it.
#pragma once

#include <string>

namespace platform {

// The module `file` opened (once per process; never closed), or null with the
// reason in `why`. It lies beside the program in the installed private folder;
// a build tree keeps the modules at its top, a few folders above its programs
// and tests.
void* open_module(const char* file, std::string* why);

// The address of `symbol` in the module `file`, or null with the reason.
void* module_symbol(const char* file, const char* symbol, std::string* why);

}  // namespace platform
