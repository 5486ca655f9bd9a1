// Bitmaps from a program's resources: the embedded picture its resource
// table names for the id.
#include <platform/embedded.h>
#include <platform/resources.h>

#include "gdiplus/bitmap.h"
#include "gdiplus/image_load.h"

using namespace Gdiplus;

GpStatus WINAPI GdipCreateBitmapFromResource(HINSTANCE, const WCHAR* name, GpBitmap** bitmap) {
  if (!bitmap || !name) return InvalidParameter;
  *bitmap = nullptr;
  UINT id = 0;
  if (!platform::resource_number(name, &id)) return InvalidParameter;
  const platform::BitmapResource* res = platform::find_bitmap_resource(id);
  if (!res || !res->image) return InvalidParameter;
  const platform::EmbeddedFile* file = platform::find_embedded_file(res->image);
  if (!file) return InvalidParameter;
  Status s = platform::gdiplus::bitmap_from_bytes(platform::codecs::Bytes(file->data, file->size), bitmap);
  // A bitmap resource is a device-independent bitmap in memory, whatever
  // file it was built from.
  if (s == Ok) (*bitmap)->raw_format = ImageFormatMemoryBMP;
  return s;
}
