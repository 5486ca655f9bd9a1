// Rows of pixels between the bitmaps' canonical form (B, G, R, A bytes, not
// premultiplied) and the other layouts a lock hands out. Each runs at about
// the speed of memory: vector shuffles where the processor has them, loops
// the compiler vectorises elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::pixels {

// n pixels as B, G, R triples. `bgr` may be `bgra` itself (packs in place).
void to_bgr(const uint8_t* bgra, uint8_t* bgr, size_t n);
// n triples as opaque pixels. `bgra` may be `bgr` itself (widens in place).
void from_bgr(const uint8_t* bgr, uint8_t* bgra, size_t n);
// Takes back n triples handed out by to_bgr: a pixel whose colour differs
// takes it, opaque; the others keep their own value, alpha included.
// Returns whether any pixel changed.
bool take_bgr(const uint8_t* bgr, uint8_t* bgra, size_t n);

// n pixels premultiplied by their alpha, rounded to nearest (x * a / 255).
void premultiply(const uint8_t* bgra, uint8_t* pbgra, size_t n);
// Takes back n premultiplied pixels handed out by premultiply: a pixel that
// differs from what premultiply made of ours takes its value divided by its
// alpha (rounded, at most 255; zero alpha gives black); the others keep their
// exact value. Returns whether any pixel changed.
bool take_premultiplied(const uint8_t* pbgra, uint8_t* bgra, size_t n);
// One premultiplied pixel back into canonical form.
void unpremultiply_pixel(const uint8_t* pbgra, uint8_t* bgra);

// Sets every alpha to 255, writing only where one is not.
void make_opaque(uint8_t* bgra, size_t n);

}  // namespace platform::pixels
