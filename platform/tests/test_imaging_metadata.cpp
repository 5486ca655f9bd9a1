/*
 * Checks how the imaging library reads, sets, removes and saves image property items (EXIF tags,
 * thumbnail, colour profile) through the GDI+ flat calls. Tests write a picture to a file, open it
 * as a bitmap, copy its items into plain vectors and compare ids, types, bytes and order. Save
 * tests then write the bitmap to another file and read that back, through the library or through
 * exiftool and libpng as independent readers. Two kinds of save are told apart: the source file's
 * bytes with the tags changed in place, and a new encoding from the pixels. Bitmaps are owned by
 * the test that opens them and are disposed by hand.
 */
#include "test_imaging_support.h"

#include "camera_files.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <sstream>

#include <png.h>

using namespace Gdiplus;
using namespace imaging_test;

namespace {

// An owned copy of one property item. PropertyItem itself points into the block it was fetched
// with, so it cannot outlive that block.
struct Item {
  PROPID id;
  WORD type;
  std::vector<uint8_t> value;
};

// Fetches in two steps: the first call gives the byte total and the count, the second fills a
// block of exactly that size. An image without items skips the second call and gives an empty
// vector.
std::vector<Item> all_items(GpImage* image) {
  UINT total = 0, count = 0;
  EXPECT_EQ(GdipGetPropertySize(image, &total, &count), Ok);
  std::vector<uint8_t> block(total);
  auto* items = reinterpret_cast<PropertyItem*>(block.data());
  if (count) {
    EXPECT_EQ(GdipGetAllPropertyItems(image, total, count, items), Ok);
  }
  std::vector<Item> out;
  for (UINT i = 0; i < count; ++i) {
    const auto* v = static_cast<const uint8_t*>(items[i].value);
    // An empty value occupies no bytes, so its pointer is not held to the block's bounds; the copy
    // below is then an empty vector.
    if (items[i].length) {
      // Values live inside the block, after the item array.
      EXPECT_GE(v, block.data() + count * sizeof(PropertyItem));
      EXPECT_LE(v + items[i].length, block.data() + block.size());
    }
    out.push_back({items[i].id, items[i].type, std::vector<uint8_t>(v, v + items[i].length)});
  }
  return out;
}

// The result points into the vector given, so that vector must stay alive and unchanged while it
// is used. The first match wins; null means absent, which tests check both ways.
const Item* find(const std::vector<Item>& items, PROPID id) {
  for (const auto& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

// An absent id gives items.size(), which ranks it after every item present: EXPECT_LT with an
// absent id on the left fails.
size_t position(const std::vector<Item>& items, PROPID id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return i;
  return items.size();
}

// Counts up to the first zero byte of s. The terminating zero is added by default because an ASCII
// item's length includes it.
std::vector<uint8_t> bytes_of(const char* s, bool with_zero = true) {
  std::vector<uint8_t> v(s, s + std::strlen(s));
  if (with_zero) v.push_back(0);
  return v;
}

// Lays each number out low byte first, as LONG and RATIONAL values are compared here. A rational
// is two numbers, numerator first: {1, 250} gives 01 00 00 00 FA 00 00 00.
std::vector<uint8_t> le32(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> v;
  for (uint32_t x : values)
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  return v;
}

class ImagingMetadata : public ImagingTest {
 protected:
  void save_jpeg(const std::string& name, int w, int h) {
    write_file(name, encode(codec_named(u"JPEG"), w, h, gradient(w, h, false), PixelFormat24bppRGB));
  }
  // Gives null after a recorded failure, since EXPECT does not stop the test; callers that could
  // go on to use it assert first. The caller disposes of the bitmap.
  GpBitmap* open(const std::string& name) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromFile(path(name).c_str(), &b), Ok);
    return b;
  }
  // The exit status is zero when the shell finds the program and it runs; a missing one gives a
  // non-zero status, and the tests that need it are skipped.
  static bool have_exiftool() { return std::system("exiftool -ver >/dev/null 2>&1") == 0; }
  // The arguments pass through a shell, so callers quote values with spaces, brackets or a
  // redirection sign. The option -overwrite_original keeps exiftool from leaving a backup beside
  // the file. A failed ASSERT leaves this helper, not the calling test.
  void exiftool(const std::string& args) {
    std::string cmd = "exiftool -q -q -overwrite_original " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};

TEST_F(ImagingMetadata, JpegWithoutExifHasNoItems) {
  save_jpeg("plain.jpg", 8, 8);
  GpBitmap* b = open("plain.jpg");
  // Both start at one so that the zeros expected below prove the call wrote them.
  UINT total = 1, count = 1;
  EXPECT_EQ(GdipGetPropertySize(img(b), &total, &count), Ok);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(total, 0u);
  UINT size = 0;
  EXPECT_EQ(GdipGetPropertyItemSize(img(b), PropertyTagArtist, &size), PropertyNotFound);
  EXPECT_EQ(size, 0u);
  GdipDisposeImage(img(b));
}

// A PNG file with one more chunk after its header.
std::vector<uint8_t> with_chunk(std::vector<uint8_t> png, const char* type, const std::string& data) {
  // Builds the chunk in file order: a big-endian length that counts the data alone, the four type
  // letters, the data, then the checksum.
  std::vector<uint8_t> chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(data.size() >> shift));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;  // over type and data
  // Starts at 4 to pass over the length field, which the PNG checksum leaves out.
  for (size_t i = 4; i < chunk.size(); ++i) {
    crc ^= chunk[i];
    // One bit of a reflected CRC-32 per turn. 0u - (crc & 1) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is mixed in exactly when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(~crc >> shift));
  // Right after the header chunk is before the palette and the picture data, where a colour
  // profile chunk has to stand.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // signature 8, header chunk 25
  return png;
}

// A JPEG file with one more segment after its start.
std::vector<uint8_t> with_segment(std::vector<uint8_t> jpeg, uint8_t marker, const std::string& data) {
  // The length field counts its own two bytes but not the marker: the nine letters of "a comment"
  // give 11, stored as 00 0B. It has 16 bits, so data may be at most 65533 bytes.
  const size_t length = data.size() + 2;
  std::vector<uint8_t> segment = {0xFF, marker, uint8_t(length >> 8), uint8_t(length)};
  segment.insert(segment.end(), data.begin(), data.end());
  // Offset 2 is just past the start-of-image marker, which must stay first.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// Walks the shared objects mapped into this process. A non-zero result from the callback ends the
// walk and becomes the return value, so one path containing "platform_exif" is enough.
bool metadata_module_loaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, size_t, void*) {
               return info->dlpi_name && std::strstr(info->dlpi_name, "platform_exif") ? 1 : 0;
             },
             nullptr) != 0;
}

// The metadata library is opened for a file only when it holds something
// for it; each file is decoded in a process of its own, which has opened
// nothing before.
TEST_F(ImagingMetadata, TheMetadataModuleOpensOnlyForFilesThatHoldMetadata) {
  // In this style the child starts the program afresh and runs this test from its top, instead of
  // inheriting the parent's loaded libraries through a fork. The two encode calls below therefore
  // run in the child too, and the cases expecting no module hold only if encoding does not load
  // it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<uint8_t> png = encode(codec_named(u"PNG"), 4, 3, gradient(4, 3, false), PixelFormat24bppRGB);
  const std::vector<uint8_t> jpeg = encode(codec_named(u"JPEG"), 8, 8, gradient(8, 8, false), PixelFormat24bppRGB);
  // EXIF: a little-endian TIFF header and an empty folder.
  const std::string tiff("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
  // Strings built with an explicit length keep the zero bytes inside them, which separate a
  // keyword from its content. For example, "Software", a zero and "paint" make 8 + 1 + 5 = 14.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool opens;
  } cases[] = {
      {"plain.png", png, false},
      {"software.png", with_chunk(png, "tEXt", std::string("Software\0paint", 14)), false},
      {"exif.png", with_chunk(png, "eXIf", tiff), true},
      {"raw_exif.png", with_chunk(png, "tEXt", std::string("Raw profile type exif\0\nexif\n0\n", 30)), true},
      {"xmp.png", with_chunk(png, "iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0<x:xmpmeta/>", 34)), true},
      {"profile.png", with_chunk(png, "iCCP", std::string("icc\0\0x", 6)), true},
      {"plain.jpg", jpeg, false},
      {"comment.jpg", with_segment(jpeg, 0xFE, "a comment"), false},
      {"exif.jpg", with_segment(jpeg, 0xE1, "Exif\0\0" + tiff), true},
      {"xmp.jpg", with_segment(jpeg, 0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)), true},
      {"profile.jpg", with_segment(jpeg, 0xE2, std::string("ICC_PROFILE\0\x01\x01", 14)), true},
      {"iptc.jpg", with_segment(jpeg, 0xED, std::string("Photoshop 3.0\0", 14)), true},
  };
  for (const auto& c : cases) {
    write_file(c.name, c.bytes);
    // The child reports through its exit code: 0 for opened without the module, 1 for opened with
    // it, 2 for not opened. The separate 2 keeps a decoding failure from passing as "module not
    // loaded".
    EXPECT_EXIT(
        {
          GpBitmap* b = nullptr;
          const Status s = GdipCreateBitmapFromFile(path(c.name).c_str(), &b);
          const bool loaded = metadata_module_loaded();
          std::filesystem::remove_all(path8(""));  // this process ends before the fixture's clean-up
          _exit(s != Ok ? 2 : loaded ? 1 : 0);
        },
        ::testing::ExitedWithCode(c.opens ? 1 : 0), "")
        << c.name;
  }
}

// exiftool writes the tags, so the expected values come from a writer independent of the library
// under test.
TEST_F(ImagingMetadata, ExifOfACameraFileInFileOrderWithIdsTypesAndValues) {
  if (!have_exiftool()) {
    GTEST_SKIP() << "exiftool is not installed";
  }
  save_jpeg("photo.jpg", 64, 48);
  save_jpeg("thumb.jpg", 16, 12);
  // A # after a tag name makes exiftool take the raw number instead of a description. The
  // thumbnail argument is quoted because the shell would read its < as a redirection.
  exiftool("-ImageDescription=Popis -Model='Cam X' -Artist=Jana -Copyright='(c) 2026' -ExposureTime=1/250 "
           "-FNumber=2.8 -ISO=400 -ExposureProgram#=2 -EXIF:Flash#=25 -XResolution=300 -YResolution=300 "
           "-ResolutionUnit=inches -GPSLatitude=50.5 -GPSLatitudeRef=N '-ThumbnailImage<=" +
           path8("thumb.jpg") + "' " + path8("photo.jpg"));
  GpBitmap* b = open("photo.jpg");
  auto items = all_items(img(b));

  const Item* model = find(items, PropertyTagEquipModel);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->type, PropertyTagTypeASCII);
  EXPECT_EQ(model->value, bytes_of("Cam X"));
  const Item* exposure = find(items, PropertyTagExifExposureTime);
  ASSERT_NE(exposure, nullptr);
  EXPECT_EQ(exposure->type, PropertyTagTypeRational);
  EXPECT_EQ(exposure->value, le32({1, 250}));
  const Item* fnumber = find(items, PropertyTagExifFNumber);
  ASSERT_NE(fnumber, nullptr);
  EXPECT_EQ(fnumber->value, le32({14, 5}));  // 2.8, as the writer reduced it
  const Item* iso = find(items, PropertyTagExifISOSpeed);
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->type, PropertyTagTypeShort);
  // 400 is 0x0190, stored low byte first in a two-byte SHORT.
  EXPECT_EQ(iso->value, (std::vector<uint8_t>{0x90, 0x01}));
  const Item* flash = find(items, PropertyTagExifFlash);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->value, (std::vector<uint8_t>{25, 0}));
  const Item* program = find(items, PropertyTagExifExposureProg);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->value, (std::vector<uint8_t>{2, 0}));
  const Item* lat = find(items, PropertyTagGpsLatitudeRef);
  ASSERT_NE(lat, nullptr);
  EXPECT_EQ(lat->value, bytes_of("N"));
  const Item* thumb = find(items, PropertyTagThumbnailWidth);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->type, PropertyTagTypeLong);
  // The command above sets no width tag; 16 is the pixel width of thumb.jpg.
  EXPECT_EQ(thumb->value, le32({16}));
  EXPECT_EQ(find(items, PropertyTagExifIFD), nullptr);  // folder pointers are not items

  // File order: the first folder by tag number, the EXIF folder where its
  // pointer sits, then GPS, then the thumbnail.
  EXPECT_LT(position(items, PropertyTagImageDescription), position(items, PropertyTagEquipModel));
  EXPECT_LT(position(items, PropertyTagEquipModel), position(items, PropertyTagArtist));
  EXPECT_LT(position(items, PropertyTagCopyright), position(items, PropertyTagExifExposureTime));
  EXPECT_LT(position(items, PropertyTagExifExposureTime), position(items, PropertyTagExifFNumber));
  EXPECT_LT(position(items, PropertyTagExifFlash), position(items, PropertyTagGpsLatitudeRef));
  EXPECT_LT(position(items, PropertyTagGpsLatitudeRef), position(items, PropertyTagThumbnailWidth));

  REAL dpi = 0;
  GdipGetImageHorizontalResolution(img(b), &dpi);
  EXPECT_FLOAT_EQ(dpi, 300.0f);  // JFIF has none, so the tags give it

  // The single-item calls agree with the block.
  UINT size = 0;
  // The size covers the PropertyItem structure and its value together, so one buffer of that size
  // holds both.
  ASSERT_EQ(GdipGetPropertyItemSize(img(b), PropertyTagArtist, &size), Ok);
  std::vector<uint8_t> buf(size);
  auto* item = reinterpret_cast<PropertyItem*>(buf.data());
  // The size must match exactly: even a buffer one byte larger than needed is refused.
  EXPECT_EQ(GdipGetPropertyItem(img(b), PropertyTagArtist, size + 1, item), InvalidParameter);
  ASSERT_EQ(GdipGetPropertyItem(img(b), PropertyTagArtist, size, item), Ok);
  // Four letters and the terminating zero.
  EXPECT_EQ(item->length, 5u);
  EXPECT_EQ(std::memcmp(item->value, "Jana", 5), 0);
  GdipDisposeImage(img(b));
}

// Sets items on a bitmap made in memory, so nothing in the saved file can come from a source
// file's tags.
TEST_F(ImagingMetadata, ItemsSetSurviveSaveAndReopen) {
  for (const char16_t* mime : {u"image/jpeg", u"image/tiff"}) {
    SCOPED_TRACE(platform::to_utf8(mime));
    GpBitmap* b = bitmap_with(20, 10, PixelFormat24bppRGB, gradient(20, 10, false));
    // 8-bit text keeps its bytes, including ones outside ASCII and no
    // terminating zero.
    std::vector<uint8_t> artist = {'P', 0xE9, 't', 'r', 'a'};
    std::vector<uint8_t> copyright = bytes_of("(c) Varneta");
    // Left unreduced on purpose for the comparison after reopening: a writer that turned 10/2000
    // into 1/200 would fail it.
    std::vector<uint8_t> exposure = le32({10, 2000});
    PropertyItem a{PropertyTagArtist, ULONG(artist.size()), PropertyTagTypeASCII, artist.data()};
    PropertyItem c{PropertyTagCopyright, ULONG(copyright.size()), PropertyTagTypeASCII, copyright.data()};
    PropertyItem e{PropertyTagExifExposureTime, 8, PropertyTagTypeRational, exposure.data()};
    ASSERT_EQ(GdipSetPropertyItem(img(b), &a), Ok);
    ASSERT_EQ(GdipSetPropertyItem(img(b), &c), Ok);
    ASSERT_EQ(GdipSetPropertyItem(img(b), &e), Ok);
    artist[0] = 'X';  // the image keeps its own copy
    std::vector<uint8_t> replaced = bytes_of("Nova");
    PropertyItem c2{PropertyTagCopyright, ULONG(replaced.size()), PropertyTagTypeASCII, replaced.data()};
    ASSERT_EQ(GdipSetPropertyItem(img(b), &c2), Ok);
    UINT count = 0;
    GdipGetPropertyCount(img(b), &count);
    EXPECT_EQ(count, 3u);

    CLSID enc = encoder_for(mime);
    // The name has no extension, so the format comes from the encoder chosen here, and opening it
    // again has to go by the content.
    ASSERT_EQ(GdipSaveImageToFile(img(b), path("meta").c_str(), &enc, nullptr), Ok);
    GdipDisposeImage(img(b));
    GpBitmap* back = open("meta");
    ASSERT_NE(back, nullptr);
    auto items = all_items(img(back));
    const Item* ra = find(items, PropertyTagArtist);
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(ra->type, PropertyTagTypeASCII);
    EXPECT_EQ(ra->value, (std::vector<uint8_t>{'P', 0xE9, 't', 'r', 'a'}));
    const Item* rc = find(items, PropertyTagCopyright);
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->value, replaced);
    const Item* re = find(items, PropertyTagExifExposureTime);
    ASSERT_NE(re, nullptr);
    EXPECT_EQ(re->value, exposure);
    // Four bytes for each of the 20 x 10 pixels, 800 in all: the picture still decodes with the
    // tags beside it.
    EXPECT_EQ(pixels_of(back).size(), 20u * 10 * 4);

    // Saving the reopened image again keeps the same items.
    ASSERT_EQ(GdipSaveImageToFile(img(back), path("meta2").c_str(), &enc, nullptr), Ok);
    GpBitmap* again = open("meta2");
    auto items2 = all_items(img(again));
    // Asserted, not just expected, because the loop below indexes both vectors by the same
    // position. Comparing by position also requires the order to be unchanged.
    ASSERT_EQ(items2.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items2[i].id, items[i].id);
      EXPECT_EQ(items2[i].value, items[i].value);
    }
    GdipDisposeImage(img(again));
    GdipDisposeImage(img(back));
  }
}

// Every item read before the save must be there after it with the same bytes. Items added by the
// save do not fail the test, and the thumbnail's data is checked for presence alone.
TEST_F(ImagingMetadata, CameraFileKeepsItsItemsThroughASave) {
  if (!have_exiftool()) {
    GTEST_SKIP() << "exiftool is not installed";
  }
  save_jpeg("cam.jpg", 64, 48);
  save_jpeg("thumb.jpg", 16, 12);
  exiftool("-Model=M1 -Artist=A -ExposureTime=1/60 -GPSLatitude=1.5 -GPSLatitudeRef=S '-ThumbnailImage<=" +
           path8("thumb.jpg") + "' " + path8("cam.jpg"));
  GpBitmap* b = open("cam.jpg");
  auto before = all_items(img(b));
  CLSID enc = encoder_for(u"image/jpeg");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("out.jpg").c_str(), &enc, nullptr), Ok);
  GdipDisposeImage(img(b));
  GpBitmap* back = open("out.jpg");
  auto after = all_items(img(back));
  for (const Item& i : before) {
    const Item* a = find(after, i.id);
    ASSERT_NE(a, nullptr) << std::hex << i.id;
    if (i.id != PropertyTagThumbnailData) {
      EXPECT_EQ(a->value, i.value) << std::hex << i.id;
    }
  }
  GdipDisposeImage(img(back));
}

// An item whose value does not fit its type cannot be written: the save
// fails instead of leaving it out.
TEST_F(ImagingMetadata, AnItemNoFileCanHoldFailsTheSave) {
  GpBitmap* b = bitmap_with(4, 4, PixelFormat24bppRGB, gradient(4, 4, false));
  uint8_t odd[3] = {1, 2, 3};
  // Three bytes cannot be a whole number of two-byte SHORT values. Setting the item is still
  // accepted; the mismatch is reported when a file has to be written.
  PropertyItem item{PropertyTagArtist, 3, PropertyTagTypeShort, odd};
  ASSERT_EQ(GdipSetPropertyItem(img(b), &item), Ok);
  for (const char16_t* mime : {u"image/jpeg", u"image/tiff"}) {
    CLSID enc = encoder_for(mime);
    EXPECT_EQ(GdipSaveImageToFile(img(b), path("odd").c_str(), &enc, nullptr), PropertyNotSupported);
    // The refused save must not leave a partial file. The same bitmap then goes to the next
    // format, so a failure must also leave it usable.
    EXPECT_FALSE(std::filesystem::exists(path8("odd")));
  }
  GdipDisposeImage(img(b));
}

TEST_F(ImagingMetadata, BadArgumentsAreRefused) {
  GpBitmap* b = bitmap_with(2, 2, PixelFormat24bppRGB, gradient(2, 2, false));
  // Claims four bytes but points at none.
  PropertyItem bad{PropertyTagArtist, 4, PropertyTagTypeASCII, nullptr};
  EXPECT_EQ(GdipSetPropertyItem(img(b), &bad), InvalidParameter);
  EXPECT_EQ(GdipSetPropertyItem(img(b), nullptr), InvalidParameter);
  UINT total = 0, count = 0;
  GdipGetPropertySize(img(b), &total, &count);
  std::vector<uint8_t> block(16);
  // The bitmap has had no items set, so 16 bytes and one item do not match what
  // GdipGetPropertySize reports, and the call must refuse them rather than fill the block.
  EXPECT_EQ(GdipGetAllPropertyItems(img(b), 16, 1, reinterpret_cast<PropertyItem*>(block.data())), InvalidParameter);
  GdipDisposeImage(img(b));
}

}  // namespace

namespace {

// The tags say 72 dots an inch while the bitmap is then set to 200 by 150. The save must write the
// bitmap's resolution both to the file and into the tags, or the two would disagree on reopening.
TEST_F(ImagingMetadata, ResolutionTagsFollowTheBitmapOnSave) {
  GpBitmap* b = bitmap_with(8, 8, PixelFormat24bppRGB, gradient(8, 8, false));
  std::vector<uint8_t> r72 = le32({72, 1});
  std::vector<uint8_t> inches = {2, 0};
  // Both axes can point at one buffer because setting an item copies its value.
  PropertyItem x{PropertyTagXResolution, 8, PropertyTagTypeRational, r72.data()};
  PropertyItem y{PropertyTagYResolution, 8, PropertyTagTypeRational, r72.data()};
  PropertyItem u{PropertyTagResolutionUnit, 2, PropertyTagTypeShort, inches.data()};
  ASSERT_EQ(GdipSetPropertyItem(img(b), &x), Ok);
  ASSERT_EQ(GdipSetPropertyItem(img(b), &y), Ok);
  ASSERT_EQ(GdipSetPropertyItem(img(b), &u), Ok);
  // Comes after the tags are set, so the tags are stale by the time of the save.
  ASSERT_EQ(GdipBitmapSetResolution(b, 200, 150), Ok);
  CLSID enc = encoder_for(u"image/jpeg");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("r.jpg").c_str(), &enc, nullptr), Ok);
  GdipDisposeImage(img(b));
  GpBitmap* back = open("r.jpg");
  REAL dx = 0, dy = 0;
  GdipGetImageHorizontalResolution(img(back), &dx);
  GdipGetImageVerticalResolution(img(back), &dy);
  EXPECT_FLOAT_EQ(dx, 200.0f);
  EXPECT_FLOAT_EQ(dy, 150.0f);
  auto items = all_items(img(back));
  const Item* rx = find(items, PropertyTagXResolution);
  ASSERT_NE(rx, nullptr);
  // The stored 72/1 has become 200/1.
  EXPECT_EQ(rx->value, le32({200, 1}));
  GdipDisposeImage(img(back));
}

}  // namespace

// Saving an image in its own file's format, unchanged but for its tags:
// the file's bytes with the changed tags written into them.
namespace {

using program_test::decoded_frames;
using program_test::jpeg_scan;
using program_test::tag_listing;

// Tests on files that already carry metadata, checked with outside programs. A skip in SetUp keeps
// the test body from running when those programs are missing.
class ImagingInPlace : public ImagingMetadata {
 protected:
  void SetUp() override {
    ImagingMetadata::SetUp();
    if (!program_test::have_image_tools()) {
      GTEST_SKIP() << "exiftool or convert is not installed";
    }
  }
  // Stores the text with its terminating zero. A failed ASSERT here ends this helper, while the
  // calling test goes on.
  static void set_text(GpImage* image, PROPID id, const char* text) {
    std::vector<uint8_t> v = bytes_of(text);
    PropertyItem item{id, ULONG(v.size()), PropertyTagTypeASCII, v.data()};
    ASSERT_EQ(GdipSetPropertyItem(image, &item), Ok);
  }
  // Reads the value from the first folder through exiftool, without the tag's name. A missing tag
  // prints nothing and gives an empty string, which is how removal is checked.
  std::string tag(const std::string& name, const std::string& file) {
    std::string v = program_test::run_command("exiftool -s3 -IFD0:" + name + " " + path8(file));
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
};

// Segments may change places, and the offsets of the thumbnail and of a
// TIFF's strips move with the tags before them; every value stays.
std::string sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Sorting takes order out of the comparison but keeps repeated lines, so a tag written twice
  // still shows as a difference.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}
// The IDAT chunks of a PNG file, whole: the compressed picture.
std::string png_pixel_chunks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::string out;
  // Starts after the 8-byte signature. A chunk is its data plus 12 bytes for length, type and
  // checksum, so a header chunk of 13 data bytes moves from 8 to 33. The loop condition guarantees
  // that the length and type can be read.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    const size_t length = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    // The loop condition keeps the subtraction from wrapping. A chunk that claims more than the
    // file holds ends the walk with what was gathered so far.
    if (length > bytes.size() - at - 12) break;
    // Each chunk is taken with its length and checksum, so picture data merely split differently
    // would also count as a change.
    if (bytes.compare(at + 4, 4, "IDAT") == 0) out += bytes.substr(at, length + 12);
    at += length + 12;
  }
  return out;
}

// Left out when two listings are compared: the three tags the test rewrites and the two offsets
// that move with them.
const std::vector<std::string> kThreeTagsAndOffsets = {"ImageDescription", "Artist", "Copyright", "ThumbnailOffset",
                                                        "StripOffsets"};

// The three text tags of a camera's JPEG, of a TIFF of three pages, of a
// JPEG without an extension and of a profiled PNG: the compressed data, the
// decoded pictures and every other tag stay as they were.
TEST_F(ImagingInPlace, ChangedTagsAreWrittenIntoTheFileAndNothingElseChanges) {
  struct Case {
    const char* name;
    const char16_t* mime;
    bool (*make)(const std::string&);
  } cases[] = {
      {"cam.jpg", u"image/jpeg", program_test::write_camera_jpeg},
      {"pages.tif", u"image/tiff", program_test::write_multipage_tiff},
      {"bez_pripony", u"image/jpeg", program_test::write_camera_jpeg},
      {"profil.png", u"image/png", program_test::write_profiled_png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path8(c.name), out = path8(std::string("out_") + c.name);
    ASSERT_TRUE(c.make(file));
    GpBitmap* b = open(c.name);
    ASSERT_NE(b, nullptr);
    set_text(img(b), PropertyTagArtist, "Novy autor");
    set_text(img(b), PropertyTagImageDescription, "Novy popis");
    set_text(img(b), PropertyTagCopyright, "(c) Novy");
    CLSID enc = encoder_for(c.mime);
    // Written under another name so that the source stays as it was and can serve as the reference
    // below.
    ASSERT_EQ(GdipSaveImageToFile(img(b), platform::to_utf16(out).c_str(), &enc, nullptr), Ok);
    GdipDisposeImage(img(b));
    EXPECT_EQ(tag("Artist", out), "Novy autor");
    EXPECT_EQ(tag("ImageDescription", out), "Novy popis");
    EXPECT_EQ(tag("Copyright", out), "(c) Novy");
    std::vector<std::string> except = kThreeTagsAndOffsets;
    if (std::string(c.name) == "profil.png") except.push_back("ExifByteOrder");  // the tags are its first EXIF
    // Comparing whole listings finds tags that were lost, added or altered, without naming each
    // one.
    EXPECT_EQ(sorted_lines(tag_listing(out, except)), sorted_lines(tag_listing(file, except)));
    EXPECT_EQ(decoded_frames(out), decoded_frames(file));
    if (std::string(c.name) == "pages.tif") {
      // identify prints one line per picture, so this counts the pages.
      EXPECT_EQ(program_test::run_command("identify " + out + " | wc -l"), "3\n");
    } else if (std::string(c.name) == "profil.png") {
      EXPECT_EQ(png_pixel_chunks(out), png_pixel_chunks(file));
    } else {
      // Encoding the picture again would change the compressed data even where it looks the same,
      // so equality shows that it was carried over.
      EXPECT_EQ(jpeg_scan(out), jpeg_scan(file));
    }
  }
}

// An item removed is removed from the file; the rest stays.
TEST_F(ImagingInPlace, RemovedItemsLeaveTheFile) {
  ASSERT_TRUE(program_test::write_camera_jpeg(path8("cam.jpg")));
  GpBitmap* b = open("cam.jpg");
  // Removing the data item alone must take the whole thumbnail out of the file.
  ASSERT_EQ(GdipRemovePropertyItem(img(b), PropertyTagThumbnailData), Ok);
  ASSERT_EQ(GdipRemovePropertyItem(img(b), PropertyTagCopyright), Ok);
  CLSID enc = encoder_for(u"image/jpeg");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("out.jpg").c_str(), &enc, nullptr), Ok);
  GdipDisposeImage(img(b));
  EXPECT_EQ(tag("Copyright", "out.jpg"), "");
  EXPECT_EQ(program_test::run_command("exiftool -s3 -ThumbnailImage " + path8("out.jpg")), "");
  // A tag nobody touched, to show that the folder was edited and not dropped.
  EXPECT_EQ(tag("Make", "out.jpg"), "Panasonic");
  EXPECT_EQ(jpeg_scan(path8("out.jpg")), jpeg_scan(path8("cam.jpg")));
}

// An animated GIF holds no tags: unchanged it is copied byte for byte,
// with a tag set the save fails and writes nothing.
TEST_F(ImagingInPlace, AFormatWithoutTagsIsCopiedOrRefused) {
  ASSERT_TRUE(program_test::write_animated_gif(path8("anim.gif")));
  GpBitmap* b = open("anim.gif");
  CLSID enc = encoder_for(u"image/gif");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("copy.gif").c_str(), &enc, nullptr), Ok);
  EXPECT_EQ(read_file("copy.gif"), read_file("anim.gif"));
  // Setting the tag succeeds on the bitmap itself; the refusal comes from the save, as the GIF has
  // nowhere to keep it.
  set_text(img(b), PropertyTagArtist, "Novy autor");
  EXPECT_EQ(GdipSaveImageToFile(img(b), path("tagged.gif").c_str(), &enc, nullptr), PropertyNotSupported);
  EXPECT_FALSE(std::filesystem::exists(path8("tagged.gif")));
  GdipDisposeImage(img(b));
}

// A JPEG's EXIF segment holds at most 64 KB: a tag that would pass it fails
// the save instead of leaving tags out.
TEST_F(ImagingInPlace, TagsThatDoNotFitTheExifSegmentFailTheSave) {
  ASSERT_TRUE(program_test::write_camera_jpeg(path8("cam.jpg")));
  CLSID enc = encoder_for(u"image/jpeg");
  // Covers both ways of saving: with untouched pixels the tags are written into the file's bytes,
  // while a set pixel forces a new encoding. The second turn opens the same file, so it relies on
  // the first having left it intact.
  for (bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "encoded again" : "in place");
    GpBitmap* b = open("cam.jpg");
    if (drawn) {
      ASSERT_EQ(GdipBitmapSetPixel(b, 0, 0, 0xFF00FF00), Ok);
    }
    // Longer than the 65535 a segment's 16-bit length can express, whatever else the segment
    // holds.
    const std::string long_text(70000, 'x');
    set_text(img(b), PropertyTagImageDescription, long_text.c_str());
    // The target is the image's own source, so a failed save must not have truncated or replaced
    // it; the old description read below shows that.
    EXPECT_NE(GdipSaveImageToFile(img(b), path("cam.jpg").c_str(), &enc, nullptr), Ok);
    GdipDisposeImage(img(b));
    EXPECT_EQ(tag("ImageDescription", "cam.jpg"), "Stary popis");
  }
}

// The pixels changed or the file changed since decoding: the image is
// encoded from its pixels.
TEST_F(ImagingInPlace, ChangedPixelsOrAChangedFileAreEncodedAgain) {
  ASSERT_TRUE(program_test::write_camera_jpeg(path8("cam.jpg")));
  CLSID enc = encoder_for(u"image/jpeg");
  GpBitmap* b = open("cam.jpg");
  // Taken before the file is exchanged, as the reference for what the image showed when opened.
  const std::vector<uint8_t> decoded = pixels_of(b);
  // Another picture takes the file's place.
  save_jpeg("other.jpg", 96, 64);
  // The bitmap stays open while its path comes to name a different picture. Copying bytes from
  // that path now would save the wrong image.
  std::filesystem::rename(path8("other.jpg"), path8("cam.jpg"));
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("from_pixels.jpg").c_str(), &enc, nullptr), Ok);
  GpBitmap* back = open("from_pixels.jpg");
  GpBitmap* other = open("cam.jpg");
  const std::vector<uint8_t> saved = pixels_of(back), replaced = pixels_of(other);
  // Equal sizes let the loop index all three buffers together. They also mean the replacement
  // cannot be recognised by its amount of pixel data.
  ASSERT_EQ(saved.size(), decoded.size());
  ASSERT_EQ(replaced.size(), decoded.size());
  double to_decoded = 0, to_replaced = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    to_decoded += std::abs(int(saved[i]) - int(decoded[i]));
    to_replaced += std::abs(int(saved[i]) - int(replaced[i]));
  }
  // JPEG loss rules out exact equality, so the total difference from the decoded picture must be
  // under a quarter of that from the replacement: 100 against 401 passes, 100 against 400 does
  // not.
  EXPECT_LT(to_decoded * 4, to_replaced);  // the picture decoded, within JPEG's loss
  GdipDisposeImage(img(other));
  EXPECT_NE(jpeg_scan(path8("from_pixels.jpg")), jpeg_scan(path8("cam.jpg")));
  GdipDisposeImage(img(back));

  // A pixel set: encoded again, not copied.
  ASSERT_TRUE(program_test::write_camera_jpeg(path8("cam2.jpg")));
  GpBitmap* c = open("cam2.jpg");
  ASSERT_EQ(GdipBitmapSetPixel(c, 0, 0, 0xFF00FF00), Ok);
  ASSERT_EQ(GdipSaveImageToFile(img(c), path("set.jpg").c_str(), &enc, nullptr), Ok);
  // Compares the compressed data, since a copy of the file would have kept it unchanged despite
  // the new pixel.
  EXPECT_NE(jpeg_scan(path8("set.jpg")), jpeg_scan(path8("cam2.jpg")));
  GdipDisposeImage(img(c));
  GdipDisposeImage(img(b));
}

// The colour profile of a PNG file as libpng gives it to a reader.
std::string libpng_profile(const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "rb");
  // A text of its own, so that a file that cannot be opened is not mistaken for one without a
  // profile, which gives an empty string.
  if (!f) return "no file";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  // setjmp gives zero on the first pass. With no error handler supplied, a libpng error jumps back
  // here with a non-zero value, which skips the reading and goes on to the clean-up.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // The profile bytes belong to the info structure, so they are copied before it is destroyed.
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length)) out.assign(profile, profile + length);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return out;
}

// A picture drawn on and written as a new file (as the stamper does) keeps
// its source's colour profile, XMP, IPTC and tags, whichever of JPEG and PNG
// it came from and goes to; the profile is an item.
TEST_F(ImagingInPlace, ANewFileKeepsTheProfileXmpAndIptcOfItsSource) {
  struct Case {
    const char* name;
    bool (*make)(const std::string&);
    const char* kept;  // a text the source's blocks hold
  } cases[] = {
      {"cam.jpg", program_test::write_camera_jpeg, "Fotograf"},
      {"profil.png", program_test::write_profiled_png, "Hrad"},
  };
  const std::vector<unsigned char> icc = program_test::camera_icc_profile();
  // Lists the XMP, IPTC and profile fields of a file as text, so that source and result can be
  // compared in one step.
  auto blocks = [&](const std::string& file) {
    return program_test::run_command("exiftool -s -XMP-dc:all -XMP-xmp:all -IPTC:all -ICC_Profile:all " + path8(file));
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make(path8(c.name)));
    for (const char* ext : {"jpg", "png"}) {
      SCOPED_TRACE(std::string(c.name) + " to " + ext);
      GpBitmap* b = open(c.name);
      auto items = all_items(img(b));
      const Item* profile = find(items, PropertyTagICCProfile);
      ASSERT_NE(profile, nullptr);
      EXPECT_EQ(profile->type, PropertyTagTypeUndefined);
      EXPECT_EQ(profile->value, std::vector<uint8_t>(icc.begin(), icc.end()));
      // Drawing changes the pixels, so the save has to encode anew and carry the metadata over
      // itself instead of inheriting it with the file's bytes.
      GpGraphics* g = nullptr;
      ASSERT_EQ(GdipGetImageGraphicsContext(img(b), &g), Ok);
      GpSolidFill* brush = nullptr;
      ASSERT_EQ(GdipCreateSolidFill(0xA0FFFF00, &brush), Ok);
      ASSERT_EQ(GdipFillRectangleI(g, reinterpret_cast<GpBrush*>(brush), 10, 10, 40, 20), Ok);
      GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
      GdipDeleteGraphics(g);
      CLSID enc = encoder_for(ext[0] == 'j' ? u"image/jpeg" : u"image/png");
      // Keeps the source's full name, as in stamped_cam.jpg.png, so the four combinations do not
      // overwrite each other; the checks after the loops use these names.
      const std::string out = std::string("stamped_") + c.name + "." + ext;
      ASSERT_EQ(GdipSaveImageToFile(img(b), path(out).c_str(), &enc, nullptr), Ok);
      GdipDisposeImage(img(b));

      const std::string icc_out = program_test::run_command("exiftool -b -ICC_Profile " + path8(out));
      EXPECT_EQ(icc_out, std::string(icc.begin(), icc.end()));
      if (ext[0] == 'p') {
        // A second reader for PNG: the profile must come out the same through libpng as through
        // exiftool.
        EXPECT_EQ(libpng_profile(path8(out)), icc_out);
      }
      // Shows that the source's listing has real content; without it the equality below would also
      // hold for two empty listings.
      EXPECT_NE(blocks(c.name).find(c.kept), std::string::npos);
      EXPECT_EQ(blocks(out), blocks(c.name));
    }
  }
  EXPECT_NE(jpeg_scan(path8("stamped_cam.jpg.jpg")), jpeg_scan(path8("cam.jpg")));  // encoded anew
  // The new PNG opens with the tags it was given.
  GpBitmap* back = open("stamped_cam.jpg.png");
  const auto items = all_items(img(back));
  const Item* make = find(items, PropertyTagEquipMake);
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->value, bytes_of("Panasonic"));
  EXPECT_NE(find(items, PropertyTagICCProfile), nullptr);
  GdipDisposeImage(img(back));
  for (const char* out : {"stamped_cam.jpg.jpg", "stamped_cam.jpg.png"}) {
    SCOPED_TRACE(out);
    EXPECT_EQ(program_test::run_command("exiftool -s3 -Make " + path8(out)), "Panasonic\n");
    // 180 dots an inch, as the camera's tags say.
    EXPECT_EQ(program_test::run_command("exiftool -s3 -n -XResolution -PixelsPerUnitX " + path8(out)),
              std::string(out).ends_with("png") ? "180\n7087\n" : "180\n");
  }
}

}  // namespace
