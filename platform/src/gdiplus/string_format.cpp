// String formats: alignment and layout flags of drawn text.
#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;
using namespace platform;

namespace {

// Both alignment setters pass the raw integer through this range check before they touch the
// format.
bool alignment(INT raw, StringAlignment* a) { return enum_in(raw, StringAlignmentNear, StringAlignmentFar, a); }

}  // namespace

// The language argument is ignored. On failure `*format` is not written; on success the caller
// ends the object with GdipDeleteStringFormat.
GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID, GpStringFormat** format) {
  if (!format) return InvalidParameter;
  auto* f = make_object<GpStringFormat>();
  if (!f) return OutOfMemory;
  f->flags = formatAttributes;
  *format = f;
  return Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
  if (!alive(format)) return InvalidParameter;
  destroy_object(format);
  return Ok;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, INT raw) {
  StringAlignment align;
  // A rejected value leaves the format's earlier alignment in place.
  if (!alive(format) || !alignment(raw, &align)) return InvalidParameter;
  format->align = align;
  return Ok;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, INT raw) {
  StringAlignment align;
  if (!alive(format) || !alignment(raw, &align)) return InvalidParameter;
  format->line_align = align;
  return Ok;
}

GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  if (!alive(format)) return InvalidParameter;
  // Replaces the whole set, so a caller adding one flag must pass the existing ones too.
  format->flags = flags;
  return Ok;
}
