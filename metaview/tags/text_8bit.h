// 8-bit text of metadata tags: the single-byte Windows-1250 (Central European)
// code page, as the programs were written for the Czech locale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace metaview {

// The bytes up to the first zero byte, at most `length` of them, as UTF-16.
std::u16string decode_8bit_text(const uint8_t* bytes, size_t length);

// The text of a tag as the file holds it: Linux tools and phones write UTF-8,
// so bytes that are valid UTF-8 (and not plain ASCII) read as UTF-8; any other
// bytes by the code page, as decode_8bit_text.
std::u16string decode_tag_text(const uint8_t* bytes, size_t length);

// UTF-16 to the code page; characters it cannot represent become '?' (a
// surrogate pair becomes one '?'). No terminator is appended.
std::string encode_8bit_text(std::u16string_view text);

}  // namespace metaview
