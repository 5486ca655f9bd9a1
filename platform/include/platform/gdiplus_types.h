// Shared types of the imaging and drawing library: status codes, geometry,
// colours, pixel formats and the opaque object types of the flat functions.
#pragma once

#include "types.h"

// Opaque objects of the flat functions.
struct GpImage;
// Declared as a separate incomplete struct, so these declarations alone give the compiler no
// conversion from GpBitmap* to GpImage*.
struct GpBitmap;  // a GpBitmap is a GpImage
struct GpGraphics;
struct GpPen;
struct GpBrush;  // solid, hatch, texture and line brushes are all GpBrush
// This and the three aliases below name the same type as GpBrush, so the compiler accepts any kind
// of brush for any of them and functions cannot be overloaded on the kind.
typedef GpBrush GpSolidFill;
typedef GpBrush GpHatch;
typedef GpBrush GpTexture;
typedef GpBrush GpLineGradient;
struct GpPath;
struct GpFont;
struct GpFontFamily;
struct GpStringFormat;
struct GpCachedBitmap;
struct GpImageAttributes;

namespace Gdiplus {

// Success is the only zero value, so a nonzero status means failure.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum Unit {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

typedef DWORD ARGB;
typedef INT PixelFormat;

// Pixel formats: index in bits 0-7, bits per pixel in bits 8-15, flags above.
#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
#define PixelFormatPAlpha 0x00080000
#define PixelFormatExtended 0x00100000
#define PixelFormatCanonical 0x00200000
// Same value as PixelFormatDontCare, so the two cannot be told apart; the helpers below report 0
// bits, not indexed and no alpha for it.
#define PixelFormatUndefined 0
#define PixelFormatDontCare 0
// Works out to 0x00030101: index 1, 1 bit per pixel, indexed and GDI flags.
#define PixelFormat1bppIndexed (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat4bppIndexed (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat8bppIndexed (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat16bppGrayScale (4 | (16 << 8) | PixelFormatExtended)
#define PixelFormat16bppRGB555 (5 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppRGB565 (6 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppARGB1555 (7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI)
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
// Has 32 bits per pixel but no alpha flag, so the pixel size alone does not tell whether a format
// carries alpha.
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
// Premultiplied formats set both alpha flags, so IsAlphaPixelFormat is true for them too.
#define PixelFormat32bppPARGB (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)
#define PixelFormat48bppRGB (12 | (48 << 8) | PixelFormatExtended)
#define PixelFormat64bppARGB (13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended)
#define PixelFormat64bppPARGB (14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended)
#define PixelFormat32bppCMYK (15 | (32 << 8))
// The result is in bits, not bytes. The mask drops the flags above bit 15: PixelFormat32bppARGB is
// 0x0026200A, shifted 0x2620, masked 0x20, which is 32.
inline UINT GetPixelFormatSize(PixelFormat f) { return (f >> 8) & 0xff; }
inline BOOL IsIndexedPixelFormat(PixelFormat f) { return (f & PixelFormatIndexed) != 0; }
inline BOOL IsAlphaPixelFormat(PixelFormat f) { return (f & PixelFormatAlpha) != 0; }

struct Point {
  INT X = 0, Y = 0;
  Point() = default;
  Point(INT x, INT y) : X(x), Y(y) {}
};
struct PointF {
  REAL X = 0, Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};
struct Size {
  INT Width = 0, Height = 0;
  Size() = default;
  Size(INT w, INT h) : Width(w), Height(h) {}
};
struct SizeF {
  REAL Width = 0, Height = 0;
  SizeF() = default;
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
};
struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // One past the last column: X 10 and Width 5 give 15, while the last column covered is 14. A
  // negative Width is not normalised and puts the right edge left of X.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
};
struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
};

// An ARGB colour, 0xAARRGGBB.
class Color {
 public:
  // Starts as opaque black, not as zero, which would be fully transparent.
  Color() : argb_(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  // Alpha comes first here, so adding it to a three-argument call shifts the other components
  // along.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  // Implicit, so the named constants below convert to a Color. A COLORREF would compile here as
  // well, but with red and blue swapped and alpha 0; SetFromCOLORREF does that conversion.
  Color(ARGB argb) : argb_(argb) {}
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Each byte is widened to unsigned before the shift; otherwise it would promote to signed int,
    // and an alpha of 128 or more would reach the sign bit.
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }
  BYTE GetA() const { return BYTE(argb_ >> 24); }
  BYTE GetR() const { return BYTE(argb_ >> 16); }
  BYTE GetG() const { return BYTE(argb_ >> 8); }
  BYTE GetB() const { return BYTE(argb_); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return argb_; }
  void SetValue(ARGB argb) { argb_ = argb; }
  // COLORREF keeps red in the low byte and has no alpha, so the colour becomes opaque: 0x000000FF
  // turns into 0xFFFF0000.
  void SetFromCOLORREF(COLORREF c) { argb_ = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  // Drops alpha, so a translucent colour sent through COLORREF and back returns opaque.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

  // The fixed unsigned type holds values above 0x7FFFFFFF. Aqua equals Cyan and Fuchsia equals
  // Magenta, so a switch cannot list both names of a pair.
  enum : ARGB {
    Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000,
    Lime = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00, Cyan = 0xFF00FFFF,
    Aqua = 0xFF00FFFF, Magenta = 0xFFFF00FF, Fuchsia = 0xFFFF00FF, Gray = 0xFF808080,
    Silver = 0xFFC0C0C0, Maroon = 0xFF800000, Navy = 0xFF000080, Olive = 0xFF808000,
    Purple = 0xFF800080, Teal = 0xFF008080, Orange = 0xFFFFA500, Brown = 0xFFA52A2A,
    DarkBlue = 0xFF00008B, DarkGreen = 0xFF006400, DarkRed = 0xFF8B0000, LightGray = 0xFFD3D3D3,
    // White with alpha 0, so it does not compare equal to 0x00000000, although both are invisible.
    DarkGray = 0xFFA9A9A9, Transparent = 0x00FFFFFF,
  };

 private:
  ARGB argb_;
};

}  // namespace Gdiplus

typedef Gdiplus::Status GpStatus;
typedef Gdiplus::Unit GpUnit;

typedef ULONG PROPID;

// One metadata entry of an image: tag, length of the value in bytes, type
// (the PropertyTagType values), value bytes (numbers little-endian).
struct PropertyItem {
  PROPID id;
  // Bytes, not elements: three PropertyTagTypeShort values give 6.
  ULONG length;
  WORD type;
  VOID* value;
};

#define PropertyTagTypeByte 1
#define PropertyTagTypeASCII 2
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4
// A pair of 32-bit numbers, numerator then denominator, so each value takes 8 bytes.
#define PropertyTagTypeRational 5
#define PropertyTagTypeUndefined 7
#define PropertyTagTypeSLONG 9
#define PropertyTagTypeSRational 10
