// Conversions between the layer's UTF-16 strings and Linux's UTF-8.
#pragma once
#include <string>
#include <string_view>

#include "types.h"

namespace platform {
// Invalid sequences become U+FFFD; never throws for bad input.
std::string to_utf8(std::u16string_view s);
std::string to_utf8(const WCHAR* s);  // null gives ""
std::u16string to_utf16(std::string_view s);
size_t wcslen16(const WCHAR* s);
}  // namespace platform
