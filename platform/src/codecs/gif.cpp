// GIF through giflib: the first frame on the logical screen; written with a
// palette of the image's own colours or a fixed colour cube.
#include <cstring>

#include <gif_lib.h>

#include "codecs/codec.h"
#include "codecs/palette.h"

namespace platform::codecs::gif {
namespace {

using Gdiplus::Status;

// Feeds giflib from memory and gathers what it writes in a vector, through callbacks that find
// their state in the handle's UserData. Decoding opens a handle, walks the records to the first
// image descriptor and expands its colour indices to BGRA on a canvas the size of the logical
// screen. Encoding picks a palette, then puts the screen descriptor, an optional transparency
// extension, the image descriptor and the rows, in that order. In both directions a guard object
// closes the handle when a step fails.
struct Reader {
  Bytes data;
  size_t pos = 0;
};

int read_bytes(GifFileType* f, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(f->UserData);
  // pos never passes the size, so the subtraction cannot wrap. Near the end giflib gets fewer
  // bytes than it asked for, which it takes as a read failure.
  size_t take = std::min(size_t(n < 0 ? 0 : n), r->data.size() - r->pos);
  std::memcpy(out, r->data.data() + r->pos, take);
  r->pos += take;
  return int(take);
}

struct Closer {
  GifFileType* f;
  bool writing;
  ~Closer() {
    int err = 0;
    if (f) writing ? EGifCloseFile(f, &err) : DGifCloseFile(f, &err);
  }
};

Status first_frame(GifFileType* f, Decoded& out) {
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(f, &type) == GIF_ERROR) return Gdiplus::GenericError;
    if (type == TERMINATE_RECORD_TYPE) return Gdiplus::GenericError;  // no image at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(f, &code, &ext) == GIF_ERROR) return Gdiplus::GenericError;
      // ext[0] is the block's length; bit 0 of the flags in ext[1] says that ext[4] holds a
      // transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
      // The remaining sub-blocks must be read up to the null one, or the next record type would be
      // read from the middle of the extension.
      while (ext) {
        if (DGifGetExtensionNext(f, &ext) == GIF_ERROR) return Gdiplus::GenericError;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(f) == GIF_ERROR) return Gdiplus::GenericError;
    const GifImageDesc& d = f->Image;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : f->SColorMap;
    if (!map) return Gdiplus::GenericError;
    int64_t sw = f->SWidth, sh = f->SHeight;
    // A screen without a size takes the frame's.
    if (sw <= 0 || sh <= 0) sw = d.Width, sh = d.Height;
    Status s = check_dimensions(sw, sh);
    if (s != Gdiplus::Ok) return s;
    // The frame may be larger than the screen, and its width sizes the line buffer below.
    s = check_dimensions(d.Width, d.Height);
    if (s != Gdiplus::Ok) return s;
    out.pixels = allocate_pixels(int(sw), int(sh), true);
    if (!out.pixels) return Gdiplus::OutOfMemory;
    out.width = int(sw);
    out.height = int(sh);
    // Outside the frame: the background colour, or clear when the frame is
    // transparent.
    uint32_t bg = 0;
    // The index is checked against the global map, since the file may name a colour that is not
    // there. Red 255, 0, 0 gives 0xFFFF0000, stored as the bytes 0, 0, 255, 255.
    if (transparent < 0 && f->SColorMap && f->SBackGroundColor < f->SColorMap->ColorCount) {
      const GifColorType& c = f->SColorMap->Colors[f->SBackGroundColor];
      bg = 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    }
    uint8_t* px = out.pixels.get();
    for (size_t i = 0, n = size_t(sw) * sh; i < n; ++i)
      px[i * 4] = uint8_t(bg), px[i * 4 + 1] = uint8_t(bg >> 8), px[i * 4 + 2] = uint8_t(bg >> 16),
              px[i * 4 + 3] = uint8_t(bg >> 24);

    std::vector<GifPixelType> line(size_t(d.Width));
    // Interlaced rows arrive in four passes: with a height of 10 they are 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += d.Interlace ? kStep[pass] : 1) {
        // Read the row even when it falls off the screen, because the compressed data can only be
        // taken in sequence.
        if (DGifGetLine(f, line.data(), d.Width) == GIF_ERROR) return Gdiplus::GenericError;
        int64_t oy = int64_t(d.Top) + y;
        if (oy < 0 || oy >= sh) continue;
        for (int x = 0; x < d.Width; ++x) {
          int64_t ox = int64_t(d.Left) + x;
          if (ox < 0 || ox >= sw) continue;
          uint8_t* o = px + (size_t(oy) * size_t(sw) + size_t(ox)) * 4;
          int v = line[size_t(x)];
          // Without transparency the value is -1, which no index equals.
          if (v == transparent) {
            o[0] = o[1] = o[2] = o[3] = 0;
          } else if (v < map->ColorCount) {
            o[0] = map->Colors[v].Blue, o[1] = map->Colors[v].Green, o[2] = map->Colors[v].Red, o[3] = 255;
          } else {
            // An index past the end of the map becomes opaque black instead of a read beyond the
            // colours.
            o[0] = o[1] = o[2] = 0, o[3] = 255;
          }
        }
      }
    }
    // Records the file's own kind of format; the pixels themselves are four bytes each.
    out.format = PixelFormat8bppIndexed;
    out.opaque = all_opaque(px, size_t(sw) * sh);
    return Gdiplus::Ok;
  }
}

}  // namespace

bool sniff(Bytes d) {
  return d.size() >= 6 && std::memcmp(d.data(), "GIF8", 4) == 0 && (d[4] == '7' || d[4] == '9') && d[5] == 'a';
}

Status decode(Bytes data, Decoded& out) {
  Reader reader{data, 0};
  int err = 0;
  GifFileType* f = DGifOpen(&reader, read_bytes, &err);
  if (!f) return err == D_GIF_ERR_NOT_ENOUGH_MEM ? Gdiplus::OutOfMemory : Gdiplus::GenericError;
  // Declared after the reader, so the handle is closed while the reader still exists.
  Closer close{f, false};
  return first_frame(f, out);
}

namespace {

int write_bytes(GifFileType* f, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(f->UserData);
  // An exception must not unwind through the C library; a count of 0 tells it that the write
  // failed.
  try {
    out->insert(out->end(), data, data + n);
  } catch (...) {
    return 0;
  }
  return n;
}

}  // namespace

Status encode(const PixelView& image, const EncodeOptions&, std::vector<uint8_t>& out) {
  // The format stores both sizes in 16 bits.
  if (image.width > 65535 || image.height > 65535) return Gdiplus::InvalidParameter;
  Indexed pal;
  if (!exact_palette(image, 256, true, pal)) cube_palette(image, !image.opaque, pal);
  // Colour maps hold a power of two entries, at least 2: five colours give 3 bits and a map of 8.
  int bits = 1;
  while ((1 << bits) < int(pal.colors.size())) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) return Gdiplus::OutOfMemory;
  for (size_t i = 0; i < pal.colors.size(); ++i) {
    map->Colors[i].Red = uint8_t(pal.colors[i] >> 16);
    map->Colors[i].Green = uint8_t(pal.colors[i] >> 8);
    map->Colors[i].Blue = uint8_t(pal.colors[i]);
  }
  int err = 0;
  GifFileType* f = EGifOpen(&out, write_bytes, &err);
  if (!f) {
    GifFreeMapObject(map);
    return Gdiplus::GenericError;
  }
  Status s = Gdiplus::Ok;
  {
    Closer close{f, true};
    // The transparency extension belongs to GIF89a, and the version goes out with the screen
    // descriptor, so it is set first.
    EGifSetGifVersion(f, true);
    if (EGifPutScreenDesc(f, image.width, image.height, bits, 0, map) == GIF_ERROR) s = Gdiplus::GenericError;
    if (s == Gdiplus::Ok && pal.transparent >= 0) {
      // Flag bit 0 marks the last byte as a transparent index; the delay between them is zero. The
      // block applies to the image that follows it.
      GifByteType gce[4] = {1, 0, 0, GifByteType(pal.transparent)};
      if (EGifPutExtension(f, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_ERROR) s = Gdiplus::GenericError;
    }
    if (s == Gdiplus::Ok && EGifPutImageDesc(f, 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR)
      s = Gdiplus::GenericError;
    for (int y = 0; s == Gdiplus::Ok && y < image.height; ++y)
      if (EGifPutLine(f, pal.indices.data() + size_t(y) * image.width, image.width) == GIF_ERROR)
        s = Gdiplus::GenericError;
    if (s == Gdiplus::Ok) {
      // Closing also writes the trailer, so its result counts. The guard lets go first, or the
      // handle would be closed twice.
      close.f = nullptr;
      if (EGifCloseFile(f, &err) == GIF_ERROR) s = Gdiplus::GenericError;
    }
  }
  GifFreeMapObject(map);
  return s;
}

}  // namespace platform::codecs::gif
