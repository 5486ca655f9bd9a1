/*
 * Checks item lists as carriers of a path: ILCreateFromPathW packs one, SHGetPathFromIDListW
 * unpacks it into a MAX_PATH buffer, and the caller frees the list. The tests release lists
 * through IMalloc, ILFree and CoTaskMemFree alike, and the last one exercises the allocator on its
 * own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <platform/commdlg.h>

TEST(CommDlgItems, PathRoundTripsThroughAnItemList) {
  PIDLIST_ABSOLUTE pidl = ILCreateFromPathW(u"/home/u/Obrázky");
  ASSERT_NE(pidl, nullptr);
  WCHAR path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListW(pidl, path));
  EXPECT_EQ(std::u16string(path), u"/home/u/Obrázky");
  IMalloc* m = nullptr;
  ASSERT_EQ(SHGetMalloc(&m), S_OK);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->DidAlloc(pidl), 1);
  m->Free(pidl);
  m->Release();
}

TEST(CommDlgItems, BadItemsAndBuffersFailCleanly) {
  WCHAR path[MAX_PATH] = u"keep";
  EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
  // Failure on a null list empties the buffer instead of leaving "keep", so a caller who ignores
  // the result reads an empty path.
  EXPECT_EQ(path[0], 0);
  PIDLIST_ABSOLUTE pidl = ILCreateFromPathW(u"/tmp");
  EXPECT_FALSE(SHGetPathFromIDListW(pidl, nullptr));
  // A list this layer did not make names no path.
  unsigned char foreign[8] = {6, 0, 'x', 'y', 'z', 'w', 0, 0};
  EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(foreign), path));
  ILFree(pidl);
  // Freeing null is allowed and does nothing.
  ILFree(nullptr);
  EXPECT_EQ(ILCreateFromPathW(nullptr), nullptr);
  EXPECT_EQ(SHGetMalloc(nullptr), E_INVALIDARG);
}

TEST(CommDlgItems, PathsThatDoNotFitMaxPathAreRefused) {
  // MAX_PATH - 1 characters plus the terminator fill the buffer exactly. One character more no
  // longer fits and is refused, not cut.
  std::u16string longest(MAX_PATH - 1, u'a'), too_long(MAX_PATH, u'a');
  longest[0] = too_long[0] = u'/';
  WCHAR path[MAX_PATH];
  PIDLIST_ABSOLUTE fits = ILCreateFromPathW(longest.c_str());
  PIDLIST_ABSOLUTE not_fits = ILCreateFromPathW(too_long.c_str());
  EXPECT_TRUE(SHGetPathFromIDListW(fits, path));
  EXPECT_EQ(std::u16string(path).size(), longest.size());
  EXPECT_FALSE(SHGetPathFromIDListW(not_fits, path));
  CoTaskMemFree(fits);
  CoTaskMemFree(not_fits);
}

TEST(CommDlgItems, TaskAllocatorKeepsSizes) {
  IMalloc* m = nullptr;
  ASSERT_EQ(SHGetMalloc(&m), S_OK);
  void* p = m->Alloc(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m->GetSize(p), 10u);
  std::memset(p, 7, 10);
  p = m->Realloc(p, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m->GetSize(p), 100u);
  // Index 9 is the last byte of the old block, so this shows that growing kept the contents to
  // their end.
  EXPECT_EQ(static_cast<unsigned char*>(p)[9], 7);
  m->Free(p);
  m->Release();
}
