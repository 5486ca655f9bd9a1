// Decoding and encoding a large JPEG through the imaging layer, against
// libjpeg-turbo itself doing equal work in the same process (read the file,
// decode to 32-bit BGRA; encode those pixels at the same quality into a file,
// fsync, rename), and against its command-line tools, in one run; the pairs
// run interleaved.
//
//   bench_codecs [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by scripts/bench.sh and must hold big.jpg (6000 x 4000).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include <jpeglib.h>
#include <fstream>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "bench_support.h"

using namespace Gdiplus;
using bench::kRuns;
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
  std::printf("%-28s layer %8.1f ms   anchor %8.1f ms   ratio %.3f\n", what, ours, theirs, ours / theirs);
}

// libjpeg-turbo's own decode of a file into one BGRA buffer, as the layer does.
bool libjpeg_decode(const std::string& file, std::vector<uint8_t>& pixels, int& w, int& h) {
  // Read in one go, as the layer reads its files.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> data(size_t(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  if (data.empty() || !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width), h = int(cinfo.output_height);
  if (pixels.size() != size_t(w) * h * 4) pixels.resize(size_t(w) * h * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * w * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// libjpeg-turbo's own encode of BGRA pixels into a file, made durable as the
// layer's save makes it (temporary file, fsync, rename).
bool libjpeg_encode(const uint8_t* pixels, int w, int h, int quality, const std::string& file) {
  const std::string temp = file + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels) + size_t(cinfo.next_scanline) * w * 4;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  bool ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  ok &= std::fclose(f) == 0;
  return ok && std::rename(temp.c_str(), file.c_str()) == 0;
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

  // Decoding: the layer into its bitmap; libjpeg into one buffer; djpeg
  // into a PPM stream thrown away.
  std::vector<uint8_t> anchor_pixels;
  int aw = 0, ah = 0;
  auto decode = bench::interleaved_ms({
      [&] {
        GpBitmap* d = nullptr;
        if (GdipCreateBitmapFromFile(big16.c_str(), &d) != Ok) return false;
        GdipDisposeImage(reinterpret_cast<GpImage*>(d));
        return true;
      },
      [&] { return libjpeg_decode(big.string(), anchor_pixels, aw, ah); },
      [&] { return run("djpeg -outfile /dev/null '" + big.string() + "'"); },
  });

  // Encoding at quality 75: the layer from its bitmap to a file; libjpeg from
  // the same pixels; cjpeg from the same pixels as a PPM file (its read is
  // part of its time).
  GpBitmap* b = nullptr;
  if (GdipCreateBitmapFromFile(big16.c_str(), &b) != Ok) return 1;
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h);
  if (!run("djpeg -outfile '" + ppm + "' '" + big.string() + "'")) return 1;
  CLSID enc = jpeg_encoder();
  LONG quality = 75;
  EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality}}};
  const std::string out_lib = (scratch / "lib.jpg").string();
  auto encode = bench::interleaved_ms({
      [&] { return GdipSaveImageToFile(reinterpret_cast<GpImage*>(b), out_ours.c_str(), &enc, &params) == Ok; },
      [&] { return libjpeg_encode(anchor_pixels.data(), aw, ah, int(quality), out_lib); },
      [&] { return run("cjpeg -quality 75 -outfile '" + out_tool + "' '" + ppm + "'"); },
  });
  GdipDisposeImage(reinterpret_cast<GpImage*>(b));
  GdiplusShutdown(token);

  std::printf("%s: %u x %u, medians of %d interleaved runs\n", big.c_str(), w, h, kRuns);
  report("decode (libjpeg in-process)", decode[0], decode[1]);
  report("decode (djpeg process)", decode[0], decode[2]);
  report("encode q75 (libjpeg)", encode[0], encode[1]);
  report("encode q75 (cjpeg process)", encode[0], encode[2]);
  bool all = bench::aim("layer decode / libjpeg decode, same output", decode[0] / decode[1], 1.05);
  all &= bench::aim("layer encode / libjpeg encode, same input", encode[0] / encode[1], 1.05);
  std::printf("sizes: layer %ju bytes, cjpeg %ju bytes\n",
              uintmax_t(std::filesystem::file_size(scratch / "ours.jpg")),
              uintmax_t(std::filesystem::file_size(out_tool)));
  std::filesystem::remove_all(scratch);
  std::printf(all ? "all aims hold\n" : "some aims missed\n");
  return 0;
}
