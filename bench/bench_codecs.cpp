// Decoding and encoding a large JPEG through the imaging layer, against the
// libjpeg-turbo command-line tools on the same file, in one run.
//
//   bench_codecs [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by make_corpus.sh and must hold big.jpg (6000 x 4000).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "bench_support.h"

using namespace Gdiplus;
using bench::kRuns;
using bench::median_ms;
using bench::run;

namespace {

CLSID jpeg_encoder() {
  UINT n = 0, size = 0;
  GdipGetImageEncodersSize(&n, &size);
  std::vector<uint8_t> block(size);
  auto* list = reinterpret_cast<ImageCodecInfo*>(block.data());
  GdipGetImageEncoders(n, size, list);
  for (UINT i = 0; i < n; ++i)
    if (std::u16string_view(list[i].MimeType) == u"image/jpeg") return list[i].Clsid;
  return CLSID{};
}

void report(const char* what, double ours, double theirs) {
  std::printf("%-28s layer %8.1f ms   tool %8.1f ms   ratio %.3f\n", what, ours, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path big = bench::corpus_big_jpg(argc, argv, true);
  if (big.empty()) return 2;
  auto scratch = std::filesystem::temp_directory_path() / "bench_codecs";
  std::filesystem::create_directories(scratch);
  const std::string ppm = (scratch / "big.ppm").string();
  const std::u16string out_ours = platform::to_utf16((scratch / "ours.jpg").string());
  const std::string out_tool = (scratch / "tool.jpg").string();

  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
  const std::u16string big16 = platform::to_utf16(big.string());

  // Decoding: the layer into its bitmap; djpeg into a PPM stream thrown away.
  double ours_decode = median_ms([&] {
    GpBitmap* b = nullptr;
    if (GdipCreateBitmapFromFile(big16.c_str(), &b) != Ok) return false;
    GdipDisposeImage(reinterpret_cast<GpImage*>(b));
    return true;
  });
  double tool_decode = median_ms([&] { return run("djpeg -outfile /dev/null '" + big.string() + "'"); });

  // Encoding at quality 75: the layer from its bitmap to a file; cjpeg from
  // the same pixels as a PPM file (its read is part of its time).
  GpBitmap* b = nullptr;
  if (GdipCreateBitmapFromFile(big16.c_str(), &b) != Ok) return 1;
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h);
  if (!run("djpeg -outfile '" + ppm + "' '" + big.string() + "'")) return 1;
  CLSID enc = jpeg_encoder();
  LONG quality = 75;
  EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
  double ours_encode = median_ms([&] {
    return GdipSaveImageToFile(reinterpret_cast<GpImage*>(b), out_ours.c_str(), &enc, &params) == Ok;
  });
  double tool_encode = median_ms([&] { return run("cjpeg -quality 75 -outfile '" + out_tool + "' '" + ppm + "'"); });
  GdipDisposeImage(reinterpret_cast<GpImage*>(b));
  GdiplusShutdown(token);

  std::printf("%s: %u x %u, median of %d runs\n", big.c_str(), w, h, kRuns);
  report("decode (djpeg)", ours_decode, tool_decode);
  report("encode q75 (cjpeg)", ours_encode, tool_encode);
  std::printf("sizes: layer %ju bytes, cjpeg %ju bytes\n",
              uintmax_t(std::filesystem::file_size(scratch / "ours.jpg")),
              uintmax_t(std::filesystem::file_size(out_tool)));
  std::filesystem::remove_all(scratch);
  return 0;
}
