// BMP (device-independent bitmap files): our own reader and writer. The reader
// checks every offset and length against the bytes it was given.
#include <cstring>

#include "codecs/codec.h"
#include "codecs/palette.h"

namespace platform::codecs::bmp {
namespace {

using Gdiplus::Status;

// Files store numbers low byte first: the bytes 34 12 (hexadecimal) read as 0x1234. Neither reader
// checks a length, so the caller must.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

// One colour channel of a packed pixel: shift is the lowest set bit of the mask and bits the
// length of the run from there, so 0x07E0 gives 5 and 6. A zero mask returns early, as the search
// for a set bit needs one.
struct Mask {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Mask(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits + shift < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  // Scales a channel to 8 bits. Wide channels keep their top eight bits; narrow ones are stretched
  // so that full stays full: with 5 bits, 31 gives 255 and 16 gives 131. An absent channel gives
  // 0.
  uint8_t get(uint32_t v) const {
    if (!mask) return 0;
    uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return uint8_t(x >> (bits - 8));
    return uint8_t(x * 255 / ((1u << bits) - 1));
  }
};

struct Header {
  // 64 bits wide so that negating a height of -2147483648 does not overflow.
  int64_t width = 0, height = 0;
  bool top_down = false;
  int bpp = 0;
  uint32_t compression = kRgb;
  uint32_t colors_used = 0;
  int32_t xppm = 0, yppm = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  size_t palette_at = 0;
  int palette_entry = 4;
};

Status read_header(Bytes d, Header& h) {
  if (d.size() < 14 + 12) return Gdiplus::GenericError;
  const uint8_t* p = d.data() + 14;
  uint32_t size = u32(p);
  if (size == 12) {
    h.width = u16(p + 4);
    h.height = int16_t(u16(p + 6));
    h.bpp = u16(p + 10);
    h.palette_entry = 3;
  } else if (size >= 40 && size <= 1024) {
    if (d.size() < 14 + size_t(size)) return Gdiplus::GenericError;
    h.width = int32_t(u32(p + 4));
    h.height = int32_t(u32(p + 8));
    h.bpp = u16(p + 14);
    h.compression = u32(p + 16);
    h.xppm = int32_t(u32(p + 24));
    h.yppm = int32_t(u32(p + 28));
    h.colors_used = u32(p + 32);
    if (size >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = u32(p + 40 + 4 * i);
      if (size >= 56) h.masks[3] = u32(p + 52);
    } else if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
      // With a 40-byte header the masks follow it, and size grows by their length so that the
      // palette is looked for after them: three masks put it at 14 + 40 + 12 = 66.
      size_t n = h.compression == kAlphaBitfields ? 4 : 3;
      if (d.size() < 14 + 40 + 4 * n) return Gdiplus::GenericError;
      for (size_t i = 0; i < n; ++i) h.masks[i] = u32(p + 40 + 4 * i);
      size += uint32_t(4 * n);
    }
  } else {
    return Gdiplus::GenericError;
  }
  h.palette_at = 14 + size;
  if (h.height < 0) {
    h.top_down = true;
    h.height = -h.height;
  }
  return Gdiplus::Ok;
}

Gdiplus::PixelFormat format_of(const Header& h, bool alpha) {
  switch (h.bpp) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 16: return h.masks[1] == 0x07E0 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    default: return alpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
  }
}

// Run-length data: writes palette indices into idx (w x h, top row first).
Status unpack_rle(Bytes d, size_t at, const Header& h, std::vector<uint8_t>& idx) {
  // The caller fills idx with zeros, so pixels passed over by a delta or a short row keep index 0.
  // A run that reaches the right edge does not wrap; x returns to 0 only on an end of line.
  const int64_t w = h.width, ht = h.height;
  int64_t x = 0, y = 0;  // y counts rows from the bottom of the picture
  auto put = [&](uint8_t v) {
    if (x < w && y < ht) idx[size_t(ht - 1 - y) * size_t(w) + size_t(x)] = v;
    ++x;
  };
  const bool four = h.compression == kRle4;
  while (true) {
    if (at + 2 > d.size()) return Gdiplus::GenericError;
    uint8_t count = d[at], value = d[at + 1];
    at += 2;
    if (count) {
      // In the 4-bit form a run alternates the two halves of value, high half first: count 3 with
      // 0x12 gives 1, 2, 1.
      for (int i = 0; i < count && x < w; ++i) put(four ? uint8_t(i & 1 ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return Gdiplus::Ok;
    } else if (value == 2) {  // delta
      if (at + 2 > d.size()) return Gdiplus::GenericError;
      x += d[at];
      y += d[at + 1];
      at += 2;
    } else {  // a literal run of `value` pixels, padded to 16 bits
      size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > d.size()) return Gdiplus::GenericError;
      for (int i = 0; i < value; ++i) put(four ? uint8_t(i & 1 ? d[at + i / 2] & 15 : d[at + i / 2] >> 4) : d[at + i]);
      // Three 8-bit pixels take 3 bytes and a pad, so at moves by 4. The pad is not checked here;
      // the test at the top of the loop catches running past the end.
      at += (bytes + 1) & ~size_t(1);
    }
    if (y >= ht) return Gdiplus::Ok;
  }
}

}  // namespace

bool sniff(Bytes d) {
  if (d.size() < 18 || d[0] != 'B' || d[1] != 'M') return false;
  uint32_t size = u32(d.data() + 14);
  return size == 12 || (size >= 40 && size <= 1024);
}

Status decode(Bytes d, Decoded& out) {
  Header h;
  Status s = read_header(d, h);
  if (s != Gdiplus::Ok) return s;
  // Comes before the casts to size_t and the products and allocations below, which take the sizes
  // as given.
  s = check_dimensions(h.width, h.height);
  if (s != Gdiplus::Ok) return s;
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (h.compression == kRle8 && h.bpp != 8) return Gdiplus::GenericError;
  if (h.compression == kRle4 && h.bpp != 4) return Gdiplus::GenericError;
  if (h.compression != kRgb && !rle && h.compression != kBitfields && h.compression != kAlphaBitfields)
    return Gdiplus::GenericError;
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) return Gdiplus::GenericError;

  // Palette.
  uint32_t palette[256];
  // An index beyond the colours the file lists finds 0 here and comes out black.
  std::memset(palette, 0, sizeof palette);
  if (h.bpp <= 8) {
    size_t n = h.colors_used ? h.colors_used : (1u << h.bpp);
    if (n > 256) return Gdiplus::GenericError;
    if (h.palette_at + n * h.palette_entry > d.size()) return Gdiplus::GenericError;
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = d.data() + h.palette_at + i * h.palette_entry;
      palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
  }
  const size_t offset = u32(d.data() + 10);
  if (offset >= d.size()) return Gdiplus::GenericError;
  const size_t w = size_t(h.width), ht = size_t(h.height);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes. The
  // length of run-length data is not known ahead, so unpack_rle checks as it reads.
  const uint64_t row_bytes = ((uint64_t(w) * h.bpp + 31) / 32) * 4;
  if (!rle && row_bytes * ht > d.size() - offset) return Gdiplus::GenericError;

  std::vector<uint8_t> indices;
  if (rle) {
    indices.assign(w * ht, 0);
    s = unpack_rle(d, offset, h, indices);
    if (s != Gdiplus::Ok) return s;
  }
  out.pixels = allocate_pixels(int(w), int(ht), false);
  if (!out.pixels) return Gdiplus::OutOfMemory;

  uint32_t m[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
  const bool fields = h.compression == kBitfields || h.compression == kAlphaBitfields;
  // Header masks count only under the two bitfield kinds. Plain data gets fixed ones without
  // alpha, so the fourth byte of a plain 32-bit pixel is ignored and the pixel is opaque.
  if (!fields) {
    if (h.bpp == 16) m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F, m[3] = 0;
    if (h.bpp == 32) m[0] = 0x00FF0000, m[1] = 0x0000FF00, m[2] = 0x000000FF, m[3] = 0;
  }
  const Mask mr(m[0]), mg(m[1]), mb(m[2]), ma(m[3]);
  bool any_alpha = false;
  for (size_t row = 0; row < ht; ++row) {
    uint8_t* o = out.pixels.get() + row * w * 4;
    if (rle) {
      for (size_t x = 0; x < w; ++x, o += 4) {
        uint32_t c = palette[indices[row * w + x]];
        o[0] = uint8_t(c), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c >> 16), o[3] = 255;
      }
      continue;
    }
    // Rows lie bottom first unless the height was negative. Run-length rows were already turned
    // round in unpack_rle.
    const uint8_t* src = d.data() + offset + (h.top_down ? row : ht - 1 - row) * row_bytes;
    for (size_t x = 0; x < w; ++x, o += 4) {
      if (h.bpp <= 8) {
        unsigned bit = unsigned(x * h.bpp);
        // The leftmost pixel sits in the high bits: at 4 bits a pixel, x = 1 gives bit 4 and a
        // shift of 0, the low half of byte 0.
        unsigned v = (src[bit / 8] >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
        uint32_t c = palette[v];
        o[0] = uint8_t(c), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c >> 16), o[3] = 255;
      } else if (h.bpp == 24) {
        o[0] = src[x * 3], o[1] = src[x * 3 + 1], o[2] = src[x * 3 + 2], o[3] = 255;
      } else {
        uint32_t v = h.bpp == 16 ? u16(src + x * 2) : u32(src + x * 4);
        o[0] = mb.get(v), o[1] = mg.get(v), o[2] = mr.get(v);
        o[3] = ma.mask ? ma.get(v) : 255;
        if (o[3] != 255) any_alpha = true;
      }
    }
  }
  out.width = int(w);
  out.height = int(ht);
  // opaque follows the pixels, format the mask: a 32-bit file with an alpha mask whose pixels all
  // have alpha 255 is reported as ARGB and opaque.
  out.opaque = !any_alpha;
  out.format = format_of(h, ma.mask != 0);
  // Pixels per metre to dots per inch: 3780 gives about 96. Without two positive values, out keeps
  // the dpi it came with.
  if (h.xppm > 0 && h.yppm > 0) {
    out.dpi_x = float(h.xppm * 0.0254);
    out.dpi_y = float(h.yppm * 0.0254);
  }
  return Gdiplus::Ok;
}

namespace {

void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { v[at] = uint8_t(x), v[at + 1] = uint8_t(x >> 8); }
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

}  // namespace

Status encode(const PixelView& image, const EncodeOptions&, std::vector<uint8_t>& out) {
  const size_t w = size_t(image.width), h = size_t(image.height);
  const bool alpha = !image.opaque || Gdiplus::IsAlphaPixelFormat(image.format);
  // Alpha forces 32 bits and the longer header. An indexed source without alpha keeps its depth if
  // exact_palette succeeds; otherwise the picture is written as 24 bits.
  int bpp = alpha ? 32 : 24;
  Indexed pal;
  if (!alpha && Gdiplus::IsIndexedPixelFormat(image.format)) {
    int want = int(Gdiplus::GetPixelFormatSize(image.format));
    if (exact_palette(image, size_t(1) << want, false, pal)) bpp = want;
  }
  const size_t header = alpha ? 108 : 40;
  const size_t colors = bpp <= 8 ? size_t(1) << bpp : 0;
  const uint64_t row_bytes = ((uint64_t(w) * bpp + 31) / 32) * 4;
  const uint64_t offset = 14 + header + colors * 4;
  const uint64_t total = offset + row_bytes * h;
  if (total > 0xFFFFFFFFull) return Gdiplus::InvalidParameter;
  // The zero fill supplies row padding, unused palette entries and the blank bits that indexed
  // pixels are ORed into.
  out.assign(size_t(total), 0);
  out[0] = 'B', out[1] = 'M';
  put32(out, 2, uint32_t(total));
  put32(out, 10, uint32_t(offset));
  put32(out, 14, uint32_t(header));
  put32(out, 18, uint32_t(w));
  put32(out, 22, uint32_t(h));  // bottom-up
  put16(out, 26, 1);
  put16(out, 28, uint32_t(bpp));
  put32(out, 30, alpha ? kBitfields : kRgb);
  put32(out, 34, uint32_t(row_bytes * h));
  // Adding 0.5 rounds to the nearest: 96 dpi gives 3780.
  put32(out, 38, uint32_t(image.dpi_x / 0.0254 + 0.5));
  put32(out, 42, uint32_t(image.dpi_y / 0.0254 + 0.5));
  put32(out, 46, uint32_t(colors));
  if (alpha) {
    // These masks describe the blue, green, red, alpha byte order of the source, which lets rows
    // be copied whole.
    put32(out, 54, 0x00FF0000);
    put32(out, 58, 0x0000FF00);
    put32(out, 62, 0x000000FF);
    put32(out, 66, 0xFF000000);
    put32(out, 70, 0x73524742);  // sRGB
  }
  for (size_t i = 0; i < pal.colors.size() && i < colors; ++i) put32(out, size_t(14 + header + i * 4), pal.colors[i] & 0xFFFFFF);
  for (size_t y = 0; y < h; ++y) {
    // The first source row goes to the end of the file, since the height above is written as
    // positive.
    uint8_t* dst = out.data() + offset + (h - 1 - y) * row_bytes;
    const uint8_t* src = image.bgra + y * w * 4;
    if (bpp == 32) {
      std::memcpy(dst, src, w * 4);
    } else if (bpp == 24) {
      for (size_t x = 0; x < w; ++x) dst[x * 3] = src[x * 4], dst[x * 3 + 1] = src[x * 4 + 1], dst[x * 3 + 2] = src[x * 4 + 2];
    } else {
      const uint8_t* idx = pal.indices.data() + y * w;
      for (size_t x = 0; x < w; ++x) {
        size_t bit = x * bpp;
        dst[bit / 8] |= uint8_t(idx[x] << (8 - bpp - bit % 8));
      }
    }
  }
  return Gdiplus::Ok;
}

}  // namespace platform::codecs::bmp
