/*
 * Turns GDI+ codec records into lines of text. `listing` writes a heading, then appends the block
 * that `codec_block` builds for each record, first for the decoders and then for the encoders.
 * Nothing is kept between calls, and the records are only read.
 */
#include "listing.h"

#include <platform/atl.h>
#include <platform/com.h>
#include <platform/commdlg.h>

namespace encoders {
namespace {

// A null string field becomes empty text, so its label still appears and the later lines keep
// their positions.
const WCHAR* or_empty(const WCHAR* text) { return text ? text : u""; }

std::u16string text_of(const CString& s) { return std::u16string(static_cast<const WCHAR*>(s)); }

}  // namespace

std::vector<std::u16string> codec_block(const Gdiplus::ImageCodecInfo& codec) {
  std::vector<std::u16string> lines;
  CString radek;
  radek.Format(u"Název: %s", or_empty(codec.CodecName));
  lines.push_back(text_of(radek));
  radek.Format(u"Přípony souborů: %s", or_empty(codec.FilenameExtension));
  lines.push_back(text_of(radek));
  radek.Format(u"Formát: %s", or_empty(codec.FormatDescription));
  lines.push_back(text_of(radek));
  radek.Format(u"MIME typ: %s", or_empty(codec.MimeType));
  lines.push_back(text_of(radek));
  // The cast makes the unsigned field print as signed: 0xFFFFFFFF gives -1.
  radek.Format(u"Verze: %d", static_cast<int>(codec.Version));
  lines.push_back(text_of(radek));

  LPOLESTR clsid = nullptr;
  // Allocates the string, which must go back through CoTaskMemFree, but only after Format has
  // copied it.
  StringFromCLSID(codec.Clsid, &clsid);
  radek.Format(u"CLSID: %s", or_empty(clsid));
  CoTaskMemFree(clsid);
  lines.push_back(text_of(radek));
  WCHAR format_id[100] = {};
  StringFromGUID2(codec.FormatID, format_id, 100);
  radek.Format(u"Format ID: %s", format_id);
  lines.push_back(text_of(radek));

  if (codec.DllName) {
    radek.Format(u"DLL knihovna: %s", codec.DllName);
    lines.push_back(text_of(radek));
  }
  // The empty line that separates this block from whatever follows.
  lines.emplace_back();
  return lines;
}

std::vector<std::u16string> listing(const Gdiplus::ImageCodecInfo* decoders, UINT decoder_count,
                                    const Gdiplus::ImageCodecInfo* encoders, UINT encoder_count) {
  std::vector<std::u16string> lines = {u"** Dekodéry GDI+ **", u""};
  // A null array counts as an empty list, whatever its count says.
  for (UINT i = 0; decoders && i < decoder_count; ++i) {
    std::vector<std::u16string> block = codec_block(decoders[i]);
    lines.insert(lines.end(), block.begin(), block.end());
  }
  lines.insert(lines.end(), {u"", u"** Kodeky GDI+ **", u""});
  for (UINT i = 0; encoders && i < encoder_count; ++i) {
    std::vector<std::u16string> block = codec_block(encoders[i]);
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return lines;
}

}  // namespace encoders
