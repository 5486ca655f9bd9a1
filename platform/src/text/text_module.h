// Laying out and drawing text lives in a module of its own (see
// core/modules.h) with pango and what pango brings (harfbuzz, glib, gio, ...),
// opened on the first text a process measures or draws. GDI and GDI+ keep
// their own rules (validation, placement, clipping, brushes) in the layer and
// hand the module only what pango does.
#pragma once

#include <cairo.h>

#include <string_view>
#include <vector>

struct _PangoFontMap;

namespace platform::text {

// Sizes and positions the module reports are in these fractions of a pixel.
constexpr int kUnits = 1024;

enum class Fit { none, wrap, ellipsize };  // what a line longer than `width` does
enum class Align { left, center, right };

// One piece of text to lay out.
struct Request {
  std::string_view utf8;
  const char* family = "Sans";  // a family list, as fontconfig takes it
  double pixel_size = 13;       // the em, in device pixels
  int weight = 400;             // 100 (thin) .. 900 (black)
  bool italic = false;
  bool strikeout = false;
  // The bytes of `utf8` that are underlined; none while start < 0.
  int underline_start = -1, underline_end = -1;
  bool single_paragraph = false;  // line breaks lay out as glyphs, on one line
  Fit fit = Fit::none;
  int width = 0;  // units; the line length for Fit::wrap and Fit::ellipsize
  Align align = Align::left;
  // Font options of the layout (null: the target's); with `target` the
  // layout takes that context's transformation and surface options too.
  const cairo_font_options_t* options = nullptr;
  cairo_t* target = nullptr;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;  // units
};

// One line of a layout: its bottom edge and where its text ends.
struct Line {
  int bottom = 0;    // units from the layout's top
  int end_byte = 0;  // one past the line's last byte of `utf8`
};

struct Layout;  // the module's

// What the module hands the layer.
struct Calls {
  // The text laid out, or null when pango cannot (no font at all).
  Layout* (*lay_out)(const Request& request);
  void (*release)(Layout* layout);
  // The layout's logical box (ink aside), from its origin.
  Box (*extents)(const Layout* layout);
  // Every line, top to bottom.
  void (*lines)(const Layout* layout, std::vector<Line>& out);
  // Draws the layout with its origin at `cr`'s current point, in `cr`'s
  // source; the layout first takes `cr`'s transformation.
  void (*show)(cairo_t* cr, Layout* layout);
  // The font map every text of the layer uses, on the layer's font set.
  _PangoFontMap* (*font_map)();
};

// The module's calls, or null (said once on stderr, with the reason) when the
// module cannot be opened; each text call then fails as its API says.
const Calls* calls();

// A layout that is released with its owner.
class LayoutRef {
 public:
  LayoutRef() = default;
  LayoutRef(const Calls* c, Layout* l) : calls_(c), layout_(l) {}
  LayoutRef(const LayoutRef&) = delete;
  LayoutRef& operator=(const LayoutRef&) = delete;
  LayoutRef(LayoutRef&& o) noexcept : calls_(o.calls_), layout_(o.layout_) { o.layout_ = nullptr; }
  LayoutRef& operator=(LayoutRef&& o) noexcept {
    std::swap(calls_, o.calls_);
    std::swap(layout_, o.layout_);
    return *this;
  }
  ~LayoutRef() {
    if (layout_) calls_->release(layout_);
  }
  Layout* get() const { return layout_; }
  explicit operator bool() const { return layout_ != nullptr; }

 private:
  const Calls* calls_ = nullptr;
  Layout* layout_ = nullptr;
};

}  // namespace platform::text

// The module's entry, looked up by this name.
extern "C" const platform::text::Calls platform_text_calls;
