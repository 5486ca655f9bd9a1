/*
 * Loads resources by number, as a running program does, and compares what comes back with the
 * caller's values, reporting through GoogleTest rather than a return value. Bitmaps and icons
 * loaded here are destroyed before the helper returns. An ASSERT_ ends only the helper, so the
 * calling test carries on after it.
 */
#include "resource_checks.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include <platform/embedded.h>
#include <platform/gdi.h>
#include <platform/resources.h>
#include <platform/utf.h>

namespace program_test {

void expect_class_record(const WNDCLASSEXW& wc, const char16_t* class_name, HBRUSH background, int menu_id) {
  // CS_HREDRAW (2) plus CS_DBLCLKS (8), and no other style bit.
  EXPECT_EQ(wc.style, 0x000Au);
  EXPECT_EQ(wc.hbrBackground, background);
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(menu_id));
  EXPECT_EQ(std::u16string(wc.lpszClassName), class_name);
  // Without this, two null icons would compare equal on the next line and pass.
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIconSm, wc.hIcon);
}

void expect_string(UINT id, const std::u16string& text) {
  WCHAR loaded[256];
  // The returned length excludes the terminator, so with this buffer an expected text can have at
  // most 255 characters.
  EXPECT_EQ(LoadStringW(nullptr, id, loaded, 256), static_cast<int>(text.size())) << id;
  EXPECT_EQ(std::u16string(loaded), text) << id;
}

void expect_bitmap_size(int id, int width, int height) {
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
  ASSERT_NE(bitmap, nullptr) << id;
  BITMAP info{};
  EXPECT_NE(GetObjectW(bitmap, sizeof info, &info), 0) << id;
  EXPECT_EQ(info.bmWidth, width) << id;
  EXPECT_EQ(info.bmHeight, height) << id;
  DeleteObject(bitmap);
}

void expect_palette_icons(int id, const std::string& stem) {
  for (int size : {32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
    // IHDR: bit depth 8, colour type 3.
    const std::string name = stem + "_" + std::to_string(size) + ".png";
    const platform::EmbeddedFile* f = platform::find_embedded_file(name.c_str());
    ASSERT_NE(f, nullptr) << name;
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8: depth is
    // byte 24 and colour type byte 25, so both must exist before they are read.
    ASSERT_GT(f->size, 26u) << name;
    EXPECT_EQ(f->data[24], 8) << name;
    EXPECT_EQ(f->data[25], 3) << name;
  }
}

uint32_t icon_pixel(int id, int size, int x, int y) {
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
  EXPECT_NE(icon, nullptr) << size;
  if (!icon) return 0;
  uint32_t argb = 0;
  cairo_surface_t* picture = platform::icon_surface(icon, size);
  EXPECT_NE(picture, nullptr) << size;
  if (picture) {
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    // Rows are a stride apart, which need not equal 4 * size; x and y must lie inside the picture.
    std::memcpy(&argb, data + y * cairo_image_surface_get_stride(picture) + 4 * x, 4);
  }
  DestroyIcon(icon);
  return argb;
}

void expect_menu(int id, const std::vector<MenuPopup>& popups) {
  const platform::MenuResource* menu = platform::find_menu_resource(id);
  ASSERT_NE(menu, nullptr) << id;
  ASSERT_EQ(menu->items.size(), popups.size());
  for (size_t p = 0; p < popups.size(); ++p) {
    EXPECT_EQ(std::u16string(menu->items[p].text), popups[p].text);
    const auto& items = menu->items[p].items;
    const std::vector<MenuItem>& want = popups[p].items;
    // Both lists are indexed together below, so their lengths must agree first.
    ASSERT_EQ(items.size(), want.size()) << platform::to_utf8(popups[p].text);
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(platform::to_utf8(popups[p].text) + ", item " + std::to_string(i));
      if (!want[i].text) {
        // For a separator only the flag counts; its id is not compared.
        EXPECT_TRUE(items[i].flags & platform::kMenuSeparator);
        continue;
      }
      ASSERT_NE(items[i].text, nullptr);
      EXPECT_EQ(std::u16string(items[i].text), want[i].text);
      EXPECT_EQ(items[i].id, want[i].id);
    }
  }
}

}  // namespace program_test
