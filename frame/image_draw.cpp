/*
 * Draws a whole image into a rectangle computed by `fit_rect`, and builds two WM_PAINT handlers on
 * that. `paint_fitted` draws straight to the window, while `paint_on_background` composes in a
 * memory bitmap first. Both measure the client area before painting and pass its size down through
 * `draw_fitted` to `draw_image`.
 */
#include "frame/image_draw.h"

namespace frame {

Gdiplus::Status draw_image(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const FitRect& dest) {
  return graphics.DrawImage(image,
                            Gdiplus::Rect(static_cast<INT>(dest.x), static_cast<INT>(dest.y),
                                          static_cast<INT>(dest.width), static_cast<INT>(dest.height)),
                            0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()),
                            Gdiplus::UnitPixel);
}

Gdiplus::Status draw_fitted(Gdiplus::Graphics& graphics, Gdiplus::Image* image, UINT area_width, UINT area_height,
                            FitPlacement placement) {
  return draw_image(graphics, image,
                    fit_rect(area_width, area_height, image->GetWidth(), image->GetHeight(), placement));
}

bool paint_fitted(HWND window, Gdiplus::Image* image) {
  // Returning before BeginPaint leaves the update region as it was, so the default procedure still
  // has something to paint.
  if (!image) return false;
  RECT client;
  GetClientRect(window, &client);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  {
    // The inner scope destroys the Graphics before EndPaint releases the device context it draws
    // on.
    Gdiplus::Graphics graphics(dc);
    draw_fitted(graphics, image, static_cast<UINT>(client.right), static_cast<UINT>(client.bottom),
                FitPlacement::Centred);
  }
  EndPaint(window, &ps);
  return true;
}

LRESULT paint_on_background(HWND window, Gdiplus::Image* image, HBRUSH background) {
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HDC memory = CreateCompatibleDC(nullptr);
  // Made from the window's context, because a new memory context holds a monochrome bitmap and
  // would yield a monochrome copy.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Tiles of a pattern brush start at the client's corner, so a texture
  // stays put when the window is resized.
  FillRect(memory, &client, background);
  if (image) {
    // Default settings of a new Graphics: nothing about quality is changed.
    Gdiplus::Graphics graphics(memory);
    draw_fitted(graphics, image, static_cast<UINT>(width), static_cast<UINT>(height), FitPlacement::Centred);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  EndPaint(window, &ps);
  // The bitmap has to be out of the context before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return 0;
}

}  // namespace frame
