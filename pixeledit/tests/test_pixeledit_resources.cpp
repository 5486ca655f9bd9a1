// The pixel editor's class record and resources.
#include <gtest/gtest.h>

#include <platform/embedded.h>
#include <platform/resources.h>

#include "../aplikace.h"

namespace {

TEST(PixeleditResources, ClassRecordTitleAndMenuAreTheProgramsOwn) {
  const WNDCLASSEXW& wc = Aplikace::GetWndClassInfo().m_wc;
  EXPECT_EQ(wc.style, 0x000Au);
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(202));
  EXPECT_EQ(std::u16string(wc.lpszClassName), u"Pixeledit");
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIconSm, wc.hIcon);
  for (int size : {32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(201), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
    // 256 colours: an 8-bit palette PNG (IHDR bit depth 8, colour type 3).
    const std::string name = "pixeledit_" + std::to_string(size) + ".png";
    const platform::EmbeddedFile* f = platform::find_embedded_file(name.c_str());
    ASSERT_NE(f, nullptr) << name;
    ASSERT_GT(f->size, 26u);
    EXPECT_EQ(f->data[24], 8) << name;
    EXPECT_EQ(f->data[25], 3) << name;
  }
  WCHAR title[32];
  EXPECT_EQ(LoadStringW(nullptr, 100, title, 32), 9);
  EXPECT_EQ(std::u16string(title), u"pixeledit");

  const platform::MenuResource* menu = platform::find_menu_resource(202);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  struct Item {
    const char16_t* text;
    UINT id;  // 0: separator
  };
  const std::vector<Item> soubor = {
      {u"&Otevřít", 32768}, {u"&Uložit", 32772}, {u"&Zavřít", 32773}, {nullptr, 0}, {u"&Konec", 32769}};
  const std::vector<Item> upravy = {{u"N&egativ", 32770}, {u"&Stupně šedé", 32771}, {u"&Kostky", 32774}};
  const std::pair<const char16_t*, const std::vector<Item>*> popups[] = {{u"&Soubor", &soubor},
                                                                         {u"Úpr&avy", &upravy}};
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
