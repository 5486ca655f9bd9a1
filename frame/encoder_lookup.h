// Finding the installed encoder of a file extension or a MIME type.
#pragma once
#include <platform/gdiplus.h>

namespace frame {

// The encoder whose extension list contains the ASCII-upper-cased `extension`
// (as PathFindExtensionW gives it: dot included, possibly empty) anywhere as a
// plain substring; the first match in list order wins, so "" finds the first
// encoder and ".jp" finds JPEG. Returns its index and writes its class id to
// `clsid`, or returns -1 and leaves `clsid` untouched.
int find_encoder_by_extension(const WCHAR* extension, CLSID* clsid);

// The encoder whose MIME type equals `mime` exactly (case-sensitive).
int find_encoder_by_mime(const WCHAR* mime, CLSID* clsid);

}  // namespace frame
