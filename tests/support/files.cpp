/*
 * Reads a whole file as bytes, or names its image format from the signature at its start.
 */
#include "files.h"

#include <fstream>
#include <sstream>

namespace program_test {

std::string text_of(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string format_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char b[8] = {};
  in.read(b, sizeof b);
  // Reading fewer than eight bytes sets the fail state, so a short file and an unopened one both
  // end here.
  if (!in) return "none";
  const std::string s(b, sizeof b);
  if (s.starts_with("BM")) return "bmp";
  if (s.starts_with("\xFF\xD8\xFF")) return "jpeg";
  if (s.starts_with("\x89PNG")) return "png";
  if (s.starts_with("GIF8")) return "gif";
  if (s.starts_with("II*") || s.starts_with("MM")) return "tiff";
  return "unknown";
}

}  // namespace program_test
