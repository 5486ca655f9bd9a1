/*
 * Encodes one image into JPEG files that differ only in quality. save_jpeg_series steps through
 * the qualities, gets each path from series_file_name and counts the calls of save_jpeg that
 * succeed; with a null image that count is 0.
 */
#include "savedemo/jpeg_series.h"

#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace savedemo {

std::u16string series_file_name(const WCHAR* folder, UINT quality) {
  return std::u16string(folder) + u"/kvalita_" + platform::to_utf16(std::to_string(quality)) + u".jpg";
}

bool save_jpeg(Gdiplus::Image* image, const WCHAR* path, UINT quality) {
  if (!image) return false;
  // Looked up for every file, as cheap as it is.
  CLSID jpeg;
  if (frame::find_encoder_by_mime(u"image/jpeg", &jpeg) < 0) return false;
  // The parameter block stores a pointer to this 32-bit number, not the number itself, so it has
  // to outlive the Save call.
  ULONG value = quality;
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = ::EncoderQuality;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].Value = &value;
  return image->Save(path, &jpeg, &parameters) == Gdiplus::Ok;
}

int save_jpeg_series(Gdiplus::Image* image, const WCHAR* folder) {
  int written = 0;
  for (UINT q = 0; q <= kQualityMax; q += kQualityStep)
    written += save_jpeg(image, series_file_name(folder, q).c_str(), q) ? 1 : 0;
  return written;
}

}  // namespace savedemo
