/*
 * Builds the dialog's Czech display texts from plain numbers, without touching the screen or any
 * shared state. The two mode lines take their depth names from one common table and add their own
 * wording for the depths it lacks, so a change to that table shows in both.
 */
#include "mode_text.h"

#include <platform/utf.h>

namespace displayctl {

namespace {

std::u16string number(long long v) { return platform::to_utf16(std::to_string(v)); }

// The names both tables share; null for the depths they name differently.
const char16_t* common_depth_name(long long bits) {
  switch (bits) {
    case 2: return u"mono";
    case 4: return u"16 barev";
    case 8: return u"256 barev";
    case 16: return u"Hi-color (16 bit)";
  }
  return nullptr;
}

}  // namespace

std::u16string current_settings_line(int width, int height, int bits_per_pixel, int refresh_hz) {
  std::u16string s = number(width) + u" x " + number(height) + u", ";
  // 24 and 32 bits share one name here, while a mode entry names only 32 and writes 24 as a
  // number.
  if (const char16_t* name = common_depth_name(bits_per_pixel))
    s += name;
  else if (bits_per_pixel == 24 || bits_per_pixel == 32)
    s += u"True color (24/32 bit)";
  if (refresh_hz > 0) s += u", " + number(refresh_hz) + u" Hz";
  return s;
}

std::u16string mode_entry_text(DWORD width, DWORD height, DWORD bits_per_pixel, DWORD frequency) {
  std::u16string s = number(width) + u" x " + number(height);
  // Without a frequency the depth is dropped too: 640, 480, 32, 0 gives just "640 x 480".
  if (frequency == 0) return s;
  s += u", ";
  if (const char16_t* name = common_depth_name(bits_per_pixel))
    s += name;
  else if (bits_per_pixel == 32)
    s += u"True color (32 bit)";
  else
    s += number(bits_per_pixel);
  return s + u", " + number(frequency) + u" Hz";
}

std::u16string mode_count_line(bool raw, int count) {
  return (raw ? std::u16string(u"Všechny režimy graf. karty - počet: ")
              : std::u16string(u"Režimy podporované monitorem - počet: ")) +
         number(count);
}

}  // namespace displayctl
