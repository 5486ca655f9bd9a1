// Images, codecs, pixel locks and metadata (flat functions and classes).
#pragma once
#include <cstddef>

#include "gdiplus_types.h"

// ---------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------

// Raw formats: the container an image was decoded from.
inline constexpr GUID ImageFormatUndefined = {0xb96b3ca9, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The format of a bitmap built in memory rather than decoded from a container. These identifiers
// differ only in their first field (0xb96b3caa here, 0xb96b3cab for BMP), so a comparison must
// include that field.
inline constexpr GUID ImageFormatMemoryBMP = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEMF = {0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatWMF = {0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatEXIF = {0xb96b3cb2, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The first field jumps from 0xb96b3cb2 to 0xb96b3cb5 here, so these identifiers cannot be
// produced by counting upwards.
inline constexpr GUID ImageFormatIcon = {0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

// Encoder parameter categories.
inline constexpr GUID EncoderCompression = {0xe09d739d, 0xccd4, 0x44ee, {0x8e, 0xba, 0x3f, 0xbf, 0x8b, 0xe4, 0xfc, 0x58}};
// These identifiers go into EncoderParameter::Guid and say what the values in that entry control.
inline constexpr GUID EncoderColorDepth = {0x66087055, 0xad66, 0x4c7c, {0x9a, 0x18, 0x38, 0xa2, 0x31, 0x0b, 0x83, 0x37}};
// The JPEG quality, given as one Long from 0 (smallest file) to 100 (best picture).
inline constexpr GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
inline constexpr GUID EncoderTransformation = {0x8d0eb2d1, 0xa58e, 0x4ea8, {0xaa, 0x14, 0x10, 0x80, 0x74, 0xb7, 0xb6, 0xf9}};
inline constexpr GUID EncoderSaveFlag = {0x292266fc, 0xac40, 0x47bf, {0x8c, 0xfc, 0xa8, 0x5b, 0x89, 0xa6, 0x55, 0xde}};

// ---------------------------------------------------------------------------
// Property tags (metadata item ids). Ids below 0x0020 are GPS tags; 0x50xx
// are the decoder's own (thumbnail) tags; the rest are the TIFF/EXIF numbers.
// ---------------------------------------------------------------------------
#define PropertyTagGpsVer 0x0000
// A Ref tag gives the sense of the number in the tag after it. Latitude 33.5 with reference S
// means -33.5, so reading the value without its reference loses the hemisphere.
#define PropertyTagGpsLatitudeRef 0x0001
#define PropertyTagGpsLatitude 0x0002
#define PropertyTagGpsLongitudeRef 0x0003
#define PropertyTagGpsLongitude 0x0004
#define PropertyTagGpsAltitudeRef 0x0005
#define PropertyTagGpsAltitude 0x0006
#define PropertyTagNewSubfileType 0x00FE
#define PropertyTagImageWidth 0x0100
#define PropertyTagImageHeight 0x0101
#define PropertyTagBitsPerSample 0x0102
#define PropertyTagCompression 0x0103
#define PropertyTagPhotometricInterp 0x0106
#define PropertyTagImageDescription 0x010E
#define PropertyTagEquipMake 0x010F
#define PropertyTagEquipModel 0x0110
#define PropertyTagStripOffsets 0x0111
// Values run from 1 to 8, and 1 means upright. Value 6 means the stored picture needs a quarter
// turn clockwise to be shown upright.
#define PropertyTagOrientation 0x0112
#define PropertyTagSamplesPerPixel 0x0115
#define PropertyTagRowsPerStrip 0x0116
#define PropertyTagStripBytesCount 0x0117
#define PropertyTagXResolution 0x011A
#define PropertyTagYResolution 0x011B
#define PropertyTagPlanarConfig 0x011C
#define PropertyTagResolutionUnit 0x0128
#define PropertyTagSoftwareUsed 0x0131
#define PropertyTagDateTime 0x0132
#define PropertyTagArtist 0x013B
#define PropertyTagYCbCrPositioning 0x0213
#define PropertyTagCopyright 0x8298
#define PropertyTagICCProfile 0x8773
// In the file this entry holds the offset of a further directory, where the Exif tags are stored;
// PropertyTagGpsIFD does the same for the GPS tags.
#define PropertyTagExifIFD 0x8769
#define PropertyTagGpsIFD 0x8825
#define PropertyTagThumbnailFormat 0x5012
// The thumbnail has tags of its own, so its width and height do not collide with
// PropertyTagImageWidth and PropertyTagImageHeight of the main picture.
#define PropertyTagThumbnailWidth 0x5013
#define PropertyTagThumbnailHeight 0x5014
#define PropertyTagThumbnailData 0x501B
#define PropertyTagThumbnailCompression 0x5023
#define PropertyTagThumbnailResolutionX 0x502D
#define PropertyTagThumbnailResolutionY 0x502E
#define PropertyTagThumbnailResolutionUnit 0x5030
#define PropertyTagExifExposureTime 0x829A
#define PropertyTagExifFNumber 0x829D
#define PropertyTagExifExposureProg 0x8822
#define PropertyTagExifISOSpeed 0x8827
#define PropertyTagExifVer 0x9000
#define PropertyTagExifDTOrig 0x9003
#define PropertyTagExifDTDigitized 0x9004
// Stored as a base-2 logarithm, not in seconds: a value of 7 stands for 1/128 s.
// PropertyTagExifExposureTime holds the time itself.
#define PropertyTagExifShutterSpeed 0x9201
// Also logarithmic: the f-number is 2 to the power of half the value, so 4 means f/4 and 6 means
// f/8. PropertyTagExifFNumber holds the f-number directly.
#define PropertyTagExifAperture 0x9202
#define PropertyTagExifBrightness 0x9203
#define PropertyTagExifExposureBias 0x9204
#define PropertyTagExifMaxAperture 0x9205
#define PropertyTagExifSubjectDist 0x9206
#define PropertyTagExifMeteringMode 0x9207
#define PropertyTagExifLightSource 0x9208
#define PropertyTagExifFlash 0x9209
#define PropertyTagExifFocalLength 0x920A
#define PropertyTagExifMakerNote 0x927C
// The first eight bytes name the character code and the text follows them, so the value cannot be
// read as a plain string from its start.
#define PropertyTagExifUserComment 0x9286
#define PropertyTagExifColorSpace 0xA001
#define PropertyTagExifPixXDim 0xA002
#define PropertyTagExifPixYDim 0xA003

// ---------------------------------------------------------------------------
// Records of the flat functions
// ---------------------------------------------------------------------------
namespace Gdiplus {

typedef VOID(WINAPI* DebugEventProc)(INT level, CHAR* message);

// A default-constructed record is a valid request as it stands: version 1, no callback, nothing
// suppressed. The second constructor leaves the version at 1 as well.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
  GdiplusStartupInput() = default;
  GdiplusStartupInput(DebugEventProc cb, BOOL suppress_thread = FALSE, BOOL suppress_codecs = FALSE)
      : DebugEventCallback(cb), SuppressBackgroundThread(suppress_thread), SuppressExternalCodecs(suppress_codecs) {}
};
// The two hooks matter only to a caller that set SuppressBackgroundThread in the input.
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Version 1 is the only one there is; the token names the session.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Takes the token that GdiplusStartup wrote. Image, Graphics and the other wrappers must be
// destroyed first, because their destructors call the library; objects still alive here are
// counted as leaks.
VOID WINAPI GdiplusShutdown(ULONG_PTR token);

// Bits to combine: reading and writing is 1 | 2 = 3. With UserInputBuf the caller provides the
// buffer and fills in Scan0 and Stride before locking.
enum ImageLockMode {
  ImageLockModeRead = 0x0001,
  ImageLockModeWrite = 0x0002,
  ImageLockModeUserInputBuf = 0x0004,
};

// Rows start Stride bytes apart, row 0 at the top.
struct BitmapData {
  // Row y begins at Scan0 + y * Stride. With a stride of 16, row 3 starts at byte 48 even if a row
  // holds only 15 bytes of pixels, so code must step by Stride and not by the width in bytes.
  UINT Width;
  UINT Height;
  INT Stride;
  // The type is written with its namespace because the member has the same name and hides it
  // inside the struct.
  Gdiplus::PixelFormat PixelFormat;
  // The pixels may be used only between LockBits and UnlockBits; the pointer must not be kept
  // after unlocking.
  VOID* Scan0;
  UINT_PTR Reserved;
};

enum ImageCodecFlags {
  ImageCodecFlagsEncoder = 0x00000001,
  ImageCodecFlagsDecoder = 0x00000002,
  ImageCodecFlagsSupportBitmap = 0x00000004,
  ImageCodecFlagsSupportVector = 0x00000008,
  ImageCodecFlagsSeekableEncode = 0x00000010,
  ImageCodecFlagsBlockingDecode = 0x00000020,
  ImageCodecFlagsBuiltin = 0x00010000,
  ImageCodecFlagsSystem = 0x00020000,
  ImageCodecFlagsUser = 0x00040000,
};

// One codec; the strings and signature bytes live in the same block as the
// records, after all of them.
struct ImageCodecInfo {
  // Clsid is what the save functions take, while FormatID is one of the ImageFormat identifiers;
  // passing the latter to Save does not select an encoder. A usual way to choose is to search the
  // records by MimeType and use that record's Clsid.
  CLSID Clsid;
  GUID FormatID;
  // The strings are not separate allocations. Copying a record copies only the pointers, so the
  // block must outlive every copy, and none of the strings is freed alone.
  const WCHAR* CodecName;
  const WCHAR* DllName;  // null: built in
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  // SigPattern and SigMask each hold SigCount runs of SigSize bytes: 2 signatures of 8 bytes take
  // 16 bytes in each. A file matches a run when its leading bytes, ANDed with the mask, equal the
  // pattern.
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// The type fixes how much one value occupies: a Long is one 32-bit number, a Rational or LongRange
// two, a RationalRange four.
enum EncoderParameterValueType {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5,
  EncoderParameterValueTypeLongRange = 6,
  EncoderParameterValueTypeUndefined = 7,
  EncoderParameterValueTypeRationalRange = 8,
};

// Value points to NumberOfValues items of the given type in the caller's memory, which must stay
// valid through the save call. A quality of 85 is one value of type Long, with Value pointing to a
// ULONG holding 85.
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;  // an EncoderParameterValueType
  VOID* Value;
};
struct EncoderParameters {
  UINT Count;
  // The array really has Count entries; only the first is part of the declared size. For 3
  // entries, allocate sizeof(EncoderParameters) plus 2 * sizeof(EncoderParameter). A single entry
  // fits an ordinary local variable.
  EncoderParameter Parameter[1];
};

// The number counts quarter turns clockwise, so 3 is 270 degrees.
enum RotateFlipType {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
};

typedef BOOL(WINAPI* GetThumbnailImageAbort)(VOID* data);

}  // namespace Gdiplus

// ---------------------------------------------------------------------------
// Flat functions. None of them throws; each reports a Status.
// ---------------------------------------------------------------------------
GpStatus WINAPI GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap);
GpStatus WINAPI GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap);
GpStatus WINAPI GdipLoadImageFromFile(const WCHAR* filename, GpImage** image);
// The bitmap resource of a program (MAKEINTRESOURCEW(id) or "#id"): the
// embedded picture its resource table names for that id.
GpStatus WINAPI GdipCreateBitmapFromResource(HINSTANCE instance, const WCHAR* name, GpBitmap** bitmap);
// scan0 null: memory of our own, zeroed, stride ignored. Otherwise the
// caller's memory, used in place for 32bppARGB rows of 4 x width bytes.
GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, Gdiplus::PixelFormat format, BYTE* scan0,
                                         GpBitmap** bitmap);
// The clone is an object of its own and needs its own GdipDisposeImage.
GpStatus WINAPI GdipCloneImage(GpImage* image, GpImage** clone);
GpStatus WINAPI GdipDisposeImage(GpImage* image);

GpStatus WINAPI GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus WINAPI GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus WINAPI GdipGetImagePixelFormat(GpImage* image, Gdiplus::PixelFormat* format);
GpStatus WINAPI GdipGetImageRawFormat(GpImage* image, GUID* format);
GpStatus WINAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* dpi);
GpStatus WINAPI GdipGetImageVerticalResolution(GpImage* image, REAL* dpi);
GpStatus WINAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL dpi_x, REAL dpi_y);
GpStatus WINAPI GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                                      Gdiplus::GetThumbnailImageAbort callback, VOID* callback_data);

// Each successful lock is ended by GdipBitmapUnlockBits with the same BitmapData. A null rect
// selects the whole bitmap.
GpStatus WINAPI GdipBitmapLockBits(GpBitmap* bitmap, const Gdiplus::Rect* rect, UINT flags, Gdiplus::PixelFormat format,
                                  Gdiplus::BitmapData* data);
GpStatus WINAPI GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* data);
GpStatus WINAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, Gdiplus::ARGB* color);
GpStatus WINAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, Gdiplus::ARGB color);

// First half of a two-step query: ask for count and size, allocate size bytes, then pass both
// numbers to GdipGetImageEncoders. Allocating count * sizeof(ImageCodecInfo) is too little,
// because the strings follow the records.
GpStatus WINAPI GdipGetImageEncodersSize(UINT* count, UINT* size);
GpStatus WINAPI GdipGetImageEncoders(UINT count, UINT size, Gdiplus::ImageCodecInfo* encoders);
GpStatus WINAPI GdipGetImageDecodersSize(UINT* count, UINT* size);
GpStatus WINAPI GdipGetImageDecoders(UINT count, UINT size, Gdiplus::ImageCodecInfo* decoders);
GpStatus WINAPI GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                                   const Gdiplus::EncoderParameters* params);

// Metadata is read in the same two steps: the count before the id list, the item size before the
// item, the total size before all items. The sizes are in bytes and include the values, so they
// exceed the bare records.
GpStatus WINAPI GdipGetPropertyCount(GpImage* image, UINT* count);
GpStatus WINAPI GdipGetPropertyIdList(GpImage* image, UINT count, PROPID* ids);
GpStatus WINAPI GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size);
GpStatus WINAPI GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* buffer);
GpStatus WINAPI GdipGetPropertySize(GpImage* image, UINT* total_size, UINT* count);
GpStatus WINAPI GdipGetAllPropertyItems(GpImage* image, UINT total_size, UINT count, PropertyItem* all_items);
GpStatus WINAPI GdipSetPropertyItem(GpImage* image, const PropertyItem* item);
GpStatus WINAPI GdipRemovePropertyItem(GpImage* image, PROPID id);

namespace platform {
// Objects of the imaging and drawing library alive now, and how many were
// still alive when the last session was shut down (a leak).
size_t gdiplus_live_objects();
size_t gdiplus_leaked_at_last_shutdown();
}  // namespace platform

// ---------------------------------------------------------------------------
// Classes over the flat functions
// ---------------------------------------------------------------------------
namespace Gdiplus {

// These four belong to no object, so no status is kept anywhere; the return value is the only
// report of a failure.
inline Status GetImageEncodersSize(UINT* count, UINT* size) { return GdipGetImageEncodersSize(count, size); }
inline Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  return GdipGetImageEncoders(count, size, encoders);
}
inline Status GetImageDecodersSize(UINT* count, UINT* size) { return GdipGetImageDecodersSize(count, size); }
inline Status GetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders) {
  return GdipGetImageDecoders(count, size, decoders);
}

// Owner of one native image. It carries its own status members instead of deriving from
// GdiplusObject, which is defined in the drawing header that includes this one. The rules are the
// same: failures stay until GetLastStatus is read, and copying is barred because two owners would
// dispose of one handle twice.
class Image {
 public:
  explicit Image(const WCHAR* filename, BOOL use_icm = FALSE) {
    (void)use_icm;
    last_ = GdipLoadImageFromFile(filename, &image_);
  }
  // Virtual because a Bitmap is often held and deleted through an Image pointer.
  virtual ~Image() {
    if (image_) GdipDisposeImage(image_);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // The caller deletes the result. It is not null even when the file could not be loaded;
  // GetLastStatus on the new object tells.
  static Image* FromFile(const WCHAR* filename, BOOL use_icm = FALSE) { return new Image(filename, use_icm); }

  // The flat object, for the flat functions (and Graphics).
  GpImage* native() const { return image_; }
  Status GetLastStatus() const {
    Status s = last_;
    last_ = Ok;
    return s;
  }

  // Returns null on failure, with the reason left in this object. The result is a plain Image even
  // when called on a Bitmap, so it must not be cast to Bitmap.
  Image* Clone() {
    GpImage* copy = nullptr;
    Status s = note(GdipCloneImage(image_, &copy));
    return s == Ok ? new Image(copy, s) : nullptr;
  }
  // This and the other value getters set a neutral result before the call, so a failure returns 0
  // or PixelFormatUndefined and the reason has to be read from GetLastStatus.
  UINT GetWidth() {
    UINT w = 0;
    note(GdipGetImageWidth(image_, &w));
    return w;
  }
  UINT GetHeight() {
    UINT h = 0;
    note(GdipGetImageHeight(image_, &h));
    return h;
  }
  PixelFormat GetPixelFormat() {
    PixelFormat f = PixelFormatUndefined;
    note(GdipGetImagePixelFormat(image_, &f));
    return f;
  }
  Status GetRawFormat(GUID* format) { return note(GdipGetImageRawFormat(image_, format)); }
  REAL GetHorizontalResolution() {
    REAL d = 0;
    note(GdipGetImageHorizontalResolution(image_, &d));
    return d;
  }
  REAL GetVerticalResolution() {
    REAL d = 0;
    note(GdipGetImageVerticalResolution(image_, &d));
    return d;
  }
  // As with Clone, success gives a new Image for the caller to delete and failure gives null. The
  // new object takes over the native thumbnail.
  Image* GetThumbnailImage(UINT width, UINT height, GetThumbnailImageAbort callback = nullptr,
                           VOID* data = nullptr) {
    GpImage* thumb = nullptr;
    Status s = note(GdipGetImageThumbnail(image_, width, height, &thumb, callback, data));
    return s == Ok ? new Image(thumb, s) : nullptr;
  }
  Status Save(const WCHAR* filename, const CLSID* encoder, const EncoderParameters* params = nullptr) {
    return note(GdipSaveImageToFile(image_, filename, encoder, params));
  }

  UINT GetPropertyCount() {
    UINT n = 0;
    note(GdipGetPropertyCount(image_, &n));
    return n;
  }
  Status GetPropertyIdList(UINT count, PROPID* ids) { return note(GdipGetPropertyIdList(image_, count, ids)); }
  // The result is the size to allocate and then pass to GetPropertyItem. It stays 0 if the call
  // fails, so test it before allocating.
  UINT GetPropertyItemSize(PROPID id) {
    UINT size = 0;
    note(GdipGetPropertyItemSize(image_, id, &size));
    return size;
  }
  Status GetPropertyItem(PROPID id, UINT size, PropertyItem* buffer) {
    return note(GdipGetPropertyItem(image_, id, size, buffer));
  }
  Status GetPropertySize(UINT* total_size, UINT* count) { return note(GdipGetPropertySize(image_, total_size, count)); }
  Status GetAllPropertyItems(UINT total_size, UINT count, PropertyItem* all) {
    return note(GdipGetAllPropertyItems(image_, total_size, count, all));
  }
  Status SetPropertyItem(const PropertyItem* item) { return note(GdipSetPropertyItem(image_, item)); }
  Status RemovePropertyItem(PROPID id) { return note(GdipRemovePropertyItem(image_, id)); }

 protected:
  // For Bitmap, whose constructors create the native object in their bodies and then store it with
  // set_native.
  Image() = default;
  // Takes ownership of a handle that already exists; the destructor will dispose of it, so the
  // caller must not.
  Image(GpImage* image, Status status) : image_(image), last_(status) {}
  Status note(Status s) const {
    if (s != Ok) last_ = s;
    return s;
  }
  // Overwrites the handle without disposing of the old one, so it is for constructors, where
  // image_ is still null.
  void set_native(GpImage* image) { image_ = image; }

  GpImage* image_ = nullptr;
  mutable Status last_ = Ok;
};

class Bitmap : public Image {
 public:
  explicit Bitmap(const WCHAR* filename, BOOL use_icm = FALSE) {
    (void)use_icm;
    // The flat function writes a GpBitmap pointer, but the base class stores a GpImage pointer,
    // hence the local variable and the cast. A failed call that leaves b null stores null, and the
    // destructor then skips the disposal.
    GpBitmap* b = nullptr;
    last_ = GdipCreateBitmapFromFile(filename, &b);
    set_native(reinterpret_cast<GpImage*>(b));
  }
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    // A null scan0 makes the library allocate zeroed pixels, and the stride of 0 is then ignored.
    last_ = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    set_native(reinterpret_cast<GpImage*>(b));
  }
  // When the pixels are used in place, scan0 must stay valid until the bitmap is destroyed. The
  // caller frees it, and only afterwards; this class never does.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* b = nullptr;
    last_ = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &b);
    set_native(reinterpret_cast<GpImage*>(b));
  }
  Bitmap(HINSTANCE instance, const WCHAR* name) {
    GpBitmap* b = nullptr;
    last_ = GdipCreateBitmapFromResource(instance, name, &b);
    set_native(reinterpret_cast<GpImage*>(b));
  }

  // Hides Image::FromFile, so Bitmap::FromFile yields a Bitmap, on which LockBits and the pixel
  // calls are available.
  static Bitmap* FromFile(const WCHAR* filename, BOOL use_icm = FALSE) { return new Bitmap(filename, use_icm); }
  static Bitmap* FromResource(HINSTANCE instance, const WCHAR* name) { return new Bitmap(instance, name); }

  // Undoes the cast made in the constructors. It relies on image_ having come from a GpBitmap,
  // which holds because every Bitmap constructor stores one.
  GpBitmap* native_bitmap() const { return reinterpret_cast<GpBitmap*>(image_); }

  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    return note(GdipBitmapLockBits(native_bitmap(), rect, flags, format, data));
  }
  Status UnlockBits(BitmapData* data) { return note(GdipBitmapUnlockBits(native_bitmap(), data)); }
  Status GetPixel(INT x, INT y, Color* color) {
    ARGB v = 0;
    Status s = note(GdipBitmapGetPixel(native_bitmap(), x, y, &v));
    // The caller's colour is written only on success, so after a failure it keeps its former
    // value. The pointer must not be null.
    if (s == Ok) color->SetValue(v);
    return s;
  }
  Status SetPixel(INT x, INT y, const Color& color) {
    return note(GdipBitmapSetPixel(native_bitmap(), x, y, color.GetValue()));
  }
  Status SetResolution(REAL dpi_x, REAL dpi_y) { return note(GdipBitmapSetResolution(native_bitmap(), dpi_x, dpi_y)); }

 protected:
  Bitmap(GpBitmap* bitmap, Status status) : Image(reinterpret_cast<GpImage*>(bitmap), status) {}
};

}  // namespace Gdiplus
