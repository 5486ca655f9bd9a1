// DrawTextW: one or more lines of text in a rectangle, laid out by the text
// module.
#include <algorithm>
#include <string>

#include <platform/utf.h>

#include "gdi/gdi_state.h"
#include "text/text_module.h"

using namespace platform::gdi;
namespace text = platform::text;

namespace {

struct Prepared {
  std::string utf8;
  int underline_start = -1;  // bytes; the character after a lone '&'
  int underline_end = -1;
};

// "&x" underlines x and "&&" is one '&', unless DT_NOPREFIX.
Prepared prepare(std::u16string_view text, UINT format) {
  Prepared p;
  if (format & DT_NOPREFIX) {
    p.utf8 = platform::to_utf8(text);
    return p;
  }
  std::u16string plain;
  size_t underline = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') underline = plain.size();
    }
    plain += text[i];
  }
  p.utf8 = platform::to_utf8(plain);
  if (underline != std::u16string::npos) {
    p.underline_start = static_cast<int>(platform::to_utf8(plain.substr(0, underline)).size());
    size_t len = (plain[underline] >= 0xD800 && plain[underline] < 0xDC00) ? 2 : 1;
    p.underline_end = static_cast<int>(platform::to_utf8(plain.substr(0, underline + len)).size());
  }
  return p;
}

text::Request request(cairo_t* cr, const Prepared& p, const Font* font, UINT format, int width) {
  text::Request r;
  r.utf8 = p.utf8;
  if (font) {
    r.family = font->family.c_str();
    r.pixel_size = font->pixel_height;
    r.weight = font->weight;
  }
  r.underline_start = p.underline_start;
  r.underline_end = p.underline_end;
  if (format & DT_SINGLELINE) {
    r.single_paragraph = true;
    if ((format & DT_END_ELLIPSIS) && width > 0) r.fit = text::Fit::ellipsize;
  } else if ((format & DT_WORDBREAK) && width > 0) {
    r.fit = text::Fit::wrap;
  }
  // Only a line that wraps or ends in an ellipsis has a length; a rectangle
  // "as wide as there is" (measuring) must not overflow the units.
  if (r.fit != text::Fit::none) r.width = std::min(width, 1 << 20) * text::kUnits;
  // Lines line up among themselves; the block is placed in the rectangle below.
  r.align = (format & DT_CENTER) ? text::Align::center : (format & DT_RIGHT) ? text::Align::right : text::Align::left;
  r.target = cr;
  return r;
}

// Whole pixels that cover a box of units.
RECT covering_pixels(const text::Box& b) {
  auto floor_px = [](int u) { return u >= 0 ? u / text::kUnits : -((-u + text::kUnits - 1) / text::kUnits); };
  auto ceil_px = [&](int u) { return -floor_px(-u); };
  return RECT{floor_px(b.x), floor_px(b.y), ceil_px(b.x + b.width), ceil_px(b.y + b.height)};
}

}  // namespace

// Returns the height of the text, or with DT_VCENTER / DT_BOTTOM the offset
// from the rectangle's top to the text's bottom; 0 on failure (without the
// text module: ERROR_MOD_NOT_FOUND).
int DrawTextW(HDC h, LPCWSTR string, int length, LPRECT rect, UINT format) {
  DeviceContext* d = dc(h);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!string || !rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const text::Calls* module = text::calls();
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  size_t n = length < 0 ? platform::wcslen16(string) : static_cast<size_t>(length);
  Prepared p = prepare(std::u16string_view(string, n), format);
  const GdiObject* font = object_of_kind(d->font, ObjectKind::font);

  // Measuring needs a cairo context even when the DC has nothing to draw on.
  cairo_t* cr = (format & DT_CALCRECT) ? nullptr : begin_drawing(*d);
  cairo_surface_t* scratch = nullptr;
  if (!cr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cr = cairo_create(scratch);
  }
  int width = rect->right - rect->left;
  text::LayoutRef layout(module, module->lay_out(request(cr, p, font ? &font->font : nullptr, format, width)));
  if (!layout) {
    cairo_destroy(cr);
    if (scratch) cairo_surface_destroy(scratch);
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  const text::Box box = module->extents(layout.get());
  const RECT logical = covering_pixels(box);
  int tw = n ? logical.right - logical.left : 0, th = n ? logical.bottom - logical.top : 0;

  int x = rect->left, y = rect->top;
  if (format & DT_CENTER)
    x = rect->left + (width - tw) / 2;
  else if (format & DT_RIGHT)
    x = rect->right - tw;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - th) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - th;
  }

  if (format & DT_CALCRECT) {
    rect->right = rect->left + tw;
    rect->bottom = rect->top + th;
  } else if (!scratch && n) {
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(cr, rect->left, rect->top, width, rect->bottom - rect->top);
      cairo_clip(cr);
    }
    if (d->bk_mode == OPAQUE) {
      set_source_colorref(cr, d->bk_color);
      cairo_rectangle(cr, x, y, tw, th);
      cairo_fill(cr);
    }
    set_source_colorref(cr, d->text_color);
    cairo_move_to(cr, x - logical.left, y - logical.top);
    module->show(cr, layout.get());
  }
  cairo_destroy(cr);
  if (scratch) cairo_surface_destroy(scratch);
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rect->top + th : th;
}
