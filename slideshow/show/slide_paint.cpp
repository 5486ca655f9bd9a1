#include "show/slide_paint.h"

#include "frame/fit_rect.h"

namespace slideshow {

LRESULT paint_slide(HWND window, Gdiplus::Image* image, HBRUSH background) {
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  FillRect(memory, &client, background);
  if (image) {
    // Default settings of a new Graphics: nothing about quality is changed.
    Gdiplus::Graphics graphics(memory);
    const UINT w = image->GetWidth(), h = image->GetHeight();
    frame::FitRect r = frame::fit_rect(static_cast<UINT>(width), static_cast<UINT>(height), w, h,
                                       frame::FitPlacement::Centred);
    Gdiplus::Rect dest(static_cast<INT>(r.x), static_cast<INT>(r.y), static_cast<INT>(r.width),
                       static_cast<INT>(r.height));
    graphics.DrawImage(image, dest, 0, 0, static_cast<INT>(w), static_cast<INT>(h), Gdiplus::UnitPixel);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  EndPaint(window, &ps);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return 0;
}

}  // namespace slideshow
