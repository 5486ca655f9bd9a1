/*
 * Checks CString by value: building and comparing, direct buffer access, searching, trimming,
 * formatting and loading from string resources. The helper s copies the text out, so results are
 * compared as standard strings. The two resource tests install a table for the whole process and
 * remove it at their end, so that later tests do not see it.
 */
#include <gtest/gtest.h>

#include <platform/atl.h>
#include <platform/resources.h>

namespace {

std::u16string s(const CString& c) { return c.str(); }

TEST(AtlCString, ConstructAssignCompareConcatenate) {
  CString a(u"Foto"), b;
  EXPECT_TRUE(b.IsEmpty());
  b = a + u".jpg";
  EXPECT_EQ(s(b), u"Foto.jpg");
  EXPECT_EQ(b.GetLength(), 8);
  b += u'!';
  b += CString(u"?");
  EXPECT_TRUE(b == u"Foto.jpg!?");
  EXPECT_TRUE(u"Foto" == a);
  EXPECT_TRUE(a != b);
  EXPECT_EQ(s(u"x" + a), u"xFoto");
  EXPECT_EQ(s(CString(u'-', 3)), u"---");
  EXPECT_EQ(s(CString(u"abcdef", 3)), u"abc");
  EXPECT_EQ(a.CompareNoCase(u"FOTO"), 0);
  // Compare is case-sensitive: 'F' (0x46) comes before 'f' (0x66), so the result is negative.
  EXPECT_LT(a.Compare(u"foto"), 0);
  a = static_cast<const WCHAR*>(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  const WCHAR* p = b;
  EXPECT_EQ(std::u16string(p), u"Foto.jpg!?");
  b.Empty();
  EXPECT_EQ(std::u16string(b.GetString()), u"");
}

TEST(AtlCString, SelfAppendAndSelfAssign) {
  CString a(u"ab");
  // The appended text lies in the string's own buffer, so it must survive that buffer growing.
  a += a;
  EXPECT_EQ(s(a), u"abab");
  // The source points into the string being assigned: "abab" from index 1 is "bab".
  a = a.GetString() + 1;
  EXPECT_EQ(s(a), u"bab");
}

TEST(AtlCString, BufferAccessSetsTheLength) {
  CString a(u"old");
  WCHAR* buf = a.GetBuffer(260);
  lstrcpynW(buf, u"/tmp/obrazek.png", 260);
  // Without an argument the length is found from the terminator that lstrcpynW wrote.
  a.ReleaseBuffer();
  EXPECT_EQ(s(a), u"/tmp/obrazek.png");
  buf = a.GetBufferSetLength(3);
  buf[0] = u'X';
  // The buffer holds "Xtm" here, cut from "/tmp" and changed at index 0; a length of 2 keeps "Xt".
  a.ReleaseBuffer(2);
  EXPECT_EQ(s(a), u"Xt");
  EXPECT_THROW(a.GetBuffer(-1), CAtlException);
}

TEST(AtlCString, FindAndParts) {
  CString a(u"C:/Obrázky/foto.tiff");
  EXPECT_EQ(a.Find(u'/'), 2);
  // The first slash is at 2 and the folder name takes 3 to 9, so a search from 3 finds the slash
  // at 10.
  EXPECT_EQ(a.Find(u'/', 3), 10);
  EXPECT_EQ(a.Find(u"foto"), 11);
  EXPECT_EQ(a.Find(u"foto", 12), -1);
  // A start beyond the end finds nothing and is no error.
  EXPECT_EQ(a.Find(u'x', 99), -1);
  EXPECT_EQ(a.ReverseFind(u'.'), 15);
  EXPECT_EQ(s(a.Mid(16)), u"tiff");
  EXPECT_EQ(s(a.Mid(3, 7)), u"Obrázky");
  EXPECT_EQ(s(a.Left(2)), u"C:");
  EXPECT_EQ(s(a.Right(4)), u"tiff");
  // Out-of-range positions and counts are clamped.
  EXPECT_EQ(s(a.Mid(-5, 2)), u"C:");
  EXPECT_EQ(s(a.Mid(100)), u"");
  EXPECT_EQ(s(a.Left(100)), s(a));
  EXPECT_EQ(s(a.Right(-1)), u"");
}

TEST(AtlCString, CaseTrimReplace) {
  CString a(u"  Příliš žluťoučký\t\r\n");
  a.Trim();
  EXPECT_EQ(s(a), u"Příliš žluťoučký");
  a.MakeUpper();
  EXPECT_EQ(s(a), u"PŘÍLIŠ ŽLUŤOUČKÝ");
  a.MakeLower();
  EXPECT_EQ(s(a), u"příliš žluťoučký");
  CString b(u"xxabcxx");
  b.Trim(u'x');
  EXPECT_EQ(s(b), u"abc");
  CString c(u"a.b.c");
  EXPECT_EQ(c.Replace(u".", u"::"), 2);
  EXPECT_EQ(s(c), u"a::b::c");
  // Each of the two dots became two colons, so four characters go.
  EXPECT_EQ(c.Remove(u':'), 4);
  EXPECT_EQ(s(c), u"abc");
}

TEST(AtlCString, FormatAndAppendFormat) {
  CString a;
  a.Format(u"Rozměry: %d x %d", 640, 480);
  EXPECT_EQ(s(a), u"Rozměry: 640 x 480");
  a.AppendFormat(u", %d Hz", 60);
  EXPECT_EQ(s(a), u"Rozměry: 640 x 480, 60 Hz");
  CString name(u"PNG");
  // 2.25 is exact in binary and so a tie at one decimal; it rounds to the even digit, giving 2.2.
  a.Format(u"Název: %s (%.1f)", name.GetString(), 2.25);
  EXPECT_EQ(s(a), u"Název: PNG (2.2)");
  // A format that reads the string itself.
  a.Format(u"[%s]", static_cast<const WCHAR*>(a));
  EXPECT_EQ(s(a), u"[Název: PNG (2.2)]");
  // Strings passed as objects arrive as their text.
  std::u16string ext(u"*.jpg");
  WCHAR path[MAX_PATH] = u"/tmp/x";
  a.Format(u"%s|%s|%s|%5.1f|%c", name, ext, path, 1.25f, u'ž');
  EXPECT_EQ(s(a), u"PNG|*.jpg|/tmp/x|  1.2|ž");
  // The string is both target and argument, so its old text must be read before the result
  // replaces it.
  a.AppendFormat(u"|%s", a);
  EXPECT_EQ(s(a), u"PNG|*.jpg|/tmp/x|  1.2|ž|PNG|*.jpg|/tmp/x|  1.2|ž");
}

TEST(AtlCString, FormatFromAStringResource) {
  static const platform::ResourceTable table{.strings = {{300, u"Verze: %d"}}};
  platform::set_resource_table(&table);
  CString a;
  // The unsigned number selects a string resource as the format; an id without an entry throws.
  a.Format(300u, 7);
  EXPECT_EQ(s(a), u"Verze: 7");
  EXPECT_THROW(a.Format(301u, 7), CAtlException);
  platform::set_resource_table(nullptr);
}

TEST(AtlCString, CharacterAccessChecksTheIndex) {
  CString a(u"ab");
  EXPECT_EQ(a[1], u'b');
  EXPECT_EQ(a.GetAt(2), 0);  // the terminator, as the library allows
  // Written out instead of EXPECT_THROW because the exception's result code is checked too.
  try {
    a.GetAt(3);
    FAIL();
  } catch (const CAtlException& e) {
    EXPECT_EQ(e.m_hr, E_INVALIDARG);
  }
  // Index 2 may be read but not written: overwriting the terminator would leave the text without
  // an end.
  EXPECT_THROW(a.SetAt(2, u'x'), CAtlException);
}

TEST(AtlCString, LoadStringFromTheResourceTable) {
  static const platform::ResourceTable table{.strings = {{100, u"Skeleton"}, {101, u""}}};
  platform::set_resource_table(&table);
  CString title(u"unchanged");
  EXPECT_TRUE(title.LoadString(100));
  EXPECT_EQ(s(title), u"Skeleton");
  CString missing(u"unchanged");
  // A failed load leaves the old text in place.
  EXPECT_FALSE(missing.LoadString(999));
  EXPECT_EQ(s(missing), u"unchanged");
  platform::set_resource_table(nullptr);
}

}  // namespace
