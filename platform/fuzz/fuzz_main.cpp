// One libFuzzer entry point, built once per decoder (FUZZ_TARGET_<name>).
#include <cstdlib>

#include "codecs/codec.h"

namespace codecs = platform::codecs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Stay far below the fuzzer's memory limit; big images are tested elsewhere.
  setenv("PLATFORM_MAX_IMAGE_PIXELS", "4000000", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  codecs::Bytes bytes(data, size);
#if defined(FUZZ_TARGET_exif)
  std::vector<codecs::Property> items;
  codecs::MetadataBlocks blocks;
  if (codecs::exif::read(bytes, items, blocks) == Gdiplus::Ok && !items.empty()) {
    // Writing back what was read goes through the same parser and writer.
    std::vector<uint8_t> copy(data, data + size);
    codecs::MetadataEdit edit;
    edit.set = items;
    edit.blocks = &blocks;
    codecs::exif::write(copy, edit);
  }
  return 0;
#else
#if defined(FUZZ_TARGET_bmp)
  namespace c = codecs::bmp;
#elif defined(FUZZ_TARGET_jpeg)
  namespace c = codecs::jpeg;
#elif defined(FUZZ_TARGET_png)
  namespace c = codecs::png;
#elif defined(FUZZ_TARGET_gif)
  namespace c = codecs::gif;
#elif defined(FUZZ_TARGET_tiff)
  namespace c = codecs::tiff;
#elif defined(FUZZ_TARGET_ico)
  namespace c = codecs::ico;
#endif
  if (!c::sniff(bytes)) return 0;
  codecs::Decoded out;
  if (c::decode(bytes, out) == Gdiplus::Ok) {
    // Touch the pixels so that a short buffer shows.
    volatile uint8_t sum = 0;
    for (size_t i = 0, n = size_t(out.width) * out.height * 4; i < n; i += 61) sum = uint8_t(sum + out.pixels[i]);
  }
  return 0;
#endif
}
