// EXIF and TIFF tags as property items, read and written with exiv2. Tags of
// the main picture, its EXIF and GPS folders keep their numbers; those of the
// embedded thumbnail get the 0x50xx numbers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // exiv2 0.27 uses std::auto_ptr
#include <exiv2/exiv2.hpp>

#include <cstring>
#include <mutex>

#include "codecs/codec.h"

namespace platform::codecs::exif {
namespace {

using Gdiplus::Status;

// Thumbnail (second folder) tag -> property id.
struct ThumbTag {
  uint16_t tag;
  PROPID id;
};
// Searched both ways: read turns a thumbnail tag into its item id, exif_key turns the id back into
// the tag. An entry here does not make an item writable: 0x0100 reads as 0x5020, but exif_key
// finds that 0x0100 is structural and rejects it.
constexpr ThumbTag kThumbTags[] = {
    {0x0100, 0x5020}, {0x0101, 0x5021}, {0x0102, 0x5022}, {0x0103, 0x5023}, {0x0106, 0x5024}, {0x010E, 0x5025},
    {0x010F, 0x5026}, {0x0110, 0x5027}, {0x0112, 0x5029}, {0x0115, 0x502A}, {0x011A, 0x502D}, {0x011B, 0x502E},
    {0x011C, 0x502F}, {0x0128, 0x5030}, {0x012D, 0x5031}, {0x0131, 0x5032}, {0x0132, 0x5033}, {0x013B, 0x5034},
    {0x013E, 0x5035}, {0x013F, 0x5036}, {0x0211, 0x5037}, {0x0212, 0x5038}, {0x0213, 0x5039}, {0x0214, 0x503A},
    {0x8298, 0x503B},
};

// Tags that describe how pixels are stored: the encoder writes its own.
bool structural(PROPID id) {
  // exif_key asks this twice, once for the item id and, for a thumbnail item, again for the tag it
  // maps to. The folder pointers 0x8769, 0x8825 and 0xA005 are listed too, as exiv2 sets them when
  // it lays out the folders. Resolution (0x011A, 0x011B, 0x0128) is not listed, so it can be
  // written.
  switch (id) {
    case 0x00FE: case 0x00FF: case 0x0100: case 0x0101: case 0x0102: case 0x0103: case 0x0106: case 0x0111:
    case 0x0115: case 0x0116: case 0x0117: case 0x011C: case 0x0140: case 0x0142: case 0x0143: case 0x0144:
    case 0x0145: case 0x014A: case 0x0152: case 0x0153: case 0x0201: case 0x0202: case 0x8769: case 0x8825:
    case 0xA005:
      return true;
    default:
      return false;
  }
}

// Picks between the two folders exif_key can name for an ordinary tag: 0x9003 falls in 0x9000 to
// 0x9FFF and goes to "Photo", 0x010F matches nothing and goes to "Image".
bool in_exif_folder(PROPID id) {
  return id == 0x829A || id == 0x829D || (id >= 0x8822 && id <= 0x8835 && id != 0x8825) ||
         (id >= 0x9000 && id <= 0x9FFF) || (id >= 0xA000 && id <= 0xAFFF);
}

// Signed bytes and shorts share the unsigned types because only the label changes, not the bytes:
// a signed short of -1 arrives as FF FF typed Short. Types without a counterpart become Undefined,
// whose unit of one byte fits a value of any length.
WORD property_type(Exiv2::TypeId t) {
  switch (t) {
    case Exiv2::unsignedByte: case Exiv2::signedByte: return PropertyTagTypeByte;
    case Exiv2::asciiString: return PropertyTagTypeASCII;
    case Exiv2::unsignedShort: case Exiv2::signedShort: return PropertyTagTypeShort;
    case Exiv2::unsignedLong: case Exiv2::tiffIfd: return PropertyTagTypeLong;
    case Exiv2::unsignedRational: return PropertyTagTypeRational;
    case Exiv2::signedLong: return PropertyTagTypeSLONG;
    case Exiv2::signedRational: return PropertyTagTypeSRational;
    default: return PropertyTagTypeUndefined;
  }
}

// 0 marks a type that cannot be written; write tests for it before using the size as a divisor.
size_t type_size(WORD type) {
  switch (type) {
    case PropertyTagTypeByte: case PropertyTagTypeASCII: case PropertyTagTypeUndefined: return 1;
    case PropertyTagTypeShort: return 2;
    case PropertyTagTypeLong: case PropertyTagTypeSLONG: return 4;
    case PropertyTagTypeRational: case PropertyTagTypeSRational: return 8;
    default: return 0;
  }
}

Property long_item(PROPID id, uint32_t v) {
  Property p;
  p.id = id;
  p.type = PropertyTagTypeLong;
  p.value = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return p;
}

// Width and height from the frame header of a JPEG stream.
bool jpeg_size(const uint8_t* p, size_t n, uint32_t& w, uint32_t& h) {
  // Starts after the two-byte start-of-image marker.
  size_t i = 2;
  // The furthest byte read below is p[i + 8], so this bound keeps every access inside the data,
  // whatever segment length the stream claims.
  while (i + 9 < n) {
    if (p[i] != 0xFF) return false;
    uint8_t m = p[i + 1];
    // A marker may be preceded by extra FF fill bytes; step over them one at a time.
    if (m == 0xFF) {
      ++i;
      continue;
    }
    size_t len = size_t(p[i + 2]) << 8 | p[i + 3];
    // The gaps in the range are C4, C8 and CC, which are not frame headers. Height comes before
    // width, after the marker, the length and one byte of sample precision.
    if ((m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) || (m >= 0xCD && m <= 0xCF)) {
      h = uint32_t(p[i + 5]) << 8 | p[i + 6];
      w = uint32_t(p[i + 7]) << 8 | p[i + 8];
      return true;
    }
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts
    // the next marker at 20.
    i += 2 + len;
  }
  return false;
}

void quiet_library() {
  // The log level is one setting for the whole process, so it is set once even when several
  // threads read or write metadata together.
  static std::once_flag once;
  std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

// Where an item's tag lives in the file; false for items no file holds.
bool exif_key(PROPID id, std::string& group, uint16_t& tag) {
  if (structural(id) || id > 0xFFFF) return false;
  tag = uint16_t(id);
  if (id < 0x0020) {
    group = "GPSInfo";
  } else if (id >= 0x5000 && id <= 0x50FF) {
    // 0 stands for "not in the table"; an id in this range without an entry is refused below.
    tag = 0;
    for (const ThumbTag& t : kThumbTags)
      if (t.id == id) tag = t.tag;
    if (!tag || structural(tag)) return false;
    group = "Thumbnail";
  } else {
    group = in_exif_folder(id) ? "Photo" : "Image";
  }
  return true;
}

// XMP and IPTC of a source into a new file. A packet the library cannot
// parse is no XMP it could write.
void put_blocks(Exiv2::Image& image, const MetadataBlocks& blocks) {
  // An empty block leaves the image's own as it is. The exception is caught here so that a bad
  // packet costs only the XMP and not the tags written with it.
  if (!blocks.xmp.empty()) {
    try {
      image.setXmpPacket(blocks.xmp);
    } catch (const Exiv2::AnyError&) {
      image.clearXmpPacket();
    }
  }
  if (!blocks.iptc.empty()) {
    Exiv2::IptcData iptc;
    // A nonzero result means the records did not parse; they are then left out without failing the
    // write.
    if (Exiv2::IptcParser::decode(iptc, blocks.iptc.data(), uint32_t(blocks.iptc.size())) == 0)
      image.setIptcData(iptc);
  }
}

// Whether the written file holds every tag that was to be written.
bool holds_every_tag(const std::vector<uint8_t>& file, const Exiv2::ExifData& wanted) {
  // Reads the finished bytes back as a new image. Only the keys are compared, not the values.
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
  if (!image.get()) return false;
  image->readMetadata();
  const Exiv2::ExifData& got = image->exifData();
  for (const Exiv2::Exifdatum& d : wanted)
    if (got.findKey(Exiv2::ExifKey(d.key())) == got.end()) return false;
  return true;
}

}  // namespace

// Items are appended as they are found, so a failure midway can leave some in `out`; decode_image
// clears both outputs when this does not return Ok.
Status read(Bytes file, std::vector<Property>& out, MetadataBlocks& blocks) {
  quiet_library();
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
    if (!image.get()) return Gdiplus::GenericError;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    bool thumbnail_done = false;
    for (const Exiv2::Exifdatum& d : exif) {
      const std::string group = d.groupName();
      const uint16_t tag = d.tag();
      PROPID id = tag;
      if (group == "Thumbnail") {
        // Offset and length together describe one embedded JPEG, so whichever comes first yields
        // the items and the other is skipped. If no frame header is found, the data is still
        // given, without width and height.
        if (tag == 0x0201 || tag == 0x0202) {
          if (thumbnail_done) continue;
          thumbnail_done = true;
          Exiv2::ExifThumbC thumb(exif);
          Exiv2::DataBuf data = thumb.copy();
          uint32_t w = 0, h = 0;
          if (data.size_ > 0 && jpeg_size(data.pData_, size_t(data.size_), w, h)) {
            out.push_back(long_item(PropertyTagThumbnailWidth, w));
            out.push_back(long_item(PropertyTagThumbnailHeight, h));
          }
          if (data.size_ > 0) {
            Property p;
            p.id = PropertyTagThumbnailData;
            p.type = PropertyTagTypeByte;
            p.value.assign(data.pData_, data.pData_ + data.size_);
            out.push_back(std::move(p));
          }
          continue;
        }
        id = 0;
        for (const ThumbTag& t : kThumbTags)
          if (t.tag == tag) id = t.id;
        if (!id) continue;
      } else if (group == "Image" || group == "Photo" || group == "GPSInfo") {
        if (tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || tag == 0x014A) continue;  // folder pointers
        if (group == "Image" && (tag == 0x02BC || tag == 0x83BB)) continue;        // XMP and IPTC: blocks
      } else {
        continue;  // maker notes' own folders, interoperability and others
      }
      Property p;
      p.id = id;
      p.type = property_type(d.typeId());
      const long size = d.size();
      // Values above 64 MB are skipped rather than copied.
      if (size < 0 || size > (64L << 20)) continue;
      p.value.resize(size_t(size));
      // Converts from the file's byte order: a short of 1 in a big-endian TIFF becomes 01 00.
      if (size > 0) d.copy(p.value.data(), Exiv2::littleEndian);
      out.push_back(std::move(p));
    }
    bool have_profile = false;
    // A TIFF keeps its profile as an ordinary tag, which the loop has already added; this check
    // prevents a second item.
    for (const Property& p : out) have_profile |= p.id == PropertyTagICCProfile;
    if (!have_profile && image->iccProfileDefined()) {
      const Exiv2::DataBuf* profile = image->iccProfile();
      Property p;
      p.id = PropertyTagICCProfile;
      p.type = PropertyTagTypeUndefined;
      p.value.assign(profile->pData_, profile->pData_ + profile->size_);
      out.push_back(std::move(p));
    }
    blocks.xmp = image->xmpPacket();
    if (!image->iptcData().empty()) {
      // The records are encoded anew from the parsed data, so the bytes may differ from those in
      // the file.
      Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(image->iptcData());
      blocks.iptc.assign(iptc.pData_, iptc.pData_ + iptc.size_);
    }
    return Gdiplus::Ok;
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
  } catch (...) {
    return Gdiplus::GenericError;
  }
}

// Sets come first, then removals, then the thumbnail. An id both set and removed thus ends up
// removed, except the thumbnail data. Every return before the final swap leaves `file` untouched.
Status write(std::vector<uint8_t>& file, const MetadataEdit& edit) {
  quiet_library();
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), long(file.size()));
    if (!image.get()) return Gdiplus::GenericError;
    image->readMetadata();
    // What the encoder wrote (a TIFF's own structure) stays; the rest is ours.
    Exiv2::ExifData exif = image->exifData();
    const Property* thumbnail = nullptr;
    for (const Property& p : edit.set) {
      if (p.id == PropertyTagICCProfile) {
        Exiv2::DataBuf profile(p.value.data(), long(p.value.size()));
        // With true, exiv2 checks the profile and throws on a malformed one, which ends the write
        // with GenericError.
        image->setIccProfile(profile, true);
        continue;
      }
      if (p.id == PropertyTagThumbnailData) thumbnail = &p;
      // A value that does not fit its type is no tag a file can hold.
      const size_t unit = type_size(p.type);
      // A Short item of 3 bytes leaves a remainder of 1 and fails the whole write. This runs
      // before the skip below, so it applies even to items that would not be stored.
      if (!unit || p.value.size() % unit) return Gdiplus::PropertyNotSupported;
      std::string group;
      uint16_t tag = 0;
      if (!exif_key(p.id, group, tag)) continue;  // the encoder's own, or derived from another
      Exiv2::ExifKey key(tag, group);
      // The cast holds because the property types and exiv2's type ids both use the TIFF type
      // codes.
      Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::TypeId(p.type));
      if (!p.value.empty() && value->read(p.value.data(), long(p.value.size()), Exiv2::littleEndian) != 0)
        return Gdiplus::PropertyNotSupported;
      // add appends without looking for the key, so the old tag must go first or the folder would
      // hold two.
      Exiv2::ExifData::iterator old = exif.findKey(key);
      if (old != exif.end()) exif.erase(old);
      exif.add(key, value.get());
    }
    for (PROPID id : edit.removed) {
      std::string group;
      uint16_t tag = 0;
      if (id == PropertyTagICCProfile) {
        image->clearIccProfile();
      } else if (id == PropertyTagThumbnailData) {
        Exiv2::ExifThumb(exif).erase();
      } else if (exif_key(id, group, tag)) {
        Exiv2::ExifData::iterator old = exif.findKey(Exiv2::ExifKey(tag, group));
        if (old != exif.end()) exif.erase(old);
      }
    }
    // exiv2 sets the thumbnail folder's compression, offset and length tags here, so it must
    // follow the loops that edit the same folder. An empty value changes nothing.
    if (thumbnail && !thumbnail->value.empty()) {
      Exiv2::ExifThumb thumb(exif);
      thumb.setJpegThumbnail(thumbnail->value.data(), long(thumbnail->value.size()));
    }
    if (edit.blocks) {
      put_blocks(*image, *edit.blocks);
    } else {
      image->writeXmpFromPacket(true);  // the file's own packet, byte for byte
    }
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    // writeMetadata leaves the result in the image's own memory stream, which must be open before
    // it can be read back.
    if (io.open() != 0) return Gdiplus::GenericError;
    const long size = io.size();
    std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
    io.seek(0, Exiv2::BasicIo::beg);
    if (size > 0 && io.read(bytes.data(), size) != size) {
      io.close();
      return Gdiplus::GenericError;
    }
    io.close();
    // The library leaves out tags that do not fit a JPEG's EXIF segment.
    if (!holds_every_tag(bytes, exif)) return Gdiplus::ValueOverflow;
    // The caller's vector changes only here, once the new bytes are complete and checked.
    file.swap(bytes);
    return Gdiplus::Ok;
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
  } catch (...) {
    return Gdiplus::GenericError;
  }
}

}  // namespace platform::codecs::exif
#pragma GCC diagnostic pop
