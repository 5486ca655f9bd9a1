// Icon files: the largest image of the directory, PNG or device-independent
// bitmap with its transparency mask.
#include <cstring>

#include "codecs/codec.h"

namespace platform::codecs::ico {
namespace {

using Gdiplus::Status;

// Picks one directory entry by area and then colour depth, and hands its bytes to the PNG decoder
// or to the bitmap path. The bitmap path builds a complete BMP file in memory around the data,
// lets the BMP decoder produce the colours, then goes back to the original bytes for alpha or the
// mask. Numbers are read byte by byte as little-endian, so alignment does not matter.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

Status decode_dib(Bytes dib, Decoded& out) {
  if (dib.size() < 40) return Gdiplus::GenericError;
  const uint32_t header = u32(dib.data());
  if (header < 40 || header > dib.size()) return Gdiplus::GenericError;
  const int32_t w = int32_t(u32(dib.data() + 4));
  const int32_t h2 = int32_t(u32(dib.data() + 8));
  const int bpp = u16(dib.data() + 14);
  const uint32_t used = u32(dib.data() + 32);
  if (w <= 0 || h2 <= 1 || bpp == 0 || bpp > 32) return Gdiplus::GenericError;
  // The stored height counts the colour rows and the mask rows together: 64 means a picture 32
  // high.
  const int32_t h = h2 / 2;
  const uint64_t colors = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (colors > 256) return Gdiplus::GenericError;
  const uint64_t xor_at = header + colors * 4;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, stored in 16 bytes.
  const uint64_t xor_row = ((uint64_t(w) * bpp + 31) / 32) * 4;
  const uint64_t and_row = ((uint64_t(w) + 31) / 32) * 4;
  // Computed in 64 bits so that it cannot wrap; the alpha reads below rely on this check.
  if (xor_at + xor_row * h > dib.size()) return Gdiplus::GenericError;

  // The colour part is an ordinary bitmap of half the height.
  std::vector<uint8_t> file(14 + dib.size());
  file[0] = 'B', file[1] = 'M';
  put32(&file[2], uint32_t(file.size()));
  // With a 40-byte header and 16 colours the pixels start at 40 + 64 = 104, so at 118 in the file.
  put32(&file[10], uint32_t(14 + xor_at));
  std::memcpy(&file[14], dib.data(), dib.size());
  put32(&file[14 + 8], uint32_t(h));
  Status s = bmp::decode(file, out);
  if (s != Gdiplus::Ok) return s;
  out.format = PixelFormat32bppARGB;
  uint8_t* px = out.pixels.get();
  // Alpha bytes that are all zero mean the channel is unused, and the mask decides instead.
  bool alpha_channel = false;
  if (bpp == 32) {
    for (int32_t y = 0; y < h && !alpha_channel; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (dib[size_t(xor_at + (h - 1 - y) * xor_row + x * 4 + 3)]) {
          alpha_channel = true;
          break;
        }
  }
  const uint64_t and_at = xor_at + xor_row * h;
  // The mask may be cut off or absent; alpha then stays as the BMP decoder left it.
  const bool has_mask = and_at + and_row * h <= dib.size();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* o = px + (size_t(y) * w + x) * 4;
      if (alpha_channel) {
        o[3] = dib[size_t(xor_at + (h - 1 - y) * xor_row + x * 4 + 3)];
      } else if (has_mask) {
        uint8_t m = dib[size_t(and_at + (h - 1 - y) * and_row + x / 8)];
        // The leftmost pixel is the high bit and a set bit means transparent: x = 10 is bit 5 of
        // byte 1.
        o[3] = (m >> (7 - x % 8)) & 1 ? 0 : 255;
      }
      if (o[3] == 0) o[0] = o[1] = o[2] = 0;
    }
  out.opaque = all_opaque(px, size_t(w) * h);
  return Gdiplus::Ok;
}

}  // namespace

// 22 bytes are the 6-byte header and one 16-byte entry.
bool sniff(Bytes d) { return d.size() >= 22 && u16(d.data()) == 0 && u16(d.data() + 2) == 1 && u16(d.data() + 4) > 0; }

Status decode(Bytes d, Decoded& out) {
  const size_t count = u16(d.data() + 4);
  if (6 + count * 16 > d.size()) return Gdiplus::GenericError;
  size_t best = count;
  uint64_t best_score = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = d.data() + 6 + i * 16;
    // A size byte of 0 stands for 256.
    uint64_t w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256, bpp = u16(e + 6);
    // Depth only breaks ties of area: 32x32 at 32 bits scores 262176, at 8 bits 262152, but 48x48
    // at 8 bits 589832. Equal scores keep the earlier entry.
    uint64_t score = (w * h) << 8 | (bpp & 0xFF);
    if (score > best_score) best_score = score, best = i;
  }
  if (best == count) return Gdiplus::GenericError;
  const uint8_t* e = d.data() + 6 + best * 16;
  const uint32_t size = u32(e + 8), offset = u32(e + 12);
  // Comparing the offset first keeps the subtraction from wrapping.
  if (offset > d.size() || size > d.size() - offset) return Gdiplus::GenericError;
  Bytes image = d.subspan(offset, size);
  Status s = png::sniff(image) ? png::decode(image, out) : decode_dib(image, out);
  if (s == Gdiplus::Ok) out.format = PixelFormat32bppARGB;
  return s;
}

}  // namespace platform::codecs::ico
