// The session of the imaging and drawing library and the record of its live
// objects. Every object the flat functions hand out is registered here when
// made and unregistered when deleted, so that a pointer can be checked before
// use and what is still alive at GdiplusShutdown is counted as a leak.
#pragma once

#include <cstddef>

namespace platform::gdiplus {

enum class ObjectKind { Image, Graphics, Pen, Brush, Path, Font, FontFamily, StringFormat, CachedBitmap, Other };

void register_object(const void* object, ObjectKind kind);
void unregister_object(const void* object);
// Whether the pointer is a live object of that kind.
bool is_live(const void* object, ObjectKind kind);

}  // namespace platform::gdiplus
