// PNG through libpng.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include <png.h>

#include "codecs/codec.h"
#include "codecs/on_demand.h"
#include "codecs/palette.h"

namespace platform::codecs::png {
namespace {

// pos never passes data.size(), so the subtraction in read_bytes cannot wrap.
struct Reader {
  Bytes data;
  size_t pos = 0;
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // Comparing n with what is left avoids an overflowing pos + n. png_error does not return: it
  // ends in on_error and jumps back to decode, so the copy below runs only with enough data.
  if (n > r->data.size() - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->data.data() + r->pos, n);
  r->pos += n;
}

// What libpng may allocate at once for itself (chunk buffers, rows): a chunk
// header in a hostile file can claim almost 2 GB, which libpng would allocate
// before finding the data is not there. The pixels are ours, not counted here.
constexpr png_alloc_size_t kLibraryAllocationMax = 256u * 1024 * 1024;

// A null result is libpng's ordinary out-of-memory case, so an oversized request ends in an error
// instead of a huge allocation. The memory comes from malloc and has to go back through
// capped_free.
png_voidp capped_malloc(png_structp, png_alloc_size_t size) {
  return size > kLibraryAllocationMax ? nullptr : std::malloc(size);
}
void capped_free(png_structp, png_voidp p) { std::free(p); }

// libpng's default handlers print and (for errors) abort without a jump buffer.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// Names the format nearest to how the file stores its pixels; the decoded buffer is 32-bit BGRA
// whatever this returns. A 2-bit palette is reported as 4bpp, having no format of its own, and
// 16-bit grey without transparency as 48bpp RGB.
Gdiplus::PixelFormat file_format(int color_type, int depth, bool has_trns) {
  switch (color_type) {
    case PNG_COLOR_TYPE_PALETTE:
      return depth == 1 ? PixelFormat1bppIndexed : depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    case PNG_COLOR_TYPE_GRAY:
      if (has_trns) return depth == 16 ? PixelFormat64bppARGB : PixelFormat32bppARGB;
      return depth == 1 ? PixelFormat1bppIndexed : depth == 16 ? PixelFormat48bppRGB : PixelFormat8bppIndexed;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return depth == 16 ? PixelFormat64bppARGB : PixelFormat32bppARGB;
    default:  // RGB
      if (has_trns) return depth == 16 ? PixelFormat64bppARGB : PixelFormat32bppARGB;
      return depth == 16 ? PixelFormat48bppRGB : PixelFormat24bppRGB;
  }
}

// No objects with destructors here: errors leave by longjmp.
Gdiplus::Status decode_into(png_structp png, png_infop info, Decoded& out, png_bytep* volatile& rows) {
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, color_type = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &color_type, &interlace, nullptr, nullptr);
  // decode raises libpng's own size limits to the maximum, so this check is what bounds the
  // picture before its buffer is allocated.
  Gdiplus::Status s = check_dimensions(w, h);
  if (s != Gdiplus::Ok) return s;
  // Both the transparency flag and the format are taken before png_read_update_info, which changes
  // info to describe the converted rows rather than the file.
  bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  out.format = file_format(color_type, depth, has_trns);

  png_set_expand(png);  // palette to RGB, tRNS to alpha, low-bit grey to 8 bits
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Adds an opaque fourth byte only to pixels that have no alpha of their own; alpha from the file
  // or from an expanded tRNS stays.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // libpng fills a whole row through each pointer, and the buffer has exactly w * 4 bytes per row,
  // so any other row size would write outside it.
  if (png_get_rowbytes(png, info) != size_t(w) * 4) return Gdiplus::GenericError;

  out.pixels = allocate_pixels(int(w), int(h), false);
  if (!out.pixels) return Gdiplus::OutOfMemory;
  // rows refers to the variable in decode, which frees the array even when an error jumps out of
  // this function.
  rows = new (std::nothrow) png_bytep[h];
  if (!rows) return Gdiplus::OutOfMemory;
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.pixels.get() + size_t(y) * w * 4;
  png_read_image(png, rows);
  // Reads the chunks after the pixels too, so text stored there is available to take_metadata. An
  // error here still fails the whole decode.
  png_read_end(png, nullptr);
  out.width = int(w);
  out.height = int(h);
  out.opaque = all_opaque(out.pixels.get(), size_t(w) * h);

  png_uint_32 rx = 0, ry = 0;
  int unit = 0;
  // The chunk counts pixels per metre: 3780 * 0.0254 gives 96.012 dpi. Without a usable value in
  // metres the resolution in out is left as it was.
  if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER && rx > 0 && ry > 0) {
    out.dpi_x = float(rx * 0.0254);
    out.dpi_y = float(ry * 0.0254);
  }
  return Gdiplus::Ok;
}

// The colour profile as its item and the XMP packet, which a new file made
// of the picture carries on.
Gdiplus::Status take_metadata(png_structp png, png_infop info, Decoded& out) {
  // An exception leaving this function would skip the cleanup in decode, so a failed allocation
  // becomes a status here.
  try {
    // The pointers libpng returns below belong to png and info, so everything is copied before
    // decode destroys them.
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile && length) {
      Property p;
      p.id = PropertyTagICCProfile;
      p.type = PropertyTagTypeUndefined;
      p.value.assign(profile, profile + length);
      out.properties.push_back(std::move(p));
    }
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    // iTXt text has its length in itxt_length, with text_length zero; the other kinds use
    // text_length. If several XMP packets are present, the last one is kept.
    for (int i = 0; i < count; ++i)
      if (text[i].key && text[i].text && std::strcmp(text[i].key, "XML:com.adobe.xmp") == 0)
        out.blocks.xmp.assign(text[i].text, text[i].itxt_length ? text[i].itxt_length : text[i].text_length);
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
  }
  return Gdiplus::Ok;
}

// Tags, IPTC and XMP as the metadata library finds them in the text
// chunks, with the profile libpng read when the library has none. A file
// whose chunks the library cannot parse keeps what libpng read.
Gdiplus::Status take_tags(Bytes data, Decoded& out) {
  // This scan of the chunk headers spares a file without such metadata the loading of the metadata
  // module.
  if (!carries_metadata(data)) return Gdiplus::Ok;
  try {
    std::vector<Property> items;
    MetadataBlocks blocks;
    if (exif_on_demand::read(data, items, blocks) != Gdiplus::Ok) return Gdiplus::Ok;
    // items replaces out.properties as a whole below, so a profile found only by libpng has to be
    // moved into it first. Were it added when items already has one, the picture would carry two.
    bool profile = false;
    for (const Property& p : items) profile |= p.id == PropertyTagICCProfile;
    if (!profile)
      for (Property& p : out.properties)
        if (p.id == PropertyTagICCProfile) items.push_back(std::move(p));
    if (blocks.xmp.empty()) blocks.xmp = std::move(out.blocks.xmp);
    out.properties = std::move(items);
    out.blocks = std::move(blocks);
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
  }
  return Gdiplus::Ok;
}

}  // namespace

bool sniff(Bytes data) { return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0; }

// Walks the chunks from just behind the 8-byte signature without checking their CRCs. Each has a
// 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC. The answer is a hint about
// whether to ask the metadata library, not proof that the file is valid.
bool carries_metadata(Bytes d) {
  auto type_is = [&](size_t at, const char* type) { return std::memcmp(d.data() + at, type, 4) == 0; };
  // The text chunks' keywords the metadata library reads: raw EXIF, IPTC and
  // XMP profiles, and XMP itself; others (Software, Comment...) are not for it.
  auto keyword_is_metadata = [&](size_t at, size_t length) {
    // A keyword has at most 79 bytes before its null, so 80 bytes are enough to find its end. The
    // caller has already cut length to the bytes present.
    const std::string_view text(reinterpret_cast<const char*>(d.data() + at), std::min<size_t>(length, 80));
    const std::string_view key = text.substr(0, text.find('\0'));
    return key.starts_with("Raw profile type") || key == "XML:com.adobe.xmp";
  };
  for (size_t i = 8; i + 8 <= d.size();) {
    const size_t length = size_t(d[i]) << 24 | size_t(d[i + 1]) << 16 | size_t(d[i + 2]) << 8 | d[i + 3];
    if (type_is(i + 4, "IEND")) return false;
    if (type_is(i + 4, "eXIf") || type_is(i + 4, "iCCP")) return true;
    if ((type_is(i + 4, "tEXt") || type_is(i + 4, "zTXt") || type_is(i + 4, "iTXt")) &&
        keyword_is_metadata(i + 8, std::min(length, d.size() - (i + 8))))
      return true;
    // The loop condition keeps i + 8 within the data, so the subtraction cannot wrap. This test
    // must come before the step below: a 13-byte IHDR at 8 leads to 8 + 12 + 13 = 33, but a false
    // length would lead far outside.
    if (length > d.size() - (i + 8)) break;  // cut short
    i += 12 + length;
  }
  return false;
}

Gdiplus::Status decode(Bytes data, Decoded& out) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning, nullptr,
                                              capped_malloc, capped_free);
  if (!png) return Gdiplus::OutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return Gdiplus::OutOfMemory;
  }
  // Lives in this frame because libpng keeps its address for as long as it reads.
  Reader reader{data, 0};
  // Volatile because it changes after setjmp: without that its value would be indeterminate after
  // a longjmp, and the delete below could miss the array or free a wrong address.
  png_bytep* volatile rows = nullptr;
  Gdiplus::Status status;
  // setjmp gives 0 the first time; any libpng error in the block comes back here with 1 and takes
  // the else branch.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reader, read_bytes);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Caps what a single chunk other than the pixels may take, well below the general limit in
    // capped_malloc.
    png_set_chunk_malloc_max(png, 64 * 1024 * 1024);
    status = decode_into(png, info, out, rows);
    if (status == Gdiplus::Ok) status = take_metadata(png, info, out);
  } else {
    status = Gdiplus::GenericError;
  }
  // Success and failure meet here. libpng frees its own structures, but the row pointers are ours
  // and are deleted separately.
  png_destroy_read_struct(&png, &info, nullptr);
  delete[] rows;
  // Runs on the raw file after libpng is gone, outside the reach of its longjmp, so it may use
  // objects with destructors.
  if (status == Gdiplus::Ok) status = take_tags(data, out);
  return status;
}

namespace {

// on_error discards the message, so failed is how encode tells a vector that could not grow from
// an error of libpng's own.
struct Writer {
  std::vector<uint8_t>* out;
  bool failed = false;
};

void write_bytes(png_structp png, png_bytep data, png_size_t n) {
  auto* w = static_cast<Writer*>(png_get_io_ptr(png));
  try {
    w->out->insert(w->out->end(), data, data + n);
  } catch (...) {
    w->failed = true;
    png_error(png, "out of memory");
  }
}
// write_bytes appends straight to the vector, so nothing is waiting to be flushed.
void flush_bytes(png_structp) {}

// An indexed image of few enough colours is written with its palette.
bool palette_of(const PixelView& image, Indexed& pal, int& depth) {
  // exact_palette is called without transparency and would drop alpha unnoticed, so only opaque
  // images qualify.
  if (!image.opaque || !Gdiplus::IsIndexedPixelFormat(image.format)) return false;
  depth = int(Gdiplus::GetPixelFormatSize(image.format));
  if (depth != 1 && depth != 4 && depth != 8) return false;
  // A depth of 4 allows 16 colours. An image that has gained more since it was indexed fails here
  // and is written as true colour.
  return exact_palette(image, size_t(1) << depth, false, pal);
}

// Owns nothing with a destructor, since errors leave by longjmp. pal is null for true colour, and
// packed is then unused; otherwise it is the caller's buffer for one packed row.
Gdiplus::Status encode_into(png_structp png, png_infop info, const PixelView& image, png_bytep* volatile& rows,
                            const Indexed* pal, int depth, uint8_t* packed) {
  // A format with alpha keeps its channel even when all pixels are opaque, so the file reads back
  // as an alpha format.
  const bool alpha = !image.opaque || Gdiplus::IsAlphaPixelFormat(image.format);
  const int type = pal ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), pal ? depth : 8, type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (pal) {
    png_color colors[256];
    for (size_t i = 0; i < pal->colors.size(); ++i)
      colors[i] = {png_byte(pal->colors[i] >> 16), png_byte(pal->colors[i] >> 8), png_byte(pal->colors[i])};
    png_set_PLTE(png, info, colors, int(pal->colors.size()));
  }
  // Dots per inch to whole pixels per metre, rounded: 96 / 0.0254 + 0.5 is 3780.03, stored as
  // 3780.
  if (image.dpi_x > 0 && image.dpi_y > 0)
    png_set_pHYs(png, info, png_uint_32(image.dpi_x / 0.0254 + 0.5), png_uint_32(image.dpi_y / 0.0254 + 0.5),
                 PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (pal) {
    const size_t row_bytes = (size_t(image.width) * depth + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
      // The indices are ORed in, so bits from the previous row must be cleared first.
      std::memset(packed, 0, row_bytes);
      const uint8_t* idx = pal->indices.data() + size_t(y) * image.width;
      for (int x = 0; x < image.width; ++x) {
        // Leftmost pixels go to the high bits. At depth 4, pixel 2 starts at bit 8 and is shifted
        // left by 4 in byte 1; pixel 3 starts at bit 12 and takes the low half of that byte.
        size_t bit = size_t(x) * depth;
        packed[bit / 8] |= uint8_t(idx[x] << (8 - depth - bit % 8));
      }
      png_write_row(png, packed);
    }
    png_write_end(png, nullptr);
    return Gdiplus::Ok;
  }
  // Set after the header is written: the file is declared as RGB or RGBA, and this only tells
  // libpng how the rows passed in are laid out.
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte
  rows = new (std::nothrow) png_bytep[image.height];
  if (!rows) return Gdiplus::OutOfMemory;
  // libpng takes non-const rows but copies each into its own buffer before changing it, so the
  // image stays untouched.
  for (int y = 0; y < image.height; ++y) rows[y] = const_cast<uint8_t*>(image.bgra) + size_t(y) * image.width * 4;
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return Gdiplus::Ok;
}

}  // namespace

Gdiplus::Status encode(const PixelView& image, const EncodeOptions&, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (!png) return Gdiplus::OutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return Gdiplus::OutOfMemory;
  }
  // Deflate at worst adds a little to the raw rows.
  reserve_output(out, (size_t(image.width) * 4 + 1) * size_t(image.height) * 101 / 100 + 4096);
  Writer writer{&out};
  png_bytep* volatile rows = nullptr;
  // pal and packed are built before setjmp, so a longjmp skips no destructor and both are released
  // on return.
  Indexed pal;
  int depth = 8;
  const bool indexed = palette_of(image, pal, depth);
  // A packed row needs at most one byte per pixel, at depth 8.
  std::vector<uint8_t> packed(indexed ? size_t(image.width) + 1 : 0);
  Gdiplus::Status status;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &writer, write_bytes, flush_bytes);
    status = encode_into(png, info, image, rows, indexed ? &pal : nullptr, depth, packed.data());
  } else {
    status = writer.failed ? Gdiplus::OutOfMemory : Gdiplus::GenericError;
  }
  png_destroy_write_struct(&png, &info);
  delete[] rows;
  return status;
}

namespace {

// The CRC-32 that PNG chunks end with, taken low bit first through a table built on the first
// call.
uint32_t crc32(const uint8_t* p, size_t n) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void put_be32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// The metadata library writes a new file's profile under an empty name,
// which PNG does not allow: libpng, and so most readers, drop such a chunk.
void name_profile(std::vector<uint8_t>& file) {
  static constexpr char kName[] = "ICC profile";
  constexpr size_t kNameLength = sizeof kName - 1;
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = be32(&file[at]);
    // The loop condition guarantees 12 bytes from at, so the subtraction cannot wrap; a chunk
    // reaching past the end stops the walk with the file unchanged.
    if (length > file.size() - at - 12) return;
    const uint8_t* type = &file[at + 4];
    if (std::memcmp(type, "IDAT", 4) == 0) return;  // a profile comes before the pixels
    if (std::memcmp(type, "iCCP", 4) == 0) {
      // The data starts with the null-terminated name, so a first byte other than null means the
      // profile already has one.
      if (length == 0 || file[at + 8] != 0) return;
      // Inserted ahead of the null, which then ends the new name. The insertion can move the
      // buffer and leave type dangling, so the lines below index file again.
      file.insert(file.begin() + ptrdiff_t(at + 8), kName, kName + kNameLength);
      put_be32(&file[at], length + uint32_t(kNameLength));
      // The name adds 11 bytes, so a length of 300 becomes 311. The CRC covers the type and the
      // data but not the length field, hence 4 more bytes than the new length.
      const size_t crc_at = at + 8 + length + kNameLength;
      put_be32(&file[crc_at], crc32(&file[at + 4], 4 + length + kNameLength));
      return;
    }
    at += 12 + length;
  }
}

}  // namespace

// The name is repaired after the module has rewritten the file, because the faulty chunk comes
// from that step. If the insertion runs out of memory, file already holds the edit.
Gdiplus::Status write_metadata(std::vector<uint8_t>& file, const MetadataEdit& edit) {
  Gdiplus::Status s = exif_on_demand::write(file, edit);
  if (s != Gdiplus::Ok) return s;
  try {
    name_profile(file);
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
  }
  return Gdiplus::Ok;
}

}  // namespace platform::codecs::png
