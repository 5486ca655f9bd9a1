/*
 * Makes small image files rich in metadata and reads back their tags, compressed data and pixels.
 * ImageMagick's convert draws the pictures and exiftool adds most of the metadata, both run
 * through the shell; the camera EXIF with its maker note and the ICC profile are put together here
 * byte by byte. For the JPEG the order matters: the picture is drawn, the EXIF segment is spliced
 * in, and only then does exiftool add the rest around it. The writers return false when a step
 * fails, while the readers return an empty result.
 */
#include "camera_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>


namespace program_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Single quotes keep the shell from reading anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Low byte first, as the "II" TIFF header announces; put32 builds on it, so 0x00010002 is stored
// as 02 00 01 00.
void put16(Bytes& b, uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void put32(Bytes& b, uint32_t v) { put16(b, uint16_t(v)), put16(b, uint16_t(v >> 16)); }
// High byte first, the order of ICC profiles.
void put32be(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
// The length is given because many of these texts contain NUL bytes.
void put_text(Bytes& b, const char* s, size_t n) { b.insert(b.end(), s, s + n); }

// A little-endian TIFF structure of folders. An entry either holds its
// value or names another block: an IFD pointer (LONG) gets the block's
// offset, a maker note (UNDEFINED) is that block, placed elsewhere. Every
// offset, those inside the maker note included, counts from the TIFF header,
// as the maker notes of this make do.
enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };
struct Entry {
  uint16_t tag, type;
  // The value's bytes, already in little-endian order; left empty when the entry names a block.
  Bytes value;
  // Index of the block this entry points to, -1 when it holds its own value.
  int block = -1;
};
struct Block {
  std::string prefix;  // before the entry count (a maker note's header)
  bool next = true;    // ends in a next-folder offset
  // Written in the order given. TIFF wants ascending tags, so a new entry belongs at its sorted
  // place.
  std::vector<Entry> entries;
};

// Bytes in one element of a type, which turns a value's length into the count an entry stores.
uint32_t unit_of(uint16_t type) { return type == kShort ? 2 : type == kLong ? 4 : type == kRational ? 8 : 1; }

// Works in two passes: the first measures and places the blocks, so that the second can write
// pointers to blocks that come later.
Bytes tiff_structure(const std::vector<Block>& blocks) {
  std::vector<uint32_t> pos(blocks.size() + 1), size(blocks.size());
  pos[0] = 8;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    // A folder is its prefix, a two-byte count, twelve bytes an entry and perhaps the next offset.
    // Two entries with short values and no prefix take 2 + 24 + 4 = 30 bytes.
    size[k] = uint32_t(b.prefix.size() + 2 + 12 * b.entries.size() + (b.next ? 4 : 0));
    // Values over four bytes lie behind the folder, rounded up to an even length. This must agree
    // with the padding in the second pass, or each later block's offset would be wrong.
    for (const Entry& e : b.entries)
      if (e.block < 0 && e.value.size() > 4) size[k] += uint32_t((e.value.size() + 1) & ~size_t(1));
    pos[k + 1] = pos[k] + size[k];
  }
  Bytes out = {'I', 'I', 42, 0};
  put32(out, 8);
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    put_text(out, b.prefix.data(), b.prefix.size());
    put16(out, uint16_t(b.entries.size()));
    Bytes data;
    // Where this block's long values will start, known before they are written, so that the
    // entries can point to them.
    uint32_t data_at = pos[k] + uint32_t(b.prefix.size() + 2 + 12 * b.entries.size() + (b.next ? 4 : 0));
    for (const Entry& e : b.entries) {
      put16(out, e.tag);
      put16(out, e.type);
      if (e.block >= 0) {
        // A maker note counts its bytes, prefix and long values included, while a folder pointer
        // counts as a single LONG.
        put32(out, e.type == kUndefined ? size[size_t(e.block)] : 1);
        put32(out, pos[size_t(e.block)]);
        continue;
      }
      // The count is in elements, not bytes: a rational of eight bytes counts 1, the text
      // "DMC-GX7" counts 8 with its NUL.
      put32(out, uint32_t(e.value.size() / unit_of(e.type)));
      // Up to four bytes sit in the entry itself, filled up with zeros: the short 1 becomes 01 00
      // 00 00.
      if (e.value.size() <= 4) {
        Bytes v = e.value;
        v.resize(4);
        out.insert(out.end(), v.begin(), v.end());
      } else {
        put32(out, data_at + uint32_t(data.size()));
        data.insert(data.end(), e.value.begin(), e.value.end());
        if (data.size() % 2) data.push_back(0);
      }
    }
    if (b.next) put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

Bytes ascii(const char* s) { return Bytes(s, s + std::strlen(s) + 1); }
// Takes the length because these values may contain NULs and, unlike ascii, must not gain one.
Bytes undefined(const char* s, size_t n) { return Bytes(s, s + n); }
Bytes shorts(uint16_t v) {
  Bytes b;
  put16(b, v);
  return b;
}
Bytes longs(uint32_t v) {
  Bytes b;
  put32(b, v);
  return b;
}
Bytes rational(uint32_t n, uint32_t d) {
  Bytes b;
  put32(b, n);
  put32(b, d);
  return b;
}

// The camera's EXIF as an APP1 segment.
Bytes camera_exif(int width, int height) {
  // The order is fixed by the block numbers in the entries below: 0 the main folder, 1 EXIF, 2 the
  // maker note, 3 Interop.
  std::vector<Block> blocks(4);
  blocks[0].entries = {
      {0x010E, kAscii, ascii("Stary popis")},      // ImageDescription
      {0x010F, kAscii, ascii("Panasonic")},        // Make
      {0x0110, kAscii, ascii("DMC-GX7")},          // Model
      {0x0112, kShort, shorts(1)},                 // Orientation
      {0x011A, kRational, rational(180, 1)},       // XResolution
      {0x011B, kRational, rational(180, 1)},       // YResolution
      {0x0128, kShort, shorts(2)},                 // ResolutionUnit: inches
      {0x0131, kAscii, ascii("Ver.1.0")},          // Software
      {0x0132, kAscii, ascii("2024:05:01 10:00:00")},
      {0x8298, kAscii, ascii("(c) Stary majitel")},  // Copyright
      {0x8769, kLong, {}, 1},                      // the EXIF folder
  };
  blocks[1].entries = {
      {0x829A, kRational, rational(1, 250)},  // ExposureTime
      {0x829D, kRational, rational(17, 10)},  // FNumber
      {0x8827, kShort, shorts(200)},          // ISO
      {0x9000, kUndefined, undefined("0230", 4)},
      {0x9003, kAscii, ascii("2024:05:01 10:00:00")},
      {0x927C, kUndefined, {}, 2},  // MakerNote
      {0xA001, kShort, shorts(1)},  // ColorSpace: sRGB
      {0xA002, kLong, longs(uint32_t(width))},
      {0xA003, kLong, longs(uint32_t(height))},
      {0xA005, kLong, {}, 3},  // the Interop folder
  };
  // The maker note: its header, a folder without a next offset, and values
  // longer than four bytes stored after it.
  blocks[2].prefix = std::string("Panasonic\0\0\0", 12);
  // Takes four bytes off the block's size and off the start of its long values alike.
  blocks[2].next = false;
  blocks[2].entries = {
      {0x0001, kShort, shorts(2)},                              // ImageQuality: High
      {0x0002, kUndefined, undefined("0100", 4)},              // FirmwareVersion
      {0x0003, kShort, shorts(1)},                              // WhiteBalance: Auto
      {0x0007, kShort, shorts(1)},                              // FocusMode: Auto
      {0x0025, kUndefined, undefined("F541305080032\0\0\0", 16)},  // InternalSerialNumber
      {0x0051, kAscii, ascii("LUMIX G 20/F1.7")},              // LensType
  };
  blocks[3].entries = {
      {0x0001, kAscii, ascii("R98")},               // InteropIndex
      {0x0002, kUndefined, undefined("0100", 4)},   // InteropVersion
  };
  Bytes tiff = tiff_structure(blocks);
  Bytes app1 = {0xFF, 0xE1};
  // The segment length is big-endian and covers its own two bytes, the six of "Exif" with its NULs
  // and the TIFF structure, but not the FF E1 marker.
  const size_t length = 2 + 6 + tiff.size();
  app1.push_back(uint8_t(length >> 8));
  app1.push_back(uint8_t(length));
  put_text(app1, "Exif\0\0", 6);
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  return app1;
}

bool write_bytes(const std::string& file, const Bytes& bytes) {
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

// A file that cannot be opened reads as empty, so the callers check the size before they index.
Bytes read_bytes(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// True only when the shell command exits with 0; what it prints is thrown away.
bool ok(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

bool have_image_tools() { return ok("exiftool -ver") && ok("convert -version"); }

std::vector<unsigned char> camera_icc_profile() {
  // A display profile: the 128-byte header, a tag table, a description and
  // a white point.
  const char description[] = "Test wide gamut RGB";
  Bytes desc;
  put_text(desc, "desc\0\0\0\0", 8);
  // sizeof counts the closing NUL, as the profile's length field does: 20 for the 19 letters.
  put32be(desc, sizeof description);
  put_text(desc, description, sizeof description);
  // Brings the tag to 8 + 4 + 20 + 78 = 110 bytes; the padding below makes it 112, since tag data
  // starts at multiples of four.
  desc.resize(desc.size() + 8 + 3 + 67);  // no Unicode, no ScriptCode text
  while (desc.size() % 4) desc.push_back(0);
  Bytes wtpt;
  put_text(wtpt, "XYZ \0\0\0\0", 8);
  // Fixed-point numbers with 16 fraction bits, so 0x00010000 is 1.0.
  put32be(wtpt, 0x0000F6D6), put32be(wtpt, 0x00010000), put32be(wtpt, 0x0000D32D);
  // Tag data starts behind the header, the tag count and two table entries, at 156. With 112 and
  // 20 bytes of tags the profile has 288, and the white point lies at 268.
  const uint32_t table = 128 + 4 + 2 * 12, total = table + uint32_t(desc.size() + wtpt.size());
  Bytes icc;
  put32be(icc, total);
  put_text(icc, "lcms", 4);
  put32be(icc, 0x02100000);
  put_text(icc, "mntrRGB XYZ ", 12);
  for (uint16_t v : {2024, 1, 1, 0, 0, 0}) icc.push_back(uint8_t(v >> 8)), icc.push_back(uint8_t(v));
  put_text(icc, "acspAPPL", 8);
  // The fields so far end at byte 44; the zeros up to 68 put the illuminant where the header has
  // it.
  icc.resize(68);
  put32be(icc, 0x0000F6D6), put32be(icc, 0x00010000), put32be(icc, 0x0000D32D);
  put_text(icc, "lcms", 4);
  icc.resize(128);
  put32be(icc, 2);
  // A table entry is signature, offset from the start of the profile, and size.
  put_text(icc, "desc", 4), put32be(icc, table), put32be(icc, uint32_t(desc.size()));
  put_text(icc, "wtpt", 4), put32be(icc, table + uint32_t(desc.size())), put32be(icc, uint32_t(wtpt.size()));
  icc.insert(icc.end(), desc.begin(), desc.end());
  icc.insert(icc.end(), wtpt.begin(), wtpt.end());
  return icc;
}

bool write_camera_jpeg(const std::string& file) {
  const int width = 96, height = 64;
  // The fixed seed makes the random plasma picture repeatable.
  if (!ok("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
          " -seed 7 plasma:fractal -quality 92 -sampling-factor 1x1 " + quoted("jpg:" + file)))
    return false;
  // The EXIF segment after the JFIF one.
  Bytes jpeg = read_bytes(file);
  // The place for the EXIF is worked out from the JFIF segment, so the file has to begin with one.
  if (jpeg.size() < 6 || jpeg[2] != 0xFF || jpeg[3] != 0xE0) return false;
  Bytes exif = camera_exif(width, height);
  // The length at bytes 4 and 5 counts itself, so the segment ends at 4 plus that length: with 16
  // the EXIF goes in at byte 20.
  jpeg.insert(jpeg.begin() + 4 + (size_t(jpeg[4]) << 8 | jpeg[5]), exif.begin(), exif.end());
  const std::string thumb = file + ".thumb.jpg", icc = file + ".icc";
  if (!write_bytes(file, jpeg) || !write_bytes(icc, camera_icc_profile()) ||
      !ok("convert -size 24x16 gradient:red-blue " + quoted(thumb)))
    return false;
  // "<=" makes exiftool take a tag's value from a file, so the thumbnail and the profile must be
  // on disk by now. The repeated Subject makes a list of two keywords.
  const bool done = ok("exiftool -q -overwrite_original -GPSLatitude=50.1 -GPSLatitudeRef=N -GPSLongitude=14.4 "
                       "-GPSLongitudeRef=E '-ThumbnailImage<=" + thumb + "' -XMP-dc:Title=Hrad "
                       "-XMP-dc:Subject=hrad -XMP-dc:Subject=les -XMP-xmp:Rating=4 -IPTC:Keywords=hrad "
                       "-IPTC:By-line=Fotograf -IPTC:City=Praha '-ICC_Profile<=" + icc + "' " + quoted(file));
  std::remove(thumb.c_str());
  std::remove(icc.c_str());
  return done;
}

bool write_profiled_png(const std::string& file) {
  const std::string icc = file + ".icc";
  // The steps stop at the first failure, and the profile is written first because exiftool reads
  // it last. The temporary profile is removed either way.
  const bool done = write_bytes(icc, camera_icc_profile()) &&
                    ok("convert -seed 5 -size 96x64 plasma:fractal " + quoted("png:" + file)) &&
                    ok("exiftool -q -overwrite_original -XMP-dc:Title=Hrad -XMP-xmp:Rating=4 '-ICC_Profile<=" + icc +
                       "' " + quoted(file));
  std::remove(icc.c_str());
  return done;
}

bool write_multipage_tiff(const std::string& file) {
  // Three pages of 40x30, each with a different picture. The IFD0 tags go to the first page only.
  return ok("convert -seed 3 -size 40x30 gradient:red-blue -size 40x30 gradient:green-yellow -size 40x30 "
            "plasma:fractal -compress lzw " + quoted(file)) &&
         ok("exiftool -q -overwrite_original -IFD0:ImageDescription='Stary popis' -IFD0:Make=Panasonic " +
            quoted(file));
}

bool write_animated_gif(const std::string& file) {
  // Three frames of one colour each, shown for a tenth of a second; loop 0 repeats without end.
  return ok("convert -delay 10 -loop 0 -size 20x10 xc:red xc:blue xc:lime " + quoted(file));
}

// Returns the command's standard output. The exit status is not passed on, so a failed command
// shows only as missing output.
std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  // Appends by count and not as a C string, so that the raw pixels decoded_frames asks for keep
  // their zero bytes.
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  pclose(pipe);
  return out;
}

std::string tag_listing(const std::string& file, const std::vector<std::string>& except) {
  // Keeps duplicate tags and names each one's group. The System and ExifTool groups are left out,
  // as they tell of the file on disk and of the tool, not of the image's content.
  std::istringstream all(run_command("exiftool -a -G1 -s -x System:all -x ExifTool:all " + quoted(file)));
  std::string out, line;
  while (std::getline(all, line)) {
    // "[Group]   Name   : value"
    const size_t close = line.find(']');
    // Behind the group's bracket the first word is the tag's name: "[IFD0] Make : Panasonic" gives
    // "Make".
    std::istringstream rest(close == std::string::npos ? line : line.substr(close + 1));
    std::string name;
    rest >> name;
    bool skip = false;
    // Compares the bare name, so an exception drops that tag in every group that has it.
    for (const std::string& e : except) skip |= name == e;
    if (!skip) out += line + "\n";
  }
  return out;
}

// Returns the bytes from the start-of-scan marker to the end of the file, so two files can be
// compared in their compressed picture while the metadata before it differs.
std::string jpeg_scan(const std::string& file) {
  const Bytes b = read_bytes(file);
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {};
  size_t i = 2;
  // Needs four bytes, the marker and its length, before it reads them.
  while (i + 4 <= b.size() && b[i] == 0xFF) {
    if (b[i + 1] == 0xDA) return std::string(b.begin() + std::ptrdiff_t(i), b.end());
    // The length covers itself but not the two marker bytes: a segment at 2 with length 16 is
    // followed by one at 20.
    i += 2 + (size_t(b[i + 2]) << 8 | b[i + 3]);
  }
  // The segment chain broke off or the file ended before a scan was found.
  return {};
}

// The frames' raw RGBA samples one after another, with no sizes between them: at eight bits a
// channel, three frames of 20x10 give 2400 bytes.
std::string decoded_frames(const std::string& file) { return run_command("convert " + quoted(file) + " rgba:-"); }

}  // namespace program_test
