// The codec table: one entry per file format, each implemented in a file of
// its own. Decoders work on a byte span and produce the canonical pixel form
// of a bitmap: B, G, R, A bytes, not premultiplied, rows of 4 x width bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <platform/gdiplus_imaging.h>

namespace platform::codecs {

using Bytes = std::span<const uint8_t>;

struct Property {
  PROPID id = 0;
  WORD type = 0;
  std::vector<uint8_t> value;  // numbers little-endian
  bool operator==(const Property&) const = default;
};

// Metadata a file carries whole, beside its tags: they have no property item
// but go with the picture into a new file. The ICC profile is the item
// PropertyTagICCProfile.
struct MetadataBlocks {
  std::string xmp;            // the XMP packet as the file holds it
  std::vector<uint8_t> iptc;  // IPTC records
  bool empty() const { return xmp.empty() && iptc.empty(); }
};

// What a metadata write does to an encoded file. For a file just encoded
// `set` holds every item and `blocks` what the source carried; for a file
// edited in place only the items that changed are named and everything
// else in the file stays as it is.
struct MetadataEdit {
  std::vector<Property> set;  // replaced or added
  std::vector<PROPID> removed;
  const MetadataBlocks* blocks = nullptr;  // null: the file's own are kept
  bool empty() const { return set.empty() && removed.empty() && !blocks; }
};

// Pixel memory. Large buffers are mapped with huge pages: faulting in a
// 24-megapixel image page by page costs more than decoding much of it.
struct PixelFree {
  size_t mapped = 0;  // bytes of an anonymous mapping; 0 for the heap
  void operator()(uint8_t* p) const;
};
using PixelBuffer = std::unique_ptr<uint8_t[], PixelFree>;

struct Decoded {
  int width = 0, height = 0;
  PixelBuffer pixels;  // BGRA, straight alpha, stride 4 x width
  Gdiplus::PixelFormat format = PixelFormat32bppARGB;  // what the file holds
  bool opaque = true;                                  // every alpha is 255
  float dpi_x = 96, dpi_y = 96;
  std::vector<Property> properties;
  MetadataBlocks blocks;
  // After a reduced decode: the size of the picture itself, of which the
  // pixels (width x height, rounded up) are a reduction by `scale`; 0 when
  // they are the picture.
  int full_width = 0, full_height = 0;
  double scale = 1;
};

// What a decode for a screen must still cover: the smallest reduction the
// codec can decode that is at least this size on both sides.
struct Reduction {
  int min_width = 0, min_height = 0;
  // The picture sooner: decoded by two decoders at once where the file
  // allows, for about a quarter more processor time in all (none more with
  // restart markers).
  bool soonest = false;
};

// What an encoder reads.
struct PixelView {
  int width = 0, height = 0;
  const uint8_t* bgra = nullptr;  // stride 4 x width
  bool opaque = true;
  Gdiplus::PixelFormat format = PixelFormat32bppARGB;
  float dpi_x = 96, dpi_y = 96;
};

struct EncodeOptions {
  int quality = 75;  // JPEG, 0..100
};

struct Codec {
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  CLSID clsid;
  GUID format;
  std::span<const uint8_t> signature;  // for the codec record
  bool (*sniff)(Bytes data);
  Gdiplus::Status (*decode)(Bytes data, Decoded& out);
  // Null when the format cannot be written.
  Gdiplus::Status (*encode)(const PixelView& image, const EncodeOptions& options, std::vector<uint8_t>& out);
  // Metadata of an encoded file as property items and blocks, and writing
  // them into one; null when the format carries none we read. A write that
  // cannot store every item fails and leaves the file as it was.
  Gdiplus::Status (*read_metadata)(Bytes data, std::vector<Property>& out, MetadataBlocks& blocks);
  Gdiplus::Status (*write_metadata)(std::vector<uint8_t>& file, const MetadataEdit& edit);
  // Whether the file holds anything read_metadata reads, told from its
  // structure alone, so that a file without opens no metadata library; null:
  // always read it.
  bool (*carries_metadata)(Bytes data) = nullptr;
};

// In the order the encoder and decoder lists give them.
std::span<const Codec> codec_table();
const Codec* find_codec_by_clsid(const CLSID& clsid);
// The codec whose signature the bytes start with, or null.
const Codec* sniff_codec(Bytes data);

// Decode with the codec the bytes name; UnknownImageFormat when none does.
// With `reduce`, a codec that can decode at a reduced scale (JPEG) does so;
// the others decode in full.
Gdiplus::Status decode_image(Bytes data, Decoded& out, const Reduction* reduce = nullptr);

// Largest number of pixels a decoder or a new bitmap accepts
// (PLATFORM_MAX_IMAGE_PIXELS, default 400 megapixels).
uint64_t max_image_pixels();
// Ok when width x height is positive and within the limit, OutOfMemory when
// above it, InvalidParameter when not positive.
Gdiplus::Status check_dimensions(int64_t width, int64_t height);
// Uninitialised (or zeroed) canonical pixels; null when memory is short.
PixelBuffer allocate_pixels(int width, int height, bool zeroed);
// n bytes, not cleared; large ones aligned and advised for huge pages, or
// the big buffer last freed when it is about that size (fresh says which).
PixelBuffer allocate_bytes(size_t n);
// Room for an encoder's output of up to `bytes`, taken up front so that the
// output is written once where it stays (address space only until written);
// when it cannot be had, the output grows as it fills instead.
void reserve_output(std::vector<uint8_t>& out, size_t bytes);
PixelBuffer allocate_bytes(size_t n, bool* fresh);
// With `fault` false, a fresh big buffer's pages are left to come in on
// first touch or by populate_from_end.
PixelBuffer allocate_bytes(size_t n, bool* fresh, bool fault);
// n bytes, not cleared, in small pages (a process just started gets those
// far sooner than its first huge ones), kept for reuse when freed as the big
// buffers are: the next picture of about that size takes them again.
PixelBuffer allocate_small_pages(size_t n);
// allocate_pixels(width, height, false) whose fresh pages are not brought in.
PixelBuffer allocate_pixels_unfaulted(int width, int height, bool* fresh);
// Brings in the pages of [p, p + n), p aligned to a huge page, a chunk at a
// time from the end, the chunks shared out through `taken` among the threads
// calling it; no byte changes, so another thread may write the buffer from
// its start meanwhile.
void populate_from_end(uint8_t* p, size_t n, std::atomic<size_t>& taken);
// Gives back the big buffer kept for reuse (at the end of a session).
void release_spare_pixels();
// Whether every alpha byte of the canonical pixels is 255.
bool all_opaque(const uint8_t* bgra, size_t pixel_count);

// Codec entry points, one file each.
namespace jpeg {
bool sniff(Bytes);
Gdiplus::Status decode(Bytes, Decoded&);
// At the smallest of the DCT scales n/8 that still covers the reduction.
Gdiplus::Status decode_reduced(Bytes, const Reduction&, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
// Whether a segment before the first scan may hold tags, XMP, a profile or IPTC.
bool carries_metadata(Bytes);
// Where a second decoder of a file with restart markers may start on its
// own: the data after the marker that begins a row of MCUs, the nearest to
// `wanted_row` of those a fresh decoder can take up (every eighth marker,
// as their numbers cycle through eight). False when there is none.
struct RestartSeam {
  size_t header = 0;  // the file's bytes before its coded data
  size_t tail = 0;    // where the data after the seam's marker starts
  int mcu_row = 0;    // the row of MCUs it begins
};
bool restart_seam(Bytes, int wanted_row, RestartSeam& seam);
}  // namespace jpeg
namespace png {
bool sniff(Bytes);
// The pixels, then the profile, tags, XMP and IPTC the file's chunks hold.
Gdiplus::Status decode(Bytes, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
Gdiplus::Status write_metadata(std::vector<uint8_t>& file, const MetadataEdit& edit);
// Whether a chunk may hold tags, XMP, a profile or IPTC.
bool carries_metadata(Bytes);
}  // namespace png
namespace gif {
bool sniff(Bytes);
Gdiplus::Status decode(Bytes, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
}  // namespace gif
namespace tiff {
bool sniff(Bytes);
Gdiplus::Status decode(Bytes, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
}  // namespace tiff
namespace bmp {
bool sniff(Bytes);
Gdiplus::Status decode(Bytes, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
}  // namespace bmp
namespace ico {
bool sniff(Bytes);
Gdiplus::Status decode(Bytes, Decoded&);
}  // namespace ico
namespace exif {
// EXIF/TIFF tags of a JPEG, TIFF or PNG file, in the file's order, then its
// ICC profile; its XMP and IPTC into `blocks`.
Gdiplus::Status read(Bytes file, std::vector<Property>& out, MetadataBlocks& blocks);
// Applies the edit to an encoded JPEG, TIFF or PNG file.
Gdiplus::Status write(std::vector<uint8_t>& file, const MetadataEdit& edit);
}  // namespace exif

}  // namespace platform::codecs
