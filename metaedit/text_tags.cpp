/*
 * Carries three text tags between an image's properties and UTF-16 text, and replaces a file on
 * disk by way of a temporary one. read_text_tag decodes a stored property, while TextItem encodes
 * text into a property item that owns its bytes. Saving needs create_temp_file, write_temp_file
 * and replace_with_temp_file in that order, the name from the first being handed to the other two.
 * Those two delete the temporary file themselves when they fail.
 */
#include "text_tags.h"

#include <platform/files.h>
#include <platform/shell.h>

#include "metaedit/resource_ids.h"
#include "metaview/tags/text_8bit.h"

namespace metaedit {

const EditedTag kEditedTags[3] = {
    {PropertyTagImageDescription, IDC_NAZEV},
    {PropertyTagArtist, IDC_AUTOR},
    {PropertyTagCopyright, IDC_COPYRIGHT},
};

std::u16string read_text_tag(GpImage* image, PROPID tag) {
  UINT size = 0;
  // The reported size covers the PropertyItem header and its value bytes together, so anything
  // smaller than the header could not be read through `item` below.
  if (GdipGetPropertyItemSize(image, tag, &size) != Gdiplus::Ok || size < sizeof(PropertyItem)) return {};
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, tag, size, item) != Gdiplus::Ok) return {};
  if (item->type != PropertyTagTypeASCII || !item->value) return {};
  // `value` points into `buffer`, so the text has to be decoded into its own string before the
  // buffer goes out of scope.
  return metaview::decode_tag_text(static_cast<const uint8_t*>(item->value), item->length);
}

TextItem::TextItem(PROPID tag, std::u16string_view text) {
  const std::string bytes = metaview::encode_8bit_text(text);
  value_.assign(bytes.begin(), bytes.end());
  // The zero goes in before length and pointer are taken: the length counts it ("abc" gives 4),
  // and push_back may move the storage.
  value_.push_back(0);
  item_.id = tag;
  item_.length = static_cast<ULONG>(value_.size());
  item_.type = PropertyTagTypeASCII;
  item_.value = value_.data();
}

std::u16string temp_file_name(const WCHAR* path) {
  return std::u16string(path) + u"_temp_" + PathFindExtensionW(path);
}

std::u16string create_temp_file(const WCHAR* path) {
  const std::u16string first = temp_file_name(path);
  const std::u16string extension = PathFindExtensionW(path);
  for (int n = 1; n <= 100; ++n) {
    std::u16string name = first;
    if (n > 1) {
      const std::string number = std::to_string(n);
      // The number lands just before the extension, which temp_file_name put at the very end of
      // the name.
      name.insert(name.size() - extension.size(), std::u16string(number.begin(), number.end()));
    }
    // CREATE_NEW fails when the name exists, so testing and claiming the name are one step.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return name;
    }
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) break;  // nothing there, and no way to create it
  }
  return {};
}

namespace {

// The encoder of the image's own format.
bool own_encoder(GpImage* image, CLSID* clsid) {
  GUID format;
  UINT count = 0, size = 0;
  if (GdipGetImageRawFormat(image, &format) != Gdiplus::Ok) return false;
  if (GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // Sized in bytes, not by `count`: the strings that the codec entries point to lie in the same
  // block after the array.
  std::vector<BYTE> block(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
  if (GdipGetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i)
    if (encoders[i].FormatID == format) {
      *clsid = encoders[i].Clsid;
      return true;
    }
  return false;
}

}  // namespace

bool write_temp_file(GpImage* image, const std::u16string& temp_name) {
  CLSID encoder;
  if (own_encoder(image, &encoder) && GdipSaveImageToFile(image, temp_name.c_str(), &encoder, nullptr) == Gdiplus::Ok)
    return true;
  DeleteFileW(temp_name.c_str());  // a half-written file is of no use to anyone
  return false;
}

bool replace_with_temp_file(const std::u16string& temp_name, const WCHAR* path) {
  // Deleting the source first would leave no file at all if the rename then
  // failed; a replacing rename never does.
  if (MoveFileExW(temp_name.c_str(), path, MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(temp_name.c_str());
  return false;
}

}  // namespace metaedit
