// Measures and draws one word through GDI and GDI+ and prints what each call
// returned, one call a line, so that a test can run it where the text module
// is missing or is no module at all.
#include <cstdio>

#include <platform/gdi.h>
#include <platform/gdiplus.h>

using namespace Gdiplus;

int main() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, CreateCompatibleBitmap(dc, 64, 32));
  RECT r{0, 0, 64, 32};
  SetLastError(0);
  int height = DrawTextW(dc, u"Ahoj", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  std::printf("DrawTextW measure %d %u\n", height, static_cast<unsigned>(GetLastError()));
  SetLastError(0);
  height = DrawTextW(dc, u"Ahoj", -1, &r, DT_SINGLELINE);
  std::printf("DrawTextW draw %d %u\n", height, static_cast<unsigned>(GetLastError()));
  DeleteObject(SelectObject(dc, old));
  DeleteDC(dc);

  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 2;
  GpBitmap* bitmap = nullptr;
  GpGraphics* graphics = nullptr;
  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpSolidFill* brush = nullptr;
  if (GdipCreateBitmapFromScan0(64, 32, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok ||
      GdipGetImageGraphicsContext(reinterpret_cast<GpImage*>(bitmap), &graphics) != Ok ||
      GdipCreateFontFamilyFromName(u"Arial", nullptr, &family) != Ok ||
      GdipCreateFont(family, 12, FontStyleRegular, UnitPixel, &font) != Ok ||
      GdipCreateSolidFill(0xFF000000, &brush) != Ok)
    return 2;
  const RectF box(0, 0, 64, 32);
  RectF bounds;
  std::printf("GdipMeasureString %d\n",
              GdipMeasureString(graphics, u"Ahoj", -1, font, &box, nullptr, &bounds, nullptr, nullptr));
  std::printf("GdipDrawString %d\n", GdipDrawString(graphics, u"Ahoj", -1, font, &box, nullptr, brush));
  GdipDeleteBrush(brush);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
  GdipDeleteGraphics(graphics);
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
  GdiplusShutdown(token);
  return 0;
}
