// Files as cameras and other programs leave them, made at test time with
// ImageMagick and exiftool, and what the tests compare of them: the listing
// of every tag, the compressed data and the decoded pixels.
#pragma once

#include <string>
#include <vector>

namespace program_test {

// Whether convert and exiftool can be run.
bool have_image_tools();

// A photograph as a camera writes it: a 4:4:4 JPEG of quality 92 with EXIF
// (a Panasonic maker note whose values lie outside it, an Interop folder,
// GPS, a thumbnail, ImageDescription "Stary popis", no Artist), an XMP
// packet, IPTC records and an ICC profile. False when it could not be made.
bool write_camera_jpeg(const std::string& file);
// A PNG with the camera's ICC profile and an XMP packet.
bool write_profiled_png(const std::string& file);
// A TIFF of three pages with the camera's text tags.
bool write_multipage_tiff(const std::string& file);
// An animated GIF of three frames.
bool write_animated_gif(const std::string& file);

// Runs a shell command; its stdout (stderr dropped).
std::string run_command(const std::string& command);

// `exiftool -a -G1 -s` of the file: every tag of every group, one a line,
// without the lines about the file itself (name, dates, size) and without
// the tags named in `except` (names as exiftool prints them, e.g. "Artist").
std::string tag_listing(const std::string& file, const std::vector<std::string>& except = {});

// The bytes of a JPEG from its first start-of-scan marker on: the
// compressed picture. Empty when the file is no JPEG.
std::string jpeg_scan(const std::string& file);

// Every frame or page decoded by ImageMagick, as RGBA bytes.
std::string decoded_frames(const std::string& file);

// The ICC profile the camera file carries.
std::vector<unsigned char> camera_icc_profile();

}  // namespace program_test
