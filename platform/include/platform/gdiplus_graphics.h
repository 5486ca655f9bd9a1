// Drawing: Graphics, pens, brushes, paths, fonts and string formats.
#pragma once
#include "gdiplus_imaging.h"

namespace Gdiplus {

// The flat setters take these values as plain integers, so every number is written out;
// renumbering an enumerator changes what a caller passes without any compile error.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

// Invalid is -1, outside the usable values, so Graphics::GetInterpolationMode can start from it
// and return it when the flat call fails.
enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };

// The anchor caps start at 0x10, so that bit tells them from the plain caps: LineCapArrowAnchor is
// 0x14 and has it, LineCapTriangle is 3 and does not.
enum LineCap {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
};

enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };

// The two rules differ where figures overlap. For two nested squares drawn in the same direction,
// a ray from the inner area crosses two edges: Alternate sees an even count and leaves a hole,
// Winding sees a sum of 2, not zero, and fills it.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

// The flips combine as bits: TileFlipX (1) and TileFlipY (2) give TileFlipXY (3). Clamp is a
// separate value, not a further bit to add to them.
enum WrapMode {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

enum HatchStyle {
  HatchStyleHorizontal = 0,
  HatchStyleVertical = 1,
  HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3,
  HatchStyleCross = 4,
  HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6,
  HatchStyle10Percent = 7,
  HatchStyle20Percent = 8,
  HatchStyle25Percent = 9,
  HatchStyle30Percent = 10,
  HatchStyle40Percent = 11,
  HatchStyle50Percent = 12,
  HatchStyle60Percent = 13,
  HatchStyle70Percent = 14,
  HatchStyle75Percent = 15,
  HatchStyle80Percent = 16,
  HatchStyle90Percent = 17,
  HatchStyleLightDownwardDiagonal = 18,
  HatchStyleLightUpwardDiagonal = 19,
  HatchStyleDarkDownwardDiagonal = 20,
  HatchStyleDarkUpwardDiagonal = 21,
  HatchStyleWideDownwardDiagonal = 22,
  HatchStyleWideUpwardDiagonal = 23,
  HatchStyleLightVertical = 24,
  HatchStyleLightHorizontal = 25,
  HatchStyleNarrowVertical = 26,
  HatchStyleNarrowHorizontal = 27,
  HatchStyleDarkVertical = 28,
  HatchStyleDarkHorizontal = 29,
  HatchStyleDashedDownwardDiagonal = 30,
  HatchStyleDashedUpwardDiagonal = 31,
  HatchStyleDashedHorizontal = 32,
  HatchStyleDashedVertical = 33,
  HatchStyleSmallConfetti = 34,
  HatchStyleLargeConfetti = 35,
  HatchStyleZigZag = 36,
  HatchStyleWave = 37,
  HatchStyleDiagonalBrick = 38,
  HatchStyleHorizontalBrick = 39,
  HatchStyleWeave = 40,
  HatchStylePlaid = 41,
  HatchStyleDivot = 42,
  HatchStyleDottedGrid = 43,
  HatchStyleDottedDiamond = 44,
  HatchStyleShingle = 45,
  HatchStyleTrellis = 46,
  HatchStyleSphere = 47,
  HatchStyleSmallGrid = 48,
  HatchStyleSmallCheckerBoard = 49,
  HatchStyleLargeCheckerBoard = 50,
  HatchStyleOutlinedDiamond = 51,
  HatchStyleSolidDiamond = 52,
  // A count, not a style: the styles run from 0 to 52. A new style has to go before it, or
  // HatchStyleMax, which is derived from it, no longer covers the range.
  HatchStyleTotal = 53,
  // The names from here on are aliases that add no pattern. LargeGrid equals Cross (4), so a
  // switch that lists both does not compile.
  HatchStyleLargeGrid = HatchStyleCross,
  HatchStyleMin = HatchStyleHorizontal,
  HatchStyleMax = HatchStyleTotal - 1,
};

// These are bits to combine, and BoldItalic is simply 1 | 2. Bold with underline is 1 | 4 = 5,
// which has no enumerator, so the style parameters of the font functions are INT rather than
// FontStyle.
enum FontStyle {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

// Near and far follow the reading direction: near is the left edge for left-to-right text and the
// right edge for right-to-left text.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };

// Separate bits, passed together as one INT. Text that should neither wrap nor be clipped takes
// 0x1000 | 0x4000 = 0x5000.
enum StringFormatFlags {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};

}  // namespace Gdiplus

#ifndef LANG_NEUTRAL
// Guarded because platform headers may define the same macro already. The classes below use it as
// the default language argument.
#define LANG_NEUTRAL 0x00
#endif

// Flat functions. Every one returns a Status; a null or dead object, a size
// that is not positive where one is needed or an unknown enum value gives
// InvalidParameter. Enumerations are taken as plain integers, as a C caller
// passes them, and checked before they become the enumeration.
GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// The graphics object is distinct from the image it draws into and has its own delete call;
// GdipDeleteGraphics does not take the place of GdipDisposeImage.
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipGraphicsClear(GpGraphics* graphics, Gdiplus::ARGB color);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, INT mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, INT mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode);

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
// The callback arguments exist for the signature's sake; abort callbacks are
// never called.
typedef BOOL (*DrawImageAbort)(VOID*);
// The source rectangle is mapped onto the destination rectangle, so their ratio sets the scale: a
// 100 x 50 source drawn to 200 x 100 is doubled both ways. srcUnit applies to the source numbers
// only.
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, INT srcUnit,
                                const GpImageAttributes* imageAttributes, DrawImageAbort callback,
                                VOID* callbackData);

// Creation needs the graphics as well as the bitmap, and drawing takes a position but no size, so
// a cached bitmap can be placed but not scaled through these calls.
GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap);
GpStatus GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y);
GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap);

// A pen has two origins, a plain colour here or a brush in GdipCreatePen2. Both kinds go to the
// same setters and to GdipDeletePen.
GpStatus GdipCreatePen1(Gdiplus::ARGB color, REAL width, INT unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, INT unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenMode(GpPen* pen, INT penMode);
GpStatus GdipSetPenStartCap(GpPen* pen, INT startCap);
GpStatus GdipSetPenEndCap(GpPen* pen, INT endCap);
GpStatus GdipSetPenLineJoin(GpPen* pen, INT lineJoin);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);

// SolidBrush passes the address of a GpBrush pointer here, which C++ accepts only if GpSolidFill
// and GpBrush name the same type. The other brush creators rely on the same thing; making these
// types distinct would stop the wrappers from compiling.
GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
GpStatus GdipCreateHatchBrush(INT hatchstyle, Gdiplus::ARGB forecol, Gdiplus::ARGB backcol, GpHatch** brush);
GpStatus GdipCreateTexture(GpImage* image, INT wrapmode, GpTexture** texture);
GpStatus GdipCreateLineBrushI(const Gdiplus::Point* point1, const Gdiplus::Point* point2, Gdiplus::ARGB color1,
                              Gdiplus::ARGB color2, INT wrapMode, GpLineGradient** lineGradient);
GpStatus GdipCreateLineBrush(const Gdiplus::PointF* point1, const Gdiplus::PointF* point2, Gdiplus::ARGB color1,
                             Gdiplus::ARGB color2, INT wrapMode, GpLineGradient** lineGradient);
// One delete call serves every kind of brush, which is why the Brush base class can release the
// handle without knowing which derived class created it.
GpStatus GdipDeleteBrush(GpBrush* brush);

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);

GpStatus GdipCreatePath(INT brushMode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
// Starting a figure leaves the previous one open, while closing joins its last point back to its
// first. An outline drawn with a pen shows the difference as a missing or present final edge.
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipGetPointCount(GpPath* path, INT* count);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// Declared only so that a pointer to it can be named. The classes below pass null for it, which
// stands for the fonts installed on the system.
struct GpFontCollection;
// A name that cannot be resolved has to come back as a status other than Ok, since the Font
// constructor that takes a name decides on its fallback by that.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                      GpFontFamily** fontFamily);
// The family handed out is released with GdipDeleteFontFamily like a named one; the Font
// constructor below does so without asking which call supplied it.
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily);
GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily);
// The 32 in the parameter is not enforced, because an array parameter is really a pointer. The
// caller must supply room for 32 characters, the terminator included.
GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], LANGID language);
GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily);
// emSize is counted in the given unit, so the same number gives different heights: at 96 dots per
// inch, 12 points are 16 pixels.
GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font);
GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GpStatus GdipDeleteFont(GpFont* font);

GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, INT align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, INT align);
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const Gdiplus::RectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush);
// The bounds of the text as GdipDrawString would lay it out.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const Gdiplus::RectF* layoutRect, const GpStringFormat* stringFormat,
                           Gdiplus::RectF* boundingBox, INT* codepointsFitted, INT* linesFilled);

// ---------------------------------------------------------------------------
// Classes over the flat functions
// ---------------------------------------------------------------------------
namespace Gdiplus {

// What every wrapper shares: the last failure, kept until read.
class GdiplusObject {
 public:
  // Reading also clears: a second call straight after the first returns Ok. Keep the result in a
  // variable if it is needed twice, for instance to test it and then to log it.
  Status GetLastStatus() const {
    Status s = last_;
    last_ = Ok;
    return s;
  }

 protected:
  // Only failures are stored, so a later success does not hide an earlier error. If SetWidth fails
  // and SetAlignment then succeeds, GetLastStatus still reports the failure; after two failures it
  // reports the second. The status is passed through so that a method can return it in the same
  // expression.
  Status note(Status s) const {
    if (s != Ok) last_ = s;
    return s;
  }
  // Mutable because const getters record failures and GetLastStatus resets it. Const methods
  // therefore write to the object, and sharing one between threads needs a lock even for reading.
  mutable Status last_ = Ok;
};

// Owner of one native brush. Derived classes differ only in the create call their constructors
// make; the handle, its release and the ban on copying live here. A copy would hold the same
// handle and delete it twice.
class Brush : public GdiplusObject {
 public:
  // Virtual, so that deleting a derived brush through a Brush pointer runs the whole destructor
  // chain.
  virtual ~Brush() {
    if (brush_) GdipDeleteBrush(brush_);
  }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  // Lends the handle without giving up ownership: it must not be deleted by the caller or used
  // after this object is gone. It can be null if creation failed.
  GpBrush* native() const { return brush_; }

 protected:
  Brush() = default;
  // Starts null, so a create call that fails without writing it leaves the destructor nothing to
  // delete.
  GpBrush* brush_ = nullptr;
};

class SolidBrush : public Brush {
 public:
  // Constructors assign last_ directly instead of going through note(): the object is new, so
  // there is no earlier failure to preserve. A constructor has no return value, so GetLastStatus
  // is the way to learn that creation failed.
  explicit SolidBrush(const Color& color) { last_ = GdipCreateSolidFill(color.GetValue(), &brush_); }
};

class HatchBrush : public Brush {
 public:
  HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color()) {
    last_ = GdipCreateHatchBrush(style, fore.GetValue(), back.GetValue(), &brush_);
  }
};

class TextureBrush : public Brush {
 public:
  explicit TextureBrush(Image* image, WrapMode wrap = WrapModeTile) {
    // A null image is handed on as a null handle rather than dereferenced, so the mistake shows up
    // as InvalidParameter in last_.
    last_ = GdipCreateTexture(image ? image->native() : nullptr, wrap, &brush_);
  }
};

class LinearGradientBrush : public Brush {
 public:
  // Both constructors fix the wrap mode to Tile, so the colour run repeats beyond the two points.
  // Another wrap mode needs the flat function.
  LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2) {
    last_ = GdipCreateLineBrushI(&p1, &p2, c1.GetValue(), c2.GetValue(), WrapModeTile, &brush_);
  }
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2) {
    last_ = GdipCreateLineBrush(&p1, &p2, c1.GetValue(), c2.GetValue(), WrapModeTile, &brush_);
  }
};

// Owner of one native pen. The setters change that pen in place, so later drawing with the same
// Pen object uses the new settings.
class Pen : public GdiplusObject {
 public:
  // The width is in world units, so it grows with the world transform of the graphics: width 1
  // under a scale of 3 is drawn 3 wide.
  explicit Pen(const Color& color, REAL width = 1.0f) { last_ = GdipCreatePen1(color.GetValue(), width, UnitWorld, &pen_); }
  explicit Pen(const Brush* brush, REAL width = 1.0f) {
    // The brush is only read during this call and stays the caller's; Pen stores no pointer to the
    // Brush object.
    last_ = GdipCreatePen2(brush ? brush->native() : nullptr, width, UnitWorld, &pen_);
  }
  ~Pen() {
    if (pen_) GdipDeletePen(pen_);
  }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  GpPen* native() const { return pen_; }
  // Alignment goes by the name of pen mode in the flat interface; the values are those of
  // PenAlignment.
  Status SetAlignment(PenAlignment a) { return note(GdipSetPenMode(pen_, a)); }
  Status SetStartCap(LineCap cap) { return note(GdipSetPenStartCap(pen_, cap)); }
  Status SetEndCap(LineCap cap) { return note(GdipSetPenEndCap(pen_, cap)); }
  Status SetLineJoin(LineJoin join) { return note(GdipSetPenLineJoin(pen_, join)); }
  Status SetWidth(REAL width) { return note(GdipSetPenWidth(pen_, width)); }
  // Returns 0 when the flat call fails, since w is set beforehand. GetLastStatus tells such a 0
  // from a real width.
  REAL GetWidth() const {
    REAL w = 0;
    note(GdipGetPenWidth(pen_, &w));
    return w;
  }

 private:
  GpPen* pen_ = nullptr;
};

// Collects figures for DrawPath and FillPath. The fill mode is given at construction and this
// class has no setter for it.
class GraphicsPath : public GdiplusObject {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate) { last_ = GdipCreatePath(mode, &path_); }
  ~GraphicsPath() {
    if (path_) GdipDeletePath(path_);
  }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;
  GpPath* native() const { return path_; }
  Status StartFigure() { return note(GdipStartPathFigure(path_)); }
  Status CloseFigure() { return note(GdipClosePathFigure(path_)); }
  // The argument types choose between the two overloads. Four INT or four REAL values work, but a
  // mix such as (0, 0, 1.5f, 2) is ambiguous and does not compile, because each overload fits some
  // argument better.
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return note(GdipAddPathLineI(path_, x1, y1, x2, y2)); }
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return note(GdipAddPathLine(path_, x1, y1, x2, y2)); }
  // An empty path and a failed call both give 0; only the stored status tells them apart.
  INT GetPointCount() const {
    INT n = 0;
    note(GdipGetPointCount(path_, &n));
    return n;
  }

 private:
  GpPath* path_ = nullptr;
};

class FontFamily : public GdiplusObject {
 public:
  // Makes an empty family: no handle, IsAvailable() false, yet the status is Ok because nothing
  // was attempted.
  FontFamily() = default;
  explicit FontFamily(const WCHAR* name) { last_ = GdipCreateFontFamilyFromName(name, nullptr, &family_); }
  ~FontFamily() {
    if (family_) GdipDeleteFontFamily(family_);
  }
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;
  GpFontFamily* native() const { return family_; }
  // Tests the handle alone and leaves the stored status as it is, unlike GetLastStatus.
  BOOL IsAvailable() const { return family_ != nullptr; }
  Status GetFamilyName(WCHAR name[32], LANGID language = LANG_NEUTRAL) const {
    return note(GdipGetFamilyName(family_, name, language));
  }

 private:
  GpFontFamily* family_ = nullptr;
};

class Font : public GdiplusObject {
 public:
  // The family is borrowed for the call and remains the caller's. A null family, or one whose
  // creation failed, reaches the flat function as null and ends as InvalidParameter.
  Font(const FontFamily* family, REAL size, INT style = FontStyleRegular, Unit unit = UnitPoint) {
    last_ = GdipCreateFont(family ? family->native() : nullptr, size, style, unit, &font_);
  }
  // A family missing on the system gives way to the generic sans-serif one.
  Font(const WCHAR* family_name, REAL size, INT style = FontStyleRegular, Unit unit = UnitPoint) {
    GpFontFamily* family = nullptr;
    // Any failure triggers the fallback, not just an unknown name, and its status is dropped.
    // GetLastStatus therefore reports only the font creation that follows, so a substituted family
    // looks like plain success.
    if (GdipCreateFontFamilyFromName(family_name, nullptr, &family) != Ok) GdipGetGenericFontFamilySansSerif(&family);
    last_ = GdipCreateFont(family, size, style, unit, &font_);
    // This temporary family belongs to the constructor and is released whether or not the font was
    // created. That order requires the font to remain usable without the family handle.
    if (family) GdipDeleteFontFamily(family);
  }
  ~Font() {
    if (font_) GdipDeleteFont(font_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  GpFont* native() const { return font_; }
  BOOL IsAvailable() const { return font_ != nullptr; }
  REAL GetSize() const {
    REAL s = 0;
    note(GdipGetFontSize(font_, &s));
    return s;
  }

 private:
  GpFont* font_ = nullptr;
};

class StringFormat : public GdiplusObject {
 public:
  // With both defaults this is also the default constructor; being explicit, it keeps a bare
  // integer from turning into a format.
  explicit StringFormat(INT flags = 0, LANGID language = LANG_NEUTRAL) {
    last_ = GdipCreateStringFormat(flags, language, &format_);
  }
  ~StringFormat() {
    if (format_) GdipDeleteStringFormat(format_);
  }
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;
  GpStringFormat* native() const { return format_; }
  // Alignment works along the line of text, line alignment across it. For horizontal text,
  // centring in a rectangle both ways needs Center in both.
  Status SetAlignment(StringAlignment a) { return note(GdipSetStringFormatAlign(format_, a)); }
  Status SetLineAlignment(StringAlignment a) { return note(GdipSetStringFormatLineAlign(format_, a)); }
  // Sets the whole combination rather than adding to it, and this class has no getter, so the
  // caller must pass every flag that is to stay in force.
  Status SetFormatFlags(INT flags) { return note(GdipSetStringFormatFlags(format_, flags)); }

 private:
  GpStringFormat* format_ = nullptr;
};

// CachedBitmap names Graphics in its constructor and Graphics calls CachedBitmap::native(), so one
// of them has to be declared ahead of the other.
class Graphics;

class CachedBitmap : public GdiplusObject {
 public:
  // Only declared here: the body calls graphics->native(), which needs the complete Graphics
  // class, so it stands after that class.
  inline CachedBitmap(Bitmap* bitmap, Graphics* graphics);
  ~CachedBitmap() {
    if (cached_) GdipDeleteCachedBitmap(cached_);
  }
  CachedBitmap(const CachedBitmap&) = delete;
  CachedBitmap& operator=(const CachedBitmap&) = delete;
  GpCachedBitmap* native() const { return cached_; }

 private:
  GpCachedBitmap* cached_ = nullptr;
};

// The drawing surface. Each method turns its wrapper arguments into native handles, makes one flat
// call and records the status through note(); the convenience overloads forward to a fuller one,
// which does the recording. Pens, brushes, images and fonts are borrowed for the call.
class Graphics : public GdiplusObject {
 public:
  // The device context stays the caller's: the destructor deletes the graphics object and makes no
  // call to release hdc.
  explicit Graphics(HDC hdc) { last_ = GdipCreateFromHDC(hdc, &graphics_); }
  explicit Graphics(Image* image) { last_ = GdipGetImageGraphicsContext(image ? image->native() : nullptr, &graphics_); }
  ~Graphics() {
    if (graphics_) GdipDeleteGraphics(graphics_);
  }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  // Both factories return a new object that the caller must delete. The pointer is not null even
  // when creation failed, so test GetLastStatus rather than the pointer.
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  GpGraphics* native() const { return graphics_; }

  Status Clear(const Color& color) { return note(GdipGraphicsClear(graphics_, color.GetValue())); }
  Status SetSmoothingMode(SmoothingMode mode) { return note(GdipSetSmoothingMode(graphics_, mode)); }
  Status SetInterpolationMode(InterpolationMode mode) { return note(GdipSetInterpolationMode(graphics_, mode)); }
  InterpolationMode GetInterpolationMode() const {
    InterpolationMode m = InterpolationModeInvalid;
    note(GdipGetInterpolationMode(graphics_, &m));
    return m;
  }

  Status DrawImage(Image* image, INT x, INT y) { return note(GdipDrawImageI(graphics_, native_of(image), x, y)); }
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return note(GdipDrawImageRectI(graphics_, native_of(image), x, y, width, height));
  }
  Status DrawImage(Image* image, const Rect& dst) { return DrawImage(image, dst.X, dst.Y, dst.Width, dst.Height); }
  // The destination is a Rect while the source is four separate numbers, and unit describes the
  // source. To draw the top left quarter of an 80 x 60 image, pass 0, 0, 40, 30 with UnitPixel.
  Status DrawImage(Image* image, const Rect& dst, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit unit,
                   const GpImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   VOID* data = nullptr) {
    return note(GdipDrawImageRectRectI(graphics_, native_of(image), dst.X, dst.Y, dst.Width, dst.Height, srcx, srcy,
                                       srcwidth, srcheight, unit, attributes, callback, data));
  }
  Status DrawCachedBitmap(CachedBitmap* cached, INT x, INT y) {
    return note(GdipDrawCachedBitmap(graphics_, cached ? cached->native() : nullptr, x, y));
  }

  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return note(GdipDrawLineI(graphics_, pen_of(pen), x1, y1, x2, y2));
  }
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return note(GdipDrawLine(graphics_, pen_of(pen), x1, y1, x2, y2));
  }
  // The coordinates of a Point are INT, so this resolves to the integer overload; the RectF form
  // of DrawRectangle reaches the REAL overload in the same way.
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return note(GdipDrawRectangleI(graphics_, pen_of(pen), x, y, width, height));
  }
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return note(GdipDrawRectangle(graphics_, pen_of(pen), x, y, width, height));
  }
  Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return note(GdipDrawEllipseI(graphics_, pen_of(pen), x, y, width, height));
  }
  Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  // The path is const only as a wrapper: native() still yields a plain GpPath pointer, the type
  // the flat function asks for.
  Status DrawPath(const Pen* pen, const GraphicsPath* path) {
    return note(GdipDrawPath(graphics_, pen_of(pen), path ? path->native() : nullptr));
  }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return note(GdipFillRectangleI(graphics_, brush_of(brush), x, y, width, height));
  }
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return note(GdipFillEllipseI(graphics_, brush_of(brush), x, y, width, height));
  }
  Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillPath(const Brush* brush, const GraphicsPath* path) {
    return note(GdipFillPath(graphics_, brush_of(brush), path ? path->native() : nullptr));
  }

  // The format is optional, and null selects the default layout. A null font or brush is also
  // passed on as null, but there it is an error that the flat function reports.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                    const Brush* brush) {
    return note(GdipDrawString(graphics_, text, length, font ? font->native() : nullptr, &layout,
                               format ? format->native() : nullptr, brush_of(brush)));
  }
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
    // The origin becomes a rectangle of zero width and height. A zero extent sets no limit in that
    // direction, so the text starts at the point and is not wrapped to a width.
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
  }
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush) {
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
  }
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                       const StringFormat* format, RectF* bounds) const {
    // The counts of fitted characters and filled lines are not requested; code that needs them has
    // to call GdipMeasureString itself. To match a later DrawString, pass the same font, layout
    // and format.
    return note(GdipMeasureString(graphics_, text, length, font ? font->native() : nullptr, &layout,
                                  format ? format->native() : nullptr, bounds, nullptr, nullptr));
  }

 private:
  // A null wrapper and a wrapper whose creation failed both come out as a null handle, so either
  // ends as InvalidParameter from the flat call instead of a crash here. The two helpers below do
  // the same for pens and brushes.
  static GpImage* native_of(Image* image) { return image ? image->native() : nullptr; }
  static GpPen* pen_of(const Pen* pen) { return pen ? pen->native() : nullptr; }
  static GpBrush* brush_of(const Brush* brush) { return brush ? brush->native() : nullptr; }
  GpGraphics* graphics_ = nullptr;
};

// Marked inline because the body stands outside its class in a header; without it, each source
// file including this header would define the constructor again and linking would fail.
inline CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics* graphics) {
  last_ = GdipCreateCachedBitmap(bitmap ? bitmap->native_bitmap() : nullptr, graphics ? graphics->native() : nullptr,
                                 &cached_);
}

}  // namespace Gdiplus
