// The real transparency program on the headless backend, driven by scripts:
// the image blended over the wood texture on screenshots, saved PNG files
// read back with their alpha.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include <platform/gdi.h>

#include "program_test.h"

namespace {

using program_test::busy_pattern;
using program_test::Picture;

// What the 800 x 600 window of PreMessageLoop leaves for its client area; the expected sizes in
// the tests below depend on it.
constexpr int kClientW = 784, kClientH = 542;


// A PNG with its alpha; pixel() is 0xAARRGGBB.
struct RgbaPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint32_t pixel(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// Reads through libpng's simplified interface. False means unreadable or without an alpha channel;
// in the second case the picture is filled in all the same.
bool read_rgba(const std::string& file, RgbaPicture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // The file must carry alpha of its own, not one libpng makes up.
  const bool has_alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
  // Asks for four bytes per pixel whatever the file holds. This overwrites the file's own format,
  // so the alpha flag has to be read before it, and PNG_IMAGE_SIZE counts from the new format, so
  // the buffer is sized after it.
  image.format = PNG_FORMAT_RGBA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return has_alpha;
}

// Channels within `tolerance` of each other.
bool near(uint32_t a, uint32_t b, int tolerance = 1) { return program_test::channel_difference(a, b) <= tolerance; }

// The expected result of drawing `over` on `under`, channel by channel; the top byte stays 0.
// Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 is (25600 + 12700 + 127) / 255
// = 150.
uint32_t blend(uint32_t over, uint32_t under, int alpha) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const int o = (over >> s) & 0xFF, u = (under >> s) & 0xFF;
    out |= uint32_t((o * alpha + u * (255 - alpha) + 127) / 255) << s;
  }
  return out;
}

class PruhlednostProgram : public program_test::ProgramTest {
 protected:
  PruhlednostProgram() : ProgramTest(PRUHLEDNOST_EXE, {kClientW, kClientH}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    program_test::write_image(file("img.png"), 101, 70, busy_pattern);
    ASSERT_TRUE(program_test::read_png(std::string(PLATFORM_TEST_SOURCE_DIR) + "/pruhlednost/res/wood.png", &wood_));
    // wood() wraps at 128 pixels, so a texture of another width would spoil the expected pixels.
    ASSERT_EQ(wood_.width, 128);
  }

  // The answer for the dialog is given before the command that opens it. The numbers are
  // ID_OTEVRIT and ID_ULOZIT written out, so renumbering resource_ids.h means changing the scripts
  // too.
  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32769\n"; }
  std::string save(const std::string& name) { return "save-file " + file(name) + "\ncommand 32770\n"; }
  // The texture is tiled from the client area's top-left corner: (130, 5) shows texture pixel (2,
  // 5).
  uint32_t wood(int x, int y) const { return wood_.pixel(x % 128, y % 128); }
  // Pixels of the client area off `want(x, y)` by more than rounding.
  int wrong(const Picture& p, int w, int h, const std::function<uint32_t(int, int)>& want) {
    return p.differing(0, 0, w, h, want, 1);
  }
  // Pixels of a saved 101 x 70 PNG whose colour is not the pattern's or
  // whose alpha is not `alpha(x, y)`.
  int saved_wrong(const std::string& name, const std::function<int(int, int)>& alpha) {
    RgbaPicture saved;
    EXPECT_TRUE(read_rgba(file(name), &saved)) << name;
    // -1 cannot pass for a count of 0, so a missing or wrongly sized file fails the caller's check
    // as well.
    if (saved.width != 101 || saved.height != 70) return -1;
    int n = 0;
    // The comparison is exact, so the colour must survive even where alpha is 0, as in column 0 of
    // the ramp.
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 101; ++x) n += saved.pixel(x, y) != (uint32_t(alpha(x, y)) << 24 | busy_pattern(x, y));
    return n;
  }

  Picture wood_;
};

// Restates the ramp for a width of 101, apart from the program's code: the last column gets 25500
// / 101 = 252.
int ramp(int x, int) { return x * 255 / 101; }
int radial(int x, int y) {
  // 101 x 70: centre (50, 35), radius 35.
  const int d = static_cast<int>(std::sqrt(double((x - 50) * (x - 50) + (y - 35) * (y - 35))));
  // At (60, 35) the distance is 10, giving 255 - 72 = 183; at exactly 35 the formula itself
  // reaches 0.
  return d > 35 ? 0 : 255 - d * 255 / 35;
}

TEST_F(PruhlednostProgram, TheImageSitsTopLeftAndItsAlphaLetsTheWoodThrough) {
  const std::string script = open("img.png") + shot("opaque.png") + "command 32771\n" + shot("ramp.png") +
                             "command 32772\n" + shot("radial.png") + "command 32773\n" + shot("cancelled.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  auto over_wood = [&](const std::function<int(int, int)>& alpha) {
    // alpha is captured by value because the parameter may refer to a temporary std::function that
    // is gone once over_wood returns.
    return [&, alpha](int x, int y) {
      return x < 101 && y < 70 ? blend(busy_pattern(x, y), wood(x, y), alpha(x, y)) : wood(x, y);
    };
  };
  auto opaque = [](int, int) { return 255; };
  EXPECT_EQ(wrong(screenshot("opaque.png"), kClientW, kClientH, over_wood(opaque)), 0);
  EXPECT_EQ(wrong(screenshot("ramp.png"), 200, 140, over_wood(ramp)), 0);
  EXPECT_EQ(wrong(screenshot("radial.png"), 200, 140, over_wood(radial)), 0);
  EXPECT_EQ(wrong(screenshot("cancelled.png"), 200, 140, over_wood(opaque)), 0);
}

TEST_F(PruhlednostProgram, SavedPngsCarryTheAlphaOfTheLastRule) {
  // A format without alpha: the alpha must survive in the image anyway.
  program_test::write_image(file("img.bmp"), 101, 70, busy_pattern, u"image/bmp");
  // Radial runs before ramp without a save between them: only the ramp may show in the first file.
  const std::string script = open("img.bmp") + "command 32772\n" + "command 32771\n" + save("ramp.png") +
                             "command 32772\n" + save("radial.png") + "command 32773\n" + save("opaque.png") +
                             "command 32771\n" + save("plain") + "dump " + file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << stderr_text();
  EXPECT_EQ(saved_wrong("ramp.png", ramp), 0);
  EXPECT_EQ(saved_wrong("radial.png", radial), 0);
  EXPECT_EQ(saved_wrong("opaque.png", [](int, int) { return 255; }), 0);
  // A name typed without an extension is used as it stands.
  EXPECT_EQ(saved_wrong("plain", ramp), 0);
  EXPECT_FALSE(std::filesystem::exists(file("plain.png")));
  // The save dialog never proposes a name, not even the opened path.
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_NE(d.find("event save-file (proposed '') -> " + file("plain")), std::string::npos) << d;
  EXPECT_EQ(d.find("messagebox"), std::string::npos) << d;
}

TEST_F(PruhlednostProgram, EveryFailedSaveShowsTheSaveErrorBox) {
  std::filesystem::create_directory(file("slozka.png"));
  // Too long for the dialog's buffer, though each folder name is allowed.
  const std::string too_long = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + ".png";
  // The saves fail on a folder, on a path below a plain file and on a name of more than 300
  // characters; the last one shows that the image is still usable after that.
  const std::string script = open("img.png") + save("slozka.png") + save("img.png/pod.png") + save(too_long) +
                             save("dobre.png") + "dump " + file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << stderr_text();
  const std::string d = program_test::text_of(file("dump.txt"));
  std::vector<std::string> boxes;
  // Each entry is cut off before its answer; ++at steps past the hit so that the next search finds
  // a later one.
  for (size_t at = 0; (at = d.find("messagebox ", at)) != std::string::npos; ++at)
    boxes.push_back(d.substr(at, d.find(" answer=", at) - at));
  const std::string failed = "messagebox caption=\"Pruhlednost\" text=\"Při ukládání došlo k chybě\" style=0x10010";
  const std::string long_name =
      "messagebox caption=\"Pruhlednost\" text=\"Cesta k souboru je příliš dlouhá\" style=0x10010";
  // Comparing whole lists fixes order and number too, so the good save must add no box.
  EXPECT_EQ(boxes, (std::vector<std::string>{failed, failed, long_name})) << d;
  EXPECT_TRUE(std::filesystem::is_directory(file("slozka.png")));
  EXPECT_EQ(saved_wrong("dobre.png", [](int, int) { return 255; }), 0);
}

TEST_F(PruhlednostProgram, ALargeImageShrinksIntoTheTopLeftCorner) {
  // Half red, half blue; the halves meet at column 392 after scaling, well away from the sampled
  // pixels.
  program_test::write_image(file("wide.png"), 1568, 200, [](int x, int) { return x < 784 ? 0xFF0000u : 0x0000FFu; });
  ASSERT_EQ(run(open("wide.png") + shot("wide_shot.png")), 0) << stderr_text();
  // 1568 x 200 into 784 x 542: 784 x 100 at (0, 0).
  Picture p = screenshot("wide_shot.png");
  EXPECT_EQ(p.pixel(10, 50), 0xFF0000u);
  EXPECT_EQ(p.pixel(770, 99), 0x0000FFu);
  EXPECT_TRUE(near(p.pixel(10, 101), wood(10, 101))) << std::hex << p.pixel(10, 101);
  EXPECT_TRUE(near(p.pixel(700, 400), wood(700, 400)));
}

TEST_F(PruhlednostProgram, WithoutAnImageTheCommandsDoNothing) {
  std::ofstream(file("notes.txt")) << "not an image\n";
  // The first four commands come before any image, the next two after a failed open has dropped
  // the good one. The cancel answers the last open dialog, and 32768 is ID_KONEC.
  const std::string script = "command 32771\ncommand 32772\ncommand 32773\ncommand 32770\n" + shot("empty.png") +
                             open("img.png") + open("notes.txt") + "command 32771\ncommand 32770\n" +
                             shot("failed.png") + "cancel\ncommand 32769\n" + "dump " + file("dump.txt") + "\n" +
                             "command 32768\n" + shot("late.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  // A COLORREF holds red in its low byte, the screenshots in bits 16 to 23, so red and blue change
  // places.
  const uint32_t want = uint32_t(GetRValue(desktop)) << 16 | uint32_t(GetGValue(desktop)) << 8 | GetBValue(desktop);
  for (const char* name : {"empty.png", "failed.png"})
    EXPECT_EQ(wrong(screenshot(name), kClientW, kClientH, [&](int, int) { return want; }), 0) << name;
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_EQ(d.find("event save-file"), std::string::npos) << d;
  // The failed path is still proposed; nothing is reported.
  EXPECT_NE(d.find("event open-file (proposed '" + file("notes.txt") + "') -> cancel"), std::string::npos) << d;
  EXPECT_EQ(d.find("messagebox"), std::string::npos) << d;
  EXPECT_NE(d.find("class=\"Skeleton\" id=0 text=\"Pruhlednost\""), std::string::npos) << d;
  // "&Konec" ended the program before the last step.
  EXPECT_FALSE(std::filesystem::exists(file("late.png")));
}

}  // namespace
