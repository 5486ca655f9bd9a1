// JPEG through libjpeg-turbo, decoding straight into BGRA.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "codecs/codec.h"
#include "core/thread_pool.h"
#include "system/mapped_file.h"

namespace platform::codecs::jpeg {
namespace {

// The library's default error handler ends the process; ours jumps back.
struct ErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
  bool truncated;
};

void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  longjmp(err->jump, 1);
}

void on_message(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void silent_output(j_common_ptr) {}

// Progressive files with thousands of scans take unbounded time; real ones
// have a handful.
// Also lets go of the file's bytes already read, when they are a mapping.
void limit_scans(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > 500) ERREXIT(cinfo, JERR_NOT_COMPILED);
    if (d->src) platform::done_reading_before(d->src->next_input_byte);
  }
}

void install_errors(ErrorManager& err, j_common_ptr) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = on_error;
  err.pub.emit_message = on_message;
  err.pub.output_message = silent_output;
  err.truncated = false;
}

void cmyk_to_bgra(const uint8_t* cmyk, uint8_t* bgra, int width, bool inverted) {
  for (int x = 0; x < width; ++x) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    // Inverted (as most writers store it): the value is the amount of white.
    bgra[0] = uint8_t(y * k / 255);
    bgra[1] = uint8_t(m * k / 255);
    bgra[2] = uint8_t(c * k / 255);
    bgra[3] = 255;
    cmyk += 4;
    bgra += 4;
  }
}

// The smallest scale n/8 whose output still covers `reduce`; 8 when none
// smaller does.
unsigned scale_for(JDIMENSION width, JDIMENSION height, const Reduction* reduce) {
  if (!reduce) return 8;
  auto covers = [&](unsigned n) {
    return (uint64_t(width) * n + 7) / 8 >= uint64_t(reduce->min_width) &&
           (uint64_t(height) * n + 7) / 8 >= uint64_t(reduce->min_height);
  };
  unsigned n = 1;
  while (n < 8 && !covers(n)) ++n;
  return n;
}

// Output rows [from, to) of a decode split in two.
struct Rows {
  int from, to;
};

// The part of the rows the upper half of a split decode takes: the lower
// half's decoder first reads through the upper half's data (about two
// thirds of what decoding a row costs) before it decodes its own.
constexpr int kUpperTenths = 7;

// Below this a buffer's pages come in faster than waking the workers.
constexpr size_t kWorthPopulating = size_t(16) << 20;

// Kept free of objects with destructors: the error path leaves by longjmp.
// With `part`, only those rows are decoded into `out`, which already holds
// the pixels; without, `split` says whether the rows are left to two parts,
// `populate` whether to one decoder beside workers bringing in the fresh pages.
Gdiplus::Status decode_into(Bytes data, const Reduction* reduce, Decoded& out, const Rows* part, volatile bool* split,
                            volatile bool* populate, jpeg_decompress_struct& cinfo, ErrorManager& err,
                            uint8_t* volatile& cmyk_row) {
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  Gdiplus::Status s = check_dimensions(cinfo.image_width, cinfo.image_height);
  if (s != Gdiplus::Ok) return s;

  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.scale_num = scale_for(cinfo.image_width, cinfo.image_height, reduce);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height) {
    out.full_width = int(cinfo.image_width);
    out.full_height = int(cinfo.image_height);
    out.scale = cinfo.scale_num / 8.0;
  }

  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  if (part) {
    if (w != out.width || h != out.height || part->from < 0 || part->to > h) return Gdiplus::GenericError;
    if (part->from > 0) jpeg_skip_scanlines(&cinfo, JDIMENSION(part->from));
  } else {
    // A reduced picture lives in small pages: in a process just started,
    // the system's first huge pages come far slower than its small ones.
    // Progressive files hold every row's data in every scan: no half of
    // them can be read alone.
    *split = reduce && reduce->soonest && !cinfo.progressive_mode && h >= 64 && parallel_width() > 1;
    bool fresh = false;
    if (out.full_width) {
      out.pixels = allocate_small_pages(size_t(w) * size_t(h) * 4);
    } else if (!*split && parallel_width() > 1) {
      // Fresh pages cost about what decoding into them does: the workers
      // bring them in from the bottom while the decoder fills from the top.
      out.pixels = allocate_pixels_unfaulted(w, h, &fresh);
      *populate = out.pixels && fresh && out.pixels.get_deleter().mapped >= kWorthPopulating;
    } else {
      out.pixels = allocate_pixels(w, h, false);
    }
    if (!out.pixels) return Gdiplus::OutOfMemory;
    out.width = w;
    out.height = h;
    out.format = cmyk ? PixelFormat32bppCMYK : gray ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
    out.opaque = true;
    if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0) {
      if (cinfo.density_unit == 1) {
        out.dpi_x = cinfo.X_density;
        out.dpi_y = cinfo.Y_density;
      } else if (cinfo.density_unit == 2) {
        out.dpi_x = cinfo.X_density * 2.54f;
        out.dpi_y = cinfo.Y_density * 2.54f;
      }
    }
    if (*split || *populate) return Gdiplus::Ok;
  }
  const JDIMENSION end = part ? JDIMENSION(part->to) : cinfo.output_height;
  if (cmyk) {
    cmyk_row = new (std::nothrow) uint8_t[size_t(w) * 4];
    if (!cmyk_row) return Gdiplus::OutOfMemory;
  }
  const size_t stride = size_t(w) * 4;
  while (cinfo.output_scanline < end) {
    uint8_t* row = out.pixels.get() + stride * cinfo.output_scanline;
    JSAMPROW rows[1] = {cmyk ? cmyk_row : row};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return Gdiplus::GenericError;
    if (cmyk) cmyk_to_bgra(cmyk_row, row, w, cinfo.saw_Adobe_marker);
    if (err.truncated) return Gdiplus::GenericError;
  }
  // The upper part stops short of the end; the lower one sees it.
  if (end == cinfo.output_height) jpeg_finish_decompress(&cinfo);
  if (err.truncated) return Gdiplus::GenericError;
  return Gdiplus::Ok;
}

}  // namespace

bool sniff(Bytes data) { return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

bool carries_metadata(Bytes d) {
  // The metadata library reads the segments before the first scan only.
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) return true;  // not a marker: let the library judge
    const uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // scan or end
    if (marker == 0xE1 || marker == 0xE2 || marker == 0xED) return true;  // EXIF or XMP, profile, IPTC
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    const size_t length = size_t(d[i + 2]) << 8 | d[i + 3];
    if (length < 2) return true;
    i += 2 + length;
  }
  return true;
}

namespace {

Gdiplus::Status decode_at(Bytes data, const Reduction* reduce, Decoded& out, const Rows* part = nullptr) {
  volatile bool split = false, populate = false;
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  uint8_t* volatile cmyk_row = nullptr;
  cinfo.err = &err.pub;
  install_errors(err, nullptr);
  jpeg_progress_mgr progress;
  progress.progress_monitor = limit_scans;
  Gdiplus::Status status = Gdiplus::GenericError;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
    status = decode_into(data, reduce, out, part, &split, &populate, cinfo, err, cmyk_row);
  } else {
    status = err.pub.msg_code == JERR_OUT_OF_MEMORY ? Gdiplus::OutOfMemory : Gdiplus::GenericError;
  }
  jpeg_destroy_decompress(&cinfo);
  delete[] cmyk_row;
  if (status != Gdiplus::Ok || !(split || populate)) return status;
  if (populate) {
    // One decoder of all the rows (its own state and error exit); the other
    // parts only bring in pages, so the result is the decoder's.
    const Rows all{0, out.height};
    const size_t bytes = out.pixels.get_deleter().mapped;
    std::atomic<size_t> taken{0};
    Gdiplus::Status result = Gdiplus::GenericError;
    run_parts(parallel_width(), [&](int i) {
      if (i == 0)
        result = decode_at(data, reduce, out, &all);
      else
        populate_from_end(out.pixels.get(), bytes, taken);
    });
    return result;
  }
  // Two decoders, each with its own state and error exit, one per part.
  const int h = out.height, upper = h * kUpperTenths / 10;
  const Rows parts[2] = {{0, upper}, {upper, h}};
  Gdiplus::Status results[2] = {Gdiplus::GenericError, Gdiplus::GenericError};
  run_parts(2, [&](int i) { results[i] = decode_at(data, reduce, out, &parts[i]); });
  for (Gdiplus::Status r : results)
    if (r != Gdiplus::Ok) return r;
  return Gdiplus::Ok;
}

}  // namespace

Gdiplus::Status decode(Bytes data, Decoded& out) { return decode_at(data, nullptr, out); }

Gdiplus::Status decode_reduced(Bytes data, const Reduction& reduce, Decoded& out) {
  return decode_at(data, &reduce, out);
}

namespace {

// libjpeg writes straight into the caller's vector, a chunk at a time: the
// compressed bytes are never copied. Its room is reserved up front, which
// costs only address space until written.
struct Destination {
  jpeg_destination_mgr pub;
  std::vector<uint8_t>* out;
};
constexpr size_t kOutputChunk = size_t(1) << 18;

// Makes room for the next chunk after the `used` bytes written so far.
void dest_next_chunk(j_compress_ptr cinfo, size_t used) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  bool grown = true;
  try {
    d->out->resize(used + kOutputChunk);
  } catch (...) {
    grown = false;
  }
  if (!grown) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  d->pub.next_output_byte = d->out->data() + used;
  d->pub.free_in_buffer = kOutputChunk;
}

void dest_init(j_compress_ptr cinfo) { dest_next_chunk(cinfo, 0); }

boolean dest_grow(j_compress_ptr cinfo) {
  // Called with the whole room full.
  dest_next_chunk(cinfo, reinterpret_cast<Destination*>(cinfo->dest)->out->size());
  return TRUE;
}

void dest_term(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<Destination*>(cinfo->dest);
  d->out->resize(d->out->size() - d->pub.free_in_buffer);
}

Gdiplus::Status encode_into(const PixelView& image, int quality, jpeg_compress_struct& cinfo) {
  cinfo.image_width = JDIMENSION(image.width);
  cinfo.image_height = JDIMENSION(image.height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;
  cinfo.X_density = UINT16(image.dpi_x >= 1 && image.dpi_x < 65535 ? image.dpi_x + 0.5f : 96);
  cinfo.Y_density = UINT16(image.dpi_y >= 1 && image.dpi_y < 65535 ? image.dpi_y + 0.5f : 96);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = size_t(image.width) * 4;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {const_cast<uint8_t*>(image.bgra + stride * cinfo.next_scanline)};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  return Gdiplus::Ok;
}

}  // namespace

Gdiplus::Status encode(const PixelView& image, const EncodeOptions& options, std::vector<uint8_t>& out) {
  if (image.width > 65500 || image.height > 65500) return Gdiplus::InvalidParameter;
  jpeg_compress_struct cinfo;
  ErrorManager err;
  Destination dest;
  dest.out = &out;
  out.clear();
  // About one byte a pixel holds all but the noisiest pictures at the highest qualities.
  reserve_output(out, size_t(image.width) * size_t(image.height) + kOutputChunk);
  dest.pub.init_destination = dest_init;
  dest.pub.empty_output_buffer = dest_grow;
  dest.pub.term_destination = dest_term;
  cinfo.err = &err.pub;
  install_errors(err, nullptr);
  int quality = options.quality < 0 ? 0 : options.quality > 100 ? 100 : options.quality;
  Gdiplus::Status status;
  if (setjmp(err.jump) == 0) {
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest.pub;
    status = encode_into(image, quality, cinfo);
  } else {
    status = err.pub.msg_code == JERR_OUT_OF_MEMORY ? Gdiplus::OutOfMemory : Gdiplus::GenericError;
  }
  jpeg_destroy_compress(&cinfo);
  if (status != Gdiplus::Ok) out.clear();
  return status;
}

}  // namespace platform::codecs::jpeg
