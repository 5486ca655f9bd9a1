// JPEG through libjpeg-turbo, decoding straight into BGRA.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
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

boolean spans_fill(j_decompress_ptr cinfo);

// Progressive files with thousands of scans take unbounded time; real ones
// have a handful.
// Also lets go of the file's bytes already read, when they are a mapping;
// not a decoder started at a restart marker, whose bytes before it are
// still the other decoder's to read.
void limit_scans(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > 500) ERREXIT(cinfo, JERR_NOT_COMPILED);
    if (d->src && d->src->fill_input_buffer != spans_fill) platform::done_reading_before(d->src->next_input_byte);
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

// Output rows [from, to) of a decode split in two. With a tail, the
// decoder reads the file's first `header` bytes and then the tail, data
// that starts at a restart marker: its first row is the picture's row
// `origin`.
struct Rows {
  int from, to;
  Bytes tail = {};
  size_t header = 0;
  int origin = 0;
};

// A source of the header and then a tail of the same file, without copying.
struct TwoSpans {
  jpeg_source_mgr pub;
  Bytes tail;
  bool tail_given;
};

void spans_init(j_decompress_ptr) {}
void spans_term(j_decompress_ptr) {}

boolean spans_fill(j_decompress_ptr cinfo) {
  auto* s = reinterpret_cast<TwoSpans*>(cinfo->src);
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  if (!s->tail_given) {
    s->tail_given = true;
    s->pub.next_input_byte = s->tail.data();
    s->pub.bytes_in_buffer = s->tail.size();
  } else {
    // Past the end: as the memory source does, an end marker and a warning.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    s->pub.next_input_byte = kEnd;
    s->pub.bytes_in_buffer = 2;
  }
  return TRUE;
}

void spans_skip(j_decompress_ptr cinfo, long n) {
  while (n > 0) {
    if (size_t(n) <= cinfo->src->bytes_in_buffer) {
      cinfo->src->next_input_byte += n;
      cinfo->src->bytes_in_buffer -= size_t(n);
      return;
    }
    n -= long(cinfo->src->bytes_in_buffer);
    spans_fill(cinfo);
  }
}

void spans_source(j_decompress_ptr cinfo, TwoSpans& s, Bytes data, const Rows& part) {
  s.pub.init_source = spans_init;
  s.pub.fill_input_buffer = spans_fill;
  s.pub.skip_input_data = spans_skip;
  s.pub.resync_to_restart = jpeg_resync_to_restart;
  s.pub.term_source = spans_term;
  s.pub.next_input_byte = data.data();
  s.pub.bytes_in_buffer = part.header;
  s.tail = part.tail;
  s.tail_given = false;
  cinfo->src = &s.pub;
}

// The part of the rows the upper half of a split decode takes: the lower
// half's decoder first reads through the upper half's data (about two
// thirds of what decoding a row costs) before it decodes its own, unless
// it can start at a restart marker.
constexpr int kUpperTenths = 7;

// Below this a buffer's pages come in faster than waking the workers.
constexpr size_t kWorthPopulating = size_t(16) << 20;

// Kept free of objects with destructors: the error path leaves by longjmp.
// With `part`, only those rows are decoded into `out`, which already holds
// the pixels; without, `split` says whether the rows are left to two parts,
// `populate` whether to one decoder beside workers bringing in the fresh pages.
// `band` receives the output rows of one row of MCUs.
Gdiplus::Status decode_into(Bytes data, const Reduction* reduce, Decoded& out, const Rows* part, volatile bool* split,
                            volatile bool* populate, volatile int* band, jpeg_decompress_struct& cinfo,
                            ErrorManager& err, uint8_t* volatile& cmyk_row) {
  if (!cinfo.src) jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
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
  const int origin = part ? part->origin : 0;
  if (part) {
    if (w != out.width || h != out.height || part->from < origin || part->to > h) return Gdiplus::GenericError;
    if (part->from > origin) jpeg_skip_scanlines(&cinfo, JDIMENSION(part->from - origin));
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
    *band = cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size;
    // A component stretched upwards (chroma at full scale) is smoothed with
    // the rows of the next band: a decoder started at a marker would take
    // the last band's from past the data. No band, no seam.
    for (int c = 0; c < cinfo.num_components; ++c) {
      const jpeg_component_info& comp = cinfo.comp_info[c];
      if (comp.v_samp_factor * comp.DCT_scaled_size != *band) *band = 0;
    }
    if (*split || *populate) return Gdiplus::Ok;
  }
  const JDIMENSION end = part ? JDIMENSION(part->to - origin) : cinfo.output_height;
  if (cmyk) {
    cmyk_row = new (std::nothrow) uint8_t[size_t(w) * 4];
    if (!cmyk_row) return Gdiplus::OutOfMemory;
  }
  const size_t stride = size_t(w) * 4;
  while (cinfo.output_scanline < end) {
    uint8_t* row = out.pixels.get() + stride * (origin + cinfo.output_scanline);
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

namespace {

// See restart_seam; `cinfo` has read the header.
bool seam_in(Bytes data, const jpeg_decompress_struct& cinfo, int wanted_row, RestartSeam& seam) {
  const uint64_t interval = cinfo.restart_interval;
  // One scan of every component, so that a row of MCUs is a band of the picture.
  if (!interval || cinfo.progressive_mode || cinfo.comps_in_scan != cinfo.num_components) return false;
  if (cinfo.num_components == 1 && (cinfo.max_h_samp_factor != 1 || cinfo.max_v_samp_factor != 1)) return false;
  const uint64_t mcu_w = uint64_t(cinfo.max_h_samp_factor) * DCTSIZE;
  const uint64_t mcu_h = uint64_t(cinfo.max_v_samp_factor) * DCTSIZE;
  const uint64_t per_row = (cinfo.image_width + mcu_w - 1) / mcu_w;
  const int64_t rows = int64_t((cinfo.image_height + mcu_h - 1) / mcu_h);
  // A row that starts an interval whose marker before it is RST7: a
  // decoder started there expects RST0 next, as it finds.
  auto starts_eighth = [&](int64_t row) { return row * per_row % (interval * 8) == 0; };
  int64_t row = -1;
  for (int64_t d = 0; d < rows && row < 0; ++d)
    for (int64_t r : {int64_t(wanted_row) - d, int64_t(wanted_row) + d})
      if (row < 0 && r >= 1 && r + 1 < rows && starts_eighth(r)) row = r;
  if (row < 0) return false;
  // Markers in the data are the only 0xFF not followed by a stuffed 0 or fill.
  const uint64_t wanted_markers = uint64_t(row) * per_row / interval;
  const size_t header = data.size() - cinfo.src->bytes_in_buffer;
  uint64_t markers = 0;
  for (size_t i = header; i + 1 < data.size(); ++i) {
    if (data[i] != 0xFF) continue;
    const uint8_t next = data[i + 1];
    if (next == 0x00 || next == 0xFF) continue;
    if (next < JPEG_RST0 || next > JPEG_RST0 + 7) return false;  // the end, or some other marker first
    if (++markers == wanted_markers) {
      if (next != JPEG_RST0 + 7) return false;
      seam = {header, i + 2, int(row)};
      return true;
    }
    ++i;
  }
  return false;
}

}  // namespace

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

bool restart_seam(Bytes data, int wanted_row, RestartSeam& seam) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = &err.pub;
  install_errors(err, nullptr);
  volatile bool found = false;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    found = seam_in(data, cinfo, wanted_row, seam);
  }
  jpeg_destroy_decompress(&cinfo);
  return found;
}

namespace {

Gdiplus::Status decode_at(Bytes data, const Reduction* reduce, Decoded& out, const Rows* part = nullptr) {
  volatile bool split = false, populate = false;
  volatile int band = 0;
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  uint8_t* volatile cmyk_row = nullptr;
  cinfo.err = &err.pub;
  install_errors(err, nullptr);
  jpeg_progress_mgr progress;
  progress.progress_monitor = limit_scans;
  TwoSpans spans;
  Gdiplus::Status status = Gdiplus::GenericError;
  if (setjmp(err.jump) == 0) {
    jpeg_create_decompress(&cinfo);
    if (part && !part->tail.empty()) spans_source(&cinfo, spans, data, *part);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
    status = decode_into(data, reduce, out, part, &split, &populate, &band, cinfo, err, cmyk_row);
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
  const int h = out.height;
  Rows parts[2] = {{0, h * kUpperTenths / 10}, {h * kUpperTenths / 10, h}};
  RestartSeam seam;
  const int bands = band > 0 ? (h + band - 1) / band : 0;
  if (bands > 2 && restart_seam(data, bands / 2, seam)) {
    // The lower decoder starts at the seam and reads none of the upper
    // part's data, so each takes half. Its first band only gives the next
    // one the rows above it that smoothing needs, and is not kept.
    const int from = std::min(h, (seam.mcu_row + 1) * band);
    parts[0] = {0, from};
    parts[1] = {from, h, data.subspan(seam.tail), seam.header, seam.mcu_row * band};
  }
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
