// Short texts of byte sizes, in the Czech wording of the user interface.
#include <cstring>
#include <string>

#include <platform/shell.h>
#include <platform/utf.h>

namespace platform {

std::u16string format_byte_size(LONGLONG size) {
  // Negative sizes also end here, so the unsigned casts below only see values from 1024 up.
  if (size < 1024) return to_utf16(std::to_string(size) + " bajtů");
  static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
  // 128 bits are needed because a size near the 64-bit limit is multiplied by 100 below.
  unsigned __int128 unit = 1024;
  int k = 0;
  while (k < 5 && static_cast<unsigned __int128>(size) >= unit * 1024) {
    unit *= 1024;
    ++k;
  }
  // Hundredths of the unit, truncated: three significant digits at most.
  auto hundredths = static_cast<uint64_t>(static_cast<unsigned __int128>(size) * 100 / unit);
  // 1536 bytes give 150 hundredths, so "1,50 kB"; 12345 bytes give 1205, so "12,0 kB"; from 100
  // units up there are no decimals.
  uint64_t whole = hundredths / 100;
  std::string text = std::to_string(whole);
  if (whole < 10) {
    uint64_t f = hundredths % 100;
    text += ',';
    // Both digits are written one by one, so 5 hundredths read ",05" and not ",5".
    text += static_cast<char>('0' + f / 10);
    text += static_cast<char>('0' + f % 10);
  } else if (whole < 100) {
    text += ',';
    text += static_cast<char>('0' + hundredths / 10 % 10);
  }
  return to_utf16(text + " " + units[k]);
}

}  // namespace platform

LPWSTR StrFormatByteSizeW(LONGLONG size, LPWSTR buffer, UINT chars) {
  if (!buffer || chars == 0) return nullptr;
  std::u16string text = platform::format_byte_size(size);
  // One unit is kept for the closing zero; longer text is cut.
  size_t n = std::min<size_t>(text.size(), chars - 1);
  std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
  buffer[n] = 0;
  return buffer;
}
