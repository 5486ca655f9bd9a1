// The real viewer executable on the headless backend, driven by scripts: the
// picture probed on its screenshots, the list's rows read from its dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <platform/gdiplus.h>

#include "program_support.h"
#include "program_test.h"

namespace {

using metaview_test::kWorkspace;
using program_test::Picture;

constexpr uint32_t kRed = 0xE02010;
constexpr uint32_t kGreen = 0x20A040;
constexpr uint32_t kBlue = 0x1030C0;

class MetaviewProgram : public program_test::ProgramTest {
 protected:
  MetaviewProgram() : ProgramTest(METAVIEW_EXE) {}

  void solid(const std::string& name, int w, int h, uint32_t rgb) {
    const bool png = name.ends_with(".png");
    ASSERT_NO_FATAL_FAILURE(program_test::write_solid_image(file(name), w, h, rgb, png ? u"image/png" : u"image/jpeg"))
        << name;
  }
  // Opens `name` through the menu's open command and the dialog's answer.
  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32768\n"; }
  std::string dump(const std::string& name) { return "dump " + file(name) + "\n"; }

  void run(const std::string& script) { ASSERT_EQ(ProgramTest::run(script + "\n"), 0) << stderr_text(); }
  std::vector<std::string> rows(const std::string& dump_name) {
    return metaview_test::list_rows_of(program_test::text_of(file(dump_name)));
  }
  // The picture area (484 x 260) and the gap below it hold nothing but the
  // background.
  void expect_bare(const Picture& p) {
    EXPECT_EQ(p.count(0, 0, 484, 262, kWorkspace), 484 * 262);
  }
};

TEST_F(MetaviewProgram, PicturesAreFittedCentredIntoTheAreaAboveTheList) {
  solid("small.png", 320, 240, kRed);
  solid("large.png", 2048, 1536, kGreen);
  solid("wide.png", 1000, 200, kBlue);
  run(open("small.png") + shot("small_shot.png") + open("large.png") + shot("large_shot.png") + open("wide.png") +
      shot("wide_shot.png"));

  // 484 x 542 client; 320 x 240 at natural size at (82, 10).
  Picture small = screenshot("small_shot.png");
  ASSERT_EQ(small.width, 484);
  ASSERT_EQ(small.height, 542);
  EXPECT_EQ(small.count(82, 10, 320, 240, kRed), 320 * 240);
  EXPECT_EQ(small.count(0, 0, 484, 262, kWorkspace), 484 * 262 - 320 * 240);
  // The list's header starts below the two rows of gap (inside its grey frame).
  EXPECT_EQ(small.count(1, 263, 168, 16, kWorkspace), 0);

  // 2048 x 1536 as 346 x 260 at (69, 0); scaled edges may blend a little.
  Picture large = screenshot("large_shot.png");
  EXPECT_EQ(large.count(70, 1, 344, 258, kGreen, 2), 344 * 258);
  EXPECT_EQ(large.count(69, 0, 346, 260, kGreen, 40), 346 * 260);
  EXPECT_EQ(large.count(0, 0, 69, 262, kWorkspace), 69 * 262);
  EXPECT_EQ(large.count(415, 0, 69, 262, kWorkspace), 69 * 262);
  EXPECT_EQ(large.count(0, 260, 484, 2, kWorkspace), 484 * 2);

  // 1000 x 200 as 484 x 96 at (0, 82).
  Picture wide = screenshot("wide_shot.png");
  EXPECT_EQ(wide.count(1, 83, 482, 94, kBlue, 2), 482 * 94);
  EXPECT_EQ(wide.count(0, 82, 484, 96, kBlue, 40), 484 * 96);
  EXPECT_EQ(wide.count(0, 0, 484, 82, kWorkspace), 484 * 82);
  EXPECT_EQ(wide.count(0, 178, 484, 84, kWorkspace), 484 * 84);
}

TEST_F(MetaviewProgram, JpegTaggedByExiftoolListsItsRowsInTheFilesOrder) {
  solid("photo.jpg", 320, 240, kRed);
  solid("thumb.jpg", 160, 120, kBlue);
  // Values chosen so that every listed text is exact; the camera maker, the
  // capture date, the shutter speed and the subject distance are not listed.
  // Text tags in the 8-bit code page the viewer reads them in.
  const std::string tag = "exiftool -q -n -overwrite_original -charset exif=cp1250 "
                          "-ImageDescription='Hrad nad řekou' -Make=Vyrobce -Model='Model X' "
                          "-Artist='Jan Novák' -Copyright='(c) 2024 Varneta' "
                          "-ExposureTime=0.004 -FNumber=2.8 -ExposureProgram=3 -ISO=51200 "
                          "-DateTimeOriginal='2024:05:06 07:08:09' -CreateDate='2024:05:06 07:08:10' "
                          "-ShutterSpeedValue=0.004 -ApertureValue=4 -BrightnessValue=-1.5 "
                          "-ExposureCompensation=0.5 -MaxApertureValue=2 -SubjectDistance=3 -MeteringMode=5 "
                          "-LightSource=1 -EXIF:Flash=25 -FocalLength=50 "
                          "'-ThumbnailImage<=" + file("thumb.jpg") + "' '" + file("photo.jpg") + "'";
  ASSERT_EQ(std::system(tag.c_str()), 0) << tag;

  run(open("photo.jpg") + dump("rows.txt") + shot("photo_shot.png") + open("photo.jpg") + dump("again.txt"));
  const std::vector<std::string> want = {
      "Popis obrázku\tHrad nad řekou",
      "Fotoaparát\tModel X",
      "Autor\tJan Novák",
      "Copyright\t(c) 2024 Varneta",
      "Expozice\t1/250 sec.",
      "Clona\t2.8",
      "Program expozice\tPriorita clony",
      "ISO\t51200",
      "Vytvořeno\t2024:05:06 07:08:10",
      "Hodnota clony\t4.000",
      "Jas\t-1.500",
      "Expozice\t0.500",
      "Max. clona\t2.000",
      "Metoda měření\tRastr",
      "Zdroj zvětla\tDenní světlo",
      "Blesk\tS bleskem",
      "Ohnisková vzdálenost\t50.00 mm",
      "Šířka náhledu\t160",
  };
  EXPECT_EQ(rows("rows.txt"), want);
  // Opened again, the rows replace the old ones.
  EXPECT_EQ(rows("again.txt"), want);
  // The photograph itself is shown too (JPEG: within a few levels).
  EXPECT_EQ(screenshot("photo_shot.png").count(82, 10, 320, 240, kRed, 6), 320 * 240);
}

TEST_F(MetaviewProgram, ImagesWithoutExifShowThePictureAndNoRows) {
  solid("plain.jpg", 320, 240, kGreen);
  solid("plain.png", 320, 240, kBlue);
  // A tagged photograph whose metadata another program stripped again.
  solid("stripped.jpg", 320, 240, kRed);
  const std::string strip = "exiftool -q -overwrite_original -Model=Kamera '" + file("stripped.jpg") +
                            "' && exiftool -q -overwrite_original -all= '" + file("stripped.jpg") + "'";
  ASSERT_EQ(std::system(strip.c_str()), 0) << strip;
  run(open("plain.jpg") + dump("jpeg.txt") + shot("jpeg.png") + open("plain.png") + dump("png.txt") +
      shot("png.png") + open("stripped.jpg") + dump("stripped.txt"));
  EXPECT_TRUE(rows("jpeg.txt").empty());
  EXPECT_TRUE(rows("stripped.txt").empty());
  EXPECT_EQ(screenshot("jpeg.png").count(82, 10, 320, 240, kGreen, 6), 320 * 240);
  EXPECT_TRUE(rows("png.txt").empty());
  EXPECT_EQ(screenshot("png.png").count(82, 10, 320, 240, kBlue), 320 * 240);
}

TEST_F(MetaviewProgram, FailedOpenEmptiesListImageAndPath) {
  solid("photo.jpg", 320, 240, kRed);
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -Model=Kamera '" + file("photo.jpg") + "'").c_str()), 0);
  std::ofstream(file("notes.txt")) << "not an image\n";
  run(open("photo.jpg") + dump("before.txt") + open("notes.txt") + dump("after.txt") + shot("after.png") +
      "cancel\ncommand 32768\n" + dump("proposed.txt"));
  EXPECT_EQ(rows("before.txt"), std::vector<std::string>{"Fotoaparát\tKamera"});
  EXPECT_TRUE(rows("after.txt").empty());
  // No old picture left standing as if the text file had opened.
  expect_bare(screenshot("after.png"));
  // The next dialog proposes an empty name; nothing was reported.
  const std::string proposed = program_test::text_of(file("proposed.txt"));
  EXPECT_NE(proposed.find("event open-file (proposed '') -> cancel"), std::string::npos) << proposed;
  EXPECT_EQ(proposed.find("messagebox"), std::string::npos) << proposed;
}

TEST_F(MetaviewProgram, CloseRepaintsTheBareBackgroundAndKeepsThePathProposed) {
  solid("photo.jpg", 320, 240, kRed);
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -Model=Kamera '" + file("photo.jpg") + "'").c_str()), 0);
  run("command 32769\n" + shot("empty.png") + open("photo.jpg") + "command 32769\n" + dump("closed.txt") +
      shot("closed.png") + "cancel\ncommand 32768\n" + dump("cancelled.txt") + shot("cancelled.png"));
  expect_bare(screenshot("empty.png"));
  EXPECT_TRUE(rows("closed.txt").empty());
  expect_bare(screenshot("closed.png"));
  // A cancelled dialog changes nothing; it proposed the last file.
  const std::string events = program_test::text_of(file("cancelled.txt"));
  EXPECT_NE(events.find("event open-file (proposed '" + file("photo.jpg") + "') -> cancel"), std::string::npos)
      << events;
  EXPECT_TRUE(rows("cancelled.txt").empty());
  expect_bare(screenshot("cancelled.png"));
}

TEST_F(MetaviewProgram, KonecEndsTheProgramWithExitCodeZero) {
  solid("photo.png", 320, 240, kRed);
  run(open("photo.png") + "command 32770\n" + shot("late.png"));
  // The window was gone before the step after "&Konec" could run.
  EXPECT_FALSE(std::ifstream(file("late.png")).good());
}

}  // namespace
