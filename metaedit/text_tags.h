// The three text tags the editor works on, and the file replacement that
// saving goes through: plain functions on an image and a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <platform/gdiplus.h>

namespace metaedit {

// The edited tags in the order they are read and written, each with its
// edit field.
struct EditedTag {
  PROPID tag;
  int field;
};
extern const EditedTag kEditedTags[3];

// The text of an ASCII tag of `image`; empty when the tag is absent or
// stored with another type.
std::u16string read_text_tag(GpImage* image, PROPID tag);

// A property item of type ASCII holding `text` in the 8-bit code page with
// its terminating zero; the item's value points into its own storage.
class TextItem {
 public:
  TextItem(PROPID tag, std::u16string_view text);
  TextItem(const TextItem&) = delete;
  TextItem& operator=(const TextItem&) = delete;
  const PropertyItem* item() const { return &item_; }

 private:
  std::vector<BYTE> value_;
  PropertyItem item_{};
};

// The name a save writes first: the path, "_temp_", then the path's
// extension (dot included; none when the last component has no dot).
std::u16string temp_file_name(const WCHAR* path);

// Creates the temporary file of `path`, empty, so that no existing file is
// ever taken for it: the name of temp_file_name, or when a file of that name
// exists, the same with a number before the extension
// ("foto.jpg_temp_2.jpg"). Its name, or empty when none could be created.
std::u16string create_temp_file(const WCHAR* path);

// Writes `image` into the temporary file with the encoder of the image's own
// format, whatever the names say. False (and the temporary file removed)
// when no encoder writes that format or the write fails.
bool write_temp_file(GpImage* image, const std::u16string& temp_name);

// Puts the written temporary file in place of `path` in one rename, so the
// file at `path` is at every moment either the old one or the new one. On
// failure the temporary file is removed and `path` is left as it was.
bool replace_with_temp_file(const std::u16string& temp_name, const WCHAR* path);

}  // namespace metaedit
