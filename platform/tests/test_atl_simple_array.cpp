/*
 * Pins down how CSimpleArray finds and removes elements by value, and how an index outside the
 * array raises CAtlException with E_INVALIDARG.
 */
#include <gtest/gtest.h>

#include <platform/atl.h>

namespace {

TEST(AtlSimpleArray, AddFindRemove) {
  CSimpleArray<CString> a;
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_TRUE(a.Add(CString(u"a.jpg")));
  EXPECT_TRUE(a.Add(CString(u"b.png")));
  EXPECT_TRUE(a.Add(CString(u"a.jpg")));
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a.Find(CString(u"b.png")), 1);
  EXPECT_EQ(a.Find(CString(u"c")), -1);
  EXPECT_TRUE(a.Remove(CString(u"a.jpg")));  // the first one only
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_TRUE(a[1] == u"a.jpg");
  EXPECT_FALSE(a.Remove(CString(u"zzz")));
  // Three adds less one removal leave indexes 0 and 1, so 2 is one past the end and is refused.
  EXPECT_FALSE(a.RemoveAt(2));
  EXPECT_TRUE(a.RemoveAt(0));
  EXPECT_TRUE(a.GetData()[0] == u"a.jpg");
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(AtlSimpleArray, BadIndexRaisesInvalidArg) {
  CSimpleArray<int> a;
  a.Add(7);
  a[0] = 8;
  EXPECT_EQ(a[0], 8);
  // One element is stored, so 1 probes the exact upper bound and -1 the lower.
  for (int bad : {-1, 1, 100}) {
    try {
      (void)a[bad];
      ADD_FAILURE() << bad;
    } catch (const CAtlException& e) {
      EXPECT_EQ(e.m_hr, E_INVALIDARG);
      EXPECT_EQ(static_cast<HRESULT>(e), E_INVALIDARG);
    }
  }
  const CSimpleArray<int>& c = a;
  EXPECT_THROW((void)c[1], CAtlException);
}

}  // namespace
