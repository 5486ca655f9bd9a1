// The transparency program's class record and resources.
#include <gtest/gtest.h>

#include <platform/gdi.h>
#include <platform/resources.h>

#include "../aplikace.h"

namespace {

TEST(PruhlednostResources, ClassRecordTitleMenuAndTexture) {
  const WNDCLASSEXW& wc = Aplikace::GetWndClassInfo().m_wc;
  EXPECT_EQ(wc.style, 0x000Au);
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BACKGROUND + 1)));
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(202));
  EXPECT_EQ(std::u16string(wc.lpszClassName), u"Skeleton");
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIconSm, wc.hIcon);

  WCHAR title[32];
  EXPECT_EQ(LoadStringW(nullptr, 100, title, 32), 11);
  EXPECT_EQ(std::u16string(title), u"Pruhlednost");

  HBITMAP tile = LoadBitmapW(nullptr, MAKEINTRESOURCEW(203));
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
  const std::vector<Item> soubor = {{u"&Otevřít", 32769}, {u"&Uložit", 32770}, {nullptr, 0}, {u"&Konec", 32768}};
  const std::vector<Item> alfa = {
      {u"&Přechod", 32771}, {u"&Od středu", 32772}, {nullptr, 0}, {u"&Zrušit průhlednost", 32773}};
  const std::pair<const char16_t*, const std::vector<Item>*> popups[] = {{u"&Soubor", &soubor},
                                                                         {u"&Průhlednost", &alfa}};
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
