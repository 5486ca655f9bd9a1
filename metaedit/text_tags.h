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

// Writes `image` with the encoder of the temporary name's extension into
// the temporary file. False (and no temporary file left) when there is no
// encoder or the write fails.
bool write_temp_file(GpImage* image, const std::u16string& temp_name);

// Puts the written temporary file in place of `path` in one rename, so the
// file at `path` is at every moment either the old one or the new one. On
// failure the temporary file is removed and `path` is left as it was.
bool replace_with_temp_file(const std::u16string& temp_name, const WCHAR* path);

}  // namespace metaedit
