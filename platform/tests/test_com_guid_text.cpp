// GUIDs in their registry text form.
#include <gtest/gtest.h>

#include <platform/com.h>
#include <platform/commdlg.h>

namespace {

// Each group's digits in order; the last two bytes of Data4 are split from
// the other six by a hyphen.
constexpr GUID kSample = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID kSmall = {0x0000000A, 0x000B, 0x00C0, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};

TEST(GuidText, StringFromClsidGivesUpperCaseGroupsInATaskBlock) {
  const struct {
    GUID guid;
    const char16_t* text;
  } cases[] = {
      {kSample, u"{557CF401-1A04-11D3-9A73-0000F81EF32E}"},
      {kSmall, u"{0000000A-000B-00C0-0001-020304050607}"},  // leading zeros kept
  };
  for (const auto& c : cases) {
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(c.guid, &text), S_OK);
    EXPECT_EQ(std::u16string(text), c.text);
    CoTaskMemFree(text);
  }
  EXPECT_EQ(StringFromCLSID(kSample, nullptr), E_INVALIDARG);
}

TEST(GuidText, StringFromGuid2NeedsRoomForTheZero) {
  WCHAR buffer[100];
  ASSERT_EQ(StringFromGUID2(kSample, buffer, 100), 39);
  EXPECT_EQ(std::u16string(buffer), u"{557CF401-1A04-11D3-9A73-0000F81EF32E}");
  WCHAR tight[39];
  EXPECT_EQ(StringFromGUID2(kSmall, tight, 39), 39);
  WCHAR short_buffer[38] = {u'x'};
  EXPECT_EQ(StringFromGUID2(kSmall, short_buffer, 38), 0);
  EXPECT_EQ(short_buffer[0], u'x');  // untouched
}

}  // namespace
