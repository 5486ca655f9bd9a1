#include "codecs/codec.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>

#include "codecs/on_demand.h"
#include "core/thread_pool.h"

namespace platform::codecs {
namespace {

constexpr uint8_t kBmpSig[] = {'B', 'M'};
constexpr uint8_t kJpegSig[] = {0xFF, 0xD8};
constexpr uint8_t kGifSig[] = {'G', 'I', 'F', '8'};
constexpr uint8_t kTiffSig[] = {'I', 'I', 0x2A, 0x00};
constexpr uint8_t kPngSig[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kIcoSig[] = {0x00, 0x00, 0x01, 0x00};

constexpr GUID codec_clsid(uint32_t n) {
  return GUID{0x557cf400u + n, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// Encoders first in the order the encoder list gives them; decoders are all
// of them in this order.
constexpr Codec kCodecs[] = {
    {u"BMP codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", codec_clsid(0), ImageFormatBMP, kBmpSig, bmp::sniff,
     bmp::decode, bmp::encode, nullptr, nullptr},
    {u"JPEG codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", codec_clsid(1), ImageFormatJPEG, kJpegSig,
     jpeg::sniff, jpeg::decode, jpeg::encode, exif_on_demand::read, exif_on_demand::write, jpeg::carries_metadata},
    {u"GIF codec", u"GIF", u"*.GIF", u"image/gif", codec_clsid(2), ImageFormatGIF, kGifSig, gif::sniff, gif::decode,
     gif::encode, nullptr, nullptr},
    {u"TIFF codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", codec_clsid(5), ImageFormatTIFF, kTiffSig, tiff::sniff,
     tiff_on_demand::decode, tiff_on_demand::encode, exif_on_demand::read, exif_on_demand::write},
    {u"PNG codec", u"PNG", u"*.PNG", u"image/png", codec_clsid(6), ImageFormatPNG, kPngSig, png::sniff, png::decode,
     png::encode, nullptr, png::write_metadata},  // the decoder reads its own metadata
    {u"ICO codec", u"ICO", u"*.ICO", u"image/x-icon", codec_clsid(7), ImageFormatIcon, kIcoSig, ico::sniff,
     ico::decode, nullptr, nullptr, nullptr},
};

// The resolution tags, when the file has them.
void resolution_from_tags(Decoded& out) {
  auto rational = [&](PROPID id, double& v) {
    for (const Property& p : out.properties)
      if (p.id == id && p.type == PropertyTagTypeRational && p.value.size() >= 8) {
        const uint8_t* b = p.value.data();
        uint32_t n = uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
        uint32_t d = uint32_t(b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24);
        if (!n || !d) return false;
        v = double(n) / d;
        return true;
      }
    return false;
  };
  int unit = 2;
  for (const Property& p : out.properties)
    if (p.id == 0x0128 && p.type == PropertyTagTypeShort && p.value.size() >= 2) unit = p.value[0] | p.value[1] << 8;
  double x = 0, y = 0;
  if (unit != 2 && unit != 3) return;
  if (!rational(0x011A, x) || !rational(0x011B, y)) return;
  double k = unit == 3 ? 2.54 : 1.0;
  if (x * k > 0 && x * k < 1e6 && y * k > 0 && y * k < 1e6) out.dpi_x = float(x * k), out.dpi_y = float(y * k);
}

}  // namespace

std::span<const Codec> codec_table() { return kCodecs; }

const Codec* find_codec_by_clsid(const CLSID& clsid) {
  for (const Codec& c : kCodecs)
    if (c.clsid == clsid) return &c;
  return nullptr;
}

const Codec* sniff_codec(Bytes data) {
  for (const Codec& c : kCodecs)
    if (c.sniff(data)) return &c;
  return nullptr;
}

Gdiplus::Status decode_image(Bytes data, Decoded& out, const Reduction* reduce) {
  const Codec* codec = sniff_codec(data);
  if (!codec) return Gdiplus::UnknownImageFormat;
  Gdiplus::Status s = reduce && codec->decode == jpeg::decode ? jpeg::decode_reduced(data, *reduce, out)
                                                               : codec->decode(data, out);
  if (s != Gdiplus::Ok) {
    out = Decoded{};
    return s;
  }
  if (codec->read_metadata && out.properties.empty() && (!codec->carries_metadata || codec->carries_metadata(data))) {
    // Metadata a decoder cannot parse leaves the image without items.
    if (codec->read_metadata(data, out.properties, out.blocks) != Gdiplus::Ok) {
      out.properties.clear();
      out.blocks = MetadataBlocks{};
    }
  }
  // The EXIF tags win over a JPEG's JFIF header, as cameras fill them.
  resolution_from_tags(out);
  return Gdiplus::Ok;
}

uint64_t max_image_pixels() {
  static const uint64_t limit = [] {
    const char* v = std::getenv("PLATFORM_MAX_IMAGE_PIXELS");
    if (v && *v) {
      char* end = nullptr;
      unsigned long long n = std::strtoull(v, &end, 10);
      if (end && *end == 0 && n > 0) return uint64_t(n);
    }
    return uint64_t(400) * 1000 * 1000;
  }();
  return limit;
}

Gdiplus::Status check_dimensions(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return Gdiplus::InvalidParameter;
  if (width > (int64_t(1) << 30) || height > (int64_t(1) << 30)) return Gdiplus::OutOfMemory;
  if (uint64_t(width) * uint64_t(height) > max_image_pixels()) return Gdiplus::OutOfMemory;
  return Gdiplus::Ok;
}

namespace {

// Big mappings kept back when freed, for the next big allocations of about
// their size: pages the process already touched cost nothing, while new ones
// cost a fault and clearing each (on this kind of machine, fresh memory comes
// at a fifth of copying speed). A slideshow's next picture and its reduced
// copy, a lock after a lock, reuse them. Two: a picture and its reduced copy.
struct Spare {
  std::mutex lock;
  struct Slot {
    uint8_t* p = nullptr;
    size_t size = 0;
  } slots[2];
} spare;

uint8_t* take_spare(size_t n) {
  std::lock_guard<std::mutex> hold(spare.lock);
  Spare::Slot* best = nullptr;
  for (Spare::Slot& s : spare.slots)
    if (s.p && s.size >= n && s.size / 2 <= n && (!best || s.size < best->size)) best = &s;
  if (!best) return nullptr;
  uint8_t* p = best->p;
  if (best->size > n) munmap(p + n, best->size - n);  // n and the size are multiples of the page
  *best = {};
  return p;
}

// Each fresh page costs a fault and its clearing, at a fraction of copying
// speed on this kind of machine; the workers take them side by side, several
// times faster than the one thread that would meet them while writing.
void fault_in(uint8_t* p, size_t n) {
  constexpr size_t kPage = 4096, kPart = size_t(8) << 20;
  const int parts = int(std::min<size_t>(size_t(platform::parallel_width()), n / kPart));
  if (parts <= 1) return;
  platform::run_parts(parts, [&](int t) {
    volatile uint8_t* q = p;
    for (size_t i = n * size_t(t) / size_t(parts); i < n * size_t(t + 1) / size_t(parts); i += kPage) q[i] = 0;
  });
}

}  // namespace

void release_spare_pixels() {
  std::lock_guard<std::mutex> hold(spare.lock);
  for (Spare::Slot& s : spare.slots) {
    if (s.p) munmap(s.p, s.size);
    s = {};
  }
}

void PixelFree::operator()(uint8_t* p) const {
  if (!p) return;
  if (!mapped) {
    std::free(p);
    return;
  }
  std::lock_guard<std::mutex> hold(spare.lock);
  // Kept in an empty slot, else in place of a smaller one, else given back.
  Spare::Slot* slot = nullptr;
  for (Spare::Slot& s : spare.slots)
    if (!s.p) {
      slot = &s;
      break;
    }
  if (!slot) {
    Spare::Slot* smallest = spare.slots[0].size <= spare.slots[1].size ? &spare.slots[0] : &spare.slots[1];
    if (smallest->size < mapped) slot = smallest;
  }
  if (!slot) {
    munmap(p, mapped);
    return;
  }
  if (slot->p) munmap(slot->p, slot->size);
  slot->p = p;
  slot->size = mapped;
}

void reserve_output(std::vector<uint8_t>& out, size_t bytes) {
  try {
    out.reserve(bytes);
  } catch (...) {
  }
}

PixelBuffer allocate_bytes(size_t n) {
  return allocate_bytes(n, nullptr);
}

PixelBuffer allocate_bytes(size_t n, bool* fresh) { return allocate_bytes(n, fresh, true); }

PixelBuffer allocate_bytes(size_t n, bool* fresh, bool fault) {
  constexpr size_t kHuge = size_t(2) << 20;
  if (fresh) *fresh = true;
  if (n >= 2 * kHuge) {
    n = (n + 4095) & ~size_t(4095);
    if (uint8_t* p = take_spare(n)) {
      if (fresh) *fresh = false;
      return PixelBuffer(p, PixelFree{n});
    }
    // Aligned to a huge page, so that the system can back it with huge pages
    // from the first touch: a few faults instead of one per 4 KB.
    const size_t span = n + kHuge;
    void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    auto* base = static_cast<uint8_t*>(m);
    auto* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHuge - 1) & ~(kHuge - 1));
    if (p > base) munmap(base, size_t(p - base));
    if (base + span > p + n) munmap(p + n, size_t(base + span - (p + n)));
    madvise(p, n, MADV_HUGEPAGE);
    if (fault) fault_in(p, n);
    return PixelBuffer(p, PixelFree{n});  // zeroed by the system
  }
  return PixelBuffer(static_cast<uint8_t*>(std::malloc(n ? n : 1)));
}

PixelBuffer allocate_small_pages(size_t n) {
  constexpr size_t kHuge = size_t(2) << 20;
  if (n < 2 * kHuge) return PixelBuffer(static_cast<uint8_t*>(std::malloc(n ? n : 1)));
  n = (n + 4095) & ~size_t(4095);
  if (uint8_t* p = take_spare(n)) return PixelBuffer(p, PixelFree{n});
  void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  return PixelBuffer(static_cast<uint8_t*>(m), PixelFree{n});
}

PixelBuffer allocate_pixels_unfaulted(int width, int height, bool* fresh) {
  if (check_dimensions(width, height) != Gdiplus::Ok) return nullptr;
  return allocate_bytes(size_t(width) * size_t(height) * 4, fresh, false);
}

void populate_from_end(uint8_t* p, size_t n, std::atomic<size_t>& taken) {
  constexpr size_t kChunk = size_t(2) << 20;
  const size_t chunks = (n + kChunk - 1) / kChunk;
  for (size_t c; (c = taken.fetch_add(1)) < chunks;) {
    const size_t lo = (chunks - 1 - c) * kChunk;
    // Without it (an older system) the writer meets the pages itself.
    if (madvise(p + lo, std::min(n, lo + kChunk) - lo, MADV_POPULATE_WRITE) != 0) return;
  }
}

PixelBuffer allocate_pixels(int width, int height, bool zeroed) {
  if (check_dimensions(width, height) != Gdiplus::Ok) return nullptr;
  const size_t n = size_t(width) * size_t(height) * 4;
  bool fresh = true;
  PixelBuffer p = allocate_bytes(n, &fresh);
  if (p && zeroed && (!p.get_deleter().mapped || !fresh)) std::memset(p.get(), 0, n);
  return p;
}

namespace {

// Blocks without an early exit inside, so that the AND of their words runs
// vectorised at the speed of reading memory; `stop` is looked at between
// blocks, so that one part finding a translucent pixel ends the others.
bool opaque_run(const uint8_t* bgra, size_t pixel_count, const std::atomic<bool>* stop) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "alpha is the top byte of a pixel word");
  constexpr size_t kBlock = 256;
  size_t i = 0;
  for (; i + kBlock <= pixel_count; i += kBlock) {
    uint32_t all = 0xFFFFFFFFu;
    const uint8_t* p = bgra + i * 4;
    for (size_t k = 0; k < kBlock; ++k) {
      uint32_t v;
      std::memcpy(&v, p + k * 4, 4);
      all &= v;
    }
    if ((all >> 24) != 0xFF) return false;
    if (stop && (i & 0xFFFF) == 0 && stop->load(std::memory_order_relaxed)) return false;
  }
  for (; i < pixel_count; ++i)
    if (bgra[i * 4 + 3] != 255) return false;
  return true;
}

}  // namespace

bool all_opaque(const uint8_t* bgra, size_t pixel_count) {
  // A big picture is read by the workers side by side.
  constexpr size_t kPart = size_t(2) << 20;  // pixels
  const int parts = int(std::min<size_t>(size_t(platform::parallel_width()), pixel_count / kPart));
  if (parts <= 1) return opaque_run(bgra, pixel_count, nullptr);
  std::atomic<bool> translucent{false};
  platform::run_parts(parts, [&](int t) {
    const size_t from = pixel_count * size_t(t) / size_t(parts), to = pixel_count * size_t(t + 1) / size_t(parts);
    if (!opaque_run(bgra + from * 4, to - from, &translucent)) translucent.store(true, std::memory_order_relaxed);
  });
  return !translucent.load();
}

}  // namespace platform::codecs
