// The texts of the information lines, from the facts of a file and its
// decoded image.
#pragma once

#include <string>

#include <platform/gdiplus.h>

namespace imageprops {

// "Vytvořen: 7.3.2006  09:5": `label` then day.month.year, two blanks, the
// hour padded to two digits and the minute unpadded.
std::u16string time_line(const WCHAR* label, const SYSTEMTIME& local);
std::u16string size_line(DWORD bytes);
std::u16string dimensions_line(UINT width, UINT height);
// Bits 8 to 15 of the pixel-format code.
std::u16string depth_line(Gdiplus::PixelFormat format);
// "Formát: " and the name of the decoder's raw format; nothing after the
// prefix for a format outside the table.
std::u16string format_line(const GUID& raw_format);
// Each resolution truncated toward zero.
std::u16string resolution_line(float horizontal, float vertical);

}  // namespace imageprops
