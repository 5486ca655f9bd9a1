// Writing an image as JPEG files of chosen qualities.
#pragma once

#include <string>

#include <platform/gdiplus.h>

namespace savedemo {

// The qualities of the series: 0, 5, ... 100.
constexpr UINT kQualityStep = 5;
constexpr UINT kQualityMax = 100;
constexpr int kSeriesLength = kQualityMax / kQualityStep + 1;

// "folder/kvalita_q.jpg"; a folder that ends in a separator keeps it, so
// the name then has two.
std::u16string series_file_name(const WCHAR* folder, UINT quality);

// Saves `image` to `path` with the JPEG encoder at `quality` (0 ... 100),
// replacing any file there. False without an image, without a JPEG encoder
// or when the encoder fails.
bool save_jpeg(Gdiplus::Image* image, const WCHAR* path, UINT quality);

// Writes the whole series into `folder`; a failed file does not stop the
// rest. The number of files written.
int save_jpeg_series(Gdiplus::Image* image, const WCHAR* folder);

}  // namespace savedemo
