/*
 * Makes tagged JPEGs for the tests and reads their tags back, with both directions going through
 * one exiftool call in a shell. Tag text is stored and read as cp1250, so the two sides must keep
 * the same charset option.
 */
#include "metaedit_support.h"

#include <cstdio>

#include "pictures.h"

namespace metaedit_test {

std::string exiftool(const std::string& arguments) {
  std::string out;
  FILE* pipe = popen(("exiftool " + arguments + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  // Appends by the count read, not up to a terminator, so output longer than the 4096-byte chunk
  // arrives whole.
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  pclose(pipe);
  return out;
}

std::string tag_of(const std::string& file, const std::string& tag) {
  std::string value = exiftool("-s3 -charset exif=cp1250 -EXIF:" + tag + " '" + file + "'");
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

void write_tagged_jpeg(const std::string& file, const std::string& title, const std::string& author,
                       const std::string& copyright, int width, int height) {
  program_test::write_image(
      file, width, height, [](int x, int y) { return x < 10 && y < 10 ? 0xFF0000u : 0x2040C0u; }, u"image/jpeg");
  std::string arguments = "-q -overwrite_original -charset exif=cp1250";
  // The single quotes carry spaces and parentheses, as in "(c) Varneta", through the shell; the
  // text itself must contain none.
  if (!title.empty()) arguments += " '-EXIF:ImageDescription=" + title + "'";
  if (!author.empty()) arguments += " '-EXIF:Artist=" + author + "'";
  if (!copyright.empty()) arguments += " '-EXIF:Copyright=" + copyright + "'";
  exiftool(arguments + " '" + file + "'");
}

}  // namespace metaedit_test
