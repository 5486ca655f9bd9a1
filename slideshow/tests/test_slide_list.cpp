// Which command-line words become slides, and the next slide of a tick.
#include <gtest/gtest.h>

#include <platform/cmdline.h>
#include <platform/utf.h>

#include "show/slide_list.h"
#include "show/slide_tick.h"

namespace {

std::vector<std::string> slides_of(const std::u16string& command_line) {
  std::vector<std::u16string> words = platform::split_command_line(command_line);
  std::vector<WCHAR*> argv;
  for (auto& w : words) argv.push_back(w.data());
  CSimpleArray<CString> slides;
  slideshow::append_slides(static_cast<int>(argv.size()), argv.data(), slides);
  std::vector<std::string> out;
  for (int i = 0; i < slides.GetSize(); ++i) out.push_back(platform::to_utf8(slides[i].str()));
  return out;
}

TEST(SlideList, AcceptedExtensionsIgnoreCase) {
  struct Case {
    const char16_t* path;
    bool accepted;
  } cases[] = {
      {u"a.jpg", true},           {u"b.JPEG", true},         {u"c.Bmp", true},
      {u"d.png", true},           {u"e.GIF", true},          {u"f.tiff", true},
      {u"g.tif", false},          {u"h.jpe", false},         {u"i.jfif", false},
      {u"notes.txt", false},      {u"noextension", false},   {u".png", true},
      {u"dir.jpg/file", false},   {u"archive.jpg.txt", false}, {u"x.jpg ", false},
      {u"/photos/2020/IMG_1.JPG", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slideshow::is_accepted_image(c.path), c.accepted) << platform::to_utf8(c.path);
}

TEST(SlideList, KeepsAcceptedWordsAfterTheProgramInOrder) {
  EXPECT_EQ(slides_of(u"slideshow a.jpg notes.txt C.PNG d.tif"), (std::vector<std::string>{"a.jpg", "C.PNG"}));
  // As the context-menu command writes it: an empty program word, quoted paths.
  EXPECT_EQ(slides_of(u" \"/m y/1.png\" \"/m y/1.png\" \"/z.gif\""),
            (std::vector<std::string>{"/m y/1.png", "/m y/1.png", "/z.gif"}));
  // The program word itself never counts.
  EXPECT_EQ(slides_of(u"show.png"), std::vector<std::string>{});
  // A command line of blanks holds the program word only.
  EXPECT_EQ(platform::split_command_line(u" ").size(), 1u);
}

TEST(SlideTick, NextIndex) {
  struct Case {
    int index, count;
    bool repeat;
    int next;
  } cases[] = {
      {-1, 2, false, 0}, {0, 2, false, 1}, {1, 2, false, -1}, {1, 2, true, 0},
      {-1, 0, false, -1}, {-1, 0, true, -1},  // an empty list ends at the first tick
      {-1, 1, true, 0},  {0, 1, true, 0},  {5, 3, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slideshow::next_slide_index(c.index, c.count, c.repeat), c.next)
        << c.index << " of " << c.count << (c.repeat ? " repeating" : "");
}

}  // namespace
