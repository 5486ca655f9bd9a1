#include <gtest/gtest.h>

#include <platform/atl_helpers.h>
#include <platform/utf.h>

namespace {

TEST(AtlFrameRules, RegistrationSwitchesAreWholeWordsAfterSlashOrHyphen) {
  struct Case {
    const WCHAR* line;
    bool found;
  } cases[] = {
      {u"skeleton /RegServer", true},
      {u"skeleton -unregserver", true},
      {u"x /REGSERVER y", true},
      {u"skeleton /regserver\tmore", true},
      {u"skeleton -UnRegServer", true},
      {u"skeleton --RegServer", true},       // the second hyphen starts the word
      {u"/usr/bin/skeleton /RegServer", true},
      {u"skeleton /RegServerX", false},
      {u"skeleton /UnregServer2 /Reg", false},
      {u"skeleton RegServer", false},         // no slash or hyphen before it
      {u"skeleton / RegServer", false},       // the word after the slash is empty
      {u"skeleton \"/RegServer\"", false},    // the quote belongs to the word
      {u"/opt/RegServer/skeleton", false},    // a folder of that name is not a whole word
      {u"/usr/bin/skeleton photo.jpg", false},
      {u"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::has_registration_switch(c.line), c.found) << (c.line ? platform::to_utf8(c.line) : "null");
}

TEST(AtlFrameRules, CentringOnTheWorkAreaAndItsEdges) {
  struct Case {
    RECT window, reference, work;
    POINT expected;
  } cases[] = {
      // 800 x 600 on a 1024 x 768 work area.
      {{0, 0, 800, 600}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {112, 84}},
      // The window's old position does not matter, only its size.
      {{300, 200, 1100, 800}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, {112, 84}},
      // Larger than the work area: left and top edges on the work area's.
      {{0, 0, 800, 600}, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0}},
      {{0, 0, 800, 600}, {100, 50, 740, 530}, {100, 50, 740, 530}, {100, 50}},
      // Centred on an owner near the right edge, pushed back inside.
      {{0, 0, 800, 600}, {900, 0, 1000, 100}, {0, 0, 1024, 768}, {224, 0}},
      // Odd sizes: halves truncate.
      {{0, 0, 301, 201}, {0, 0, 1001, 701}, {0, 0, 1001, 701}, {350, 250}},
      // Work area with a taskbar at the top.
      {{0, 0, 800, 600}, {0, 40, 1024, 768}, {0, 40, 1024, 768}, {112, 104}},
  };
  for (const Case& c : cases) {
    POINT p = platform::center_position(c.window, c.reference, c.work);
    EXPECT_EQ(p.x, c.expected.x) << c.work.right;
    EXPECT_EQ(p.y, c.expected.y) << c.work.bottom;
  }
}

TEST(AtlFrameRules, DialogIntegers) {
  struct Case {
    const WCHAR* text;
    bool is_signed;
    UINT value;
    BOOL ok;
  } cases[] = {
      {u"42", true, 42, TRUE},
      {u"  7  ", true, 7, TRUE},
      {u"-15", true, static_cast<UINT>(-15), TRUE},
      {u"-15", false, 0, FALSE},
      {u"4294967295", false, 4294967295u, TRUE},
      {u"4294967296", false, 0, FALSE},
      {u"2147483648", true, 0, FALSE},
      {u"-2147483648", true, 0x80000000u, TRUE},
      {u"12a", true, 0, FALSE},
      {u"", true, 0, FALSE},
      {u"-", true, 0, FALSE},
  };
  for (const Case& c : cases) {
    BOOL ok = 2;
    EXPECT_EQ(platform::parse_dialog_int(c.text, c.is_signed, &ok), c.value) << platform::to_utf8(c.text);
    EXPECT_EQ(ok, c.ok) << platform::to_utf8(c.text);
  }
}

}  // namespace
