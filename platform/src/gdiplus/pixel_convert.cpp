/*
 * Converts rows of pixels between four-byte BGRA and either packed BGR or premultiplied BGRA, and
 * takes such rows back into a BGRA original. The take functions compare a row with the original,
 * rewrite the pixels that differ and return whether there were any. Pixels that still match keep
 * the alpha or colour detail that the other format cannot hold. The BGR functions choose between
 * SSSE3 and plain loops by a flag set at start-up, while the premultiplied ones use SSE2 where it
 * is compiled in; either way the resulting bytes are the same.
 */
#include "gdiplus/pixel_convert.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define PIXELS_X86 1
#include <tmmintrin.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::pixels {

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are read as B | G << 8 | R << 16 | A << 24");

constexpr uint32_t kAlpha = 0xFF000000u;

// Going through memcpy allows any alignment.
inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
// Reads exactly three bytes, so the last pixel of a row does not reach past its end.
inline uint32_t load24(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// Pixels of one block: big enough for the vector loops, small enough that
// a block that changed is redone while it is in the cache.
constexpr size_t kBlock = 16;

// Picks the pixels of a block that changed: those whose colour differs from
// `now` take it (opaque), the rest keep `was`.
bool take_block(const uint32_t* now, uint8_t* bgra, size_t n) {
  uint32_t any = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint32_t was = load32(bgra + 4 * k);
    // Alpha is left out of the comparison: 0x80112233 against the colour 0x112233 gives no
    // difference, and the pixel keeps its alpha of 0x80.
    const uint32_t diff = (was ^ now[k]) & ~kAlpha;
    any |= diff;
    store32(bgra + 4 * k, diff ? now[k] | kAlpha : was);
  }
  return any != 0;
}

// Portable rows: the loads come before the stores of each pixel, so that
// packing forward and widening backward work in place.
void to_bgr_plain(const uint8_t* s, uint8_t* d, size_t n) {
  for (size_t i = 0; i < n; ++i, s += 4, d += 3) {
    // In place, pixel 1 is read from bytes 4 to 6 and written to bytes 3 to 5, so writing before
    // all three are read would spoil it.
    const uint8_t b = s[0], g = s[1], r = s[2];
    d[0] = b, d[1] = g, d[2] = r;
  }
}

void from_bgr_plain(const uint8_t* s, uint8_t* d, size_t n) {
  // Pixel i is written from byte 4i up, while the triples still to be read end at byte 3i. The
  // loop test also copes with n of zero.
  for (size_t i = n; i-- > 0;) store32(d + 4 * i, load24(s + 3 * i) | kAlpha);
}

bool take_bgr_plain(const uint8_t* bgr, uint8_t* bgra, size_t n) {
  bool changed = false;
  uint32_t now[kBlock];
  // The first pass only compares, so a block without changes is not written at all. A row of 20
  // pixels is handled as 16 and then 4.
  for (size_t i = 0; i < n; i += kBlock) {
    const size_t m = n - i < kBlock ? n - i : kBlock;
    uint32_t diff = 0;
    for (size_t k = 0; k < m; ++k) {
      now[k] = load24(bgr + 3 * (i + k));
      diff |= (load32(bgra + 4 * (i + k)) ^ now[k]) & ~kAlpha;
    }
    if (diff) changed |= take_block(now, bgra + 4 * i, m);
  }
  return changed;
}

#ifdef PIXELS_X86

// Bytes 0-2, 4-6, 8-10, 12-14 of four pixels into the low 12 bytes.
#define PACK_MASK _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1)
// Four triples in the low 12 bytes spread to four pixels (alpha byte zero).
#define WIDEN_MASK _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)

// 16 pixels into three vectors of triples.
__attribute__((target("ssse3"))) inline void pack16(const uint8_t* s, __m128i out[3]) {
  // The mask clears the upper four bytes of each vector, which lets the shifted pieces be joined
  // with OR.
  const __m128i m = PACK_MASK;
  const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), m);
  const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)), m);
  const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)), m);
  const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48)), m);
  // Each input now holds 12 bytes, and four of them fill three vectors of 16: a with 4 bytes of b,
  // the other 8 of b with 8 of c, the last 4 of c with d.
  out[0] = _mm_or_si128(a, _mm_slli_si128(b, 12));
  out[1] = _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8));
  out[2] = _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4));
}

// 48 bytes of triples into four vectors of opaque pixels.
__attribute__((target("ssse3"))) inline void widen16(const uint8_t* s, __m128i out[4]) {
  const __m128i m = WIDEN_MASK;
  const __m128i alpha = _mm_set1_epi32(int(kAlpha));
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
  out[0] = _mm_or_si128(_mm_shuffle_epi8(a, m), alpha);
  // Each group of four triples is 12 bytes long, so the groups start at bytes 0, 12, 24 and 36.
  // Those after the first are moved down to byte 0 of a vector before the shuffle.
  out[1] = _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), m), alpha);
  out[2] = _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), m), alpha);
  out[3] = _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(c, 4), m), alpha);
}

__attribute__((target("ssse3"))) void to_bgr_ssse3(const uint8_t* s, uint8_t* d, size_t n) {
  size_t i = 0;
  for (; i + 16 <= n; i += 16, s += 64, d += 48) {
    __m128i v[3];
    // All 64 bytes are loaded before the 48 are stored, which keeps packing in place correct.
    pack16(s, v);
    for (int k = 0; k < 3; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(d) + k, v[k]);
  }
  to_bgr_plain(s, d, n - i);
}

__attribute__((target("ssse3"))) void from_bgr_ssse3(const uint8_t* s, uint8_t* d, size_t n) {
  // From the end, so that widening in place never overwrites unread triples.
  const size_t whole = n / 16 * 16;
  // The odd pixels at the end go first. With n of 20, pixels 16 to 19 are written from byte 64 on,
  // clear of the 48 bytes of triples still unread.
  from_bgr_plain(s + 3 * whole, d + 4 * whole, n - whole);
  for (size_t i = whole; i > 0;) {
    i -= 16;
    __m128i v[4];
    widen16(s + 3 * i, v);
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i) + k, v[k]);
  }
}

__attribute__((target("ssse3"))) bool take_bgr_ssse3(const uint8_t* bgr, uint8_t* bgra, size_t n) {
  bool changed = false;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i was[3];
    // Packing drops our alpha, so the colours can be compared byte for byte with the BGR row.
    pack16(bgra + 4 * i, was);
    const uint8_t* p = bgr + 3 * i;
    const __m128i eq = _mm_and_si128(
        _mm_cmpeq_epi8(was[0], _mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_and_si128(_mm_cmpeq_epi8(was[1], _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))),
                      _mm_cmpeq_epi8(was[2], _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)))));
    if (_mm_movemask_epi8(eq) == 0xFFFF) continue;
    // The aligned stores below need this array on a 16-byte boundary.
    alignas(16) uint32_t now[16];
    __m128i v[4];
    widen16(p, v);
    for (int k = 0; k < 4; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(now) + k, v[k]);
    changed |= take_block(now, bgra + 4 * i, 16);
  }
  // The call stands before the || so that the remaining pixels are taken even when an earlier
  // block has already changed.
  return take_bgr_plain(bgr + 3 * i, bgra + 4 * i, n - i) || changed;
}

bool has_ssse3() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
// Guards every call into the ssse3 functions, which would fault on a processor without those
// instructions.
const bool kShuffles = has_ssse3();

#endif

// x * a / 255 rounded to nearest for the blue and red bytes of a word at
// once (each product stays within its 16 bits), then for green.
inline uint32_t premultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  // With colour 200 and alpha 128, 25600 + 128 is 25728; adding its high byte, 100, gives 25828,
  // whose high byte is the result, 100. The largest case, 255 times 255, reaches 65407, so blue
  // cannot carry into red.
  uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((p >> 8) & 0xFFu) * a + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return rb | g << 8 | (p & kAlpha);
}

// ceil(2^24 / a): (v * it) >> 24 is v / a, exactly, for every v below 2^16.
struct Reciprocals {
  uint32_t of[256] = {};
  constexpr Reciprocals() {
    // Entry 0 stays zero, so a fully transparent pixel comes out with zero colour instead of a
    // division by zero.
    for (uint32_t a = 1; a < 256; ++a) of[a] = ((uint32_t(1) << 24) + a - 1) / a;
  }
};
constexpr Reciprocals kReciprocal;

}  // namespace

void to_bgr(const uint8_t* bgra, uint8_t* bgr, size_t n) {
#ifdef PIXELS_X86
  if (kShuffles) return to_bgr_ssse3(bgra, bgr, n);
#endif
  to_bgr_plain(bgra, bgr, n);
}

void from_bgr(const uint8_t* bgr, uint8_t* bgra, size_t n) {
#ifdef PIXELS_X86
  if (kShuffles) return from_bgr_ssse3(bgr, bgra, n);
#endif
  from_bgr_plain(bgr, bgra, n);
}

bool take_bgr(const uint8_t* bgr, uint8_t* bgra, size_t n) {
#ifdef PIXELS_X86
  if (kShuffles) return take_bgr_ssse3(bgr, bgra, n);
#endif
  return take_bgr_plain(bgr, bgra, n);
}

#ifdef __SSE2__
// Four pixels premultiplied in 16-bit lanes, the same rounding as premultiplied().
inline __m128i premultiplied4(__m128i p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
  // Copies each pixel's alpha, its fourth lane, into all four of its lanes, ready to multiply by.
  const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
  const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
  lo = _mm_add_epi16(_mm_mullo_epi16(lo, alo), half);
  hi = _mm_add_epi16(_mm_mullo_epi16(hi, ahi), half);
  lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
  hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
  const __m128i alpha = _mm_set1_epi32(int(kAlpha));
  // The alpha lanes were multiplied by themselves as well, so the original alpha is put back here.
  return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, p));
}
#endif

void premultiply(const uint8_t* bgra, uint8_t* pbgra, size_t n) {
  size_t i = 0;
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pbgra + 4 * i),
                     premultiplied4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra + 4 * i))));
#endif
  // Finishes the last one to three pixels, or does the whole row where SSE2 is absent.
  for (; i < n; ++i) store32(pbgra + 4 * i, premultiplied(load32(bgra + 4 * i)));
}

void unpremultiply_pixel(const uint8_t* p, uint8_t* out) {
  const uint32_t a = p[3];
  const uint64_t r = kReciprocal.of[a];
  for (int c = 0; c < 3; ++c) {
    // Half the alpha is added to round to nearest: 100 at alpha 128 gives 25564 / 128, which is
    // 199. The sum is at most 65152, within the range where the reciprocal is exact, but the
    // product needs 64 bits.
    const uint32_t v = uint32_t(((p[c] * 255u + a / 2) * r) >> 24);
    // A colour larger than its alpha would overflow a byte: 200 at alpha 100 gives 510 and is held
    // at 255.
    out[c] = uint8_t(v > 255 ? 255 : v);
  }
  out[3] = uint8_t(a);
}

// Our pixels are premultiplied again for the comparison, because the way back is not unique: at
// alpha 1, every colour from 0 to 127 becomes 0. A pixel that still matches therefore keeps its
// exact colour.
bool take_premultiplied(const uint8_t* pbgra, uint8_t* bgra, size_t n) {
  bool changed = false;
  size_t i = 0;
#ifdef __SSE2__
  // Blocks of 16 compared whole; a block that differs is redone pixel by pixel.
  for (; i + 16 <= n; i += 16) {
    __m128i eq = _mm_set1_epi8(-1);
    for (size_t k = 0; k < 16; k += 4) {
      const __m128i ours = premultiplied4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bgra + 4 * (i + k))));
      eq = _mm_and_si128(eq, _mm_cmpeq_epi8(ours, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pbgra + 4 * (i + k)))));
    }
    if (_mm_movemask_epi8(eq) == 0xFFFF) continue;
    for (size_t k = i; k < i + 16; ++k)
      if (premultiplied(load32(bgra + 4 * k)) != load32(pbgra + 4 * k)) {
        changed = true;
        unpremultiply_pixel(pbgra + 4 * k, bgra + 4 * k);
      }
  }
#endif
  // Continues where the vector loop stopped, or from the start of the row without SSE2.
  for (; i < n; i += kBlock) {
    const size_t m = n - i < kBlock ? n - i : kBlock;
    uint32_t diff = 0;
    for (size_t k = 0; k < m; ++k)
      diff |= premultiplied(load32(bgra + 4 * (i + k))) ^ load32(pbgra + 4 * (i + k));
    if (!diff) continue;
    for (size_t k = i; k < i + m; ++k)
      if (premultiplied(load32(bgra + 4 * k)) != load32(pbgra + 4 * k)) {
        changed = true;
        unpremultiply_pixel(pbgra + 4 * k, bgra + 4 * k);
      }
  }
  return changed;
}

void make_opaque(uint8_t* bgra, size_t n) {
  constexpr size_t kRun = 64;
  for (size_t i = 0; i < n; i += kRun) {
    const size_t m = n - i < kRun ? n - i : kRun;
    // Starting from kAlpha keeps just the alpha bits, and they all stay set only if every pixel in
    // the run is opaque. Such a run is skipped without a write.
    uint32_t all = kAlpha;
    for (size_t k = 0; k < m; ++k) all &= load32(bgra + 4 * (i + k));
    if (all == kAlpha) continue;
    for (size_t k = 0; k < m; ++k) store32(bgra + 4 * (i + k), load32(bgra + 4 * (i + k)) | kAlpha);
  }
}

}  // namespace platform::pixels
