// TIFF through libtiff: the first page; written as RGB(A) or palette, LZW.
#include <cstring>

#include <tiffio.h>

#include "codecs/codec.h"
#include "codecs/palette.h"

namespace platform::codecs::tiff {
namespace {

using Gdiplus::Status;

// An in-memory file for libtiff's client interface.
struct Stream {
  // out selects the mode: when it is set, data and size are ignored and the vector's length is the
  // length of the file.
  const uint8_t* data = nullptr;  // reading
  std::vector<uint8_t>* out = nullptr;  // writing
  size_t size = 0;
  size_t pos = 0;
};

// Serves both modes, so libtiff can read back what it has written. At or past the end it returns
// 0, and near the end a short count.
tmsize_t s_read(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<Stream*>(h);
  const uint8_t* base = s->out ? s->out->data() : s->data;
  size_t len = s->out ? s->out->size() : s->size;
  if (n <= 0 || s->pos >= len) return 0;
  size_t take = std::min(size_t(n), len - s->pos);
  std::memcpy(buf, base + s->pos, take);
  s->pos += take;
  return tmsize_t(take);
}

tmsize_t s_write(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<Stream*>(h);
  if (!s->out || n < 0) return -1;
  try {
    // Grows the vector only when the write passes its end; a write further back overwrites in
    // place, as when libtiff fills in an offset later. A gap left by a seek past the end is filled
    // with zeros.
    if (s->pos + size_t(n) > s->out->size()) s->out->resize(s->pos + size_t(n));
  } catch (...) {
    return -1;
  }
  std::memcpy(s->out->data() + s->pos, buf, size_t(n));
  s->pos += size_t(n);
  return n;
}

toff_t s_seek(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<Stream*>(h);
  size_t len = s->out ? s->out->size() : s->size;
  uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : len;
  // off is unsigned, so a negative step arrives wrapped and the addition wraps it back: position
  // 100 with -20 gives 80. A result below zero becomes enormous and is refused by the limit on the
  // next line.
  uint64_t to = base + off;
  if (to > (uint64_t(1) << 40)) return toff_t(-1);
  s->pos = size_t(to);
  return to;
}

// The bytes belong to the caller, so closing releases nothing.
int s_close(thandle_t) { return 0; }
toff_t s_size(thandle_t h) {
  auto* s = static_cast<Stream*>(h);
  return s->out ? s->out->size() : s->size;
}
// Returning 0 says the file cannot be mapped, which makes libtiff use s_read.
int s_map(thandle_t, void**, toff_t*) { return 0; }
void s_unmap(thandle_t, void*, toff_t) {}

// libtiff's default handlers print to the console.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff keeps the address of s, so the Stream must outlive the handle. The options are needed
// only during the open and are freed whether or not it succeeds. They limit any single allocation
// to 512 MB and silence messages for this handle alone, leaving global handlers as they are.
TIFF* open_stream(Stream& s, const char* mode) {
  TIFFOpenOptions* o = TIFFOpenOptionsAlloc();
  if (!o) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(o, tmsize_t(512) * 1024 * 1024);
  TIFFOpenOptionsSetErrorHandlerExtR(o, quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(o, quiet, nullptr);
  TIFF* t = TIFFClientOpenExt("memory", mode, &s, s_read, s_write, s_seek, s_close, s_size, s_map, s_unmap, o);
  TIFFOpenOptionsFree(o);
  return t;
}

// Closes the handle on every early return. It has to be declared after the Stream, so that it is
// destroyed first and TIFFClose can still call the stream functions.
struct Closer {
  TIFF* t;
  ~Closer() {
    if (t) TIFFClose(t);
  }
};

// Divides the colours by alpha, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. A colour larger than its alpha is clamped to 255, and alpha 0 gives black instead of a
// division by zero.
void unpremultiply(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i, p += 4) {
    unsigned a = p[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c) p[c] = a ? uint8_t(std::min(255u, (p[c] * 255 + a / 2) / a)) : 0;
  }
}

// Describes how the file stores its pixels, not the buffer, which is 32-bit BGRA in all cases. A
// 2-bit palette is reported as 4bpp.
Gdiplus::PixelFormat format_of(uint16_t photometric, uint16_t bps, uint16_t spp, bool alpha) {
  switch (photometric) {
    case PHOTOMETRIC_PALETTE:
      return bps == 1 ? PixelFormat1bppIndexed : bps <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      if (alpha) return PixelFormat32bppARGB;
      return bps == 1 ? PixelFormat1bppIndexed : bps == 16 ? PixelFormat16bppGrayScale : PixelFormat8bppIndexed;
    case PHOTOMETRIC_SEPARATED:
      return PixelFormat32bppCMYK;
    default:
      if (alpha || spp > 3) return bps == 16 ? PixelFormat64bppARGB : PixelFormat32bppARGB;
      return bps == 16 ? PixelFormat48bppRGB : PixelFormat24bppRGB;
  }
}

Status decode_page(TIFF* t, Decoded& out) {
  uint32_t w = 0, h = 0;
  // These values stay in force for a tag the file lacks: reading the photometric tag leaves its
  // variable alone when it is absent.
  uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h))
    return Gdiplus::GenericError;
  Status s = check_dimensions(w, h);
  if (s != Gdiplus::Ok) return s;
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  uint16_t extra = 0;
  uint16_t* extra_types = nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extra, &extra_types);
  const bool alpha = extra > 0;
  // Associated alpha means the stored colours are already multiplied by it.
  const bool associated = alpha && extra_types && extra_types[0] == EXTRASAMPLE_ASSOCALPHA;

  out.pixels = allocate_pixels(int(w), int(h), false);
  if (!out.pixels) return Gdiplus::OutOfMemory;
  uint8_t* px = out.pixels.get();
  const size_t n = size_t(w) * h;

  // The scanline size is compared because TIFFReadScanline writes that many bytes, and line is
  // sized from w and spp.
  if (bps == 8 && planar == PLANARCONFIG_CONTIG && photometric == PHOTOMETRIC_RGB && (spp == 3 || spp == 4) &&
      !TIFFIsTiled(t) && TIFFScanlineSize(t) == tmsize_t(w) * spp) {
    // The common case, read as stored so that straight alpha stays exact.
    std::vector<uint8_t> line(size_t(w) * spp);
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) return Gdiplus::GenericError;
      uint8_t* o = px + size_t(y) * w * 4;
      for (uint32_t x = 0; x < w; ++x, o += 4) {
        const uint8_t* i = &line[size_t(x) * spp];
        o[0] = i[2], o[1] = i[1], o[2] = i[0], o[3] = spp == 4 ? i[3] : 255;
      }
    }
    if (associated) unpremultiply(px, n);
  } else if (photometric == PHOTOMETRIC_PALETTE && spp == 1 && (bps == 1 || bps == 2 || bps == 4 || bps == 8) &&
             !TIFFIsTiled(t) && TIFFScanlineSize(t) == tmsize_t((uint64_t(w) * bps + 7) / 8)) {
    // Palettes as stored: 16-bit colour map entries rounded to 8 bits.
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return Gdiplus::GenericError;
    // Kept in blue, green, red order, so that an entry can be copied straight into a pixel. The
    // depths accepted above give at most 256 entries.
    uint8_t map[256][3];
    const int entries = 1 << bps;
    // Some writers store 8-bit entries; then no entry exceeds 255.
    bool eight_bit = true;
    for (int i = 0; i < entries; ++i)
      if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eight_bit = false;
    // Dividing by 257 maps 65535 to 255, and 32768 to (32768 + 128) / 257 = 128.
    auto scale = [eight_bit](uint16_t v) { return uint8_t(eight_bit ? v : (v + 128u) / 257u); };
    for (int i = 0; i < entries; ++i) map[i][0] = scale(blue[i]), map[i][1] = scale(green[i]), map[i][2] = scale(red[i]);
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) return Gdiplus::GenericError;
      uint8_t* o = px + size_t(y) * w * 4;
      for (uint32_t x = 0; x < w; ++x, o += 4) {
        size_t bit = size_t(x) * bps;
        // Pixels are packed from the high bits down. With 2 bits each, pixel 5 starts at bit 10,
        // so byte 1 is shifted right by 4 and masked with 3.
        unsigned v = (line[bit / 8] >> (8 - bps - bit % 8)) & ((1u << bps) - 1);
        o[0] = map[v][0], o[1] = map[v][1], o[2] = map[v][2], o[3] = 255;
      }
    }
  } else {
    // Everything else through libtiff's RGBA reader, which premultiplies.
    static_assert(sizeof(uint32_t) == 4);
    // Asks for the top row first whatever orientation the file has; the final 1 makes a read error
    // stop the conversion and fail the decode.
    if (!TIFFReadRGBAImageOriented(t, w, h, reinterpret_cast<uint32_t*>(px), ORIENTATION_TOPLEFT, 1))
      return Gdiplus::GenericError;
    for (size_t i = 0; i < n; ++i) std::swap(px[i * 4], px[i * 4 + 2]);  // R,G,B,A bytes to B,G,R,A
    // The reader multiplies straight alpha in as well, so this applies to both kinds of alpha,
    // unlike the direct path above.
    if (alpha) unpremultiply(px, n);
  }
  out.width = int(w);
  out.height = int(h);
  out.opaque = all_opaque(px, n);
  out.format = format_of(photometric, bps, spp, alpha);
  float rx = 0, ry = 0;
  uint16_t unit = RESUNIT_INCH;
  if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &rx) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &ry) && rx > 0 && ry > 0) {
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Pixels per centimetre become dots per inch: 40 * 2.54 = 101.6. With no unit the two values
    // give only an aspect ratio, so the resolution is not set.
    float k = unit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
    if (unit != RESUNIT_NONE) out.dpi_x = rx * k, out.dpi_y = ry * k;
  }
  return Gdiplus::Ok;
}

}  // namespace

Status decode(Bytes data, Decoded& out) {
  Stream s;
  s.data = data.data();
  s.size = data.size();
  // The m turns off memory mapping, in keeping with s_map.
  TIFF* t = open_stream(s, "rm");
  if (!t) return Gdiplus::GenericError;
  Closer close{t};
  return decode_page(t, out);
}

Status encode(const PixelView& image, const EncodeOptions&, std::vector<uint8_t>& out) {
  // Must be empty before the open, because s_size and s_read would present any old bytes as part
  // of the new file.
  out.clear();
  reserve_output(out, size_t(image.width) * size_t(image.height) * 4 + 4096);
  Stream s;
  s.out = &out;
  TIFF* t = open_stream(s, "w");
  if (!t) return Gdiplus::GenericError;
  Closer close{t};
  const uint32_t w = uint32_t(image.width), h = uint32_t(image.height);
  const bool alpha = !image.opaque || Gdiplus::IsAlphaPixelFormat(image.format);
  Indexed pal;
  int bits = 8;
  bool indexed = false;
  if (!alpha && Gdiplus::IsIndexedPixelFormat(image.format)) {
    bits = int(Gdiplus::GetPixelFormatSize(image.format));
    indexed = exact_palette(image, size_t(1) << bits, false, pal);
    // More colours than the format can index: the image is written as RGB, which needs 8 bits per
    // sample rather than the indexed depth.
    if (!indexed) bits = 8;
  }
  const uint16_t spp = indexed ? 1 : alpha ? 4 : 3;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, indexed ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, image.dpi_x > 0 ? image.dpi_x : 96.0f);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, image.dpi_y > 0 ? image.dpi_y : 96.0f);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  if (alpha) {
    // Declares the fourth sample as straight alpha, so decode copies it back without dividing.
    uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, types);
  }
  std::vector<uint16_t> cmap[3];
  if (indexed) {
    size_t entries = size_t(1) << bits;
    // libtiff reads 1 << bits entries from each array, however few colours the image uses, so the
    // rest must exist and are zero.
    for (auto& c : cmap) c.assign(entries, 0);
    for (size_t i = 0; i < pal.colors.size(); ++i) {
      // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080, and 255 becomes
      // 65535. decode_page turns both back into the same bytes.
      cmap[0][i] = uint16_t(((pal.colors[i] >> 16) & 0xFF) * 257);
      cmap[1][i] = uint16_t(((pal.colors[i] >> 8) & 0xFF) * 257);
      cmap[2][i] = uint16_t((pal.colors[i] & 0xFF) * 257);
    }
    TIFFSetField(t, TIFFTAG_COLORMAP, cmap[0].data(), cmap[1].data(), cmap[2].data());
  }
  // The default is worked out from the size of a row, so width, depth and samples per pixel have
  // to be set before it.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  // Four bytes a pixel is the widest row written here; RGB and packed indices use only its start.
  std::vector<uint8_t> line(size_t(w) * 4 + 1);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = image.bgra + size_t(y) * w * 4;
    if (indexed) {
      std::fill(line.begin(), line.end(), 0);
      const uint8_t* idx = pal.indices.data() + size_t(y) * w;
      for (uint32_t x = 0; x < w; ++x) {
        size_t bit = size_t(x) * bits;
        // Packs from the high bits down, as decode_page unpacks. The row was zeroed because the
        // indices are ORed in, and each fits its bits since exact_palette allowed at most 1 <<
        // bits colours.
        line[bit / 8] |= uint8_t(idx[x] << (8 - bits - bit % 8));
      }
    } else {
      for (uint32_t x = 0; x < w; ++x) {
        uint8_t* o = &line[size_t(x) * spp];
        o[0] = src[x * 4 + 2], o[1] = src[x * 4 + 1], o[2] = src[x * 4];
        if (alpha) o[3] = src[x * 4 + 3];
      }
    }
    if (TIFFWriteScanline(t, line.data(), y, 0) < 0) return Gdiplus::GenericError;
  }
  // Written here explicitly because TIFFClose returns nothing and could not report a failure.
  if (!TIFFWriteDirectory(t)) return Gdiplus::GenericError;
  // Cleared first, so that Closer does not close the handle a second time.
  close.t = nullptr;
  TIFFClose(t);
  return Gdiplus::Ok;
}

}  // namespace platform::codecs::tiff
