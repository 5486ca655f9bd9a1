/*
 * Checks the 16-bit string functions: copying, searching, comparing, case mapping, number parsing,
 * bounded copies and system message texts. The tests share no state, and each works on its own
 * buffers and literals. Much of the checking is at the edges: sizes that count the terminator,
 * null input, overflow, and what a buffer holds after a call has failed.
 */
#include <gtest/gtest.h>

#include <platform/strings.h>
#include <platform/utf.h>

namespace {

TEST(StringsWide, LstrcpynCopiesAtMostSizeMinusOne) {
  WCHAR buf[8];
  // The filler makes a write past the given size visible.
  for (WCHAR& c : buf) c = u'#';
  lstrcpynW(buf, u"abcdefghij", 5);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(buf[5], u'#');  // nothing written past the size
  lstrcpynW(buf, u"ab", 8);
  EXPECT_EQ(std::u16string(buf), u"ab");
  buf[0] = u'z';
  // Size 0 leaves no room even for a terminator, so the buffer stays untouched; size 1 writes the
  // terminator alone.
  lstrcpynW(buf, u"ab", 0);
  EXPECT_EQ(buf[0], u'z');
  lstrcpynW(buf, u"ab", 1);
  EXPECT_EQ(buf[0], 0);
}

TEST(StringsWide, CopiesConcatenatesAndMeasures) {
  WCHAR buf[32];
  lstrcpyW(buf, u"Vystup");
  lstrcatW(buf, u"/a.jpg");
  EXPECT_EQ(lstrlenW(buf), 12);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  wcscpy(buf, u"x");
  wcscat(buf, u"yz");
  EXPECT_EQ(wcslen(buf), 3u);
  // wcsncpy fills the rest of the count with zeros, so the "z" left at index 2 is overwritten and
  // index 3 is zero as well.
  wcsncpy(buf, u"ab", 4);
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], 0);
}

TEST(StringsWide, SearchFindsFirstAndLast) {
  const WCHAR* path = u"/home/a.b/photo.JPG";
  EXPECT_EQ(wcsrchr(path, u'.'), path + 15);
  EXPECT_EQ(wcschr(path, u'.'), path + 7);
  EXPECT_EQ(wcschr(path, u'?'), nullptr);
  // The terminator is part of the searched text, so looking for it gives the end of the string.
  EXPECT_EQ(wcschr(path, u'\0'), path + wcslen(path));
  EXPECT_EQ(wcsstr(path, u"photo"), path + 10);
  EXPECT_EQ(wcsstr(path, u"nope"), nullptr);
}

// The last two columns hold the expected sign of the exact and the case-blind comparison. Exact
// order goes by code unit: "RegServer" sorts before "regserver" because R is 0x52 and r is 0x72.
TEST(StringsWide, ComparisonsWithAndWithoutCase) {
  struct Case {
    const WCHAR* a;
    const WCHAR* b;
    int exact, folded;
  } cases[] = {
      {u".jpg", u".JPG", 1, 0},
      {u"RegServer", u"regserver", -1, 0},
      {u"Žluťoučký", u"ŽLUŤOUČKÝ", 1, 0},
      {u"abc", u"abd", -1, -1},
      {u"ab", u"abc", -1, -1},
      {u"", u"", 0, 0},
  };
  for (const Case& c : cases) {
    // Only the sign of a comparison is meaningful, so results are reduced to -1, 0 or 1.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.exact) << platform::to_utf8(c.a);
    EXPECT_EQ(sign(lstrcmpW(c.a, c.b)), c.exact) << platform::to_utf8(c.a);
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.folded) << platform::to_utf8(c.a);
    EXPECT_EQ(sign(lstrcmpiW(c.a, c.b)), c.folded) << platform::to_utf8(c.a);
  }
  // Nine units stop just before the X; the tenth compares X with the terminator.
  EXPECT_EQ(_wcsnicmp(u"RegServerX", u"REGSERVER", 9), 0);
  EXPECT_NE(_wcsnicmp(u"RegServerX", u"REGSERVER", 10), 0);
}

TEST(StringsWide, CaseMappingCoversCzechLetters) {
  // The two strings pair up by index; ß stands for itself in both, having no single-unit capital
  // in this mapping.
  const std::u16string lower = u"áčďéěíňóřšťúůýžäöüß", upper = u"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽÄÖÜß";
  for (size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(towupper16(lower[i]), upper[i]) << i;
    EXPECT_EQ(towlower16(upper[i]), lower[i]) << i;
  }
  // ÷ and × lie 0x20 apart among the Latin-1 letters, as case pairs do, yet must not be mapped to
  // each other. The capital of ÿ lies outside Latin-1, at U+0178.
  EXPECT_EQ(towupper16(u'÷'), u'÷');
  EXPECT_EQ(towlower16(u'×'), u'×');
  EXPECT_EQ(towupper16(u'ÿ'), u'Ÿ');
}

TEST(StringsWide, NumbersFromText) {
  EXPECT_EQ(_wtol(u"12345"), 12345);
  EXPECT_EQ(_wtol(u"  -17xyz"), -17);
  EXPECT_EQ(_wtol(u"abc"), 0);
  EXPECT_EQ(_wtol(nullptr), 0);
  // A number too large for 32 bits is clamped rather than wrapped.
  EXPECT_EQ(_wtoi(u"99999999999"), INT32_MAX);
  WCHAR* end = nullptr;
  const WCHAR* text = u"0x1F rest";
  EXPECT_EQ(wcstoul(text, &end, 16), 31u);
  // Base 16 accepts the 0x prefix, and parsing stops at the space after four units.
  EXPECT_EQ(end, text + 4);
}

TEST(StringsWide, SafeCopyTruncatesAndSays) {
  WCHAR buf[4];
  EXPECT_EQ(StringCchCopyW(buf, 4, u"abc"), S_OK);
  EXPECT_EQ(StringCchCopyW(buf, 4, u"abcd"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"abc");
  StringCchCopyW(buf, 4, u"a");
  // "a" and "bc" with the terminator fill all four units, so one more character fails.
  EXPECT_EQ(StringCchCatW(buf, 4, u"bc"), S_OK);
  EXPECT_EQ(StringCchCatW(buf, 4, u"d"), STRSAFE_E_INSUFFICIENT_BUFFER);
  size_t n = 9;
  EXPECT_EQ(StringCchLengthW(u"abc", 10, &n), S_OK);
  EXPECT_EQ(n, 3u);
  // The limit counts the terminator: "abc" needs 4, so 3 is refused.
  EXPECT_EQ(StringCchLengthW(u"abc", 3, &n), STRSAFE_E_INVALID_PARAMETER);
}

TEST(StringsWide, FormatMessageGivesSystemTextsOrFails) {
  WCHAR* text = nullptr;
  // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast;
  // the caller frees the text with LocalFree, which returns null on success.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                           ERROR_FILE_NOT_FOUND, LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  ASSERT_GT(n, 0u);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(wcslen(text), n);
  EXPECT_EQ(LocalFree(text), nullptr);

  WCHAR small[4];
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small, 4, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  // Cleared first, so that the null check below shows that a failed lookup hands out no buffer.
  text = nullptr;
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 0xDEAD, 0,
                           reinterpret_cast<LPWSTR>(&text), 0, nullptr),
            0u);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

}  // namespace
