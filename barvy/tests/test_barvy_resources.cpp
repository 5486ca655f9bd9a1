// The colours program's class record and resources.
#include <gtest/gtest.h>

#include <platform/gdi.h>
#include <platform/resources.h>

#include "../aplikace.h"

namespace {

TEST(BarvyResources, ClassRecordTitleMenuAndTexture) {
  const WNDCLASSEXW& wc = Aplikace::GetWndClassInfo().m_wc;
  EXPECT_EQ(wc.style, 0x000Au);
  EXPECT_EQ(wc.hbrBackground, nullptr);
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(202));
  EXPECT_EQ(std::u16string(wc.lpszClassName), u"BarvyDemo");
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIconSm, wc.hIcon);

  WCHAR title[32];
  EXPECT_EQ(LoadStringW(nullptr, 100, title, 32), 5);
  EXPECT_EQ(std::u16string(title), u"Barvy");

  HBITMAP tile = LoadBitmapW(nullptr, MAKEINTRESOURCEW(204));
  ASSERT_NE(tile, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectW(tile, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 128);
  EXPECT_EQ(info.bmHeight, 128);
  DeleteObject(tile);

  const platform::MenuResource* menu = platform::find_menu_resource(202);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  struct Item {
    const char16_t* text;
    UINT id;  // 0: separator
  };
  const std::vector<Item> program = {{u"&Konec", 32768}};
  const std::vector<Item> funkce = {{u"Základní barvy", 32769},
                                    {u"Barevný přechod", 32770},
                                    {nullptr, 0},
                                    {u"Vybrat průhlednou barvu", 32771},
                                    {u"Přidat průhlednou barvu", 32772}};
  const std::pair<const char16_t*, const std::vector<Item>*> popups[] = {{u"&Program", &program},
                                                                         {u"&Funkce", &funkce}};
  for (size_t p = 0; p < 2; ++p) {
    EXPECT_EQ(std::u16string(menu->items[p].text), popups[p].first);
    const auto& items = menu->items[p].items;
    ASSERT_EQ(items.size(), popups[p].second->size());
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& want = (*popups[p].second)[i];
      if (!want.text) {
        EXPECT_TRUE(items[i].flags & platform::kMenuSeparator) << i;
        continue;
      }
      EXPECT_EQ(std::u16string(items[i].text), want.text);
      EXPECT_EQ(items[i].id, want.id);
    }
  }
}

}  // namespace
