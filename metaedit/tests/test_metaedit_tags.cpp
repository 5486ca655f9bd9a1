// The editor's tag helpers in-process: reading the text tags, the items it
// writes, the temporary name, and the file replacement that must never lose
// the user's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "frame/startup.h"
#include "metaedit/text_tags.h"
#include "metaedit_support.h"
#include "files.h"
#include "pictures.h"
#include "temp_dir.h"

using namespace metaedit_test;
using program_test::TempDir;
using program_test::wide;

namespace {

class MetaeditTags : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame::start_gdiplus(&token_)); }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
  TempDir dir_;
};

TEST(MetaeditTempName, ExtensionOfTheLastComponentRepeated) {
  struct Case {
    const char16_t* path;
    const char16_t* temp;
  } cases[] = {
      {u"/a/foto.jpg", u"/a/foto.jpg_temp_.jpg"},
      {u"/a/foto.jpeg", u"/a/foto.jpeg_temp_.jpeg"},
      {u"/a/foto.x.TIF", u"/a/foto.x.TIF_temp_.TIF"},
      {u"/a.b/foto", u"/a.b/foto_temp_"},  // a dot of a folder is no extension
  };
  for (const Case& c : cases) EXPECT_EQ(metaedit::temp_file_name(c.path), c.temp) << platform::to_utf8(c.path);
}

TEST(MetaeditTextItem, AsciiWithTerminatorInTheCodePage) {
  metaedit::TextItem item(PropertyTagArtist, u"Žluť 日");
  const PropertyItem* p = item.item();
  EXPECT_EQ(p->id, PropertyTagArtist);
  EXPECT_EQ(p->type, PropertyTagTypeASCII);
  // Ž and ť have single bytes in the code page; the ideograph becomes '?'.
  ASSERT_EQ(p->length, 7u);
  EXPECT_EQ(std::string(static_cast<const char*>(p->value), p->length), std::string("\x8Elu\x9D ?\0", 7));
}

TEST_F(MetaeditTags, ReadsTheTextTagsOfAFile) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Hrad Kokořín", "Jan Novák", "");
  Gdiplus::Bitmap image(wide(file).c_str());
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(metaedit::read_text_tag(image.native(), PropertyTagImageDescription), u"Hrad Kokořín");
  EXPECT_EQ(metaedit::read_text_tag(image.native(), PropertyTagArtist), u"Jan Novák");
  EXPECT_EQ(metaedit::read_text_tag(image.native(), PropertyTagCopyright), u"");
}

TEST_F(MetaeditTags, AnItemOfAnotherTypeReadsAsEmpty) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "", "", "");
  Gdiplus::Bitmap image(wide(file).c_str());
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  BYTE bytes[4] = {'A', 'b', 'c', 0};
  PropertyItem item{PropertyTagArtist, 4, PropertyTagTypeByte, bytes};
  ASSERT_EQ(image.SetPropertyItem(&item), Gdiplus::Ok);
  EXPECT_EQ(metaedit::read_text_tag(image.native(), PropertyTagArtist), u"");
}

TEST_F(MetaeditTags, SaveThroughTheTemporaryFileReplacesTheSource) {
  const std::string file = dir_.path("foto.jpeg");
  write_tagged_jpeg(file, "Starý", "Autor", "");
  const std::u16string temp = metaedit::temp_file_name(wide(file).c_str());
  {
    Gdiplus::Bitmap image(wide(file).c_str());
    ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
    metaedit::TextItem title(PropertyTagImageDescription, u"Nový název");
    image.SetPropertyItem(title.item());
    ASSERT_TRUE(metaedit::write_temp_file(image.native(), temp));
  }
  EXPECT_TRUE(std::filesystem::exists(platform::to_utf8(temp)));
  ASSERT_TRUE(metaedit::replace_with_temp_file(temp, wide(file).c_str()));
  EXPECT_FALSE(std::filesystem::exists(platform::to_utf8(temp)));
  EXPECT_EQ(tag_of(file, "ImageDescription"), "Nový název");
  EXPECT_EQ(tag_of(file, "Artist"), "Autor");
  EXPECT_EQ(exiftool("-s3 -FileType '" + file + "'"), "JPEG\n");
}

// The temporary file is the image's own format whatever the names say.
TEST_F(MetaeditTags, TheFileKeepsItsFormatWhateverItsName) {
  const std::string odd = dir_.path("foto.xyz");
  write_tagged_jpeg(odd, "Titul", "", "");
  const std::u16string temp = metaedit::create_temp_file(wide(odd).c_str());
  ASSERT_EQ(temp, wide(odd + "_temp_.xyz"));
  Gdiplus::Bitmap image(wide(odd).c_str());
  ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
  ASSERT_TRUE(metaedit::write_temp_file(image.native(), temp));
  EXPECT_EQ(program_test::format_of(platform::to_utf8(temp)), "jpeg");
}

// The temporary file never takes the place of an existing one: the next
// free number before the extension.
TEST_F(MetaeditTags, TheTemporaryFileIsANewOne) {
  const std::string file = dir_.path("p.jpg");
  std::ofstream(dir_.path("p.jpg_temp_.jpg")) << "moje";
  std::filesystem::create_directory(dir_.path("p.jpg_temp_2.jpg"));
  EXPECT_EQ(metaedit::create_temp_file(wide(file).c_str()), wide(dir_.path("p.jpg_temp_3.jpg")));
  EXPECT_EQ(program_test::text_of(dir_.path("p.jpg_temp_.jpg")), "moje");
  EXPECT_EQ(program_test::text_of(dir_.path("p.jpg_temp_3.jpg")), "");
  // No extension: the number ends the name.
  EXPECT_EQ(metaedit::create_temp_file(wide(dir_.path("bez")).c_str()), wide(dir_.path("bez_temp_")));
  EXPECT_EQ(metaedit::create_temp_file(wide(dir_.path("bez")).c_str()), wide(dir_.path("bez_temp_2")));
  // A folder where nothing can be created.
  EXPECT_EQ(metaedit::create_temp_file(wide(dir_.path("chybi/p.jpg")).c_str()), u"");
}

// Every way a save can fail leaves the source byte for byte as it was and no
// temporary file beside it.
TEST_F(MetaeditTags, FailedSavesLeaveTheSourceIntact) {
  // No encoder writes the file's format (an icon).
  const std::string icon = dir_.path("ikona.ico");
  ASSERT_EQ(std::system(("convert -size 16x16 xc:red 'ico:" + icon + "' >/dev/null 2>&1").c_str()), 0);
  const std::string icon_before = program_test::text_of(icon);
  {
    Gdiplus::Bitmap image(wide(icon).c_str());
    ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
    EXPECT_FALSE(metaedit::write_temp_file(image.native(), metaedit::temp_file_name(wide(icon).c_str())));
  }
  EXPECT_EQ(program_test::text_of(icon), icon_before);
  EXPECT_FALSE(std::filesystem::exists(icon + "_temp_.ico"));

  // The temporary name is taken by a folder: the write fails.
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Titul", "", "");
  const std::string before = program_test::text_of(file);
  std::filesystem::create_directory(file + "_temp_.jpg");
  {
    Gdiplus::Bitmap image(wide(file).c_str());
    ASSERT_EQ(image.GetLastStatus(), Gdiplus::Ok);
    EXPECT_FALSE(metaedit::write_temp_file(image.native(), wide(file + "_temp_.jpg")));
  }
  EXPECT_EQ(program_test::text_of(file), before);
  std::filesystem::remove(file + "_temp_.jpg");

  // The rename cannot take the source's place (a folder stands there now).
  const std::string target = dir_.path("slozka.jpg");
  std::filesystem::create_directory(target);
  std::ofstream(dir_.path("slozka.jpg_temp_.jpg")) << "new";
  EXPECT_FALSE(metaedit::replace_with_temp_file(wide(dir_.path("slozka.jpg_temp_.jpg")), wide(target).c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_FALSE(std::filesystem::exists(dir_.path("slozka.jpg_temp_.jpg")));
}

}  // namespace
